/*
 * Opens a modal preview window on the prepared labels, titled after the report's file without its
 * last suffix, and lets the runner drive it when one is set.
 */
#include "preview/ReportPreview.h"

#include <QFileInfo>

ReportPreview::ReportPreview(LabelReport &report, PrinterServices printing) : m_report(report), m_printing(std::move(printing))
{}

void ReportPreview::show(const PreparedReport &prepared, QWidget *parent)
{
    const QString title =
        m_report.fileName().isEmpty() ? QStringLiteral("labels") : QFileInfo(m_report.fileName()).completeBaseName();
    PreviewWindow window(prepared, title, {m_printing, m_dialogs}, parent);
    if (m_runner)
        m_runner(window);
    else
        window.exec();
}
