#pragma once

#include "print/PreviewWindow.h"

class LabelReport;

// Gives a report its preview window: ShowReport then opens it modally on the prepared labels.
class ReportPreview
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(PreviewWindow &)>;

    ReportPreview(LabelReport &report, std::function<QString()> printerName);
    ~ReportPreview();
    ReportPreview(const ReportPreview &) = delete;
    ReportPreview &operator=(const ReportPreview &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setAskSaveFileName(AskSaveFileName ask) { m_ask = std::move(ask); }

private:
    void show(const PreparedReport &prepared, QWidget *parent);

    LabelReport &m_report;
    std::function<QString()> m_printerName;
    Runner m_runner;
    AskSaveFileName m_ask = askSaveFileNameWithDialog;
};
