/*
 * Works out the geometry of a symbol on a label and finds its dark pixels in a picture.
 * uprightToLabel relies on uprightSize, so both see the same unturned box. quietMm scales with
 * moduleMm and is zero while that is 0.
 */
#include "scancheck/SymbolSpot.h"

#include "label/PreparedReport.h"
#include "label/Symbologies.h"

#include <algorithm>
#include <climits>

QMarginsF SymbolSpot::quietMm() const
{
    if (Symbologies::of(symbology).linear) {
        const double bars = 10 * moduleMm;
        return QMarginsF(bars, 0, bars, 0);
    }
    const double modules = 4 * moduleMm;
    return QMarginsF(modules, modules, modules, modules);
}

QSizeF SymbolSpot::uprightSize(const DesignObject &o)
{
    // The second modulo brings negative angles into 0 to 359: -90 becomes 270, and 270 % 180 is
    // 90, so the sides are swapped.
    const int turn = ((o.rotation % 360) + 360) % 360;
    return turn % 180 == 0 ? o.rect.size() : o.rect.size().transposed();
}

QTransform SymbolSpot::uprightToLabel(const DesignObject &o)
{
    // As the painter turns an object: laid out upright around the box's centre, then turned.
    const QSizeF upright = uprightSize(o);
    // The calls act on a point in reverse order. For a 20 x 10 box centred at (30, 40) and turned
    // by 90, the corner (0, 0) moves to (-5, -10), turns to (10, -5) and lands at (40, 35).
    QTransform t;
    t.translate(o.rect.center().x(), o.rect.center().y());
    t.rotate(o.rotation);
    t.translate(-upright.width() / 2, -upright.height() / 2);
    return t;
}

std::optional<SymbolPixels> SymbolPixels::measure(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QRect dark;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const uchar *first = std::find_if(row, row + grey.width(), [](uchar p) { return p < 128; });
        if (first == row + grey.width())
            continue;
        // Needs no lower bound, since the row is known to hold a dark pixel.
        int last = grey.width() - 1;
        while (row[last] >= 128)
            --last;
        dark |= QRect(QPoint(int(first - row), y), QPoint(last, y));
    }
    if (dark.isEmpty())
        return std::nullopt;
    // Every symbol has a single module somewhere across a row: a QR symbol's timing pattern, a
    // DataMatrix's top edge, a narrow bar or space.
    int narrowest = INT_MAX;
    for (int y = dark.top(); y <= dark.bottom(); ++y) {
        const uchar *row = grey.constScanLine(y);
        int run = 1;
        for (int x = dark.left() + 1; x <= dark.right(); ++x) {
            if ((row[x] < 128) == (row[x - 1] < 128)) {
                ++run;
                continue;
            }
            narrowest = std::min(narrowest, run);
            run = 1;
        }
    }
    // A solid block has no change of shade, so its whole width counts.
    return SymbolPixels{dark, narrowest == INT_MAX ? dark.width() : narrowest};
}
