#pragma once

#include "sheet/SheetSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class UpDown;

// The HTML sheet's parameters dialog. Its controls are the settings: the export reads them
// each time; nothing is checked or stored.
class TFormWebParam : public QDialog
{
    Q_OBJECT
public:
    explicit TFormWebParam(QWidget *parent = nullptr);

    // Fills the font list from font.txt of the working directory.
    void FormCreate();
    void BitBtn1Click();

    SheetSettings settings() const;

    QLineEdit *ledJmlKolom = nullptr, *ledBorderKolom = nullptr, *ledSpasiKolom = nullptr, *ledPadingKolom = nullptr,
              *ledTinggiQR = nullptr, *ledUkuranFont = nullptr;
    UpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr, *UpDown5 = nullptr, *UpDown6 = nullptr;
    QComboBox *cmbhuruf = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *cbxCode = nullptr, *cbxInfo1 = nullptr, *cbxInfo2 = nullptr, *cbxInfo3 = nullptr, *cbxInfo4 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *numberField(const char *name, const QString &label, const QString &value, int top, const char *upDownName,
                           int minimum, int maximum, UpDown *&upDown);
};
