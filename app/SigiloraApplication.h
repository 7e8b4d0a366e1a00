#pragma once

#include "ui/QtTranslation.h"

#include <QApplication>
#include <functional>

// The application object: whatever error escapes a handler ends that handler and is shown by
// the error report, after which the event loop goes on.
class SigiloraApplication : public QApplication
{
public:
    SigiloraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs a step outside the event loop (the creation step) under the same report.
    void runReported(const std::function<void()> &step);

private:
    QtTranslation m_qtTexts{*this};
};
