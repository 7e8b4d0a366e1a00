#pragma once

#include "designer/DesignerWindow.h"
#include "label/LabelStock.h"
#include "output/LabelReport.h"

// The designer component: opens the designer window modally on a report's design; the window
// that owns the report attaches it (LabelReport::attach). It also starts new designs from the
// label stock, whose catalogue it reads once, the first time it is asked for.
class LabelDesigner final : public LabelReport::Designer
{
public:
    // Runs the window; exec() unless a test drives it.
    using Runner = std::function<void(DesignerWindow &)>;

    explicit LabelDesigner(LabelReport &report);
    LabelDesigner(const LabelDesigner &) = delete;
    LabelDesigner &operator=(const LabelDesigner &) = delete;

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    // Asks the designer's questions, the stock chooser's among them.
    void setDialogs(Dialogs *dialogs) { m_services.dialogs = dialogs; }
    // Where the catalogue is read from; the system's glabels-data folder by default.
    void setStockFolder(const QString &folder);
    // Where the user's own templates are kept; UserTemplates::folder() by default.
    void setUserTemplatesFolder(const QString &folder);
    // Writes a custom size to the user's templates and reads the stock again.
    void saveCustomStock(const QString &name, const SheetLayout &sheet);

    // Edits the report's design in the designer window.
    void open(LabelReport &report, QWidget *parent) override;

    // The catalogue, read on the first call.
    const LabelStock &stock();

    // "Desain baru": a design chosen from the stock, opened in the designer with no file name.
    // Returns the path it was saved to, or an empty text when it was not saved or the user
    // cancelled the choice.
    QString designNew(QWidget *parent);

private:
    std::optional<LabelDesign> chooseStock(QWidget *parent);

    LabelReport &m_report;
    Runner m_runner;
    DesignerServices m_services;
    QString m_stockFolder;
    QString m_userFolder;
    std::optional<LabelStock> m_stock;
};
