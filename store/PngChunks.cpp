#include "store/PngChunks.h"

#include <QtEndian>

#include <zlib.h>

namespace PngChunks {
namespace {

const QByteArrayView signature("\x89PNG\r\n\x1A\n", 8);

// A chunk in the file: length (4, big-endian), type (4), data, CRC (4) of type and data.
struct Frame
{
    PngChunk chunk;
    qsizetype end = 0; // where the next chunk starts
    quint32 crc = 0; // as the file gives it
};

// The chunk at a position, when the file holds it whole.
std::optional<Frame> frameAt(QByteArrayView file, qsizetype at)
{
    if (at + 12 > file.size())
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(file.data() + at);
    if (length > quint32(file.size() - at - 12))
        return std::nullopt;
    const qsizetype size = qsizetype(length);
    return Frame{{file.sliced(at + 4, 4), file.sliced(at + 8, size)},
                 at + 12 + size,
                 qFromBigEndian<quint32>(file.data() + at + 8 + size)};
}

bool crcIsRight(const Frame &frame)
{
    const QByteArrayView typeAndData(frame.chunk.type.data(), 4 + frame.chunk.data.size());
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(typeAndData.data()), size_t(typeAndData.size()))) == frame.crc;
}

// A chunk's type as one number, to tell types apart in one comparison.
constexpr quint32 typeCode(const char (&name)[5])
{
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 | quint32(uchar(name[2])) << 8 | uchar(name[3]);
}

constexpr quint32 IHDR = typeCode("IHDR"), PLTE = typeCode("PLTE"), IDAT = typeCode("IDAT"), IEND = typeCode("IEND"),
                  tRNS = typeCode("tRNS");

bool isCritical(quint32 type)
{
    const quint32 firstLetter = type >> 24;
    return firstLetter >= 'A' && firstLetter <= 'Z';
}

// The tRNS sizes each colour type allows: one grey level, one colour, or alphas for up to every
// palette entry; the types with an alpha channel take none.
bool transparencyFits(qsizetype size, int colourType, qsizetype paletteEntries)
{
    switch (colourType) {
    case 0:
        return size == 2;
    case 2:
        return size == 6;
    case 3:
        return size >= 1 && size <= paletteEntries;
    default:
        return false;
    }
}

// Walks the chunks of a sound file, handing each to visit; false for any other file.
template <typename Visit>
bool walkSound(QByteArrayView file, Visit &&visit)
{
    if (!file.startsWith(signature))
        return false;
    bool first = true;
    int colourType = -1;
    qsizetype paletteEntries = -1; // none seen
    bool imageData = false, imageDataEnded = false, transparency = false;
    for (qsizetype at = signature.size();;) {
        const std::optional<Frame> frame = frameAt(file, at);
        if (!frame || !crcIsRight(*frame))
            return false;
        const PngChunk &chunk = frame->chunk;
        const quint32 type = qFromBigEndian<quint32>(chunk.type.data());
        if (first != (type == IHDR))
            return false;
        if (imageData && type != IDAT)
            imageDataEnded = true;
        if (type == IHDR) {
            if (chunk.data.size() != 13)
                return false;
            colourType = uchar(chunk.data[9]);
        } else if (type == PLTE) {
            if (paletteEntries >= 0 || imageData || chunk.data.isEmpty() || chunk.data.size() % 3 != 0
                || chunk.data.size() > 3 * 256)
                return false;
            paletteEntries = chunk.data.size() / 3;
        } else if (type == IDAT) {
            if (imageDataEnded)
                return false;
            imageData = true;
        } else if (type == tRNS) {
            if (transparency || imageData || !transparencyFits(chunk.data.size(), colourType, paletteEntries))
                return false;
            transparency = true;
        } else if (type == IEND) {
            if (!imageData)
                return false;
            visit(chunk);
            return true; // what follows is cut off when it is stored
        } else if (isCritical(type)) {
            return false; // no reader knows what it changes
        }
        visit(chunk);
        first = false;
        at = frame->end;
    }
}

} // namespace

bool isPng(QByteArrayView file)
{
    return file.startsWith(signature);
}

bool isSound(QByteArrayView file)
{
    return walkSound(file, [](const PngChunk &) {});
}

std::optional<List> of(QByteArrayView file)
{
    List chunks;
    if (!walkSound(file, [&](const PngChunk &chunk) { chunks.append(chunk); }))
        return std::nullopt;
    return chunks;
}

qsizetype lengthThroughIend(QByteArrayView file)
{
    if (!isPng(file))
        return file.size();
    for (qsizetype at = signature.size();;) {
        const std::optional<Frame> frame = frameAt(file, at);
        if (!frame)
            return file.size();
        if (qFromBigEndian<quint32>(frame->chunk.type.data()) == IEND)
            return frame->end;
        at = frame->end;
    }
}

} // namespace PngChunks
