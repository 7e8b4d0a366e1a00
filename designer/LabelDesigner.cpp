#include "designer/LabelDesigner.h"

#include "output/LabelReport.h"
#include "designer/StockChooser.h"

LabelDesigner::LabelDesigner(LabelReport &report) : m_report(report), m_stockFolder(LabelStock::systemFolder())
{
    m_services.chooseStock = [this](QWidget *parent) { return chooseStock(parent); };
}

void LabelDesigner::open(LabelReport &report, QWidget *parent)
{
    DesignerWindow window(report, m_services, parent);
    if (m_runner)
        m_runner(window);
    else
        window.exec();
}

LabelReport::DesignerHook LabelDesigner::designerHook()
{
    return [this](LabelReport &report, QWidget *parent) { open(report, parent); };
}

void LabelDesigner::setStockFolder(const QString &folder)
{
    m_stockFolder = folder;
    m_stock.reset();
}

const LabelStock &LabelDesigner::stock()
{
    if (!m_stock)
        m_stock = LabelStock::load(m_stockFolder);
    return *m_stock;
}

std::optional<LabelDesign> LabelDesigner::chooseStock(QWidget *parent)
{
    if (m_choose)
        return m_choose(parent);
    StockChooser chooser(stock(), parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.design();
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
