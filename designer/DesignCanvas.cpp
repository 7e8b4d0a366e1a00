/*
 * Draws a label page and turns mouse, key and wheel input into calls on the DesignEditor, which
 * owns the objects and the selection. The canvas itself keeps only view state, such as zoom and
 * grid, and the state of a drag in progress. Editor signals lead back to a repaint, so input
 * handlers do not redraw objects themselves. Objects are in millimetres and events in pixels;
 * toMm() and toPx() convert between them from the current zoom and label origin. A press picks the
 * kind of drag, moves carry it out and the release ends it.
 */
#include "designer/DesignCanvas.h"

#include "label/DesignEditor.h"
#include "label/LabelFields.h"
#include "label/PreparedReport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// At zoom 1 a millimetre is 96 / 25.4, about 3.78 pixels.
constexpr double screenDpi = 96.0;

// Text objects show their field references as written.
LabelRecord referencesAsValues()
{
    // The index into the names is used as the column, so textFieldNames() must list them in the
    // order of LabelColumn.
    LabelRecord record;
    const QStringList names = LabelFields::textFieldNames();
    for (int i = 0; i < names.size(); ++i)
        record.setValue(LabelColumn(i), QLatin1Char('[') + names[i] + QLatin1Char(']'));
    return record;
}

// Where an object can be grabbed: a line's box grows so that a thin line can be hit.
QRectF grabArea(const DesignObject &o)
{
    // A rectangle dragged past its own corner has a negative size, which normalized() turns round.
    // A level line of height 0 gets a box 2 mm high.
    const QRectF r = o.rect.normalized();
    return o.kind == DesignObjectKind::Line ? r.adjusted(-1, -1, 1, 1) : r;
}

} // namespace

DesignCanvas::DesignCanvas(DesignEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("designCanvas"));
    setAccessibleName(QStringLiteral("Label"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and pointerMoved() would be
    // silent otherwise.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() has to fill the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The canvas only shows the editor's state: any change repaints it.
    connect(&m_editor, &DesignEditor::changed, this, [this] {
        // A change may alter the label's size as well, so the widget is fitted before it is
        // repainted.
        updateSize();
        update();
    });
    connect(&m_editor, &DesignEditor::selectionChanged, this, qOverload<>(&QWidget::update));
    updateSize();
}

int DesignCanvas::selected() const
{
    return m_editor.selectedObject();
}

void DesignCanvas::select(int index)
{
    m_editor.select(index);
}

void DesignCanvas::setZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // An unchanged zoom emits nothing, so a control that both sets the zoom and follows
    // zoomChanged() does not loop.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    updateSize();
    update();
    emit zoomChanged(m_zoom);
}

double DesignCanvas::fitZoom(const QSize &viewport) const
{
    // Size of the label in pixels at zoom 1; dividing the free room by it gives the zoom for each
    // direction, and the smaller one lets both fit. A 100 x 50 mm label is about 378 x 189 pixels,
    // so 756 x 567 of free room gives 2 and 3, and 2 is taken before the clamp.
    const QSizeF label = m_editor.page().sheet.labelSize * (screenDpi / 25.4);
    const double across = (viewport.width() - 2 * margin - 4) / label.width();
    const double down = (viewport.height() - 2 * margin - 4) / label.height();
    return std::clamp(std::min(across, down), MinZoom, MaxZoom);
}

void DesignCanvas::setGridVisible(bool visible)
{
    m_gridVisible = visible;
    update();
}

void DesignCanvas::setGridStep(double mm)
{
    // A step of 0 would make snapped() divide by zero and keep paintGrid() widening its step for
    // ever, so such values are ignored.
    if (mm > 0)
        m_gridStep = mm;
    update();
}

QPointF DesignCanvas::snapped(const QPointF &mm) const
{
    // With a 2.5 mm grid, 6.3 / 2.5 = 2.52 rounds to 3 and gives 7.5; without snapping 6.34
    // becomes 6.3.
    const double step = m_snap ? m_gridStep : 0.1; // tenths of a millimetre are as fine as a label needs
    return QPointF(std::round(mm.x() / step) * step, std::round(mm.y() / step) * step);
}

double DesignCanvas::pxPerMm() const
{
    return m_zoom * screenDpi / 25.4;
}

QPointF DesignCanvas::labelOrigin() const
{
    // The label sits in the middle of whatever room the view gives, so that a rubber band can
    // start beside it even when objects cover a small label.
    const QSizeF label = m_editor.page().sheet.labelSize * pxPerMm();
    // A 300 pixel label on a 500 pixel canvas starts at 100, unless the margin is larger. The
    // origin thus moves with the widget's size and must not be kept across a resize.
    return QPointF(std::max(margin, (width() - label.width()) / 2), std::max(margin, (height() - label.height()) / 2));
}

QPointF DesignCanvas::toMm(const QPointF &px) const
{
    // Exact reverse of toPx(): the origin comes off before the scale is undone.
    return (px - labelOrigin()) / pxPerMm();
}

QPointF DesignCanvas::toPx(const QPointF &mm) const
{
    return mm * pxPerMm() + labelOrigin();
}

