#pragma once

#include "output/LabelReport.h"
#include "preview/PreviewWindow.h"
#include "ui/ProgressWindow.h"

// The report's preview: opens the preview window modally on prepared labels. The report reaches
// it through previewHook(), which the window that owns both plugs in.
class ReportPreview
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(PreviewWindow &)>;

    ReportPreview(LabelReport &report, PrinterServices printing);
    ReportPreview(const ReportPreview &) = delete;
    ReportPreview &operator=(const ReportPreview &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    void setAskPrint(AskPrint ask) { m_askPrint = std::move(ask); }
    // The preview's own long steps (printing, saving as PDF); a progress window by default.
    void setProgress(ProgressHook progress) { m_progress = std::move(progress); }
    const ProgressHook &progress() const { return m_progress; }

    // Shows prepared labels; for LabelReport::setPreview.
    LabelReport::PreviewHook previewHook();
    void show(const PreparedReport &prepared, QWidget *parent);

private:
    LabelReport &m_report;
    PrinterServices m_printing;
    Runner m_runner;
    Dialogs *m_dialogs = nullptr;
    AskPrint m_askPrint = askPrintWithDialog;
    ProgressHook m_progress = &progressWindow;
};
