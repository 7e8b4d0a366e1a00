/*
 * Runs the program's own question windows modally, each on the stack for one call, and turns the
 * outcome into a plain value: the choice, the design or true on acceptance, nullopt or false when
 * the user backs out.
 */
#include "app/ProgramDialogs.h"

#include "designer/StockChooser.h"
#include "preview/PrintDialog.h"
#include "preview/ScanCheckDialog.h"

std::optional<PrintChoice> ProgramDialogs::askPrint(QWidget *parent, const PrintSetup &setup, const TestPrint &testPrint)
{
    PrintDialog dialog(setup, testPrint, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

bool ProgramDialogs::askPrintAnyway(QWidget *parent, const ScanResult &result)
{
    ScanCheckDialog dialog(result, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<LabelDesign> ProgramDialogs::chooseStock(QWidget *parent, const LabelStock &stock,
                                                       const SaveCustomStock &saveCustom)
{
    StockChooser chooser(stock, parent);
    // Handed over before exec(), which returns only once the chooser is closed.
    chooser.setSaveCustom(saveCustom);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.design();
}
