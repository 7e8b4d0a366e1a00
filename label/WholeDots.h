#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

// QR pictures drawn for a printer that prints whole dots: every module covers the same whole
// number of dots, so that no module comes out a dot narrower than its neighbours.
namespace WholeDots {

// A QR picture reduced to one pixel a module.
struct Modules
{
    QImage grid; // one pixel a module, the picture's margins included
    int pixelsPerModule = 0;
    QPoint firstModule; // the picture pixel where the grid's first module starts
};

// Found from the symbol's top-left finder pattern (seven modules across) and its dark extent
// (21 + 4 per version modules); none for a picture that is no QR symbol of whole pixels a module.
std::optional<Modules> modulesOf(const QImage &picture);

// Draws a QR picture into box (logical units of a painter that maps them one to one onto device
// dots, turned by right angles at most), as large as fits with a whole number of dots a module,
// centred, and on whole dots of the device. False, having drawn nothing, when the picture is no
// QR symbol, a module would be smaller than a dot, or the painter scales or shears.
bool paint(QPainter &painter, const QRectF &box, const QImage &picture);

} // namespace WholeDots
