/*
 * Draws a millimetre scale along one side of the design canvas, with a red line at the pointer's
 * position. Scale and offset are read from the canvas at each paint and not cached, so a repaint
 * is enough to catch up with scrolling and zooming. The event filter asks for that repaint when
 * the canvas changes, setMarker when the pointer moves.
 */
#include "designer/DesignRuler.h"

#include "designer/DesignCanvas.h"

#include <QEvent>
#include <QPainter>

DesignRuler::DesignRuler(DesignCanvas &canvas, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_canvas(canvas), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulerAcross") : QStringLiteral("rulerDown"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
    // The canvas moves under the ruler when it scrolls, grows when it zooms, and is drawn anew
    // when the zoom or the label changes within the room the scroll area gives it.
    m_canvas.installEventFilter(this);
}

QSize DesignRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

void DesignRuler::setMarker(double mm)
{
    m_marker = mm;
    update();
}

bool DesignRuler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_canvas
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Paint))
        update();
    return QWidget::eventFilter(watched, event);
}

double DesignRuler::toRuler(double mm) const
{
    // The length goes in as both x and y, and the orientation picks one. Both widgets are measured
    // from the window they share, so scrolling by 100 px lowers the offset by 100.
    const QPointF onCanvas = m_canvas.toPx(QPointF(mm, mm));
    const QPoint offset = m_canvas.mapTo(window(), QPoint()) - mapTo(window(), QPoint());
    return m_orientation == Qt::Horizontal ? onCanvas.x() + offset.x() : onCanvas.y() + offset.y();
}

void DesignRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
    const double k = m_canvas.pxPerMm();
    const double length = m_orientation == Qt::Horizontal ? m_canvas.labelSizeMm().width() : m_canvas.labelSizeMm().height();
    double tick = 1; // millimetres between ticks, fewer when zoomed out
    // Steps run 1, 5, 10, 20 until ticks are at least 4 px apart. At 3.78 px per mm, 1 is too
    // tight; 5 gives 18.9 px and a number every 25 mm.
    while (tick * k < 4)
        tick *= tick == 1 ? 5 : 2;
    const int every = tick == 1 ? 10 : 5; // ticks between numbers
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const double extent = m_orientation == Qt::Horizontal ? width() : height();
    // The tolerance keeps the last tick when rounding leaves length a hair short.
    for (int i = 0; i * tick <= length + 1e-9; ++i) {
        const double at = toRuler(i * tick);
        // The slack keeps numbers whose tick is just out of view: at -5 the text starts at -3.
        if (at < -30 || at > extent + 30)
            continue;
        const int size = i % every == 0 ? 10 : (every == 10 && i % 5 == 0) ? 6 : 3;
        const double edge = Thickness - 1;
        if (m_orientation == Qt::Horizontal) {
            painter.drawLine(QPointF(at, edge), QPointF(at, edge - size));
            if (i % every == 0)
                painter.drawText(QPointF(at + 2, 10), QString::number(qRound(i * tick)));
        } else {
            painter.drawLine(QPointF(edge, at), QPointF(edge - size, at));
            if (i % every == 0)
                painter.drawText(QPointF(2, at + 10), QString::number(qRound(i * tick)));
        }
    }
    // The initial -1 fails this test, so no line shows before the first setMarker.
    if (m_marker >= 0 && m_marker <= length) {
        painter.setPen(QPen(QColor(200, 40, 40), 1));
        const double at = toRuler(m_marker);
        if (m_orientation == Qt::Horizontal)
            painter.drawLine(QPointF(at, 0), QPointF(at, Thickness));
        else
            painter.drawLine(QPointF(0, at), QPointF(Thickness, at));
    }
}
