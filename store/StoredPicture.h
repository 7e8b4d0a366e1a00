#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// The QRIMAGE value: a 4-byte little-endian name length N, N bytes of format name ("png"),
// then the picture file's bytes. NULL (nullopt) stands for no picture.
namespace StoredPicture {

// The value for a PNG file's bytes: header plus the bytes through the IEND chunk.
// No bytes means no picture.
std::optional<QByteArray> fromPngFile(const QByteArray &fileBytes);

// Reads a stored value. Null image: no picture. Throws AppError when the header names a
// known format whose data do not decode, or PNG data that PngChunks::of refuses.
QImage read(const QByteArray &value);

// The PNG file inside a value whose header names that format; none for anything else.
std::optional<QByteArray> pngBytes(const QByteArray &value);

// The picture file bytes inside a value (after a valid header; else the value itself).
QByteArray fileBytes(const QByteArray &value);

} // namespace StoredPicture
