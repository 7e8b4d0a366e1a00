/*
 * Edits a label page so that each change can be undone. An edit copies the page, alters the copy
 * and passes it to apply(), which drops changes without effect, enforces the size limits and
 * pushes a PageStep. Pushing runs the step's redo(), so new pages, undo and redo all reach the
 * page through replacePage(), which also sends the signals. The selection is a sorted list of
 * object indices without duplicates, and several edits rely on that order. resetPage() stands
 * outside the undo history and empties it.
 */
#include "label/DesignEditor.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <algorithm>

namespace {

// Every step keeps the page and the selection before and after it: pages are small, and undo
// is then exact.
class PageStep : public QUndoCommand
{
public:
    static constexpr int GeometryId = 1;

    PageStep(DesignEditor &editor, LabelPage before, LabelPage after, QList<int> selectionBefore, QList<int> selectionAfter,
             const QString &text, int mergeKey)
        : QUndoCommand(text),
          m_editor(editor),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_selectionBefore(std::move(selectionBefore)),
          m_selectionAfter(std::move(selectionAfter)),
          m_mergeKey(mergeKey)
    {}

    // QUndoStack also calls this when the step is pushed, which is how an edit first reaches the
    // page.
    void redo() override { m_editor.replacePage(m_after, m_selectionAfter); }
    void undo() override { m_editor.replacePage(m_before, m_selectionBefore); }
    // An id of -1 tells QUndoStack never to merge the step; steps with a key share one id, and
    // mergeWith() then compares the keys.
    int id() const override { return m_mergeKey >= 0 ? GeometryId : -1; }
    // Joins a later step of the same drag to this one. The page before the drag is kept and only
    // the state after it moves on, so one undo takes back the whole drag. QUndoStack offers only
    // steps with an equal id, which the cast relies on.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const PageStep *>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        m_after = next->m_after;
        m_selectionAfter = next->m_selectionAfter;
        return true;
    }

private:
    DesignEditor &m_editor;
    LabelPage m_before;
    LabelPage m_after;
    QList<int> m_selectionBefore;
    QList<int> m_selectionAfter;
    int m_mergeKey;
};

// Quarter turns by swapping coordinates, which avoids the rounding of sine and cosine. With y
// growing downwards 90 is clockwise: a point 1 to the right of the centre goes 1 below it. Other
// angles leave the point as it is.
QPointF turned(const QPointF &p, const QPointF &centre, int degrees)
{
    const QPointF d = p - centre;
    switch (degrees) {
    case 90:
        return centre + QPointF(-d.y(), d.x());
    case 180:
        return centre - d;
    case 270:
        return centre + QPointF(d.y(), -d.x());
    default:
        return p;
    }
}

} // namespace

DesignObject rotatedObject(const DesignObject &object, int degrees)
{
    // Brings negative and large angles into 0 to 359: -90 becomes 270.
    degrees = ((degrees % 360) + 360) % 360;
    DesignObject o = object;
    const QPointF centre = o.rect.center();
    // A line is turned by its end points and its rotation stays untouched. From (0,0) to (10,0),
    // 90 degrees gives (5,-5) to (5,5). The rectangle may get a negative width or height, which
    // holds the line's direction, so it must not be normalized here.
    if (o.kind == DesignObjectKind::Line) {
        o.rect = QRectF(turned(o.rect.topLeft(), centre, degrees), turned(o.rect.bottomRight(), centre, degrees));
        return o;
    }
    // A quarter turn swaps the sides around the same centre: 20 by 10 at (0,0) becomes 10 by 20 at
    // (5,-5). The content's own turn is kept in rotation.
    if (degrees % 180 != 0) {
        const QSizeF size = o.rect.size().transposed();
        o.rect = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
    }
    o.rotation = (o.rotation + degrees) % 360;
    return o;
}

DesignEditor::DesignEditor(LabelPage &page, QObject *parent) : QObject(parent), m_page(page)
{}

