#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Loading and saving the QR pictures as files.
namespace PictureFiles {

// The picture in a file; throws "Unable to open file" when it cannot be read and a loading
// error when it holds no picture.
QImage load(const QString &path);

// The file as a stored picture value (header plus the PNG bytes), checked to be one whole PNG
// file (its chunks and their checksums; the image is not decoded). Throws a loading error when
// it is not.
std::optional<QByteArray> loadStored(const QString &path);
// The same for a file's bytes already read; the path names it in the error.
std::optional<QByteArray> storedFromFileBytes(const QByteArray &bytes, const QString &path);

// Writes a picture in the format its extension names (letter case ignored).
void save(const QImage &image, const QString &path);

} // namespace PictureFiles
