/*
 * Asks how to print prepared labels and hands the answer back through choice(). The constructor
 * builds the fields, connects them and then fills them for the preselected printer. A change of
 * printer loads that printer's offsets and language into the fields, and a change of a language
 * field writes the language back into the dialog's own copy of the setup. Both end in
 * updateProblem(), which decides whether printing is possible and why not. The start label drives
 * the page count, and with it the page range that accept() checks before the dialog closes.
 */
#include "preview/PrintDialog.h"

#include "output/SystemPrinter.h"
#include "ui/DecimalBox.h"
#include "ui/FormKit.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "output/PrinterState.h"
#include "scancheck/ScanCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using FormKit::addRow;

QDoubleSpinBox *offsetBox()
{
    auto *box = new DecimalBox; // millimetres the Indonesian way, typed with a dot or a comma
    box->setRange(-PrinterOffsets::Limit, PrinterOffsets::Limit);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    return box;
}

// The role decides what a click does: AcceptRole and RejectRole reach the box's accepted and
// rejected signals, while ActionRole leaves the dialog open and needs its own clicked connection.
QPushButton *button(QDialogButtonBox *box, const QString &text, QDialogButtonBox::ButtonRole role, const char *name)
{
    QPushButton *b = box->addButton(text, role);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    return b;
}

} // namespace

PrintDialog::PrintDialog(PrintSetup setup, Dialogs::TestPrint testPrint, QWidget *parent)
    : QDialog(parent), m_setup(std::move(setup)), m_testPrint(std::move(testPrint))
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Cetak"));

    auto *form = new QFormLayout;
    m_printer = addRow(form, QStringLiteral("Printer"), new QComboBox, "printer");
    m_printer->addItems(m_setup.printers);
    // Printers known only from the language settings follow the installed ones. The comparison
    // ignores case, so one that is installed under another capitalisation is not listed twice.
    for (const QString &network : m_setup.languages.networkPrinters())
        if (SystemPrinter::indexIgnoringCase(m_setup.printers, network) < 0)
            m_printer->addItem(network);
    m_paper = new QLabel;
    m_paper->setObjectName(QStringLiteral("paper"));
    m_paper->setWordWrap(true);
    m_paper->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(m_paper);
    m_copies = addRow(form, QStringLiteral("Salinan"), new QSpinBox, "copies");
    m_copies->setRange(1, 999);
    m_from = addRow(form, QStringLiteral("Dari halaman"), new QSpinBox, "fromPage");
    m_to = addRow(form, QStringLiteral("Sampai halaman"), new QSpinBox, "toPage");
    m_start = addRow(form, QStringLiteral("Mulai dari label ke-"), new QSpinBox, "startLabel");
    // A setup with no labels per page still gets the valid range 1 to 1.
    m_start->setRange(1, std::max(m_setup.labelsPerPage, 1));
    m_start->setValue(m_setup.startLabel);

    // Without checkDpi both m_checkQr and m_dpi stay null, so every later use of them has to test
    // for that first.
    if (m_setup.checkDpi) {
        m_checkQr = new QCheckBox(Msg::qrCheckOption());
        m_checkQr->setObjectName(QStringLiteral("checkQr"));
        m_checkQr->setAccessibleName(Msg::qrCheckOption());
        m_checkQr->setChecked(m_setup.checkQr);
        form->addRow(m_checkQr);
        m_dpi = addRow(form, QStringLiteral("Resolusi printer (dpi)"), new QSpinBox, "dpi");
        m_dpi->setRange(ScanCheck::MinDpi, ScanCheck::MaxDpi);
        // Set by hand, since the toggled signal is connected only afterwards. The language cannot
        // be asked here: language() reads fields that buildLanguage() creates further down.
        m_dpi->setEnabled(m_setup.checkQr);
        // A printer spoken to in its language prints at its own resolution: the check reads that.
        connect(m_checkQr, &QCheckBox::toggled, this, [this](bool on) { m_dpi->setEnabled(on && !language().direct()); });
    }

    auto *calibration = new QGroupBox(QStringLiteral("Kalibrasi printer"));
    auto *offsets = new QFormLayout(calibration);
    m_across = addRow(offsets, QStringLiteral("Geser ke kanan (mm)"), offsetBox(), "offsetAcross");
    m_down = addRow(offsets, QStringLiteral("Geser ke bawah (mm)"), offsetBox(), "offsetDown");
    auto *hint = new QLabel(QStringLiteral("Angka negatif menggeser ke kiri dan ke atas. \"Cetak uji\" mencetak garis tepi "
                                           "setiap label dan garis 10 mm untuk diukur."));
    hint->setWordWrap(true);
    offsets->addRow(hint);
    if (!m_setup.calibrationProblem.isEmpty()) {
        auto *unreadable = new QLabel(m_setup.calibrationProblem);
        unreadable->setObjectName(QStringLiteral("calibrationProblem"));
        unreadable->setWordWrap(true);
        unreadable->setStyleSheet(QStringLiteral("color: #b00000"));
        offsets->addRow(unreadable);
    }

    auto *buttons = new QDialogButtonBox;
    m_test = button(buttons, QStringLiteral("Cetak uji"), QDialogButtonBox::ActionRole, "testPrint");
    m_print = button(buttons, QStringLiteral("Cetak"), QDialogButtonBox::AcceptRole, "print");
    m_cancel = button(buttons, Msg::cancel(), QDialogButtonBox::RejectRole, "cancel");
    m_print->setDefault(true);

    // buildLanguage() has to run before the connections below, because it creates the language
    // fields they refer to.
    auto *printerSettings = new QHBoxLayout;
    printerSettings->addWidget(calibration, 0, Qt::AlignTop);
    printerSettings->addWidget(buildLanguage(), 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(printerSettings);
    layout->addWidget(buttons);

    // Every command of the window, in one place.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &PrintDialog::printerChanged);
    connect(m_start, &QSpinBox::valueChanged, this, &PrintDialog::startChanged);
    // The test print gets the values as they stand in the fields, including offsets just typed, so
    // a calibration can be tried and corrected without closing the dialog.
    connect(m_test, &QPushButton::clicked, this, [this] {
        if (m_testPrint)
            m_testPrint(choice());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    // While "Cetak" is enabled, the only text that can be showing is a range refused by accept(),
    // so it may be cleared. While it is disabled the text is the printer's problem, which a new
    // range does not solve.
    for (QSpinBox *box : {m_from, m_to, m_start})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (m_print->isEnabled())
                showProblem({}); // a refused range is told until the range changes
        });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_language, &QComboBox::currentIndexChanged, this, &PrintDialog::languageChanged);
    connect(m_resolution, &QComboBox::currentIndexChanged, this, &PrintDialog::languageChanged);
    for (QSpinBox *box : {m_darkness, m_speed})
        connect(box, &QSpinBox::valueChanged, this, &PrintDialog::languageChanged);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &PrintDialog::languageChanged);
    // Judged as it is typed: "Cetak" turns on as soon as the address is there.
    connect(m_address, &QLineEdit::textChanged, this, &PrintDialog::languageChanged);
    connect(m_addNetwork, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("Printer jaringan baru"), QStringLiteral("Nama printer:"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok)
            addNetworkPrinter(name);
    });

    // The match ignores case. A preferred printer that is not listed leaves the first entry
    // chosen.
    if (const int preferred = m_printer->findText(m_setup.printer, Qt::MatchFixedString); preferred >= 0)
        m_printer->setCurrentIndex(preferred);
    // Called directly because the combo box emits nothing when the preselected printer is already
    // current, which would leave the fields unfilled.
    printerChanged();
    startChanged();
    // The end page starts on the last page. startChanged() could not do this on its first run, as
    // the box was not at its maximum then.
    m_to->setValue(m_to->maximum());
}