// Makes any list usable as a selection: on a page of six objects 5, 2, 2, 9 becomes 2, 5. Sorting
// has to come before std::unique, which drops only neighbouring duplicates.
QList<int> DesignEditor::fitted(QList<int> indices) const
{
    indices.removeIf([this](int i) { return !isValidIndex(i); });
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

void DesignEditor::setSelection(QList<int> indices)
{
    // Fitted before the comparison, so the same objects named in another order send no signal.
    indices = fitted(std::move(indices));
    if (indices == m_selection)
        return;
    m_selection = indices;
    emit selectionChanged();
}

void DesignEditor::selectAll()
{
    QList<int> all;
    for (int i = 0; i < m_page.objects.size(); ++i)
        all << i;
    setSelection(all);
}

// The copies come in page order because the selection is sorted; restacking depends on that.
QVector<DesignObject> DesignEditor::selectedObjects() const
{
    QVector<DesignObject> objects;
    for (int i : m_selection)
        objects << m_page.objects[i];
    return objects;
}

// Page and selection are both in place before the first signal goes out, and changed() comes
// before selectionChanged().
void DesignEditor::replacePage(const LabelPage &page, const QList<int> &selection)
{
    m_page = page;
    // Whoever follows the change reads the selection: it must already fit the new page.
    const QList<int> now = fitted(selection);
    const bool selectionMoved = now != m_selection;
    m_selection = now;
    emit changed();
    if (selectionMoved)
        emit selectionChanged();
}

void DesignEditor::resetPage(const LabelPage &page)
{
    // The steps hold whole pages, so an undo after the reset would bring back the former design if
    // they were kept.
    m_undo.clear();
    m_selection.clear();
    replacePage(page, {});
    // The selection was emptied above, so replacePage() sees no difference in it and sends no
    // selectionChanged(); it is sent here in every case.
    emit selectionChanged();
}

// The one way for an edit to reach the undo stack. A refusal throws before anything is pushed,
// leaving page and selection as they were. Without a selection of its own the edit keeps the
// present one, and a negative mergeKey makes a step that stands alone.
void DesignEditor::apply(const LabelPage &after, const QString &text, int mergeKey, std::optional<QList<int>> selection)
{
    // An edit that changes nothing, such as a move by zero or deleting an empty selection, leaves
    // no step to undo.
    if (after == m_page)
        return;
    // A design the file could not read back, or whose labels take long to draw, is not made.
    if (after.objects.size() > LabelPage::MaxObjects && after.objects.size() > m_page.objects.size())
        throw InputRefused(Msg::labelObjectsAtMost(LabelPage::MaxObjects));
    for (const DesignObject &o : after.objects)
        if (o.text.size() > LabelPage::MaxTextChars)
            throw InputRefused(Msg::labelTextAtMost(LabelPage::MaxTextChars, o.text.size()));
    // As with the object count, only growth is refused: a page already over the limit can still be
    // edited as long as its total text does not increase.
    if (const qsizetype all = after.textLength(); all > LabelPage::MaxLabelTextChars && all > m_page.textLength())
        throw InputRefused(Msg::labelTextsAtMost(LabelPage::MaxLabelTextChars, all));
    // The stack takes ownership of the step and runs it at once, so the page is already changed
    // when push() returns.
    m_undo.push(new PageStep(*this, m_page, after, m_selection, selection.value_or(m_selection), text, mergeKey));
}

int DesignEditor::addObject(const DesignObject &object)
{
    LabelPage after = m_page;
    after.objects.append(object);
    // The index is valid only once the step has run; replacePage() sets the page before it fits
    // the selection, so the new object ends up selected.
    const int index = int(after.objects.size()) - 1;
    apply(after, QStringLiteral("Tambah objek"), -1, QList<int>{index});
    return index;
}

void DesignEditor::removeObject(int index)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects.remove(index);
    // Nothing stays selected, since the indices after the removed object have shifted down by one.
    apply(after, QStringLiteral("Hapus objek"), -1, QList<int>());
}

void DesignEditor::changeObject(int index, const DesignObject &object)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects[index] = object;
    apply(after, QStringLiteral("Ubah objek"));
}

// Calls with the same gesture number and index merge into one undo step: gesture 2 on object 3 has
// the key 2 * 4096 + 3 = 8195. The index must stay below 4095, the slot that moveSelection() uses.
// A negative gesture gives a step of its own.
void DesignEditor::setObjectRect(int index, const QRectF &rect, int gesture)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects[index].rect = rect;
    // Gesture numbers keep different drags apart; the index keeps objects apart.
    const int mergeKey = gesture < 0 ? -1 : gesture * 4096 + index;
    apply(after, QStringLiteral("Pindah objek"), mergeKey);
}

