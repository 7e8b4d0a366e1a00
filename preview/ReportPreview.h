#pragma once

#include "output/LabelReport.h"
#include "preview/PreviewWindow.h"

// The report's preview: opens the preview window modally on prepared labels. The window that
// owns the report attaches it (LabelReport::attach).
class ReportPreview final : public LabelReport::Preview
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(PreviewWindow &)>;

    ReportPreview(LabelReport &report, PrinterServices printing);
    ReportPreview(const ReportPreview &) = delete;
    ReportPreview &operator=(const ReportPreview &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    // Asks the print dialog's questions, shows progress and the errors of the window's commands.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }

    void show(const PreparedReport &prepared, QWidget *parent) override;

private:
    LabelReport &m_report;
    PrinterServices m_printing;
    Runner m_runner;
    Dialogs *m_dialogs = nullptr;
};
