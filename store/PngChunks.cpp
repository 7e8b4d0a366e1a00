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

bool isCritical(QByteArrayView type)
{
    return type[0] >= 'A' && type[0] <= 'Z';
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

} // namespace

bool isPng(QByteArrayView file)
{
    return file.startsWith(signature);
}

std::optional<List> of(QByteArrayView file)
{
    if (!isPng(file))
        return std::nullopt;
    List chunks;
    int colourType = -1;
    qsizetype paletteEntries = -1; // none seen
    bool imageData = false, imageDataEnded = false, transparency = false;
    for (qsizetype at = signature.size();;) {
        const std::optional<Frame> frame = frameAt(file, at);
        if (!frame || !crcIsRight(*frame))
            return std::nullopt;
        const PngChunk &chunk = frame->chunk;
        if (chunks.isEmpty() != (chunk.type == "IHDR"))
            return std::nullopt;
        if (imageData && chunk.type != "IDAT")
            imageDataEnded = true;
        if (chunk.type == "IHDR") {
            if (chunk.data.size() != 13)
                return std::nullopt;
            colourType = uchar(chunk.data[9]);
        } else if (chunk.type == "PLTE") {
            if (paletteEntries >= 0 || imageData || chunk.data.isEmpty() || chunk.data.size() % 3 != 0
                || chunk.data.size() > 3 * 256)
                return std::nullopt;
            paletteEntries = chunk.data.size() / 3;
        } else if (chunk.type == "IDAT") {
            if (imageDataEnded)
                return std::nullopt;
            imageData = true;
        } else if (chunk.type == "tRNS") {
            if (transparency || imageData || !transparencyFits(chunk.data.size(), colourType, paletteEntries))
                return std::nullopt;
            transparency = true;
        } else if (chunk.type == "IEND") {
            if (!imageData)
                return std::nullopt;
            chunks.append(chunk);
            return chunks; // what follows is cut off when it is stored
        } else if (isCritical(chunk.type)) {
            return std::nullopt; // no reader knows what it changes
        }
        chunks.append(chunk);
        at = frame->end;
    }
}

qsizetype lengthThroughIend(QByteArrayView file)
{
    if (!isPng(file))
        return file.size();
    for (qsizetype at = signature.size();;) {
        const std::optional<Frame> frame = frameAt(file, at);
        if (!frame)
            return file.size();
        if (frame->chunk.type == "IEND")
            return frame->end;
        at = frame->end;
    }
}

} // namespace PngChunks