void DesignEditor::changeSheet(const SheetLayout &sheet)
{
    if (sheet.columns < 1 || sheet.rows < 1 || sheet.labelSize.width() <= 0 || sheet.labelSize.height() <= 0)
        throw InputRefused(Msg::labelGridInvalid());
    if (!sheet.withinBounds()) // a design the file could not read back
        throw InputRefused(Msg::tooManyLabelsOnSheet(SheetLayout::MaxLabelsPerPage));
    // The paper's limits apply only when the paper itself changes, so a design that came with an
    // unusual size can still have its grid edited.
    const QSizeF paper = sheet.pageSize.size(QPageSize::Millimeter);
    if (!(sheet.pageSize == m_page.sheet.pageSize)
        && (paper.width() < MinPaperMm || paper.height() < MinPaperMm || paper.width() > MaxPaperMm
            || paper.height() > MaxPaperMm))
        throw InputRefused(Msg::paperSizeOutOfRange(MinPaperMm, MaxPaperMm));
    LabelPage after = m_page;
    after.sheet = sheet;
    apply(after, QStringLiteral("Ubah kertas"));
}

void DesignEditor::deleteSelection()
{
    LabelPage after = m_page;
    // Removed from the highest index down, so the indices still to come stay right: with 1 and 3
    // selected, removing 1 first would put the other object at 2.
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it)
        after.objects.remove(*it);
    apply(after, QStringLiteral("Hapus objek"), -1, QList<int>());
}

void DesignEditor::moveSelection(const QPointF &delta, int gesture)
{
    LabelPage after = m_page;
    for (int i : m_selection)
        after.objects[i].rect.translate(delta);
    // One drag of the selection is one step, whichever objects it carries.
    apply(after, QStringLiteral("Pindah objek"), gesture < 0 ? -1 : gesture * 4096 + 4095);
}

void DesignEditor::paste(const QVector<DesignObject> &objects)
{
    if (objects.isEmpty())
        return;
    LabelPage after = m_page;
    QVector<DesignObject> copies = objects;
    // Only an identical rectangle counts as landing on another object; a mere overlap is accepted.
    const auto landsOnAnother = [&] {
        return std::any_of(copies.cbegin(), copies.cend(), [&](const DesignObject &copy) {
            return std::any_of(after.objects.cbegin(), after.objects.cend(),
                               [&](const DesignObject &o) { return o.rect == copy.rect; });
        });
    };
    // All copies move together and keep their arrangement. Pasting an object from (10,10) again
    // and again gives (12,12), then (14,14). After 100 shifts they are added wherever they are.
    for (int tries = 0; tries < 100 && landsOnAnother(); ++tries)
        for (DesignObject &copy : copies)
            copy.rect.translate(2, 2);
    QList<int> added;
    for (const DesignObject &copy : copies) {
        added << int(after.objects.size());
        after.objects.append(copy);
    }
    apply(after, QStringLiteral("Tempel"), -1, added);
}

// The end of the object list is the front. The selected objects are copied out before the removal
// and appended in their old order: A B C D with A and C selected becomes B D A C, and the
// selection becomes 2, 3.
void DesignEditor::bringToFront()
{
    LabelPage after = m_page;
    QVector<DesignObject> moved = selectedObjects();
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it)
        after.objects.remove(*it);
    QList<int> selection;
    for (const DesignObject &o : moved) {
        selection << int(after.objects.size());
        after.objects.append(o);
    }
    apply(after, QStringLiteral("Paling depan"), -1, selection);
}

void DesignEditor::sendToBack()
{
    LabelPage after = m_page;
    const QVector<DesignObject> moved = selectedObjects();
    for (auto it = m_selection.crbegin(); it != m_selection.crend(); ++it)
        after.objects.remove(*it);
    QList<int> selection;
    // Inserting at 0, 1, 2 and so on keeps the objects' order among themselves; inserting each at
    // 0 would reverse it.
    for (qsizetype i = 0; i < moved.size(); ++i) {
        after.objects.insert(i, moved[i]);
        selection << int(i);
    }
    apply(after, QStringLiteral("Paling belakang"), -1, selection);
}

// Rectangles are normalized because a line's may run leftwards or upwards. An empty selection
// gives a null rectangle, so callers test for that first.
QRectF DesignEditor::selectionBox() const
{
    QRectF box;
    for (int i : m_selection)
        box = box.isNull() ? m_page.objects[i].rect.normalized() : box.united(m_page.objects[i].rect.normalized());
    return box;
}

void DesignEditor::alignSelection(Align align)
{
    if (m_selection.isEmpty())
        return;
    // A single object aligns to the label, several to the box around them all.
    const QRectF target = m_selection.size() == 1 ? QRectF(QPointF(), m_page.sheet.labelSize) : selectionBox();
    LabelPage after = m_page;
    for (int i : m_selection) {
        QRectF &r = after.objects[i].rect;
        // The distance is measured on the normalized rectangle but applied to the stored one, so a
        // line keeps its direction. For Align::Right with a target ending at 45, an object from 20
        // to 30 moves by 15.
        const QRectF n = r.normalized();
        QPointF d;
        switch (align) {
        case Align::Left:
            d.setX(target.left() - n.left());
            break;
        case Align::HCenter:
            d.setX(target.center().x() - n.center().x());
            break;
        case Align::Right:
            d.setX(target.right() - n.right());
            break;
        case Align::Top:
            d.setY(target.top() - n.top());
            break;
        case Align::VCenter:
            d.setY(target.center().y() - n.center().y());
            break;
        case Align::Bottom:
            d.setY(target.bottom() - n.bottom());
            break;
        }
        r.translate(d);
    }
    apply(after, QStringLiteral("Ratakan"));
}

