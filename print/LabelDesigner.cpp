/*
 * Installs a callback in the report that builds a designer window on the stack and runs it to its
 * end.
 */
#include "print/LabelDesigner.h"

#include "print/LabelReport.h"

LabelDesigner::LabelDesigner(LabelReport &report) : m_report(report)
{
    m_report.setDesigner([this](LabelReport &r, QWidget *parent) {
        DesignerWindow window(r, m_ask, parent);
        if (m_runner)
            m_runner(window);
        else
            window.exec();
    });
}

LabelDesigner::~LabelDesigner()
{
    // The callback captures this, so it must not outlive the object.
    m_report.setDesigner({});
}
