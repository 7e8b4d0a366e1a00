#include "ui/ErrorReport.h"

#include "core/Messages.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace ErrorReport {

QString title()
{
    return QStringLiteral("Sigilora 24.0");
}

QString text(const QString &message)
{
    QString first = message;
    if (!first.endsWith(QLatin1Char('.')))
        first += QLatin1Char('.');
    return first + QStringLiteral("\n\n") + Msg::errorReportChoices();
}

void show(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title(), text(message), QMessageBox::Ok | QMessageBox::Cancel);
    // The text names the buttons: they keep these words whatever language Qt speaks.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the window's close button dismiss the error; only the Cancel button itself ends
    // the program, never a key pressed to get rid of a box.
    box.setEscapeButton(QMessageBox::Ok);
    if (box.exec() == QMessageBox::Cancel)
        std::_Exit(EXIT_FAILURE); // at once: no close question, nothing saved
}

} // namespace ErrorReport
