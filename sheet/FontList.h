#pragma once

#include <QByteArray>
#include <QStringList>

// The font list file: one name per line (CR LF, LF or CR); every line counts, an empty one
// too, and a last line without an end. Bytes are UTF-8 as they stand.
namespace FontList {

QStringList parse(const QByteArray &bytes);
QStringList load(const QString &fileName); // throws "Unable to open file"

} // namespace FontList
