/*
 * Reads simple one-channel PNG files into a colour table and one index per pixel. The header is
 * checked first, then the chunks yield the colours and the compressed data, which is inflated,
 * unfiltered and unpacked from bits to bytes, in that order. Whatever does not fit gives no result
 * rather than an error, which lets GreyPicture::read fall back to the general reader.
 */
#include "scancheck/IndexedPng.h"

#include "store/PngChunks.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <zlib.h>

namespace {

// The filtered rows, inflated in one go into exactly their size.
bool inflateInto(const QByteArray &compressed, std::vector<uchar> &out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    // zlib's input pointer is not const here, but inflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Both conditions matter: the stream must have ended, and it must have filled the buffer
    // exactly. Too little data leaves space over, and too much never reaches the end of the
    // stream.
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole;
}

// Undoes the filter of each row in place; the unit of filtering is one byte at these depths.
bool unfilter(std::vector<uchar> &rows, int height, int rowBytes)
{
    // Rows must be undone from the top down and bytes from left to right, because each filter adds
    // neighbours that are already restored: a to the left, b above, c above left. Neighbours
    // outside the picture count as 0.
    const uchar *previous = nullptr;
    for (int y = 0; y < height; ++y) {
        uchar *row = rows.data() + size_t(y) * size_t(rowBytes + 1);
        const int filter = row[0];
        uchar *line = row + 1;
        for (int i = 0; i < rowBytes; ++i) {
            const int a = i > 0 ? line[i - 1] : 0, b = previous ? previous[i] : 0, c = previous && i > 0 ? previous[i - 1] : 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                line[i] = uchar(line[i] + a);
                break;
            case 2:
                line[i] = uchar(line[i] + b);
                break;
            case 3:
                // The sum is made as an int, so 200 and 100 average to 150; only the final result
                // wraps to a byte.
                line[i] = uchar(line[i] + (a + b) / 2);
                break;
            case 4: {
                // Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a =
                // 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is
                // added.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                line[i] = uchar(line[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
                break;
            }
            default:
                return false;
            }
        }
        previous = line;
    }
    return true;
}

} // namespace

std::optional<IndexedPng> IndexedPng::read(const QByteArray &file)
{
    // The same chunks that printing draws: one PLTE and one tRNS, each before the image data.
    const std::optional<PngChunks::List> chunks = PngChunks::of(file);
    if (!chunks)
        return std::nullopt;
    const QByteArrayView header = chunks->front().data;
    const auto width = qFromBigEndian<quint32>(header.data()), height = qFromBigEndian<quint32>(header.data() + 4);
    const int depth = uchar(header[8]), colourType = uchar(header[9]), interlace = uchar(header[12]);
    // Grey (0) or a palette (3), 1 to 8 bits, not interlaced; sizes far beyond any QR picture are
    // left to the general reader too.
    if ((colourType != 0 && colourType != 3) || (depth != 1 && depth != 2 && depth != 4 && depth != 8) || interlace != 0
        || header[10] != 0 || header[11] != 0 || width == 0 || height == 0 || width > 4096 || height > 4096)
        return std::nullopt;

    IndexedPng png;
    png.size = QSize(int(width), int(height));
    const int levels = 1 << depth;
    QByteArray compressed;
    for (const PngChunk &chunk : *chunks) {
        if (chunk.type == "IDAT") {
            // The image data may be split over several chunks that form one compressed stream, so
            // it is joined before inflating.
            compressed += chunk.data;
        } else if (chunk.type == "PLTE" && colourType == 3) {
            for (qsizetype i = 0; i + 2 < chunk.data.size(); i += 3)
                png.colours << qRgb(uchar(chunk.data[i]), uchar(chunk.data[i + 1]), uchar(chunk.data[i + 2]));
        } else if (chunk.type == "tRNS" && colourType == 3) {
            // The alpha list may be shorter than the palette; the colours after its end stay
            // opaque.
            for (qsizetype i = 0; i < chunk.data.size() && i < png.colours.size(); ++i)
                png.colours[i] = qRgba(qRed(png.colours[i]), qGreen(png.colours[i]), qBlue(png.colours[i]), uchar(chunk.data[i]));
        } else if (chunk.type == "gAMA" || chunk.type == "cHRM" || chunk.type == "sRGB" || chunk.type == "iCCP") {
            return std::nullopt; // colour management: as the general reader decides
        }
    }
    if (colourType == 0) {
        for (int level = 0; level < levels; ++level) {
            // Spreads the levels evenly from black to white: at depth 2 they are 0, 85, 170 and
            // 255.
            const int grey = level * 255 / (levels - 1);
            png.colours << qRgb(grey, grey, grey);
        }
        // A second pass, since the grey table has to exist before one of its levels can be made
        // transparent.
        for (const PngChunk &chunk : *chunks)
            if (chunk.type == "tRNS" && chunk.data.size() == 2)
                if (const int level = qFromBigEndian<quint16>(chunk.data.data()); level < levels)
                    png.colours[level] &= RGB_MASK; // transparent
    }
    if (png.colours.isEmpty())
        return std::nullopt;

    // Rows are padded to whole bytes: 29 pixels at depth 1 take (29 + 7) / 8 = 4 bytes, and the
    // filter byte in front makes 5 per row.
    const int rowBytes = (int(width) * depth + 7) / 8;
    std::vector<uchar> rows(size_t(height) * size_t(rowBytes + 1));
    if (!inflateInto(compressed, rows) || !unfilter(rows, int(height), rowBytes))
        return std::nullopt;
    png.indices.resize(size_t(width) * size_t(height));
    const int mask = levels - 1;
    uchar highest = 0;
    for (int y = 0; y < int(height); ++y) {
        const uchar *line = rows.data() + size_t(y) * size_t(rowBytes + 1) + 1;
        uchar *out = png.indices.data() + size_t(y) * width;
        for (int x = 0; x < int(width); ++x) {
            const int bit = x * depth;
            // The leftmost pixel sits in the highest bits. At depth 2, x = 5 starts at bit 10:
            // byte 1, shifted right by 8 - 2 - 2 = 4, then masked with 3.
            out[x] = uchar((line[bit / 8] >> (8 - depth - bit % 8)) & mask);
            highest = std::max(highest, out[x]);
        }
    }
    // GreyPicture looks up colours by these indices without a check of its own, so a result must
    // not hold an index outside the table.
    if (highest >= png.colours.size())
        return std::nullopt; // an index beyond the palette
    return png;
}
