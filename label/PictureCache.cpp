#include "label/PictureCache.h"

#include "store/StoredPicture.h"

namespace {

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;

bool onlyBlackAndWhite(const QImage &image)
{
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

} // namespace

QImage printablePicture(const QImage &image)
{
    if (image.isNull() || !onlyBlackAndWhite(image))
        return image;
    QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    if (mono.colorCount() == 2 && mono.color(0) == black && mono.color(1) == white)
        return mono;
    // Make colour 0 black: flip the bits and the table together.
    const bool zeroIsWhite = mono.colorCount() > 0 && mono.color(0) == white;
    if (zeroIsWhite)
        mono.invertPixels();
    mono.setColorTable({black, white});
    return mono;
}

QImage PictureCache::picture(const QByteArray &value)
{
    if (const auto it = m_index.constFind(value); it != m_index.constEnd()) {
        m_items.splice(m_items.begin(), m_items, *it);
        return m_items.front().second;
    }
    QImage image = printablePicture(StoredPicture::read(value));
    ++m_decoded;
    m_items.emplace_front(value, image);
    m_index.insert(value, m_items.begin());
    if (int(m_items.size()) > m_capacity) {
        m_index.remove(m_items.back().first);
        m_items.pop_back();
    }
    return image;
}
