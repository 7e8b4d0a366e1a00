#pragma once

#include "label/LabelDesign.h"
#include "store/LabelRecord.h"

#include <QImage>
#include <QRect>
#include <functional>

class GreySurface;
class LabelArt;

// Labels as a printer's head prints them: at its resolution, each dot printed or not, drawn by
// the painter that prints them and cut once at half grey. Dots are counted from the paper's
// corner, so a label away from it keeps the phase its dots have there.
class LabelRaster
{
public:
    // Draws the record's own upright picture, fitted into box (in the surface's dots), in place of
    // the painter: a faster road to the same dots. Not taken on whole dots.
    using PictureDots = std::function<void(GreySurface &surface, const QRectF &box)>;

    // On whole dots, labels start on a dot and QR pictures take a whole number of dots a module,
    // as a label printer spoken to in its own language prints them.
    LabelRaster(const LabelPage &page, int dpi, bool wholeDots = false);

    int dpi() const { return m_dpi; }
    bool wholeDots() const { return m_wholeDots; }
    double dotsPerMm() const { return m_dpi / 25.4; }
    const LabelPage &page() const { return m_page; }

    // The dots of the paper that cover an area of the label whose corner lies at labelMm.
    QRect dotsOf(const QRectF &areaMm, const QPointF &labelMm) const;
    // Those dots of the label showing the record, 0 where the head prints and 255 where it does
    // not; beyond the label's objects the paper stays white. The image shares the surface's
    // memory and is valid until the surface is drawn on again.
    QImage draw(GreySurface &surface, const QRect &dots, const QPointF &labelMm, const LabelRecord &record, const QImage &picture,
                const LabelArt *art, const PictureDots &pictureDots = {}) const;

private:
    LabelPage m_page;
    int m_dpi;
    bool m_wholeDots;
};

// Whether an object may draw a dot in the area (millimetres of the label): its box with half its
// outline and a dot of smoothing around it.
bool objectReaches(const DesignObject &o, const QRectF &areaMm, double mmPerDot);
