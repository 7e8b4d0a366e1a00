/*
 * Opens the designer window on a report and supplies it with the label stock that new designs are
 * chosen from. The stock is loaded on first use and kept until a folder changes or a custom
 * template is saved.
 */
#include "designer/LabelDesigner.h"

#include "label/UserTemplates.h"
#include "output/LabelReport.h"

LabelDesigner::LabelDesigner(LabelReport &report)
    : m_report(report), m_stockFolder(LabelStock::systemFolder()), m_userFolder(UserTemplates::folder())
{
    // Captures this, so the designer must outlive every window holding a copy of these services.
    m_services.chooseStock = [this](QWidget *parent) { return chooseStock(parent); };
}

void LabelDesigner::open(LabelReport &report, QWidget *parent)
{
    DesignerWindow window(report, m_services, parent);
    // A runner takes the place of exec and must not keep the window, which is destroyed on return.
    if (m_runner)
        m_runner(window);
    else
        window.exec();
}

void LabelDesigner::setStockFolder(const QString &folder)
{
    m_stockFolder = folder;
    // Ends the life of the loaded stock, so references from stock() must not be kept across this
    // call.
    m_stock.reset();
}

void LabelDesigner::setUserTemplatesFolder(const QString &folder)
{
    m_userFolder = folder;
    m_stock.reset();
}

const LabelStock &LabelDesigner::stock()
{
    if (!m_stock)
        m_stock = LabelStock::loadWithUserTemplates(m_stockFolder, {LabelStock::glabelsUserFolder(), m_userFolder});
    return *m_stock;
}

void LabelDesigner::saveCustomStock(const QString &name, const SheetLayout &sheet)
{
    UserTemplates::save(UserTemplates::filePath(m_userFolder), name, sheet);
    // Assigned in place when held, so a chooser showing the stock keeps its reference.
    m_stock = LabelStock::loadWithUserTemplates(m_stockFolder, {LabelStock::glabelsUserFolder(), m_userFolder});
}

std::optional<LabelDesign> LabelDesigner::chooseStock(QWidget *parent)
{
    // Callers treat this like a cancelled choice.
    if (!m_services.dialogs)
        return std::nullopt;
    return m_services.dialogs->chooseStock(
        parent, stock(), [this](const QString &name, const SheetLayout &sheet) { saveCustomStock(name, sheet); });
}

QString LabelDesigner::designNew(QWidget *parent)
{
    const std::optional<LabelDesign> design = chooseStock(parent);
    if (!design || !design->page)
        return {};
    m_report.NewDesign(*design);
    m_report.DesignReport(parent);
    return m_report.fileName();
}
