#pragma once

#include "print/LabelDesign.h"

#include <QObject>
#include <QUndoStack>

// The designer's editing operations on one design page, each an undoable step. The designer
// window only forwards the user's gestures here.
class DesignEditor : public QObject
{
    Q_OBJECT
public:
    // The page must outlive the editor.
    explicit DesignEditor(LabelPage &page, QObject *parent = nullptr);

    const LabelPage &page() const { return m_page; }
    QUndoStack &undoStack() { return m_undo; }

    // Returns the new object's index (it goes on top of the others).
    int addObject(const DesignObject &object);
    void removeObject(int index);
    void changeObject(int index, const DesignObject &object);
    // Moves or resizes. Steps given the same gesture number (one mouse drag) undo as one.
    void setObjectRect(int index, const QRectF &rect, int gesture = -1);
    void changeSheet(const SheetLayout &sheet);

    void undo() { m_undo.undo(); }
    void redo() { m_undo.redo(); }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    // Called by the steps: replaces the page and tells the views.
    void replacePage(const LabelPage &page);

signals:
    void changed();

private:
    void apply(const LabelPage &after, const QString &text, int mergeKey = -1);
    bool isValidIndex(int index) const { return index >= 0 && index < m_page.objects.size(); }

    LabelPage &m_page;
    QUndoStack m_undo;
};
