/*
 * Wraps Qt's event delivery in notify() with a try block, since exceptions must not travel through
 * Qt's own event loop code.
 */
#include "app/SigiloraApplication.h"

#include "core/AppError.h"
#include "ui/ErrorReport.h"

#include <exception>

SigiloraApplication::SigiloraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(ErrorReport::title());
}

bool SigiloraApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false when the handler throws, so the event counts as not handled.
    bool handled = false;
    runReported([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void SigiloraApplication::runReported(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        ErrorReport::show(e.message());
    } catch (const std::exception &e) {
        ErrorReport::show(QString::fromLocal8Bit(e.what()));
    }
}
