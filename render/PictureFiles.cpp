/*
 * Moves pictures between files, images and stored values. Reading goes through one helper that
 * throws if the file cannot be opened; the bytes are then either decoded into an image or checked
 * and wrapped as a stored value without decoding. Saving encodes in memory first and writes the
 * finished bytes in one call.
 */
#include "render/PictureFiles.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"
#include "store/PngChunks.h"
#include "store/StoredPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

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
    // Checking the chunks, not inflating the image: that would cost more than the encoder took.
    if (!PngChunks::isSound(bytes))
        throw AppError(Msg::notAReadablePicture(path));
    return StoredPicture::fromPngFile(bytes);
}

void save(const QImage &image, const QString &path)
{
    // The extension chooses the format, so "Label.PNG" gives "png"; a name without an extension is
    // refused before anything is encoded.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        throw AppError(Msg::unknownPictureExtension());
    // Encoding into a buffer means that a picture the writer cannot encode throws before the
    // target file is touched.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (!writer.write(image))
        throw AppError(Msg::unableToCreateFile(path));
    SafeFile::writeAll(path, encoded.data());
}

} // namespace PictureFiles
