#pragma once

#include <QProgressDialog>
#include <functional>

// A modal progress box with "Batal" for long work, shown only when the work lasts more than half
// a second. Its callback moves the bar, lets the window repaint, and says whether to go on.
class ProgressReport
{
public:
    ProgressReport(QWidget *parent, const QString &text, int total);

    std::function<bool(int done, int total)> callback();
    bool wasCancelled() const { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};
