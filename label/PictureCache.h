#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <list>

// Decoded pictures by their stored value, keeping the most recently used. Labels that show the
// same value while it is kept draw the same QImage, so a PDF embeds the picture once; memory
// stays bounded however many different pictures a job has.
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
