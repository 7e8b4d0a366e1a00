#include "scancheck/GreyPicture.h"

#include "core/AppError.h"
#include "scancheck/GreySurface.h"
#include "store/StoredPicture.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <png.h>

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

// The dots whose centres lie in [start, end).
std::pair<int, int> dotsIn(double start, double end)
{
    return {int(std::ceil(start - 0.5)), int(std::ceil(end - 0.5))};
}

// A PNG file whose pixels libpng's simplified reader hands over as they are, as Qt's reader
// does: at most eight bits a channel, and nothing that would have libpng correct its colours.
bool plainPng(const QByteArray &file)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // Chunks follow the signature: length (4, big-endian), type (4), data, CRC (4); the header first.
    if (!file.startsWith(signature) || file.size() < 33 || file.mid(12, 4) != "IHDR" || uchar(file[24]) > 8)
        return false;
    qsizetype pos = signature.size();
    while (pos + 8 <= file.size()) {
        const QByteArray type = file.mid(pos + 4, 4);
        if (type == "IDAT")
            return true;
        if (type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP")
            return false;
        pos += 12 + qsizetype(qFromBigEndian<quint32>(file.constData() + pos));
    }
    return false;
}

} // namespace

GreyPicture::GreyPicture(const QImage &picture) : m_size(picture.size())
{
    const size_t count = size_t(m_size.width()) * size_t(m_size.height());
    m_grey.resize(count);
    m_alpha.resize(count);
    // The encoder's pictures have a palette of two colours: looked up, not converted.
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

GreyPicture::GreyPicture(const QSize &size, const uchar *rgba) : m_size(size)
{
    const size_t count = size_t(m_size.width()) * size_t(m_size.height());
    m_grey.resize(count);
    m_alpha.resize(count);
    for (size_t at = 0; at < count; ++at, rgba += 4)
        store(at, qRgba(rgba[0], rgba[1], rgba[2], rgba[3]));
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
    if (const std::optional<QByteArray> png = StoredPicture::pngBytes(stored))
        if (std::optional<GreyPicture> picture = fromPng(*png))
            return picture;
    try {
        const QImage image = StoredPicture::read(stored);
        if (!image.isNull())
            return GreyPicture(image);
    } catch (const AppError &) {
        // Printing stops at such a picture too; here it is one more record to name.
    }
    return std::nullopt;
}

std::optional<GreyPicture> GreyPicture::fromPng(const QByteArray &file)
{
    if (!plainPng(file))
        return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.constData(), size_t(file.size())))
        return std::nullopt;
    // Eight bits a channel, alpha not premultiplied: the values the file holds.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uchar> rgba(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    png_image_free(&image);
    if (!read || image.width == 0 || image.height == 0)
        return std::nullopt;
    return GreyPicture(QSize(int(image.width), int(image.height)), rgba.data());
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

void GreyPicture::drawOnto(GreySurface &surface, const QRectF &target) const
{
    if (m_size.isEmpty() || target.isEmpty())
        return;
    auto [left, right] = dotsIn(target.left(), target.right());
    auto [top, bottom] = dotsIn(target.top(), target.bottom());
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.size().width());
    bottom = std::min(bottom, surface.size().height());
    if (left >= right || top >= bottom)
        return;
    // Scaling is separable: the picture column under each dot is found once, and a row of dots
    // over the same picture row as the one before is a copy of it.
    const int width = right - left;
    std::vector<int> columns(size_t(width), 0);
    for (int x = left; x < right; ++x)
        columns[size_t(x - left)] = sourceOf(x, target.left(), target.width(), m_size.width());
    int shownRow = -1;
    const uchar *shown = nullptr;
    for (int y = top; y < bottom; ++y) {
        uchar *dots = surface.row(y) + left;
        const int row = sourceOf(y, target.top(), target.height(), m_size.height());
        // What a transparent pixel shows depends on the dot beneath, which may differ per row.
        if (row == shownRow && m_opaque) {
            std::memcpy(dots, shown, size_t(width));
            continue;
        }
        const size_t first = size_t(row) * size_t(m_size.width());
        const uchar *grey = m_grey.data() + first;
        const uchar *alpha = m_alpha.data() + first;
        if (m_opaque)
            for (int i = 0; i < width; ++i)
                dots[i] = grey[columns[size_t(i)]];
        else
            for (int i = 0; i < width; ++i)
                dots[i] = over(grey[columns[size_t(i)]], alpha[columns[size_t(i)]], dots[i]);
        shownRow = row;
        shown = dots;
    }
}
