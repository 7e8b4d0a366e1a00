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
#include <QLabel>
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

QPushButton *button(QDialogButtonBox *box, const QString &text, QDialogButtonBox::ButtonRole role, const char *name)
{
    QPushButton *b = box->addButton(text, role);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    return b;
}

} // namespace

PrintDialog::PrintDialog(PrintSetup setup, TestPrint testPrint, QWidget *parent)
    : QDialog(parent), m_setup(std::move(setup)), m_testPrint(std::move(testPrint))
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Cetak"));

    auto *form = new QFormLayout;
    m_printer = addRow(form, QStringLiteral("Printer"), new QComboBox, "printer");
    m_printer->addItems(m_setup.printers);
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
    m_start->setRange(1, std::max(m_setup.labelsPerPage, 1));
    m_start->setValue(m_setup.startLabel);

    if (m_setup.checkDpi) {
        m_checkQr = new QCheckBox(Msg::qrCheckOption());
        m_checkQr->setObjectName(QStringLiteral("checkQr"));
        m_checkQr->setAccessibleName(Msg::qrCheckOption());
        m_checkQr->setChecked(m_setup.checkQr);
        form->addRow(m_checkQr);
        m_dpi = addRow(form, QStringLiteral("Resolusi printer (dpi)"), new QSpinBox, "dpi");
        m_dpi->setRange(ScanCheck::MinDpi, ScanCheck::MaxDpi);
        m_dpi->setEnabled(m_setup.checkQr);
        connect(m_checkQr, &QCheckBox::toggled, m_dpi, &QWidget::setEnabled);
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

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(calibration);
    layout->addWidget(buttons);

    // Every command of the window, in one place.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &PrintDialog::printerChanged);
    connect(m_start, &QSpinBox::valueChanged, this, &PrintDialog::startChanged);
    connect(m_test, &QPushButton::clicked, this, [this] {
        if (m_testPrint)
            m_testPrint(choice());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    for (QSpinBox *box : {m_from, m_to, m_start})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (m_print->isEnabled())
                showProblem({}); // a refused range is told until the range changes
        });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (const int preferred = SystemPrinter::indexIgnoringCase(m_setup.printers, m_setup.printer); preferred >= 0)
        m_printer->setCurrentIndex(preferred);
    printerChanged();
    startChanged();
    m_to->setValue(m_to->maximum());
}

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

void PrintDialog::showProblem(const QString &text)
{
    if (m_paper->text() == text)
        return;
    m_paper->setText(text);
    m_paper->setVisible(!text.isEmpty());
    // The window grows to the whole message instead of cutting it off.
    if (QLayout *l = layout()) {
        l->activate();
        const int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
        if (height > this->height())
            resize(width(), height);
    }
}

void PrintDialog::printerChanged()
{
    const QPointF offset = m_setup.offsets.offset(m_printer->currentText());
    m_across->setValue(offset.x());
    m_down->setValue(offset.y());
    if (m_dpi)
        m_dpi->setValue(m_setup.checkDpi(m_printer->currentText()));
    const QString problem = paperProblem();
    showProblem(problem);
    m_print->setEnabled(problem.isEmpty() && m_printer->count() > 0);
    m_test->setEnabled(problem.isEmpty() && m_printer->count() > 0);
}

void PrintDialog::accept()
{
    try {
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
    c.pages = {m_from->value(), m_to->value() == m_to->maximum() ? 0 : m_to->value()};
    c.startLabel = m_start->value();
    c.offsetMm = QPointF(m_across->value(), m_down->value());
    c.checkQr = m_checkQr && m_checkQr->isChecked();
    c.dpi = m_dpi ? m_dpi->value() : 0;
    return c;
}

std::function<QString(const QString &printer)> paperProblemOf(const SheetLayout &sheet)
{
    return [sheet](const QString &printer) { return PrinterState::problemFor(sheet, printer); };
}

std::optional<PrintChoice> askPrintWithDialog(QWidget *parent, const PrintSetup &setup, const PrintDialog::TestPrint &testPrint)
{
    PrintDialog dialog(setup, testPrint, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
