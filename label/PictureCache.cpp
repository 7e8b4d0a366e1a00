/*
 * Turns stored picture values into images fit for printing and keeps them within bounds in two
 * stages. A value is decoded once and reduced to 1-bit black and white where that loses nothing; a
 * page's 1-bit images can then be stacked in one shared image. Both stores are lists with the last
 * used entry in front, and both drop the entry at the back when they exceed their capacity. The
 * stacking copies raw rows, so it relies on the bit order that the reduction sets up.
 */
#include "label/PictureCache.h"

#include "store/StoredPicture.h"

#include <cstring>

namespace {

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;

bool onlyBlackAndWhite(const QImage &image)
{
    // With a colour table the table alone decides, without reading a pixel: an entry of another
    // colour keeps the image as it is even if no pixel uses it.
    if (image.depth() == 1 || image.format() == QImage::Format_Indexed8) {
        for (QRgb c : image.colorTable())
            if (c != black && c != white)
                return false;
        return true;
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb c = image.pixel(x, y); c != black && c != white)
                return false;
    return true;
}

// 1-bit with black as colour 0: its bits can be copied as they are.
bool blackOnWhiteBits(const QImage &image)
{
    return image.format() == QImage::Format_Mono && image.colorTable() == QList<QRgb>{black, white};
}

} // namespace

QImage printablePicture(const QImage &image)
{
    if (image.isNull() || !onlyBlackAndWhite(image))
        return image;
    // Every pixel is already pure black or white, so the threshold changes no colour; dithering
    // would have nothing to spread.
    QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    if (mono.colorCount() == 2 && mono.color(0) == black && mono.color(1) == white)
        return mono;
    // Make colour 0 black: flip the bits and the table together.
    const bool zeroIsWhite = mono.colorCount() > 0 && mono.color(0) == white;
    // invertPixels flips the indices and leaves the table, so a white pixel stored as 0 becomes 1,
    // which the new table again shows as white.
    if (zeroIsWhite)
        mono.invertPixels();
    mono.setColorTable({black, white});
    return mono;
}

QImage PictureCache::picture(const QByteArray &value)
{
    if (const auto it = m_index.constFind(value); it != m_index.constEnd()) {
        // Splicing moves the node without invalidating its iterator, so the index needs no update.
        m_items.splice(m_items.begin(), m_items, *it);
        return m_items.front().second;
    }
    // A throw here comes before the count, list and index change, so a failed value leaves no
    // trace.
    QImage image = printablePicture(StoredPicture::read(value));
    ++m_decoded;
    m_items.emplace_front(value, image);
    m_index.insert(value, m_items.begin());
    if (int(m_items.size()) > m_capacity) {
        // The index entry goes first, since its key is read from the item about to be destroyed.
        m_index.remove(m_items.back().first);
        m_items.pop_back();
    }
    return image;
}

namespace {
constexpr int Gap = 8;
}

void PictureAtlas::addPage(const std::vector<std::pair<QByteArray, QImage>> &pictures)
{
    auto page = std::make_shared<PageImage>();
    int width = 0, height = 0;
    for (const auto &[value, image] : pictures) {
        if (!blackOnWhiteBits(image) || page->areas.contains(value) || part(value))
            continue;
        // One below the other, rows copied whole, white rows between two: a viewer that scales
        // the image down samples past the edge of a part, and must find white there, not the
        // next picture.
        height += height > 0 ? Gap : 0;
        // Two pictures 21 and 25 rows high lie at y 0 and y 29, which makes the image 54 rows
        // high.
        page->areas.insert(value, QRect(0, height, image.width(), image.height()));
        width = std::max(width, image.width());
        height += image.height();
    }
    if (page->areas.isEmpty())
        return;
    page->image = QImage(width, height, QImage::Format_Mono);
    page->image.setColorTable({black, white});
    page->image.fill(1);
    for (const auto &[value, image] : pictures) {
        const auto area = page->areas.constFind(value);
        if (area == page->areas.constEnd() || !blackOnWhiteBits(image))
            continue;
        // A row 21 pixels wide takes 3 bytes, and the mask 0xff >> 5 = 0x07 sets its last three
        // bits to 1, which is white.
        const int bytes = (image.width() + 7) / 8;
        // The bits past the picture's last column are white too.
        const uchar pastEnd = image.width() % 8 ? uchar(0xff >> (image.width() % 8)) : 0;
        for (int y = 0; y < image.height(); ++y) {
            uchar *line = page->image.scanLine(area->y() + y);
            std::memcpy(line, image.constScanLine(y), size_t(bytes));
            line[bytes - 1] |= pastEnd;
        }
    }
    m_pages.push_front(std::move(page));
    if (int(m_pages.size()) > m_capacity)
        m_pages.pop_back();
}

std::optional<PictureAtlas::Part> PictureAtlas::part(const QByteArray &value)
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        const auto area = (*it)->areas.constFind(value);
        if (area == (*it)->areas.constEnd())
            continue;
        // The page found moves to the front, so pages still drawn from outlive those no longer
        // asked for.
        m_pages.splice(m_pages.begin(), m_pages, it);
        return Part{m_pages.front()->image, *area};
    }
    return std::nullopt;
}
