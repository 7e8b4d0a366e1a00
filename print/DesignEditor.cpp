/*
 * Turns each edit into an undoable replacement of the whole page. An operation changes a copy of
 * the page and hands it to apply, which pushes a PageStep; the push itself runs redo, and that
 * writes the page and emits changed. An edit is therefore complete when the operation returns.
 */
#include "print/DesignEditor.h"

#include "core/AppError.h"

namespace {

// Every step keeps the page before and after it: pages are small, and undo is then exact.
class PageStep : public QUndoCommand
{
public:
    static constexpr int GeometryId = 1;

    PageStep(DesignEditor &editor, LabelPage before, LabelPage after, const QString &text, int mergeKey)
        : QUndoCommand(text), m_editor(editor), m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(mergeKey)
    {}

    void redo() override { m_editor.replacePage(m_after); }
    void undo() override { m_editor.replacePage(m_before); }
    // The undo stack offers a step for merging only when the ids match and are not -1, which is
    // also why mergeWith can cast without a check.
    int id() const override { return m_mergeKey >= 0 ? GeometryId : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const PageStep *>(other);
        if (next->m_mergeKey != m_mergeKey)
            return false;
        // The older step keeps its own before page, so a drag from 2 to 2.1 to 2.2 mm undoes
        // straight to 2.
        m_after = next->m_after;
        return true;
    }

private:
    DesignEditor &m_editor;
    LabelPage m_before;
    LabelPage m_after;
    int m_mergeKey;
};

} // namespace

DesignEditor::DesignEditor(LabelPage &page, QObject *parent) : QObject(parent), m_page(page)
{}

void DesignEditor::replacePage(const LabelPage &page)
{
    m_page = page;
    emit changed();
}

void DesignEditor::apply(const LabelPage &after, const QString &text, int mergeKey)
{
    // An edit that changes nothing leaves no step and does not mark the design modified.
    if (after == m_page)
        return;
    m_undo.push(new PageStep(*this, m_page, after, text, mergeKey));
}

int DesignEditor::addObject(const DesignObject &object)
{
    LabelPage after = m_page;
    after.objects.append(object);
    apply(after, QStringLiteral("Add object"));
    return int(m_page.objects.size()) - 1;
}

void DesignEditor::removeObject(int index)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects.remove(index);
    apply(after, QStringLiteral("Delete object"));
}

void DesignEditor::changeObject(int index, const DesignObject &object)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects[index] = object;
    apply(after, QStringLiteral("Change object"));
}

void DesignEditor::setObjectRect(int index, const QRectF &rect, int gesture)
{
    if (!isValidIndex(index))
        return;
    LabelPage after = m_page;
    after.objects[index].rect = rect;
    // Gesture numbers keep different drags apart; the index keeps objects apart.
    const int mergeKey = gesture < 0 ? -1 : gesture * 4096 + index;
    apply(after, QStringLiteral("Move object"), mergeKey);
}

void DesignEditor::changeSheet(const SheetLayout &sheet)
{
    // The canvas divides by the label size to get its scale.
    if (sheet.columns < 1 || sheet.rows < 1 || sheet.labelSize.width() <= 0 || sheet.labelSize.height() <= 0)
        throw AppError(QStringLiteral("A label needs a positive size and at least one column and one row"));
    LabelPage after = m_page;
    after.sheet = sheet;
    apply(after, QStringLiteral("Change page"));
}
