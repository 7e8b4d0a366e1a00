#pragma once

#include "store/StoredPicture.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/TestFiles.h"

namespace QrDecode {

// The text of the QR symbol in a PNG file's bytes, as zbarimg reads it.
inline QString png(const QByteArray &pngBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    TestFiles::write(path, pngBytes);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    zbar.waitForFinished();
    QByteArray out = zbar.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    return QString::fromUtf8(out);
}

// The text of the symbol in a stored QRIMAGE value.
inline QString stored(const QByteArray &value)
{
    return png(StoredPicture::fileBytes(value));
}

} // namespace QrDecode
