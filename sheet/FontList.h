#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The font list file: one name per line (CR LF, LF or CR); every line counts, an empty one
// too, and a last line without an end. Bytes are UTF-8 as they stand.
namespace FontList {

// font.txt, named without a folder: read from the working folder.
inline QString fileName()
{
    return QStringLiteral("font.txt");
}

QStringList parse(const QByteArray &bytes);
QStringList load(const QString &fileName); // throws "Unable to open file"

} // namespace FontList
