#pragma once

#include "preview/PreviewWindow.h"

class LabelReport;

// Gives a report its preview: ShowReport then opens it modally on the prepared labels, with a
// progress window while they are prepared.
class ReportPreview
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(PreviewWindow &)>;

    ReportPreview(LabelReport &report, PrinterServices printing);
    ~ReportPreview();
    ReportPreview(const ReportPreview &) = delete;
    ReportPreview &operator=(const ReportPreview &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    void setAskPrint(AskPrint ask) { m_askPrint = std::move(ask); }
    void setProgress(ProgressHook progress);

private:
    void show(const PreparedReport &prepared, QWidget *parent);

    LabelReport &m_report;
    PrinterServices m_printing;
    Runner m_runner;
    Dialogs *m_dialogs = nullptr;
    AskPrint m_askPrint = askPrintWithDialog;
    ProgressHook m_progress;
};
