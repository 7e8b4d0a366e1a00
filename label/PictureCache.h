#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Decoded pictures by their stored value, keeping the most recently used: labels that show the
// same value while it is kept decode it once and draw the same QImage. Memory stays bounded
// however many different pictures a job has.
class PictureCache
{
public:
    explicit PictureCache(int capacity = 512) : m_capacity(capacity) {}

    // The picture of a stored value (a null image for none). Throws AppError when it does not
    // decode.
    QImage picture(const QByteArray &value);
    // How many values were decoded so far (each value once while it is kept).
    int decodedCount() const { return m_decoded; }

private:
    using Item = std::pair<QByteArray, QImage>;
    int m_capacity;
    int m_decoded = 0;
    std::list<Item> m_items; // most recently used first
    QHash<QByteArray, std::list<Item>::iterator> m_index;
};

// A picture as it goes to paper: one made only of black and white pixels becomes a 1-bit image
// with black as colour 0, which PDF keeps as a small lossless bit map.
QImage printablePicture(const QImage &image);

// The 1-bit pictures of a page copied into one image, each drawn from its part of it. A PDF
// writer keeps an index entry for every image it embeds until the file ends, so a job of a
// million different pictures would grow by a million entries; one image per page keeps that to
// one per page. A picture held by a recent page's image is drawn from there, so the labels of a
// record that run on over pages still embed it once.
class PictureAtlas
{
public:
    struct Part
    {
        QImage image;
        QRect area;
    };

    explicit PictureAtlas(int capacity = 8) : m_capacity(capacity) {}

    // Puts the pictures not held yet into a new image; those that are not 1-bit stay out.
    void addPage(const std::vector<std::pair<QByteArray, QImage>> &pictures);
    // Where a picture is held, if it is.
    std::optional<Part> part(const QByteArray &value);

private:
    struct PageImage
    {
        QImage image;
        QHash<QByteArray, QRect> areas;
    };
    int m_capacity;
    std::list<std::shared_ptr<PageImage>> m_pages; // most recently used first
};
