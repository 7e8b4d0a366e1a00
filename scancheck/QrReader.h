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
// pure: the picture holds the symbol alone, upright, with its quiet zone around it; reading it
// then skips finding the symbol, and fails on anything else.
std::optional<Read> read(const QImage &image, bool pure = false);

} // namespace QrReader
