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

void runInBackground(const std::function<void()> &work)
{
    std::exception_ptr error;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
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
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            finished = work([&](qint64 d, qint64 t) {
                done = d;
                total = t;
                return !stop.load();
            });
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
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
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work([&] { return stop.load(); });
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    {
        // A quick answer shows nothing: input waits as for any background work.
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(quietMs, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!thread->isFinished()) {
        WaitWindow window(text, parent);
        QObject::connect(thread.get(), &QThread::finished, &window, &QDialog::accept);
        QObject::connect(&window, &QDialog::rejected, &window, [&] { stop = true; });
        if (!thread->isFinished())
            window.exec();
        if (!thread->isFinished()) {
            QEventLoop loop;
            QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
            if (!thread->isFinished())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}
