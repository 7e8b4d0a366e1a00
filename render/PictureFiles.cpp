#include "render/PictureFiles.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"
#include "store/StoredPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace PictureFiles {
namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    return file.readAll();
}

QImage decode(const QByteArray &bytes, const QString &path)
{
    QImage image;
    if (!image.loadFromData(bytes, "PNG")) // the encoder writes PNG: no other format is asked
        throw AppError(Msg::notAReadablePicture(path));
    return image;
}

// Whether the bytes are one whole PNG file: the signature, a header chunk first, every chunk
// whole with its checksum right, through the end chunk. That is what a cut or garbled file
// fails; inflating the image as well would cost more than the encoder took to make it.
bool isWholePng(QByteArrayView bytes)
{
    static const QByteArrayView signature("\x89PNG\r\n\x1A\n", 8);
    if (!bytes.startsWith(signature))
        return false;
    qsizetype at = signature.size();
    for (bool first = true;; first = false) {
        if (at + 12 > bytes.size())
            return false;
        const quint32 length = qFromBigEndian<quint32>(bytes.data() + at);
        if (length > quint32(bytes.size() - at - 12))
            return false;
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        const QByteArrayView typeAndData = bytes.sliced(at + 4, 4 + qsizetype(length));
        const quint32 crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(typeAndData.data()), size_t(typeAndData.size())));
        if (crc != qFromBigEndian<quint32>(bytes.data() + at + 8 + length))
            return false;
        if (first && (type != QByteArrayView("IHDR") || length != 13))
            return false;
        at += 12 + qsizetype(length);
        if (type == QByteArrayView("IEND"))
            return true; // what follows is cut off when it is stored
    }
}

} // namespace

QImage load(const QString &path)
{
    return decode(readAll(path), path);
}

std::optional<QByteArray> loadStored(const QString &path)
{
    return storedFromFileBytes(readAll(path), path);
}

std::optional<QByteArray> storedFromFileBytes(const QByteArray &bytes, const QString &path)
{
    if (!isWholePng(bytes))
        throw AppError(Msg::notAReadablePicture(path));
    return StoredPicture::fromPngFile(bytes);
}

void save(const QImage &image, const QString &path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throw AppError(Msg::unknownPictureExtension());
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (!writer.write(image))
        throw AppError(Msg::unableToCreateFile(path));
    SafeFile::writeAll(path, encoded.data());
}

} // namespace PictureFiles