void DesignEditor::centreOnLabel(Qt::Orientations orientations)
{
    if (m_selection.isEmpty())
        return;
    // One offset for the whole selection keeps the distances between its objects. On a 100 by 50
    // label a box centred at (30,20) has the offset (20,5); with only Qt::Horizontal it moves by
    // (20,0).
    const QPointF offset = QRectF(QPointF(), m_page.sheet.labelSize).center() - selectionBox().center();
    const QPointF delta(orientations & Qt::Horizontal ? offset.x() : 0, orientations & Qt::Vertical ? offset.y() : 0);
    LabelPage after = m_page;
    for (int i : m_selection)
        after.objects[i].rect.translate(delta);
    apply(after, QStringLiteral("Tengahkan di label"));
}

void DesignEditor::rotateSelection(int degrees)
{
    LabelPage after = m_page;
    const QSizeF label = m_page.sheet.labelSize;
    for (int i : m_selection) {
        // Each object turns about its own centre, not about that of the selection.
        DesignObject o = rotatedObject(after.objects[i], degrees);
        // A turned text would otherwise be cut at the label's edge when printed.
        const QRectF r = o.rect.normalized();
        // The right and bottom edges are pulled in first, then the left and top are checked and
        // win. On a label 50 wide, an object from 45 to 65 moves to 30 to 50; one from -5 to 55 is
        // too wide and moves to 0 to 60, running over on the right.
        QPointF shift;
        if (r.right() > label.width())
            shift.rx() = label.width() - r.right();
        if (r.left() + shift.x() < 0)
            shift.rx() = -r.left();
        if (r.bottom() > label.height())
            shift.ry() = label.height() - r.bottom();
        if (r.top() + shift.y() < 0)
            shift.ry() = -r.top();
        o.rect.translate(shift);
        after.objects[i] = o;
    }
    apply(after, QStringLiteral("Putar"));
}

namespace {

// Whether an object takes up part of a spot: an outline without fill only where its line runs,
// so that a frame around the whole label leaves its inside free.
bool covers(const DesignObject &o, const QRectF &spot)
{
    const QRectF r = o.rect.normalized();
    switch (o.kind) {
    case DesignObjectKind::Line:
        // The margin gives a level or upright line some area, since QRectF::intersects() finds
        // nothing for a rectangle without height or width. A slanting line takes up its whole
        // bounding box.
        return r.adjusted(-0.5, -0.5, 0.5, 0.5).intersects(spot);
    case DesignObjectKind::Frame:
    case DesignObjectKind::Ellipse:
        if (!o.fill.isValid()) {
            // The spot is free when it lies wholly inside the outline. A 100 by 50 frame at (0,0)
            // with a line width of 1 has w = 1.5, so its inside runs from 1.5 to 98.5 and from 1.5
            // to 48.5.
            const double w = std::max(o.lineWidth, 0.0) + 0.5;
            return r.intersects(spot) && !r.adjusted(w, w, -w, -w).contains(spot);
        }
        return r.intersects(spot);
    default:
        return r.intersects(spot);
    }
}

} // namespace

// Tries positions row by row from the top left and returns the first that no object covers. When
// none is free, or the size does not fit on the label, it returns the inset corner, where the new
// object may overlap others.
QPointF DesignEditor::freePlace(const QSizeF &size) const
{
    constexpr double step = 0.5;
    constexpr double inset = 1; // off the label's edge
    const QSizeF label = m_page.sheet.labelSize;
    // The small tolerance keeps rounding from rejecting an exact fit, such as a height of 18 on a
    // label 20 high.
    for (double y = inset; y + size.height() <= label.height() - inset + 1e-9; y += step)
        for (double x = inset; x + size.width() <= label.width() - inset + 1e-9; x += step) {
            const QRectF spot(QPointF(x, y), size);
            if (std::none_of(m_page.objects.cbegin(), m_page.objects.cend(),
                             [&](const DesignObject &o) { return covers(o, spot); }))
                return spot.topLeft();
        }
    return QPointF(inset, inset);
}
