#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>
#include <optional>

// One chunk of a PNG file, viewing the file's bytes.
struct PngChunk
{
    QByteArrayView type;
    QByteArrayView data;
};

// The one reading of a PNG file's chunks that every reader of stored pictures goes through, so
// that the import, the scan check and printing call the same files pictures.
namespace PngChunks {

using List = QVarLengthArray<PngChunk, 8>; // an encoder's picture has about five

// The chunks through IEND of a file that every reader draws alike, none for any other: the
// signature; every chunk whole with its CRC right; IHDR first and once; no critical chunk
// beyond the four known; at most one PLTE, of whole entries, before the image data; the image
// data in one run; at most one tRNS, after PLTE, before the image data, of a size the colour
// type allows. A reader that keeps the first of two tRNS and one that keeps the last would draw
// different pictures, and one that skips a misplaced chunk draws what the other does not.
std::optional<List> of(QByteArrayView file);

// Whether PngChunks::of takes the file, without keeping its chunks.
bool isSound(QByteArrayView file);

// Whether the file begins with the PNG signature: what sniffing a format goes by.
bool isPng(QByteArrayView file);

// How many bytes the file has through its IEND chunk, by the chunks' lengths alone; all of
// them when it has none.
qsizetype lengthThroughIend(QByteArrayView file);

} // namespace PngChunks
