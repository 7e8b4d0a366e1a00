#pragma once

#include "label/LabelDesign.h"

#include <QList>
#include <QObject>
#include <QUndoStack>

// The designer's editing operations on one design page, each an undoable step, and the objects
// selected for them. The designer window only forwards the user's gestures here.
class DesignEditor : public QObject
{
    Q_OBJECT
public:
    // A paper beyond these is surely a typing error.
    static constexpr int MinPaperMm = 10;
    static constexpr int MaxPaperMm = 1000;

    enum class Align { Left, HCenter, Right, Top, VCenter, Bottom };

    // The page must outlive the editor.
    explicit DesignEditor(LabelPage &page, QObject *parent = nullptr);

    const LabelPage &page() const { return m_page; }
    QUndoStack &undoStack() { return m_undo; }

    // Indices of the selected objects, in drawing order.
    const QList<int> &selection() const { return m_selection; }
    void setSelection(QList<int> indices);
    void select(int index) { setSelection(index < 0 ? QList<int>() : QList<int>{index}); }
    void selectAll();
    // The one selected object, or -1 when none or several are selected.
    int selectedObject() const { return m_selection.size() == 1 ? m_selection.first() : -1; }
    QVector<DesignObject> selectedObjects() const;

    // Returns the new object's index (it goes on top of the others).
    int addObject(const DesignObject &object);
    void removeObject(int index);
    void changeObject(int index, const DesignObject &object);
    // Moves or resizes. Steps given the same gesture number (one mouse drag) undo as one.
    void setObjectRect(int index, const QRectF &rect, int gesture = -1);
    void changeSheet(const SheetLayout &sheet);

    // Steps on the selection.
    void deleteSelection();
    // Moves the selected objects by delta millimetres (a drag, or an arrow key).
    void moveSelection(const QPointF &delta, int gesture = -1);
    // Adds copies of the objects on top and selects them; a copy that would land exactly on an
    // object of the page moves down and right until it does not.
    void paste(const QVector<DesignObject> &objects);
    void duplicateSelection() { paste(selectedObjects()); }
    void bringToFront();
    void sendToBack();
    // Several objects align on their common box; a single one on the label.
    void alignSelection(Align align);
    // Moves the selection, as one block, to the middle of the label.
    void centreOnLabel(Qt::Orientations orientations);
    // Turns each selected object about its own centre, clockwise by 90, 180 or 270 degrees; an
    // object that would then stick out of the label moves back inside it.
    void rotateSelection(int degrees);

    // Where a new object of that size goes: the first place, scanning rows from the top left,
    // where it covers no object and stays inside the label; the top left corner when there is
    // none.
    QPointF freePlace(const QSizeF &size) const;

    // Starts over on another page: no undo history, nothing selected, saved.
    void resetPage(const LabelPage &page);

    void undo() { m_undo.undo(); }
    void redo() { m_undo.redo(); }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    // Called by the steps: replaces the page and the selection and tells the views.
    void replacePage(const LabelPage &page, const QList<int> &selection);

signals:
    void changed();
    void selectionChanged();

private:
    // Valid indices only, in order, each once.
    QList<int> fitted(QList<int> indices) const;
    void apply(const LabelPage &after, const QString &text, int mergeKey = -1, std::optional<QList<int>> selection = {});
    bool isValidIndex(int index) const { return index >= 0 && index < m_page.objects.size(); }
    QRectF selectionBox() const;

    LabelPage &m_page;
    QList<int> m_selection;
    QUndoStack m_undo;
};

// An object turned clockwise about its own centre.
DesignObject rotatedObject(const DesignObject &object, int degrees);
