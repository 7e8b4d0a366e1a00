/*
 * Paints the program's small icons in code instead of loading pictures. navigator() chooses by
 * button number and menu() by kind; both pass the strokes as a function to draw(), which runs it
 * at once on an 18 by 18 pixmap, so the coordinates are pixels of that square. Nothing is cached:
 * each call paints again.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace Icons {
namespace {

QIcon draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(18, 18);
    // A new pixmap's content is undefined, so it has to be cleared before anything is painted on
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

// x is the left edge whichever way the triangle points. It is 7 wide and runs from y 4 to 14, with
// its tip at 9.
void triangle(QPainter &p, bool right, qreal x)
{
    QPainterPath path;
    if (right) {
        path.moveTo(x, 4);
        path.lineTo(x + 7, 9);
        path.lineTo(x, 14);
    } else {
        path.moveTo(x + 7, 4);
        path.lineTo(x, 9);
        path.lineTo(x + 7, 14);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(40, 70, 140));
}

const QColor ink(40, 70, 140);

} // namespace

QIcon navigator(int button)
{
    switch (button) {
    case 0:
        return draw([](QPainter &p) {
            p.fillRect(QRectF(4, 4, 2, 10), ink);
            triangle(p, false, 7);
        });
    case 1:
        return draw([](QPainter &p) { triangle(p, false, 6); });
    case 2:
        return draw([](QPainter &p) { triangle(p, true, 6); });
    case 3:
        return draw([](QPainter &p) {
            // From x 5 the tip reaches 12, just where the bar begins.
            triangle(p, true, 5);
            p.fillRect(QRectF(12, 4, 2, 10), ink);
        });
    case 4:
        return draw([](QPainter &p) {
            p.fillRect(QRectF(8, 3, 2, 12), ink);
            p.fillRect(QRectF(3, 8, 12, 2), ink);
        });
    case 6:
        return draw([](QPainter &p) {
            p.setPen(QPen(ink, 2));
            p.drawLine(QPointF(4, 14), QPointF(13, 5));
            p.drawLine(QPointF(3, 15), QPointF(6, 15));
        });
    case 7:
        return draw([](QPainter &p) {
            p.setPen(QPen(QColor(30, 130, 50), 2.5));
            p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(7, 13), QPointF(15, 4)}));
        });
    case 8:
        return draw([](QPainter &p) {
            p.setPen(QPen(QColor(170, 40, 40), 2.5));
            p.drawLine(QPointF(4, 4), QPointF(14, 14));
            p.drawLine(QPointF(14, 4), QPointF(4, 14));
        });
    // Number 5 has no picture and gets a null icon, as does any number outside 0 to 8.
    default:
        return {};
    }
}

QIcon menu(Menu kind)
{
    switch (kind) {
    case Menu::NewSheet:
        return draw([](QPainter &p) {
            p.setPen(ink);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 2, 10, 14));
        });
    case Menu::SavePicture:
        return draw([](QPainter &p) {
            p.setPen(ink);
            p.setBrush(QColor(220, 230, 250));
            p.drawRect(QRectF(2, 3, 14, 12));
            p.fillRect(QRectF(5, 6, 3, 3), ink);
            p.fillRect(QRectF(10, 10, 3, 3), ink);
        });
    case Menu::Print:
        // Painted from back to front: the grey body covers the lower edge of the upper sheet, and
        // the lower sheet then lies over the body.
        return draw([](QPainter &p) {
            p.setPen(ink);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 2, 8, 6));
            p.setBrush(QColor(150, 160, 180));
            p.drawRect(QRectF(2, 7, 14, 7));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 12, 8, 4));
        });
    case Menu::Exit:
        return draw([](QPainter &p) {
            p.setPen(QPen(QColor(170, 40, 40), 2));
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // Starting at 120 and sweeping 300 degrees leaves a gap between 60 and 120, at the
            // top, where the upright line goes.
            p.drawArc(QRectF(3, 4, 12, 12), 120 * 16, 300 * 16);
            p.drawLine(QPointF(9, 2), QPointF(9, 9));
        });
    case Menu::Filter:
        return draw([](QPainter &p) {
            p.setPen(QPen(ink, 2));
            p.drawEllipse(QRectF(3, 3, 9, 9));
            p.drawLine(QPointF(11, 11), QPointF(16, 16));
        });
    case Menu::Add:
        // These three share the navigator's pictures, so a change to button 4, 7 or 8 there
        // changes the menu too.
        return navigator(4);
    case Menu::Delete:
        return navigator(8);
    case Menu::Save:
        return navigator(7);
    }
    return {};
}

} // namespace Icons
