/*
 * Packs a PNG file into the stored form and takes pictures out of stored values again. parseHeader
 * checks only that the name length fits the value, and isKnownFormat then decides whether the name
 * counts. A value that fails either test is treated as a bare picture file. With a known header,
 * read throws when the data do not decode; for a bare value it returns a null image instead.
 */
#include "store/StoredPicture.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/PngChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace StoredPicture {
namespace {

const QByteArray pngName("png");

struct Header
{
    QByteArray format; // lower case, without a leading dot
    qsizetype dataOffset = 0;
};

std::optional<Header> parseHeader(const QByteArray &value)
{
    if (value.size() < 4)
        return std::nullopt;
    const qint32 length = qFromLittleEndian<qint32>(value.constData());
    // Subtracting 4 from the size avoids the overflow that adding 4 to a huge length could cause.
    // A bare PNG file begins with the bytes 89 50 4E 47, which read as a length of 1196314761, so
    // it normally fails here and is taken as having no header.
    if (length <= 0 || value.size() - 4 < length)
        return std::nullopt;
    QByteArray name = value.mid(4, length).toLower();
    if (name.startsWith('.'))
        name.remove(0, 1);
    // For "png" the length is 3, so the data start at offset 7. The offset uses the stored length,
    // not that of the name, which may have lost its dot.
    return Header{name, 4 + qsizetype(length)};
}

bool isKnownFormat(const QByteArray &format)
{
    // Asking the plugins every time would cost more than decoding a QR picture.
    static const QList<QByteArray> known = QImageReader::supportedImageFormats();
    return !format.isEmpty() && known.contains(format);
}

QImage decode(const QByteArray &data, const QByteArray &format, QString *error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only a bare value is recognized by its content; with a header the named format alone is
    // tried.
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

std::optional<QByteArray> fromPngFile(const QByteArray &fileBytes)
{
    if (fileBytes.isEmpty())
        return std::nullopt;
    QByteArray value(4, '\0');
    qToLittleEndian<qint32>(qint32(pngName.size()), value.data());
    value += pngName;
    value += fileBytes.left(PngChunks::lengthThroughIend(fileBytes));
    return value;
}

QImage read(const QByteArray &value)
{
    if (value.isEmpty())
        return {};
    if (const auto header = parseHeader(value); header && isKnownFormat(header->format)) {
        const QByteArray data = value.mid(header->dataOffset);
        if (header->format == pngName && !PngChunks::isSound(data))
            throw AppError(Msg::pngPictureNotSound());
        QString error;
        QImage image = decode(data, header->format, &error);
        if (image.isNull())
            throw AppError(error);
        return image;
    }
    if (PngChunks::isPng(value) && !PngChunks::isSound(value))
        return {}; // a bare value that is no sound picture shows nothing, as any other
    return decode(value, QByteArray(), nullptr);
}

std::optional<QByteArray> pngBytes(const QByteArray &value)
{
    if (const auto header = parseHeader(value); header && header->format == pngName)
        return value.mid(header->dataOffset);
    return std::nullopt;
}

QByteArray fileBytes(const QByteArray &value)
{
    if (const auto header = parseHeader(value); header && isKnownFormat(header->format))
        return value.mid(header->dataOffset);
    return value;
}

} // namespace StoredPicture
