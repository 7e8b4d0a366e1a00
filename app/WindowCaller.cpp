/*
 * Answers a job's questions and runs its work under a count of busy steps. whileBusy raises the
 * count around a step; holdClose, called while it is above zero, only notes the close. The end of
 * the last step then asks the window again.
 */
#include "app/WindowCaller.h"

#include "app/BackgroundWork.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "store/LabelList.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <QWidget>

bool WindowCaller::askAboutCurrent(const QString &question)
{
    // Kept in a named variable so that it lasts until the answer is in.
    const auto hold = m_list.holdOthers();
    return m_dialogs.confirm(&m_window, question);
}

bool WindowCaller::confirmLargeJob(qint64 labels)
{
    return askAboutCurrent(Msg::confirmLargeJob(labels));
}

Progress WindowCaller::progress(const QString &text)
{
    return m_dialogs.progress(&m_window, text);
}

bool WindowCaller::runInBackground(const ProgressWork &work, const Progress &progress)
{
    bool finished = false;
    whileBusy([&] { finished = runInBackgroundWithProgress(work, progress); });
    return finished;
}

void WindowCaller::runInBackground(const std::function<void()> &work)
{
    whileBusy([&] { ::runInBackground(work); });
}

bool WindowCaller::holdClose()
{
    if (!isBusy())
        return false;
    // The window must not vanish under a step that is still writing: it is asked once it is over.
    m_closePending = true;
    return true;
}

void WindowCaller::whileBusy(const std::function<void()> &step)
{
    ++m_busySteps;
    const auto done = qScopeGuard([this] {
        // For nested steps the count goes 2, 1, 0 and only 0 closes, also when a step throws. The
        // close is queued, so it runs after the callers here have returned.
        if (--m_busySteps == 0 && std::exchange(m_closePending, false))
            QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
    });
    step();
}
