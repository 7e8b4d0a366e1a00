#pragma once

#include "print/DesignerWindow.h"

// The designer component: while it exists, the report's DesignReport opens the designer
// window modally on the report's design.
class LabelDesigner
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(DesignerWindow &)>;

    explicit LabelDesigner(LabelReport &report);
    ~LabelDesigner();
    LabelDesigner(const LabelDesigner &) = delete;
    LabelDesigner &operator=(const LabelDesigner &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    void setAskSaveFileName(AskSaveFileName ask) { m_ask = std::move(ask); }

private:
    LabelReport &m_report;
    Runner m_runner;
    AskSaveFileName m_ask = askSaveFileNameWithDialog;
};
