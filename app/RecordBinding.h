#pragma once

#include "app/RecordNavigator.h"
#include "core/Reported.h"
#include "store/LabelRecord.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <functional>

class LabelList;
class PictureBox;
class QLineEdit;
class QTableView;

// Binds plain widgets to the label list: the edit fields, the record's picture, the navigator and
// the grid show the current record and its state, and forward the user's edits and moves.
class RecordBinding : public QObject
{
    Q_OBJECT
public:
    explicit RecordBinding(LabelList &list, QObject *parent = nullptr);

    void bindEdit(QLineEdit *edit, LabelColumn column);
    void bindPicture(PictureBox *picture);
    void bindNavigator(RecordNavigator *navigator);
    void bindGrid(QTableView *grid);

    // Shows a text in a bound field as the record's own, not as a change of the user's.
    void fill(QLineEdit *edit, const QString &text);
    // Puts the text pending in the edit fields into the record.
    void updateRecord();
    // Shows the errors of the user's edits and moves, and a stored picture that cannot be
    // decoded (the picture then stays empty): none leaves a handler.
    void setErrorReporter(std::function<void(const QString &)> report) { m_report = std::move(report); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool filterEvent(QObject *watched, QEvent *event);
    void report(const QString &message) const;
    // A slot whose errors go to the reporter.
    template <typename Handler>
    auto guarded(Handler handler)
    {
        return reported([this](const QString &message) { report(message); }, std::move(handler));
    }
    void showRecord();
    void showPicture();
    void showState();
    void syncGrid();
    void onNavigator(RecordNavigator::Button button);
    void onGridRowChanged(int row);
    void updateField(QLineEdit *edit);
    LabelColumn columnOf(QLineEdit *edit) const;

    LabelList &m_list;
    QList<QPair<QLineEdit *, LabelColumn>> m_edits;
    PictureBox *m_picture = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QTableView *m_grid = nullptr;
    bool m_syncingGrid = false;
    bool m_filling = false;
    std::function<void(const QString &)> m_report;
};
