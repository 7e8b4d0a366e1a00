/*
 * Connects a report to the preview window by installing a callback that runs show for each
 * prepared report.
 */
#include "print/ReportPreview.h"

#include "print/LabelReport.h"

#include <QFileInfo>

ReportPreview::ReportPreview(LabelReport &report, std::function<QString()> printerName)
    : m_report(report), m_printerName(std::move(printerName))
{
    m_report.setPreview([this](const PreparedReport &prepared, QWidget *parent) { show(prepared, parent); });
}

ReportPreview::~ReportPreview()
{
    // The callback captures this, so it is removed before the object goes away.
    m_report.setPreview({});
}

void ReportPreview::show(const PreparedReport &prepared, QWidget *parent)
{
    // Only the last suffix is dropped: "small.v2.xyz" gives "small.v2". The window also uses this
    // title as the document name.
    const QString title =
        m_report.fileName().isEmpty() ? QStringLiteral("labels") : QFileInfo(m_report.fileName()).completeBaseName();
    PreviewWindow window(prepared, title, {m_printerName, m_ask}, parent);
    if (m_runner)
        m_runner(window);
    else
        window.exec();
}
