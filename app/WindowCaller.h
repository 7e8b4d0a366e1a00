#pragma once

#include "core/JobCaller.h"

#include <functional>

class Dialogs;
class QWidget;

// What the main window answers when a job asks: its boxes, its progress windows, and work on a
// thread of its own while the window keeps painting. Steps that keep the event loop turning are
// counted, so that a close asked for meanwhile waits for the last of them.
class WindowCaller final : public JobCaller
{
public:
    WindowCaller(QWidget &window, Dialogs &dialogs) : m_window(window), m_dialogs(dialogs) {}

    bool confirmLargeJob(qint64 labels) override;
    Progress progress(const QString &text) override;
    bool runInBackground(const ProgressWork &work, const Progress &progress) override;
    // The same for work without progress.
    void runInBackground(const std::function<void()> &work);

    bool isBusy() const { return m_busySteps > 0; }
    // A close asked for while busy: true when it has to wait; the window is asked to close again
    // once the last step has ended.
    bool holdClose();

private:
    void whileBusy(const std::function<void()> &step);

    QWidget &m_window;
    Dialogs &m_dialogs;
    int m_busySteps = 0;
    bool m_closePending = false;
};
