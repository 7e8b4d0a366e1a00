#pragma once

#include "core/Dialogs.h"
#include "label/LabelDesign.h"
#include "output/PrinterLanguage.h"
#include "output/PrinterOffsets.h"
#include "output/ReportOutput.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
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
    // Each printer's language; printers on the network that speak one are offered too.
    PrinterLanguages languages;
    QString languagesProblem; // why the language file could not be read; printing goes on through drivers
    // Why the printer cannot print the design in its own language now (too narrow, gone, no address).
    std::function<QString(const QString &printer, const PrinterLanguage &language)> directProblem;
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
    PrinterLanguage language; // Driver: through the printing system as before
};

// The print dialog: printer, copies, page range, the first label on a partly used sheet, the
// printer's calibration with a test print, and the language the printer is spoken to in.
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
    QSpinBox *dpiBox() const { return m_dpi; }
    QComboBox *languageBox() const { return m_language; }
    QComboBox *resolutionBox() const { return m_resolution; }
    QSpinBox *darknessBox() const { return m_darkness; }
    QSpinBox *speedBox() const { return m_speed; }
    QDoubleSpinBox *widthBox() const { return m_width; }
    QLineEdit *addressBox() const { return m_address; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *printButton() const { return m_print; }
    // What keeps the dialog from printing: the printer's problem, or a page range it refused.
    QString problemText() const;

    // Prints only a page range that selects pages; otherwise says why and stays open.
    void accept() override;
    // A printer on the network, by a name of the user's: listed and chosen, in ZPL until told otherwise.
    void addNetworkPrinter(const QString &name);

private:
    QGroupBox *buildLanguage();
    void printerChanged();
    void languageChanged();
    PrinterLanguage language() const;
    void updateProblem();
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
    QComboBox *m_language = nullptr, *m_resolution = nullptr;
    QSpinBox *m_darkness = nullptr, *m_speed = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QLineEdit *m_address = nullptr;
    QPushButton *m_addNetwork = nullptr;
    QPushButton *m_test = nullptr, *m_print = nullptr, *m_cancel = nullptr;
    bool m_showing = false; // the fields are being filled from a printer's language
};

// The printer question of a print setup for a sheet, asked of the printing system.
std::function<QString(const QString &printer)> paperProblemOf(const SheetLayout &sheet);
