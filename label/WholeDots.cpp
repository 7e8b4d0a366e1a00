/*
 * Draws a QR picture so that its modules all cover the same whole number of device dots. paint()
 * checks the painter's transform, has modulesOf() reduce the picture to one pixel a module, picks
 * the largest whole dot size that fits and moves the result onto the device's dots. The checks
 * come before the first drawing call, so a false return leaves the box free for another way of
 * drawing.
 */
#include "label/WholeDots.h"

#include "label/PreparedReport.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace WholeDots {
namespace {

bool isDark(QRgb pixel)
{
    // A pixel less than half opaque counts as light whatever its colour, so a transparent
    // background is margin.
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

// Whether the painter maps logical units one to one onto device dots, turned by right angles
// or mirrored at most.
bool onDots(const QTransform &t)
{
    const auto one = [](double v) { return qFuzzyCompare(std::abs(v), 1.0); };
    const auto zero = [](double v) { return qFuzzyIsNull(v); };
    // Shear and projection are refused here; scaling passes this test but fails the next.
    // Translation is not looked at, since paint() corrects for it.
    if (t.type() > QTransform::TxRotate)
        return false;
    return (one(t.m11()) && zero(t.m12()) && zero(t.m21()) && one(t.m22()))
        || (zero(t.m11()) && one(t.m12()) && one(t.m21()) && zero(t.m22()));
}

} // namespace

std::optional<Modules> modulesOf(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const auto dark = [&](int x, int y) { return isDark(reinterpret_cast<const QRgb *>(argb.constScanLine(y))[x]); };
    int top = -1, left = w, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y)) {
                if (top < 0)
                    top = y;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = y;
            }
    if (top < 0 || !dark(left, top))
        return std::nullopt;
    // The finder pattern's top edge: seven modules of dark from the symbol's corner.
    int run = 0;
    while (left + run < w && dark(left + run, top))
        ++run;
    if (run % 7 != 0)
        return std::nullopt;
    // A run of 28 gives 4 pixels a module, and a dark extent of 100 is then 25 modules, which fits
    // 21 + 4. The corner is dark, so run is at least 1 and ppm cannot be 0.
    const int ppm = run / 7;
    const int extent = right - left + 1;
    if (extent != bottom - top + 1 || extent % ppm != 0)
        return std::nullopt;
    const int modules = extent / ppm;
    if (modules < 21 || (modules - 21) % 4 != 0)
        return std::nullopt;

    Modules result;
    result.pixelsPerModule = ppm;
    // Whole modules of margin stay in the grid: 18 pixels of margin around 100, at 4 a module,
    // start it at pixel 2 and give (136 - 2) / 4 = 33 columns.
    result.firstModule = QPoint(left % ppm, top % ppm);
    const int columns = (w - result.firstModule.x()) / ppm, rows = (h - result.firstModule.y()) / ppm;
    result.grid = QImage(columns, rows, QImage::Format_ARGB32);
    for (int j = 0; j < rows; ++j) {
        const auto *source = reinterpret_cast<const QRgb *>(argb.constScanLine(result.firstModule.y() + j * ppm + ppm / 2));
        auto *target = reinterpret_cast<QRgb *>(result.grid.scanLine(j));
        for (int i = 0; i < columns; ++i)
            target[i] = source[result.firstModule.x() + i * ppm + ppm / 2];
    }
    return result;
}

bool paint(QPainter &painter, const QRectF &box, const QImage &picture)
{
    const QTransform toDevice = painter.combinedTransform();
    if (!onDots(toDevice))
        return false;
    const std::optional<Modules> modules = modulesOf(picture);
    if (!modules)
        return false;
    const QRectF fitted = keepAspect(box, picture.size());
    const double ppm = modules->pixelsPerModule;
    // A picture 136 pixels wide at 4 a module, fitted to 200 dots, gives 5.88 and so 5 dots a
    // module. The small addition keeps a ratio that rounding left just under a whole number from
    // losing a dot.
    const int dots = int(std::floor(fitted.width() * ppm / picture.width() + 1e-9));
    if (dots < 1)
        return false;
    // The picture at that size, centred where the painter would draw it.
    const double perPixel = dots / ppm;
    const QSizeF drawn = QSizeF(picture.size()) * perPixel;
    const QPointF corner = fitted.center() - QPointF(drawn.width(), drawn.height()) / 2;
    const QRectF grid(corner + QPointF(modules->firstModule) * perPixel,
                      QSizeF(modules->grid.width() * dots, modules->grid.height() * dots));
    // Moved onto whole dots of the device, whichever way the painter turns.
    const QRectF onDevice = toDevice.mapRect(grid);
    // The grid measures a whole number of dots, so rounding its corner puts the module edges on
    // dots too.
    const QPointF snap = QPointF(std::round(onDevice.x()), std::round(onDevice.y())) - onDevice.topLeft();
    const QTransform back = toDevice.inverted();
    // Subtracting the mapped origin removes the translation, so the shift is only turned or
    // mirrored.
    const QPointF shift = back.map(snap) - back.map(QPointF());
    painter.save();
    // Margins of less than a module, beyond the grid, keep the picture's own shade.
    if (!picture.hasAlphaChannel() && modules->grid.size() * modules->pixelsPerModule != picture.size())
        painter.fillRect(QRectF(corner, drawn).translated(shift), QColor::fromRgb(picture.pixel(0, 0)));
    // A whole factor without smoothing turns each module into an even square, with no grey edges.
    painter.drawImage(grid.topLeft() + shift,
                      modules->grid.scaled(modules->grid.size() * dots, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter.restore();
    return true;
}

} // namespace WholeDots
