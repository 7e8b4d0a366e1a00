#include "app/BackgroundWork.h"

#include "ui/WaitWindow.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace {

// A thread that runs the work and keeps its error for the caller, who waits for its end.
std::unique_ptr<QThread> workThread(const std::function<void()> &work, std::exception_ptr &error)
{
    return std::unique_ptr<QThread>(QThread::create([&work, &error] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
}

// Turns this thread's event loop, input held back, until the thread has ended or the time is up.
void turnUntilEnded(QThread &thread, int ms = -1)
{
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    if (ms >= 0)
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!thread.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void runInBackground(const std::function<void()> &work)
{
    std::exception_ptr error;
    const std::unique_ptr<QThread> thread = workThread(work, error);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    thread->start();
    turnUntilEnded(*thread);
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}

bool runInBackgroundWithProgress(const ProgressWork &work, const Progress &progress)
{
    if (!progress) {
        bool finished = false;
        runInBackground([&] { finished = work({}); });
        return finished;
    }
    std::atomic<qint64> done{0}, total{0};
    std::atomic<bool> stop{false};
    // Input still waits here; a window-modal progress window, once shown, lets its own "Batal"
    // through each time it is told the progress.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!progress(done.load(), total.load()))
            stop = true;
    });
    poll.start(50);
    bool finished = false;
    std::exception_ptr error;
    const std::function<void()> reporting = [&] {
        finished = work([&](qint64 d, qint64 t) {
            done = d;
            total = t;
            return !stop.load();
        });
    };
    const std::unique_ptr<QThread> thread = workThread(reporting, error);
    thread->start();
    turnUntilEnded(*thread);
    thread->wait();
    poll.stop();
    if (error)
        std::rethrow_exception(error);
    return finished && !stop;
}

void runWaiting(const QString &text, QWidget *parent, const std::function<void(const std::function<bool()> &stopped)> &work)
{
    constexpr int quietMs = 500;
    std::atomic<bool> stop{false};
    std::exception_ptr error;
    const std::function<void()> stoppable = [&] { work([&] { return stop.load(); }); };
    const std::unique_ptr<QThread> thread = workThread(stoppable, error);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    thread->start();
    // A quick answer shows nothing: input waits as for any background work.
    turnUntilEnded(*thread, quietMs);
    if (!thread->isFinished()) {
        WaitWindow window(text, parent);
        QObject::connect(thread.get(), &QThread::finished, &window, &QDialog::accept);
        QObject::connect(&window, &QDialog::rejected, &window, [&] { stop = true; });
        if (!thread->isFinished())
            window.exec();
        turnUntilEnded(*thread); // after "Batal", the work ends soon
    }
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}
