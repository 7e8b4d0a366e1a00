#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// Reads a QR symbol in a picture with a decoder that shares nothing with the encoder.
namespace QrReader {

// The symbol's content as text in UTF-8 (the character set its ECI names, else Latin-1), and
// its raw bytes; nullopt when no QR symbol is read.
struct Read
{
    QByteArray text;
    QByteArray bytes;
};
std::optional<Read> read(const QImage &image);

} // namespace QrReader