QSizeF DesignCanvas::labelSizeMm() const
{
    return m_editor.page().sheet.labelSize;
}

QSize DesignCanvas::sizeHint() const
{
    const QSizeF label = m_editor.page().sheet.labelSize * pxPerMm();
    return QSize(qCeil(label.width() + 2 * margin), qCeil(label.height() + 2 * margin));
}

void DesignCanvas::updateSize()
{
    // At least the label and its margin; the scroll area may give more.
    const QSize size = sizeHint();
    setMinimumSize(size);
    // Only grows the widget. After zooming out the smaller minimum lets the surrounding view
    // shrink it.
    if (size.width() > width() || size.height() > height())
        resize(size.expandedTo(this->size()));
}

QRectF DesignCanvas::handleRect(int index) const
{
    // Uses the rectangle as stored, not normalized, because resizing moves its bottomRight(); the
    // handle stays on that corner even when the object is turned over. The index must be valid.
    const QPointF corner = toPx(m_editor.page().objects[index].rect.bottomRight());
    return QRectF(corner - QPointF(handle / 2, handle / 2), QSizeF(handle, handle));
}

int DesignCanvas::objectAt(const QPointF &mm) const
{
    const auto &objects = m_editor.page().objects;
    for (int i = int(objects.size()) - 1; i >= 0; --i) // topmost first
        if (grabArea(objects[i]).contains(mm))
            return i;
    return -1;
}

void DesignCanvas::paintGrid(QPainter &painter, const QRectF &labelPx) const
{
    const double k = pxPerMm();
    double step = m_gridStep;
    while (step * k < 6) // lines closer than this would grey the label out
        step *= 5;
    // Only the exposed part gets lines. Clip and label are both in widget pixels here, as
    // paintEvent() calls this before it moves the painter's origin.
    const QRectF area = labelPx.intersected(painter.clipBoundingRect().isEmpty() ? labelPx : painter.clipBoundingRect());
    if (area.isEmpty())
        return;
    painter.setPen(QPen(QColor(200, 215, 235), 0));
    const QPointF from = toMm(area.topLeft()), to = toMm(area.bottomRight());
    QVarLengthArray<QLineF, 512> lines;
    // Starts at the first multiple of the step inside the area, so a partial repaint meets the
    // lines already there: from 12.3 with a step of 5 it begins at 15.
    for (double x = std::ceil(from.x() / step) * step; x <= to.x(); x += step)
        lines.append(QLineF(toPx({x, 0}).x(), area.top(), toPx({x, 0}).x(), area.bottom()));
    for (double y = std::ceil(from.y() / step) * step; y <= to.y(); y += step)
        lines.append(QLineF(area.left(), toPx({0, y}).y(), area.right(), toPx({0, y}).y()));
    painter.drawLines(lines.constData(), int(lines.size()));
}

void DesignCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.setClipRect(exposed);
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    const LabelPage &page = m_editor.page();
    const double k = pxPerMm();
    const QPointF origin = labelOrigin();
    const QRectF label(origin, page.sheet.labelSize * k);
    painter.fillRect(label, Qt::white);
    if (m_gridVisible)
        paintGrid(painter, label);

    // The label is drawn from its own corner at 0, 0. The restore is needed because the boxes
    // below come from toPx(), which already adds the origin.
    painter.save();
    painter.translate(origin);
    paintLabelOutline(painter, page.sheet, QRectF(QPointF(), page.sheet.labelSize), k);
    // The second scale is pixels per 1/72 inch, 96 / 72 or about 1.33 at zoom 1. An empty image is
    // passed, and picture objects get a grey box with their field name further down.
    paintLabel(painter, page, QRectF(QPointF(), page.sheet.labelSize), referencesAsValues(), QImage(), {k, k * 25.4 / 72.0, true},
               &m_art);
    painter.restore();

    const QList<int> &selection = m_editor.selection();
    for (int i = 0; i < page.objects.size(); ++i) {
        const DesignObject &o = page.objects[i];
        const QRectF box(toPx(o.rect.normalized().topLeft()), o.rect.normalized().size() * k);
        if (!box.intersects(exposed))
            continue;
        if (o.kind == DesignObjectKind::Picture) {
            painter.fillRect(box, QColor(0, 0, 0, 40));
            painter.setPen(Qt::darkGray);
            painter.drawText(box, Qt::AlignCenter, QLatin1Char('[') + o.field + QLatin1Char(']'));
        }
        const bool chosen = selection.contains(i);
        painter.setPen(QPen(chosen ? QColor(Qt::blue) : QColor(180, 180, 180), chosen ? 2 : 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    // Drawn after all objects so that none covers the handle.
    if (selected() >= 0)
        painter.fillRect(handleRect(selected()), Qt::blue);
    if (m_drag == Drag::Band) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.setBrush(QColor(0, 90, 200, 30));
        painter.drawRect(m_band);
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF mm = toMm(event->position());
    m_pressMm = mm;
    m_pressPx = event->position();
    const bool adding = event->modifiers() & Qt::ShiftModifier;
    const int hit = objectAt(mm);
    m_drag = Drag::None;
    // Tested before the object hit, because the handle is centred on the corner: three quarters of
    // it lie outside the object, over empty space or a neighbour.
    if (selected() >= 0 && handleRect(selected()).contains(event->position())) {
        m_drag = Drag::Resize;
        m_dragObject = selected();
    } else if (hit < 0) {
        if (!adding)
            m_editor.setSelection({});
        m_drag = Drag::Band;
        m_band = QRectF(m_pressPx, QSizeF());
    } else if (adding) {
        // Shift toggles the object and leaves m_drag at None, so moving on with the button down
        // drags nothing.
        QList<int> selection = m_editor.selection();
        if (selection.contains(hit))
            selection.removeAll(hit);
        else
            selection << hit;
        m_editor.setSelection(selection);
    } else {
        // A click on one of several selected objects leaves them all for a drag, and selects
        // that one alone when the button comes up without a move.
        if (!m_editor.selection().contains(hit))
            m_editor.select(hit);
        m_drag = Drag::Move;
        m_dragObject = hit;
        m_moved = false;
    }
    if (m_drag == Drag::Move || m_drag == Drag::Resize) {
        // The rectangle at the press is the base for the whole drag. The new gesture number goes
        // with each step of it, marking those edits as belonging together.
        m_startRect = m_editor.page().objects[m_dragObject].rect;
        ++m_gesture;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF mm = toMm(event->position());
    emit pointerMoved(mm);
    if (m_drag == Drag::Band) {
        const QRectF before = m_band;
        m_band = QRectF(m_pressPx, event->position()).normalized();
        // Repaints the old and the new band together, so no trace of the old one stays; the 2
        // pixels make room for the outline.
        update(before.united(m_band).toAlignedRect().adjusted(-2, -2, 2, 2));
        return;
    }
    // The object list may have become shorter since the press, so the index is checked again
    // before use.
    if (m_drag == Drag::None || m_dragObject < 0 || m_dragObject >= m_editor.page().objects.size())
        return;
    const QPointF delta = mm - m_pressMm;
    if (m_drag == Drag::Move) {
        // The grabbed object's corner snaps; the rest of the selection keeps its place beside it.
        const QPointF target = snapped(m_startRect.topLeft() + delta);
        // The target is counted from the start but the step from where the object is now, because
        // moveSelection() adds to the current place. On a 2.5 mm grid, 10 plus 2.2 snaps to 12.5
        // and moves by 2.5; at 2.4 the target is the same and nothing is sent.
        const QPointF step = target - m_editor.page().objects[m_dragObject].rect.topLeft();
        if (!step.isNull()) {
            m_editor.moveSelection(step, m_gesture);
            m_moved = true;
        }
    } else {
        // Starting from the original rectangle each time keeps rounding from adding up over many
        // small moves.
        QRectF r = m_startRect;
        r.setBottomRight(snapped(r.bottomRight() + delta));
        m_editor.setObjectRect(m_dragObject, r, m_gesture);
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == Drag::Band) {
        const QRectF band(toMm(m_band.topLeft()), toMm(m_band.bottomRight()));
        QList<int> selection = (event->modifiers() & Qt::ShiftModifier) ? m_editor.selection() : QList<int>();
        // A press without a move leaves the band at the -1 x -1 of QSizeF(), so it picks nothing:
        // a plain click on empty space clears the selection and Shift keeps it.
        if (band.width() > 0 || band.height() > 0) {
            const auto &objects = m_editor.page().objects;
            for (int i = 0; i < objects.size(); ++i)
                if (band.intersects(grabArea(objects[i])))
                    selection << i;
        }
        m_drag = Drag::None;
        m_editor.setSelection(selection);
        update();
        return;
    }
    // Completes the click on one of several selected objects; m_moved stays false as long as
    // snapping yields no step.
    if (m_drag == Drag::Move && !m_moved && m_editor.selection().size() > 1)
        m_editor.select(m_dragObject);
    m_drag = Drag::None;
    m_dragObject = -1;
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    // With nothing selected the keys go to the base class, which lets a parent such as a scroll
    // area use them.
    if (m_editor.selection().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        m_editor.deleteSelection();
        return;
    }
    // While snapping, a key moves by the grid, so objects stay on it.
    const double near = m_snap ? m_gridStep : NudgeMm;
    // With a 2 mm grid a key moves by 2 mm and with Shift by 10; without snapping the two fixed
    // distances apply.
    const double d = (event->modifiers() & Qt::ShiftModifier) ? (m_snap ? 5 * m_gridStep : FarNudgeMm) : near;
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-d, 0};
        break;
    case Qt::Key_Right:
        step = {d, 0};
        break;
    case Qt::Key_Up:
        step = {0, -d};
        break;
    case Qt::Key_Down:
        step = {0, d};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Sent without a gesture number, unlike the steps of a drag.
    m_editor.moveSelection(step);
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event); // the scroll area scrolls
        return;
    }
    if (event->angleDelta().y() > 0)
        zoomIn();
    else if (event->angleDelta().y() < 0)
        zoomOut();
    // Accepted even when the vertical delta is 0, so a Ctrl turn of the wheel never scrolls the
    // view as well.
    event->accept();
}
