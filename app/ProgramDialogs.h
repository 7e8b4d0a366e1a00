#pragma once

#include "ui/QtDialogs.h"

// The program's boxes and dialogs: Qt's, and the program's own windows that ask something.
class ProgramDialogs final : public QtDialogs
{
public:
    std::optional<PrintChoice> askPrint(QWidget *parent, const PrintSetup &setup, const TestPrint &testPrint) override;
    bool askPrintAnyway(QWidget *parent, const ScanResult &result) override;
    std::optional<LabelDesign> chooseStock(QWidget *parent, const LabelStock &stock, const SaveCustomStock &saveCustom) override;
};
