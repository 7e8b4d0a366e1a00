/*
 * Keeps the bound widgets and a LabelList in step in both directions. The list's signals refill
 * the fields, picture, navigator and grid, while keys, text changes, clicks and grid moves go back
 * to the list. A typed text waits in its field, marked by the line edit's modified flag, until the
 * field loses focus or updateRecord() is called. m_filling and m_syncingGrid mark the binding's
 * own changes, so that they are not taken for the user's.
 */
#include "app/RecordBinding.h"

#include "core/AppError.h"
#include "store/LabelList.h"
#include "store/StoredPicture.h"
#include "ui/PictureBox.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

// The shortcuts are tested first because Ctrl+V carries the Control modifier and would fail the
// last test. There a plain "a" counts as a change, while Ctrl+C does not.
bool changesText(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

RecordBinding::RecordBinding(LabelList &list, QObject *parent) : QObject(parent), m_list(list)
{
    connect(&list, &LabelList::currentChanged, this, &RecordBinding::showRecord);
    connect(&list, &LabelList::stateChanged, this, &RecordBinding::showState);
    connect(&list, &LabelList::currentPictureChanged, this, &RecordBinding::showPicture);
}

void RecordBinding::bindEdit(QLineEdit *edit, LabelColumn column)
{
    m_edits.append({edit, column});
    edit->setMaxLength(LabelTextMaxBytes);
    edit->setReadOnly(!m_list.isOpen());
    edit->installEventFilter(this);
    // Any change of the text that the program did not make itself starts an edit as typing does:
    // a paste from the context menu, a drop, or text set by a screen reader or another assistive
    // tool, which sets the text without a key.
    connect(edit, &QLineEdit::textChanged, this, guarded([this, edit](const QString &text) {
                if (m_filling || !m_list.isOpen())
                    return;
                if (m_list.state() == ListState::Browse) {
                    // edit() may refill this field and setText() emits textChanged again; under
                    // the flag neither starts another edit. After a paste of "ABC" while browsing,
                    // the record is put into edit first and "ABC" is then set over whatever the
                    // refill left.
                    QScopedValueRollback filling(m_filling, true);
                    m_list.edit(); // an empty list begins a new record, which empties the fields
                    edit->setText(text);
                }
                // setText() clears the modified flag, and updateField() would skip the field
                // without it.
                edit->setModified(true);
            }));
    showRecord();
}

void RecordBinding::bindPicture(PictureBox *picture)
{
    m_picture = picture;
    showPicture();
}

void RecordBinding::bindNavigator(RecordNavigator *navigator)
{
    m_navigator = navigator;
    connect(navigator, &RecordNavigator::clicked, this, guarded([this](RecordNavigator::Button b) { onNavigator(b); }));
    showState();
}

void RecordBinding::bindGrid(QTableView *grid)
{
    m_grid = grid;
    grid->installEventFilter(this);
    // The grid needs its model before this call: setModel() gives the view a new selection model,
    // and a connection made earlier would not follow it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex &current, const QModelIndex &) { onGridRowChanged(current.row()); }));
    syncGrid();
}

// An unbound field falls back to Code; the callers here pass fields that went through bindEdit().
LabelColumn RecordBinding::columnOf(QLineEdit *edit) const
{
    for (const auto &[e, column] : m_edits)
        if (e == edit)
            return column;
    return LabelColumn::Code;
}

// The flag is cleared after setValue(), so a text is handed over once, and one that setValue()
// refuses with an exception stays pending.
void RecordBinding::updateField(QLineEdit *edit)
{
    if (!edit->isModified() || !m_list.isEditing())
        return;
    m_list.setValue(columnOf(edit), edit->text());
    edit->setModified(false);
}

void RecordBinding::fill(QLineEdit *edit, const QString &text)
{
    // The rollback restores the earlier value rather than false, so a fill inside bindEdit()'s
    // handler leaves the flag set there.
    QScopedValueRollback filling(m_filling, true);
    edit->setText(text);
    edit->setModified(false);
}

// Reaches also the field that still has the focus, whose text no FocusOut has handed over yet.
void RecordBinding::updateRecord()
{
    for (const auto &entry : m_edits)
        updateField(entry.first);
}

void RecordBinding::showRecord()
{
    const bool open = m_list.isOpen();
    // A closed list or a row below 0 shows the texts of a default record, so nothing of the
    // previous one stays in the fields.
    const LabelRecord record = open && m_list.currentRow() >= 0 ? m_list.rowAt(m_list.currentRow()) : LabelRecord();
    for (const auto &[edit, column] : m_edits)
        fill(edit, record.textOf(column));
    showPicture();
    syncGrid();
}

void RecordBinding::showPicture()
{
    if (!m_picture)
        return;
    QImage image;
    try {
        if (const auto value = m_list.isOpen() ? m_list.currentPicture() : std::nullopt)
            image = StoredPicture::read(*value);
    } catch (const AppError &e) {
        m_picture->clear();
        report(e.message());
        return;
    }
    m_picture->setImage(image);
}

void RecordBinding::showState()
{
    if (m_navigator) {
        using B = RecordNavigator::Button;
        const bool open = m_list.isOpen();
        const bool editing = m_list.isEditing();
        // With an open list that is not editing and stands at bof(), First and Prior are off,
        // Insert and Edit are on, Post and Cancel are off.
        m_navigator->setButtonEnabled(B::First, open && !m_list.bof());
        m_navigator->setButtonEnabled(B::Prior, open && !m_list.bof());
        m_navigator->setButtonEnabled(B::Next, open && !m_list.eof());
        m_navigator->setButtonEnabled(B::Last, open && !m_list.eof());
        m_navigator->setButtonEnabled(B::Insert, open);
        m_navigator->setButtonEnabled(B::Edit, open && !editing);
        m_navigator->setButtonEnabled(B::Post, open && editing);
        m_navigator->setButtonEnabled(B::Cancel, open && editing);
    }
    for (const auto &entry : m_edits)
        entry.first->setReadOnly(!m_list.isOpen());
}

void RecordBinding::syncGrid()
{
    if (!m_grid || !m_grid->model())
        return;
    const int row = m_list.currentRow();
    QItemSelectionModel *selection = m_grid->selectionModel();
    if (row < 0 || row >= m_grid->model()->rowCount()) {
        return;
    }
    if (selection->currentIndex().row() == row && selection->isRowSelected(row, {}))
        return;
    // setCurrentIndex() emits currentRowChanged, which would otherwise come back through
    // onGridRowChanged() as a move of the user's.
    m_syncingGrid = true;
    auto done = qScopeGuard([this] { m_syncingGrid = false; });
    // Keeps the column the user was in; without a current index column() is -1, which becomes 0.
    const int column = std::max(0, selection->currentIndex().column());
    const QModelIndex index = m_grid->model()->index(row, column);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void RecordBinding::onGridRowChanged(int row)
{
    // The view moves its current row itself while rows come and go; only the user's moves count.
    if (m_syncingGrid || m_list.isChangingRows() || row < 0 || row == m_list.currentRow())
        return;
    // Whatever the move does, the grid ends on the list's current record.
    auto resync = qScopeGuard([this] { syncGrid(); });
    m_list.moveTo(row);
}

void RecordBinding::onNavigator(RecordNavigator::Button button)
{
    using B = RecordNavigator::Button;
    switch (button) {
    case B::First:
        m_list.first();
        break;
    case B::Prior:
        m_list.prior();
        break;
    case B::Next:
        m_list.next();
        break;
    case B::Last:
        m_list.last();
        break;
    case B::Insert:
        m_list.insert();
        break;
    case B::Edit:
        m_list.edit();
        break;
    case B::Post:
        m_list.post();
        break;
    case B::Cancel:
        m_list.cancel();
        break;
    // RecordNavigator makes no button for these two, so there is nothing to forward.
    case B::Delete:
    case B::Refresh:
        break;
    }
}

void RecordBinding::report(const QString &message) const
{
    if (m_report)
        m_report(message);
}

bool RecordBinding::eventFilter(QObject *watched, QEvent *event)
{
    // Stays false when filterEvent() throws, so the widget still gets the event.
    bool filtered = false;
    runReported([this](const QString &message) { report(message); }, [&] { filtered = filterEvent(watched, event); });
    return filtered;
}

bool RecordBinding::filterEvent(QObject *watched, QEvent *event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_list.cancel();
            return true;
        }
        // Leaving the grid drops a new record that nothing was entered into.
        if (event->type() == QEvent::FocusOut && m_list.state() == ListState::Insert && !m_list.modified())
            m_list.cancel();
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape puts back the text the list holds for this one field. The list stays in its
            // edit state, and the other fields keep what was typed.
            const int row = m_list.currentRow();
            fill(edit, m_list.isOpen() && row >= 0 ? m_list.rowAt(row).textOf(columnOf(edit)) : QString());
            return true;
        }
        if (changesText(key)) {
            // With a closed list the key is swallowed, as there is no record to change.
            if (!m_list.isOpen())
                return true;
            // The edit begins before the key reaches the field, so a refill caused by edit()
            // cannot wipe out the new character. Returning false below then lets the field handle
            // the key.
            if (m_list.state() == ListState::Browse)
                m_list.edit();
        }
    } else if (event->type() == QEvent::FocusOut) {
        updateField(edit);
    }
    return false;
}
