#pragma once

#include "core/AppError.h"
#include "core/Dialogs.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Shows an error to the user (the error report of the program, a fake in tests).
using ErrorReporter = std::function<void(const QString &message)>;

// Runs a handler so that no error leaves it. The Qt frames between a signal or an event and its
// handler are built without exception support, so an error must be shown where the handler
// starts, not after it has unwound through them.
template <typename Handler>
void runReported(const ErrorReporter &report, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const AppError &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
}

// Runs a command of a window whose dialogs show its errors. A value the user typed that is not
// taken is said in an Information box over the window, not in the error report. Without dialogs
// (tests that drive the window directly) the error goes on to the caller.
template <typename Handler>
void runReportedBy(Dialogs *dialogs, Handler &&handler, QWidget *window = nullptr)
{
    if (!dialogs) {
        std::forward<Handler>(handler)();
        return;
    }
    runReported([dialogs](const QString &message) { dialogs->reportError(message); },
                [&] {
                    try {
                        std::forward<Handler>(handler)();
                    } catch (const InputRefused &e) {
                        dialogs->inform(window, e.message());
                    }
                });
}

// A slot that runs a handler under runReported(); connect() takes it like any functor. The
// handler must take every argument of the signal.
template <typename Handler>
auto reported(ErrorReporter report, Handler handler)
{
    return [report = std::move(report), handler = std::move(handler)](auto &&...args) {
        runReported(report, [&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
