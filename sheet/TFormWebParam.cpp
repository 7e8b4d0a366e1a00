/*
 * Builds the dialog for the sheet's layout and turns its controls back into a SheetSettings. The
 * constructor creates the controls with the defaults of SheetSettings, FormCreate then fills the
 * font list, and settings reads whatever the controls hold at that moment. The texts are passed on
 * as typed, so a bad column count comes to light only when SheetWriter::columnCount sees it.
 */
#include "sheet/TFormWebParam.h"

#include "sheet/FontList.h"
#include "ui/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>

TFormWebParam::TFormWebParam(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWebParam"));
    setWindowTitle(QStringLiteral("Paramater Cetak Web"));
    setFixedSize(415, 284);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The starting values come from the struct, so the defaults are kept in one place.
    const SheetSettings initial;
    ledJmlKolom = numberField("ledJmlKolom", QStringLiteral("Jumlah Kolom :"), initial.columns, 32, "UpDown1", 1, 5, UpDown1);
    ledBorderKolom =
        numberField("ledBorderKolom", QStringLiteral("Bingkai Kolom (px) :"), initial.border, 56, "UpDown2", 0, 5, UpDown2);
    ledSpasiKolom =
        numberField("ledSpasiKolom", QStringLiteral("Spasi Kolom (px) :"), initial.spacing, 80, "UpDown3", 0, 100, UpDown3);
    // The UpDown numbers do not follow the rows: UpDown5 belongs to the padding and UpDown4 to the
    // picture height below it.
    ledPadingKolom =
        numberField("ledPadingKolom", QStringLiteral("Ruang Kolom (px) :"), initial.padding, 104, "UpDown5", 0, 100, UpDown5);
    ledTinggiQR = numberField("ledTinggiQR", QStringLiteral("Tinggi/Lebar QR (px) :"), initial.pictureHeight, 128, "UpDown4", 0,
                              100, UpDown4);
    ledUkuranFont =
        numberField("ledUkuranFont", QStringLiteral("Ukuran Huruf :"), initial.fontSize, 155, "UpDown6", 0, 100, UpDown6);

    cmbhuruf = new QComboBox(this);
    cmbhuruf->setObjectName(QStringLiteral("cmbhuruf"));
    // Must precede setEditText, which has no effect on a combo box that is not editable.
    cmbhuruf->setEditable(true);
    cmbhuruf->setGeometry(19, 184, 201, 23);
    cmbhuruf->setEditText(initial.fontFace);
    cmbhuruf->setAccessibleName(QStringLiteral("Huruf"));
    auto *fonts = new QListView(cmbhuruf);
    fonts->setStyleSheet(QStringLiteral("QListView::item { height: 15px; }"));
    cmbhuruf->setView(fonts);

    GroupBox1 = new QGroupBox(QStringLiteral(" Data "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(264, 32, 121, 175);
    // The boxes are children of GroupBox1, which must exist by now, and their positions count from
    // its corner: top 8 becomes 24.
    auto box = [this](const char *name, const QString &text, int top, bool ticked) {
        auto *check = new QCheckBox(text, GroupBox1);
        check->setObjectName(QString::fromLatin1(name));
        check->move(16, top + 16); // below the group's title
        check->adjustSize();
        check->setChecked(ticked);
        return check;
    };
    cbxCode = box("cbxCode", QStringLiteral("QR Code"), 8, true);
    cbxInfo1 = box("cbxInfo1", QStringLiteral("Informasi 1"), 31, initial.info[0]);
    cbxInfo2 = box("cbxInfo2", QStringLiteral("Informasi 2"), 55, initial.info[1]);
    cbxInfo3 = box("cbxInfo3", QStringLiteral("Informasi 3"), 80, initial.info[2]);
    cbxInfo4 = box("cbxInfo4", QStringLiteral("Informasi 4"), 104, initial.info[3]);

    BitBtn1 = new QPushButton(QStringLiteral("Terapkan"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(121, 224, 99, 30);
    // Otherwise Enter pressed in a field would click this button, as QDialog does with
    // auto-default buttons.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormWebParam::BitBtn1Click);

    // Built after all the controls, since it copies their pointers. Each neighbouring pair is
    // linked in turn, which puts the button right after the first field.
    const QList<QWidget *> order{ledJmlKolom, BitBtn1,  ledBorderKolom, ledSpasiKolom, ledPadingKolom, ledTinggiQR, ledUkuranFont,
                                 cmbhuruf,    UpDown1,  UpDown2,        UpDown3,       UpDown4,        UpDown5,     UpDown6,
                                 cbxCode,     cbxInfo1, cbxInfo2,       cbxInfo3,      cbxInfo4};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Makes one row of caption, field and UpDown. The field is returned and the UpDown handed back
// through the reference, so one call sets two members.
QLineEdit *TFormWebParam::numberField(const char *name, const QString &label, const QString &value, int top,
                                      const char *upDownName, int minimum, int maximum, UpDown *&upDown)
{
    auto *field = new QLineEdit(value, this);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(163, top, 40, 23);
    QString accessible = label;
    // Cuts two characters whatever they are, so each label passed in must end in " :".
    accessible.chop(2); // without the trailing " :"
    field->setAccessibleName(accessible);
    auto *caption = new QLabel(label, this);
    caption->adjustSize();
    // The caption ends 3 pixels before the field and is centred on its height: 100 wide and 15
    // high at top 32, it goes to (60, 36).
    caption->move(field->x() - caption->width() - 3, top + (field->height() - caption->height()) / 2);
    caption->setBuddy(field);
    upDown = new UpDown(field, minimum, maximum, this);
    upDown->setObjectName(QString::fromLatin1(upDownName));
    upDown->setGeometry(203, top, 17, 23);
    return field;
}

void TFormWebParam::FormCreate()
{
    // Emptied first, so that a repeated call does not list the names twice.
    cmbhuruf->clear();
    cmbhuruf->setEditText(SheetSettings().fontFace); // kept when there is no font list
    // When this throws, the list is empty and the default font is already in the field.
    const QStringList names = FontList::load(FontList::fileName());
    cmbhuruf->addItems(names);
    if (!names.isEmpty())
        cmbhuruf->setCurrentIndex(0);
}

void TFormWebParam::BitBtn1Click()
{
    // Only closes the dialog with the accepted result; the controls keep their values, so settings
    // can still be read afterwards.
    accept();
}

SheetSettings TFormWebParam::settings() const
{
    SheetSettings s;
    s.columns = ledJmlKolom->text();
    s.border = ledBorderKolom->text();
    s.spacing = ledSpasiKolom->text();
    s.padding = ledPadingKolom->text();
    s.pictureHeight = ledTinggiQR->text();
    s.fontSize = ledUkuranFont->text();
    // The text in the edit line, which may be a font typed by hand that is not in the list.
    s.fontFace = cmbhuruf->currentText();
    s.info = {cbxInfo1->isChecked(), cbxInfo2->isChecked(), cbxInfo3->isChecked(), cbxInfo4->isChecked()};
    return s;
}

void TFormWebParam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at every show event, so a dialog the user has moved returns to the middle. On a free
    // area of 1920 x 1040 at (0, 0) the centres are (959, 519) and (207, 141), which puts it at
    // (752, 378).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