// Rounds up the labels plus the places skipped on the first sheet. With 24 a page and 20 labels,
// starting at label 5 gives (4 + 20 + 23) / 24 = 1 page, and starting at label 6 gives (5 + 20 +
// 23) / 24 = 2. No labels means 0 pages, whatever the start.
int PrintDialog::pageCount() const
{
    const int perPage = std::max(m_setup.labelsPerPage, 1);
    return m_setup.labelCount <= 0 ? 0 : (m_start->value() - 1 + m_setup.labelCount + perPage - 1) / perPage;
}

QString PrintDialog::paperProblem() const
{
    return m_setup.paperProblem ? m_setup.paperProblem(m_printer->currentText()) : QString();
}

QString PrintDialog::problemText() const
{
    return m_paper->text();
}

// Shows the text in the red line under the printer; an empty text hides it. The window only ever
// grows here, so a size the user has chosen is not taken back when the message goes.
void PrintDialog::showProblem(const QString &text)
{
    if (m_paper->text() == text)
        return;
    m_paper->setText(text);
    m_paper->setVisible(!text.isEmpty());
    // The window grows to the whole message instead of cutting it off.
    if (QLayout *l = layout()) {
        // The layout has to take in the new text first, or the height below would be that of the
        // old message. The wrapped label needs more height the narrower the window is, hence the
        // height for the current width.
        l->activate();
        const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
        if (height > this->height())
            resize(width(), height);
    }
}

