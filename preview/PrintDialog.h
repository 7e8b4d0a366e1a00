#pragma once

#include "core/Dialogs.h"
#include "label/LabelDesign.h"
#include "output/PrinterOffsets.h"
#include "output/ReportOutput.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// What the print dialog starts from.
struct PrintSetup
{
    QStringList printers; // installed
    QString printer; // preselected: the program's printer choice
    int labelCount = 0;
    int labelsPerPage = 1;
    int startLabel = 1;
    PrinterOffsets offsets;
    QString calibrationProblem; // why the calibration file could not be read; printing goes on
    // Why the printer cannot print the design now (gone, unreachable, no such paper); empty when it can.
    std::function<QString(const QString &printer)> paperProblem;
    // The QR check before printing: whether it starts ticked, and the resolution it starts from
    // for a printer. Without the latter the dialog offers no check.
    bool checkQr = false;
    std::function<int(const QString &printer)> checkDpi;
};

// What the user chose.
struct PrintChoice
{
    QString printer;
    int copies = 1;
    ReportOutput::PageRange pages;
    int startLabel = 1;
    QPointF offsetMm;
    bool checkQr = false;
    int dpi = 0; // the resolution the QR check draws the labels at
};

// The print dialog: printer, copies, page range, the first label on a partly used sheet, and
// the printer's calibration with a test print.
class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    PrintDialog(PrintSetup setup, Dialogs::TestPrint testPrint, QWidget *parent = nullptr);

    PrintChoice choice() const;
    // The number of pages with the start label chosen.
    int pageCount() const;
    QString paperProblem() const;

    QComboBox *printerBox() const { return m_printer; }
    QSpinBox *copiesBox() const { return m_copies; }
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QSpinBox *startBox() const { return m_start; }
    QDoubleSpinBox *acrossBox() const { return m_across; }
    QDoubleSpinBox *downBox() const { return m_down; }
    QCheckBox *checkBox() const { return m_checkQr; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *printButton() const { return m_print; }
    // What keeps the dialog from printing: the printer's problem, or a page range it refused.
    QString problemText() const;

    // Prints only a page range that selects pages; otherwise says why and stays open.
    void accept() override;

private:
    void printerChanged();
    void startChanged();
    void showProblem(const QString &text);

    PrintSetup m_setup;
    Dialogs::TestPrint m_testPrint;
    QComboBox *m_printer = nullptr;
    QLabel *m_paper = nullptr;
    QSpinBox *m_copies = nullptr, *m_from = nullptr, *m_to = nullptr, *m_start = nullptr;
    QCheckBox *m_checkQr = nullptr;
    QSpinBox *m_dpi = nullptr;
    QDoubleSpinBox *m_across = nullptr, *m_down = nullptr;
    QPushButton *m_test = nullptr, *m_print = nullptr, *m_cancel = nullptr;
};

// The printer question of a print setup for a sheet, asked of the printing system.
std::function<QString(const QString &printer)> paperProblemOf(const SheetLayout &sheet);
