#pragma once

#include "label/LabelDesign.h"

#include <QByteArray>
#include <QImage>
#include <optional>

// Reads a symbol from a label's dots with decoders that share nothing with the encoder nor with
// each other: ZXing-C++ and zbar (zbar reads no DataMatrix).
namespace SymbolReader {

// What one decoder read: the content as text in UTF-8 (the character set its ECI names, else
// the decoder's guess), and the raw bytes where the decoder tells them.
struct Read
{
    QByteArray text;
    QByteArray bytes;
    bool is(const QByteArray &value) const { return text == value || (!bytes.isEmpty() && bytes == value); }
};

// dots: the symbol upright in black and white (0 and 255), with its quiet zone and nothing
// else dark around it.
std::optional<Read> readWithZxing(const QImage &dots, Symbology symbology);
// Lines are scanned every dotsPerLine dots across and down; none for a symbology zbar does not
// read.
std::optional<Read> readWithZbar(const QImage &dots, Symbology symbology, int dotsPerLine = 1);
// Whether zbar can read such a symbol carrying value (UTF-8): no DataMatrix, and no Code 128
// with characters beyond ASCII, which it reads as the ASCII characters below them.
bool zbarReads(Symbology symbology, const QByteArray &value);
// The spacing of zbar's scan lines for a symbol of this many dots a module and height: as wide
// as still crosses every finder pattern or bar often enough to be read.
int zbarLineSpacing(Symbology symbology, double dotsPerModule, int heightDots);

} // namespace SymbolReader
