#pragma once

#include "core/JobCaller.h"

#include <functional>

class Dialogs;
class LabelList;
class QWidget;

// What the main window answers when a job asks: its boxes, its progress windows, and work on a
// thread of its own while the window keeps painting. Steps that keep the event loop turning are
// counted, so that a close asked for meanwhile waits for the last of them.
class WindowCaller final : public JobCaller
{
public:
    WindowCaller(QWidget &window, Dialogs &dialogs, LabelList &list) : m_window(window), m_dialogs(dialogs), m_list(list) {}

    // A question about the current record (or the list): others' changes wait for the answer.
    bool askAboutCurrent(const QString &question);
    bool confirmLargeJob(qint64 labels) override;
    Progress progress(const QString &text) override;
    bool runInBackground(const ProgressWork &work, const Progress &progress) override;
    // The same for work without progress.
    void runInBackground(const std::function<void()> &work);

    // Runs a step that keeps the event loop turning; a close asked for meanwhile waits for its end.
    void whileBusy(const std::function<void()> &step);
    bool isBusy() const { return m_busySteps > 0; }
    // A close asked for while busy: true when it has to wait; the window is asked to close again
    // once the last step has ended.
    bool holdClose();

private:
    QWidget &m_window;
    Dialogs &m_dialogs;
    LabelList &m_list;
    int m_busySteps = 0;
    bool m_closePending = false;
};