QGroupBox *PrintDialog::buildLanguage()
{
    auto *group = new QGroupBox(QStringLiteral("Bahasa printer"));
    auto *form = new QFormLayout(group);
    m_language = addRow(form, QStringLiteral("Bahasa"), new QComboBox, "language");
    // The kind is kept as the item's data and read back from there, so the order and the wording
    // of the entries can change freely.
    for (const auto kind : {PrinterLanguage::Driver, PrinterLanguage::Zpl, PrinterLanguage::Tspl})
        m_language->addItem(kind == PrinterLanguage::Driver ? QStringLiteral("Driver (lewat sistem cetak)")
                                                            : PrinterLanguage::nameOf(kind),
                            kind);
    m_resolution = addRow(form, QStringLiteral("Resolusi (dpi)"), new QComboBox, "resolution");
    for (const int dpi : PrinterLanguage::Resolutions)
        m_resolution->addItem(QString::number(dpi), dpi);
    m_darkness = addRow(form, QStringLiteral("Kegelapan"), new QSpinBox, "darkness");
    m_darkness->setRange(-1, PrinterLanguage().maxDarkness());
    m_speed = addRow(form, QStringLiteral("Kecepatan (inci/detik)"), new QSpinBox, "speed");
    m_speed->setRange(0, PrinterLanguage::MaxSpeed);
    // A spin box shows its special text at its minimum, so -1 for the darkness and 0 for the speed
    // stand for the printer's own setting. Raising either minimum would move that meaning to
    // another value.
    for (QSpinBox *box : {m_darkness, m_speed})
        box->setSpecialValueText(QStringLiteral("bawaan printer"));
    m_width = addRow(form, QStringLiteral("Lebar cetak (mm)"), new QDoubleSpinBox, "printWidth");
    // A stored width is fitted to the box when it is shown: 8 becomes 10, and 104.14 becomes
    // 104.1.
    m_width->setRange(10, 300);
    m_width->setDecimals(1);
    m_width->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    m_address = addRow(form, QStringLiteral("Alamat jaringan"), new QLineEdit, "address");
    m_address->setPlaceholderText(QStringLiteral("kosong: lewat antrean printer"));
    auto *hint = new QLabel(QStringLiteral("ZPL dan TSPL mengirim tiap label sebagai titik-titik printer, sekali untuk "
                                           "label yang sama berturut-turut (jumlah cetak data), dengan jumlahnya. Alamat "
                                           "jaringan: nama atau IP printer, boleh dengan :port (bawaan 9100)."));
    hint->setWordWrap(true);
    form->addRow(hint);
    m_addNetwork = new QPushButton(QStringLiteral("Printer jaringan baru..."));
    m_addNetwork->setObjectName(QStringLiteral("addNetworkPrinter"));
    m_addNetwork->setAccessibleName(m_addNetwork->text());
    form->addRow(m_addNetwork);
    if (!m_setup.languagesProblem.isEmpty()) {
        auto *unreadable = new QLabel(m_setup.languagesProblem);
        unreadable->setObjectName(QStringLiteral("languagesProblem"));
        unreadable->setWordWrap(true);
        unreadable->setStyleSheet(QStringLiteral("color: #b00000"));
        form->addRow(unreadable);
    }
    return group;
}

// Fills the fields from what is kept for the chosen printer. Offsets typed for the previous
// printer are not kept, unlike its language, which languageChanged() has already stored.
void PrintDialog::printerChanged()
{
    const QString printer = m_printer->currentText();
    const QPointF offset = m_setup.offsets.offset(printer);
    m_across->setValue(offset.x());
    m_down->setValue(offset.y());
    if (m_dpi)
        m_dpi->setValue(m_setup.checkDpi(printer));
    const PrinterLanguage language = m_setup.languages.of(printer);
    // Each setter below can emit a change signal. Without this flag languageChanged() would store
    // a mix of the old and new printers' values under the new printer's name, so it is called once
    // at the end instead.
    m_showing = true;
    m_language->setCurrentIndex(m_language->findData(language.kind));
    m_resolution->setCurrentIndex(m_resolution->findData(language.dpi));
    // The maximum goes first: the limit left by the previous printer could otherwise cut the new
    // value down.
    m_darkness->setMaximum(language.maxDarkness());
    m_darkness->setValue(language.darkness);
    m_speed->setValue(language.speed);
    m_width->setValue(language.widthMm);
    m_address->setText(language.address);
    m_showing = false;
    languageChanged();
}

PrinterLanguage PrintDialog::language() const
{
    PrinterLanguage language;
    language.kind = PrinterLanguage::Kind(m_language->currentData().toInt());
    language.dpi = m_resolution->currentData().toInt();
    // Just after the language changes, the box may still hold a darkness above the new limit. With
    // 20 in the box and a limit of 15, this gives 15.
    language.darkness = std::min(m_darkness->value(), language.maxDarkness());
    language.speed = m_speed->value();
    language.widthMm = m_width->value();
    language.address = m_address->text().trimmed();
    return language;
}

