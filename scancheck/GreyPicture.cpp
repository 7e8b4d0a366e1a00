#include "scancheck/GreyPicture.h"

#include "core/AppError.h"
#include "label/GreySurface.h"
#include "scancheck/IndexedPng.h"
#include "store/StoredPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A grey level with its coverage laid over a dot.
uchar over(uchar grey, uchar alpha, uchar beneath)
{
    return uchar((grey * alpha + beneath * (255 - alpha) + 127) / 255);
}

// The picture pixel under the centre of a dot, of count pixels stretched over [start, start + length).
int sourceOf(int dot, double start, double length, int count)
{
    const int pixel = int(std::floor((dot + 0.5 - start) * count / length));
    return std::clamp(pixel, 0, count - 1);
}

// Dots over the same picture pixel, side by side.
struct Run
{
    int column, dots;
};

// A row of dots over an opaque picture row: neighbouring runs over pixels of one shade are set
// at once, as a QR picture's modules span several pixels and often a row of modules one shade.
void fillRow(uchar *dots, const uchar *grey, const std::vector<Run> &runs)
{
    for (size_t i = 0; i < runs.size();) {
        const uchar shade = grey[runs[i].column];
        size_t length = 0;
        for (; i < runs.size() && grey[runs[i].column] == shade; ++i)
            length += size_t(runs[i].dots);
        std::memset(dots, shade, length);
        dots += length;
    }
}

// A row of dots with a picture row laid over what they show.
void blendRow(uchar *dots, const uchar *grey, const uchar *alpha, const std::vector<Run> &runs)
{
    for (const Run &run : runs)
        for (int i = 0; i < run.dots; ++i, ++dots)
            *dots = over(grey[run.column], alpha[run.column], *dots);
}

} // namespace

GreyPicture::GreyPicture(const QImage &picture) : m_size(picture.size())
{
    const size_t count = size_t(m_size.width()) * size_t(m_size.height());
    m_grey.resize(count);
    m_alpha.resize(count);
    // A palette is looked up, not converted pixel by pixel.
    const bool indexed = picture.colorCount() > 0 && picture.depth() <= 8;
    const QList<QRgb> palette = indexed ? picture.colorTable() : QList<QRgb>();
    const QImage argb = indexed ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
    size_t at = 0;
    for (int y = 0; y < m_size.height(); ++y) {
        const auto *line = indexed ? nullptr : reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < m_size.width(); ++x, ++at)
            store(at, indexed ? palette.value(picture.pixelIndex(x, y), qRgba(0, 0, 0, 0)) : line[x]);
    }
}

GreyPicture::GreyPicture(const IndexedPng &png) : m_size(png.size)
{
    // Each colour made grey once, not each pixel.
    std::vector<uchar> greys, alphas;
    for (const QRgb colour : png.colours) {
        greys.push_back(uchar(qGray(colour)));
        alphas.push_back(uchar(qAlpha(colour)));
    }
    m_grey.resize(png.indices.size());
    m_alpha.resize(png.indices.size());
    for (size_t at = 0; at < png.indices.size(); ++at) {
        m_grey[at] = greys[png.indices[at]];
        m_alpha[at] = alphas[png.indices[at]];
    }
    m_opaque = std::all_of(m_alpha.begin(), m_alpha.end(), [](uchar alpha) { return alpha == 255; });
}

void GreyPicture::store(size_t at, QRgb pixel)
{
    // As Qt makes grey of a colour.
    m_grey[at] = uchar(qGray(pixel));
    m_alpha[at] = uchar(qAlpha(pixel));
    m_opaque = m_opaque && qAlpha(pixel) == 255;
}

std::optional<GreyPicture> GreyPicture::read(const QByteArray &stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    // The encoder's pictures are small PNG files of two colours: read straight from their chunks,
    // as a general image reader costs more per picture than drawing it.
    if (const std::optional<QByteArray> file = StoredPicture::pngBytes(stored))
        if (const std::optional<IndexedPng> png = IndexedPng::read(*file))
            return GreyPicture(*png);
    try {
        const QImage image = StoredPicture::read(stored);
        if (!image.isNull())
            return GreyPicture(image);
    } catch (const AppError &) {
        // Printing stops at such a picture too; here it is one more record to name.
    }
    return std::nullopt;
}

