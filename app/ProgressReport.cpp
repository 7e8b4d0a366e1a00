/*
 * Feeds the done and total counts of long work into a progress dialog and answers whether to go
 * on.
 */
#include "app/ProgressReport.h"

ProgressReport::ProgressReport(QWidget *parent, const QString &text, int total)
    : m_dialog(text, QStringLiteral("Batal"), 0, total, parent)
{
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoReset(false);
    m_dialog.setValue(0);
}

std::function<bool(int, int)> ProgressReport::callback()
{
    return [this](int done, int total) {
        if (m_dialog.maximum() != total)
            m_dialog.setMaximum(total);
        // On a modal dialog setValue() also processes events, so a click on the button is seen by
        // the next line.
        m_dialog.setValue(done);
        return !m_dialog.wasCanceled();
    };
}
