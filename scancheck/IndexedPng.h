#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <optional>
#include <vector>

// The pixels of a PNG file of one channel of at most eight bits (a palette or grey levels, not
// interlaced), read straight from its chunks: the encoder's QR pictures are such files, and a
// general image reader costs more per picture than drawing it.
struct IndexedPng
{
    QSize size;
    QList<QRgb> colours; // what each index shows, alpha not premultiplied
    std::vector<uchar> indices; // row by row, one a pixel

    // None for any other kind of PNG file, and for one whose chunks do not check out: those are
    // left to the general reader, which decides as printing does.
    static std::optional<IndexedPng> read(const QByteArray &file);
};
