#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <optional>
#include <vector>

class GreySurface;
struct IndexedPng;

// The modules a QR picture holds across.
struct QrModules
{
    double modulePx = 0; // picture pixels across one module
    int symbol = 0; // modules across the symbol itself
};

// A record's QR picture as grey levels and coverage, small enough to be scaled onto a label's
// dots directly: a painter would convert and blend every dot of the enlarged picture.
class GreyPicture
{
public:
    explicit GreyPicture(const QImage &picture);
    // The picture of a stored QRIMAGE value; none when there is none or it does not decode.
    static std::optional<GreyPicture> read(const QByteArray &stored);
    QSize size() const { return m_size; }
    bool operator==(const GreyPicture &) const = default;
    // From its finder pattern (seven modules wide) and its dark extent (21 + 4 per version);
    // none for a picture that is no plain QR symbol.
    std::optional<QrModules> modules() const;
    // The pixels that print dark on white paper, as a box; empty for none.
    QRect darkBounds() const;
    // The dots whose centres lie in target: those a picture drawn there covers.
    static QRect dotsUnder(const QRectF &target);
    // Draws the picture over what the surface holds into target (in the surface's dots), each
    // dot whose centre lies in target showing the picture pixel under that centre: the nearest
    // neighbour, as the labels are painted for printing.
    void drawOnto(GreySurface &surface, const QRectF &target) const;

private:
    explicit GreyPicture(const IndexedPng &png);
    void store(size_t at, QRgb pixel);
    // The shade printed on white paper.
    uchar onWhite(int x, int y) const;

    QSize m_size;
    std::vector<uchar> m_grey; // row by row
    std::vector<uchar> m_alpha; // 255: covers what is beneath
    bool m_opaque = true;
};