void PrintDialog::languageChanged()
{
    if (m_showing)
        return;
    const PrinterLanguage chosen = language();
    // Lowering the maximum can change the value and so call this method again from within. That is
    // harmless, because the darkness in chosen is already limited the same way and both runs store
    // the same language.
    m_darkness->setMaximum(chosen.maxDarkness());
    for (QWidget *field : std::initializer_list<QWidget *>{m_resolution, m_darkness, m_speed, m_width, m_address})
        field->setEnabled(chosen.direct());
    // Kept while the dialog is open, so that going back to a printer finds what was chosen for it.
    if (m_printer->count() > 0)
        m_setup.languages.set(m_printer->currentText(), chosen);
    // The check follows the language's resolution when there is one, and its box is then locked
    // even if the check is ticked.
    if (m_dpi) {
        if (chosen.direct())
            m_dpi->setValue(chosen.dpi);
        m_dpi->setEnabled(m_checkQr->isChecked() && !chosen.direct());
    }
    updateProblem();
}

// The first reason that applies wins. A driver is asked about the paper. A printer spoken to
// directly needs either an address or an installed queue, and only then is directProblem asked.
// The result replaces whatever was shown, a refused page range included.
void PrintDialog::updateProblem()
{
    const QString printer = m_printer->currentText();
    const PrinterLanguage chosen = language();
    QString problem;
    if (m_printer->count() == 0)
        problem = Msg::noPrinterButNetwork();
    else if (!chosen.direct())
        problem = paperProblem();
    else if (chosen.address.isEmpty() && SystemPrinter::indexIgnoringCase(m_setup.printers, printer) < 0)
        problem = Msg::networkAddressMissing(printer);
    else if (m_setup.directProblem)
        problem = m_setup.directProblem(printer, chosen);
    showProblem(problem);
    m_print->setEnabled(problem.isEmpty() && m_printer->count() > 0);
    m_test->setEnabled(problem.isEmpty() && m_printer->count() > 0);
}

void PrintDialog::addNetworkPrinter(const QString &name)
{
    const QString printer = name.trimmed();
    if (printer.isEmpty())
        return;
    QStringList listed;
    for (int i = 0; i < m_printer->count(); ++i)
        listed << m_printer->itemText(i);
    // A name already listed, in any capitalisation, is just chosen and keeps its language.
    int index = SystemPrinter::indexIgnoringCase(listed, printer);
    if (index < 0) {
        PrinterLanguage zpl;
        zpl.kind = PrinterLanguage::Zpl;
        // Stored before the item is added: in an empty list the first item becomes current at
        // once, and printerChanged() then already looks up the language.
        m_setup.languages.set(printer, zpl);
        m_printer->addItem(printer);
        index = m_printer->count() - 1;
    }
    m_printer->setCurrentIndex(index);
    m_address->setFocus();
}

void PrintDialog::accept()
{
    try {
        // Called only for the AppError it throws on a range it refuses; the pages themselves are
        // not used here.
        ReportOutput::pagesOf(choice().pages, pageCount());
    } catch (const AppError &e) {
        showProblem(e.message());
        m_from->setFocus();
        return;
    }
    QDialog::accept();
}

void PrintDialog::startChanged()
{
    // The range follows the pages: "to the last page" stays so when a page is added or dropped.
    const int pages = std::max(pageCount(), 1);
    // Read before the ranges change, since the new maximum may cut the value down. Going from 2
    // pages to 3, an end page of 2 becomes 3, while an end page of 1 stays 1.
    const bool toEnd = m_to->value() == m_to->maximum();
    m_from->setRange(1, pages);
    m_to->setRange(1, pages);
    if (toEnd)
        m_to->setValue(pages);
}

PrintChoice PrintDialog::choice() const
{
    PrintChoice c;
    c.printer = m_printer->currentText();
    c.copies = m_copies->value();
    // An end page at the maximum goes out as 0 instead of its number: 1 to 3 of 3 pages gives {1,
    // 0}, and 1 to 2 of 3 gives {1, 2}.
    c.pages = {m_from->value(), m_to->value() == m_to->maximum() ? 0 : m_to->value()};
    c.startLabel = m_start->value();
    c.offsetMm = QPointF(m_across->value(), m_down->value());
    c.checkQr = m_checkQr && m_checkQr->isChecked();
    c.dpi = m_dpi ? m_dpi->value() : 0;
    c.language = language();
    // Taken from the language itself, because the dpi box is missing when no check is offered and
    // limits its value to its own range.
    if (c.language.direct())
        c.dpi = c.language.dpi;
    return c;
}

// The sheet is captured by value, so the returned function may outlive the argument.
std::function<QString(const QString &printer)> paperProblemOf(const SheetLayout &sheet)
{
    return [sheet](const QString &printer) { return PrinterState::problemFor(sheet, printer); };
}
