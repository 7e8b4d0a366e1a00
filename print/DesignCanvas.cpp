/*
 * Draws one label scaled to fit the widget and turns mouse and key input into changes of its
 * objects. The canvas holds no copy of the page: it keeps an index into the editor's object list,
 * sends each change to the editor and repaints when the editor signals changed. Objects are kept
 * in millimetres while the widget works in pixels, and toMm and toPx convert between the two. A
 * press fixes the start point and rectangle that the following moves are measured from.
 */
#include "print/DesignCanvas.h"

#include "print/DesignEditor.h"
#include "print/LabelFields.h"
#include "print/PreparedReport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Text objects show their field references as written.
LabelRecord referencesAsValues()
{
    // The position of a name is used as its column, so textFieldNames must list the names in the
    // order of the LabelColumn values.
    LabelRecord record;
    const QStringList names = LabelFields::textFieldNames();
    for (int i = 0; i < names.size(); ++i)
        record.setValue(LabelColumn(i), QLatin1Char('[') + names[i] + QLatin1Char(']'));
    return record;
}

// Where an object can be grabbed: a line's box grows so that a thin line can be hit.
QRectF grabArea(const DesignObject &o)
{
    const QRectF r = o.rect.normalized();
    return o.kind == DesignObjectKind::Line ? r.adjusted(-1, -1, 1, 1) : r;
}

} // namespace

DesignCanvas::DesignCanvas(DesignEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Brings the selection back into range before anything indexes the object list with it. With
    // objects 0 to 2 and 2 selected, a delete selects 1; an emptied page gives -1, which means
    // nothing selected.
    connect(&m_editor, &DesignEditor::changed, this, [this] {
        if (m_selected >= m_editor.page().objects.size())
            select(int(m_editor.page().objects.size()) - 1);
        update();
    });
}

void DesignCanvas::select(int index)
{
    if (index < -1 || index >= m_editor.page().objects.size())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    update();
    emit selectionChanged(index);
}

double DesignCanvas::pxPerMm() const
{
    const QSizeF label = m_editor.page().sheet.labelSize;
    // The tighter direction decides: a 100 x 50 mm label in 640 x 400 px gives min(600/100,
    // 360/50) = 6 px per mm. The floor of 1 keeps the scale positive in a tiny widget, since toMm
    // divides by it.
    const double room = std::min((width() - 2 * margin) / label.width(), (height() - 2 * margin) / label.height());
    return std::max(room, 1.0);
}

QPointF DesignCanvas::toMm(const QPointF &px) const
{
    return (px - QPointF(margin, margin)) / pxPerMm();
}

QPointF DesignCanvas::toPx(const QPointF &mm) const
{
    return mm * pxPerMm() + QPointF(margin, margin);
}

QRectF DesignCanvas::handleRect(int index) const
{
    // The corner comes from the rectangle as stored, not normalized, so with a negative width or
    // height the handle stays at the corner that a resize drag moves.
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

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const LabelPage &page = m_editor.page();
    const double k = pxPerMm();
    const QRectF label(QPointF(margin, margin), page.sheet.labelSize * k);
    painter.fillRect(label, Qt::white);

    painter.save();
    painter.translate(margin, margin);
    // The second factor is pixels per point, a point being 25.4/72 mm: at 6 px per mm it is about
    // 2.12.
    paintLabel(painter, page, QRectF(QPointF(), page.sheet.labelSize), referencesAsValues(), QImage(), {k, k * 25.4 / 72.0});
    painter.restore();

    for (int i = 0; i < page.objects.size(); ++i) {
        const DesignObject &o = page.objects[i];
        const QRectF box(toPx(o.rect.normalized().topLeft()), o.rect.normalized().size() * k);
        if (o.kind == DesignObjectKind::Picture) {
            painter.fillRect(box, QColor(0, 0, 0, 40));
            painter.setPen(Qt::darkGray);
            painter.drawText(box, Qt::AlignCenter, QLatin1Char('[') + o.field + QLatin1Char(']'));
        }
        painter.setPen(QPen(i == m_selected ? QColor(Qt::blue) : QColor(180, 180, 180), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    if (m_selected >= 0)
        painter.fillRect(handleRect(m_selected), Qt::blue);
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF mm = toMm(event->position());
    // The handle is tested first because most of it lies outside the object, and another object
    // may cover it.
    if (m_selected >= 0 && handleRect(m_selected).contains(event->position())) {
        m_drag = Drag::Resize;
    } else {
        select(objectAt(mm));
        m_drag = m_selected >= 0 ? Drag::Move : Drag::None;
    }
    if (m_drag != Drag::None) {
        m_pressMm = mm;
        m_startRect = m_editor.page().objects[m_selected].rect;
        ++m_gesture;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_selected < 0)
        return;
    // Tenths of a millimetre are as fine as a label needs.
    const auto snap = [](double v) { return std::round(v * 10) / 10; };
    // Measured from the press and not from the last move, so rounding does not add up: from x = 2
    // a total of 1.23 mm gives 3.2.
    const QPointF delta = toMm(event->position()) - m_pressMm;
    QRectF r = m_startRect;
    if (m_drag == Drag::Move)
        r.moveTopLeft(QPointF(snap(r.x() + delta.x()), snap(r.y() + delta.y())));
    else
        r.setBottomRight(QPointF(snap(r.right() + delta.x()), snap(r.bottom() + delta.y())));
    m_editor.setObjectRect(m_selected, r, m_gesture);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (m_selected < 0) {
        // The base class ignores the key, which lets it go on to the dialog, Escape included.
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        m_editor.removeObject(m_selected);
        return;
    }
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-0.5, 0};
        break;
    case Qt::Key_Right:
        step = {0.5, 0};
        break;
    case Qt::Key_Up:
        step = {0, -0.5};
        break;
    case Qt::Key_Down:
        step = {0, 0.5};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // No gesture number is given, so each arrow press is an undo step of its own.
    m_editor.setObjectRect(m_selected, m_editor.page().objects[m_selected].rect.translated(step));
}