uchar GreyPicture::onWhite(int x, int y) const
{
    const size_t at = size_t(y) * size_t(m_size.width()) + size_t(x);
    return over(m_grey[at], m_alpha[at], 255);
}

std::optional<QrModules> GreyPicture::modules() const
{
    // The symbol's top row runs through both upper finder patterns: its first dark run is one
    // finder's seven modules, its last dark pixel the symbol's right edge.
    const auto dark = [&](int x, int y) { return onWhite(x, y) < 128; };
    const int width = m_size.width();
    for (int y = 0; y < m_size.height(); ++y) {
        int left = 0;
        while (left < width && !dark(left, y))
            ++left;
        if (left == width)
            continue;
        int run = 0;
        while (left + run < width && dark(left + run, y))
            ++run;
        int right = width - 1;
        while (!dark(right, y))
            --right;
        if (run < 7)
            return std::nullopt;
        const double modulePx = run / 7.0;
        const int symbol = qRound((right - left + 1) / modulePx);
        if (symbol < 21 || symbol > 177 || (symbol - 17) % 4 != 0)
            return std::nullopt;
        return QrModules{modulePx, symbol};
    }
    return std::nullopt;
}

QRect GreyPicture::darkBounds() const
{
    QRect dark;
    for (int y = 0; y < m_size.height(); ++y) {
        int left = 0, right = m_size.width() - 1;
        while (left <= right && onWhite(left, y) >= 128)
            ++left;
        if (left > right)
            continue;
        while (onWhite(right, y) >= 128)
            --right;
        dark |= QRect(QPoint(left, y), QPoint(right, y));
    }
    return dark;
}

QRect GreyPicture::dotsUnder(const QRectF &target)
{
    // A dot's centre lies in [start, end) from the dot ceil(start - 0.5) on.
    const auto first = [](double start) { return int(std::ceil(start - 0.5)); };
    return QRect(QPoint(first(target.left()), first(target.top())),
                 QPoint(first(target.right()) - 1, first(target.bottom()) - 1));
}

void GreyPicture::drawOnto(GreySurface &surface, const QRectF &target) const
{
    const QRect dots = dotsUnder(target).intersected(QRect(QPoint(), surface.size()));
    if (m_size.isEmpty() || dots.isEmpty())
        return;
    const int left = dots.left(), right = dots.right() + 1, top = dots.top(), bottom = dots.bottom() + 1;
    // Scaling is separable: the picture column under each dot is found once, as runs of dots
    // over the same pixel.
    std::vector<Run> runs;
    for (int x = left; x < right; ++x) {
        const int column = sourceOf(x, target.left(), target.width(), m_size.width());
        if (!runs.empty() && runs.back().column == column)
            ++runs.back().dots;
        else
            runs.push_back({column, 1});
    }
    const size_t width = size_t(m_size.width());
    int shownRow = -1;
    const uchar *shown = nullptr;
    for (int y = top; y < bottom; ++y) {
        uchar *dots = surface.row(y) + left;
        const int row = sourceOf(y, target.top(), target.height(), m_size.height());
        const uchar *grey = m_grey.data() + size_t(row) * width;
        if (!m_opaque) {
            // What a transparent pixel shows depends on the dot beneath, which may differ per row.
            blendRow(dots, grey, m_alpha.data() + size_t(row) * width, runs);
            continue;
        }
        // A row of dots over the pixels of the row above, or over pixels of the same shades, is a
        // copy of it: a QR picture repeats each row of modules.
        if (shown && (row == shownRow || std::memcmp(grey, m_grey.data() + size_t(shownRow) * width, width) == 0)) {
            std::memcpy(dots, shown, size_t(right - left));
            continue;
        }
        fillRow(dots, grey, runs);
        shownRow = row;
        shown = dots;
    }
}
