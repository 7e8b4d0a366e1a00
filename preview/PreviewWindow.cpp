/*
 * Shows a prepared report page by page and sends it from there to a printer or a PDF file. The
 * window holds the current page and zoom and passes them to the view through refresh(), which also
 * updates the page label and the page buttons. The view paints the page either as vector content
 * or, for a printer with a direct language, as its printer dots. Printing goes from the dialog
 * through an optional QR check to one of two outputs, and sent() then shows the outcome and keeps
 * the offset and language for that printer.
 */
#include "preview/PreviewWindow.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Reported.h"
#include "output/DirectOutput.h"
#include "output/DotRows.h"
#include "output/PrinterCalibration.h"
#include "output/PrinterState.h"
#include "output/ReportOutput.h"
#include "scancheck/ScanCheck.h"
#include "ui/FormKit.h"

#include <QFileInfo>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

PageView::PageView(const PreparedReport &report, QWidget *parent) : QWidget(parent), m_report(report)
{
    setObjectName(QStringLiteral("pageView"));
    setAccessibleName(QStringLiteral("Halaman"));
    // paintEvent() fills the whole exposed area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::showPage(int page, double zoom)
{
    m_page = page;
    m_zoom = zoom;
    // Only the size changes here; the paint comes once, whatever number of steps came before it.
    resize(sizeHint());
    // Another page at the same zoom has the same size, and a resize to an unchanged size paints
    // nothing.
    update();
}

QSize PageView::sizeHint() const
{
    return paperRect().size() + QSize(2 * Margin, 2 * Margin);
}

QRect PageView::paperRect() const
{
    // Zoom 1 means ScreenDpi pixels to the inch of paper. The result never falls below one pixel
    // either way.
    const QSizeF paper = m_report.sheet().paperSizeMm() * (m_zoom * ScreenDpi / 25.4);
    return QRect(QPoint(Margin, Margin), paper.toSize().expandedTo(QSize(1, 1)));
}

// A value of 0 or less turns the dots off: pageDots() then returns a null image and paintEvent()
// paints the page itself.
void PageView::showDots(double dotsPerMm)
{
    if (dotsPerMm == m_dotsPerMm)
        return;
    m_dotsPerMm = dotsPerMm;
    update();
}

// Returns the page as printer dots, drawn anew only when the stamp has changed. The stamp spells
// out page, dots per mm, start label and the three marks: page index 2 at 8 dots per mm from label
// 1 with crop marks alone gives "2 8 1 100". A further setting that alters the picture has to join
// the stamp, or the old picture stays on screen. The QR flags are painted over it by paintEvent().
QImage PageView::pageDots() const
{
    if (m_dotsPerMm <= 0 || m_page >= m_report.pageCount())
        return {};
    const PrintMarks &marks = m_report.printMarks();
    const QByteArray stamp = QByteArray::number(m_page) + ' ' + QByteArray::number(m_dotsPerMm) + ' '
        + QByteArray::number(m_report.startLabel()) + ' ' + char('0' + marks.cropMarks) + char('0' + marks.outlines)
        + char('0' + marks.mirror);
    if (stamp != m_dotsOf) {
        m_dots = DotRows(m_report.sheet(), m_dotsPerMm).drawPage(m_report, m_page);
        m_dotsOf = stamp;
    }
    return m_dots;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().dark());
    const QRect paper = paperRect();
    painter.fillRect(paper.intersected(event->rect()), Qt::white);
    // Content that runs over the edge of the paper must not cover the dark surround.
    painter.setClipRect(paper.intersected(event->rect()));
    painter.translate(paper.topLeft());
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double pxPerMm = m_zoom * ScreenDpi / 25.4;
    // The exposed area relative to the paper's corner, first in pixels, then in millimetres: at 4
    // pixels per mm, an area that begins 40 pixels into the paper begins at 10 mm.
    const QRectF exposed = QRectF(event->rect().translated(-paper.topLeft()));
    const QRectF visibleMm(exposed.topLeft() / pxPerMm, exposed.size() / pxPerMm);
    const LabelScale scale{pxPerMm, m_zoom * ScreenDpi / 72.0, true};
    // An error must not leave a paint event: it is written on the page instead.
    try {
        m_report.paintOutlines(painter, scale, visibleMm);
        if (const QImage dots = pageDots(); !dots.isNull()) {
            // Each printer dot a block of screen pixels, black over the outlines, never smoothed.
            painter.save();
            // Under multiply a white pixel leaves what lies beneath and a black one blackens it,
            // so the outlines just painted show between the dots.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            // 800 dots at 8 dots per mm are 100 mm of paper, drawn 400 pixels wide at 4 pixels per
            // mm.
            painter.drawImage(QRectF(QPointF(), QSizeF(dots.size()) * (pxPerMm / m_dotsPerMm)), dots);
            painter.restore();
            m_report.paintFlags(painter, m_page, scale);
        } else {
            m_report.paintPage(painter, m_page, scale, visibleMm);
        }
    } catch (const AppError &e) {
        painter.setPen(Qt::red);
        painter.drawText(QRectF(QPointF(), paper.size()).adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::TextWordWrap, e.message());
    }
}

PreviewWindow::PreviewWindow(PreparedReport report, const QString &title, Services services, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_title(title), m_services(std::move(services))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Pratinjau - %1").arg(title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    // Two rows: the commands, then the pages and where on the sheet the labels begin.
    auto *commands = new QToolBar(this);
    auto *pages = new QToolBar(this);
    m_start = new QSpinBox(pages);
    m_start->setObjectName(QStringLiteral("startLabel"));
    m_start->setAccessibleName(QStringLiteral("Mulai dari label ke-"));
    m_start->setRange(1, std::max(m_report.sheet().labelsPerPage(), 1));
    // Set before valueChanged is connected below: setStartLabel() ends in refresh(), which needs
    // the view and the page buttons, and they do not exist yet.
    m_start->setValue(m_report.startLabel());
    m_pageLabel = new QLabel(pages);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    auto *startCaption = new QLabel(QStringLiteral("Mulai dari label ke-"), pages);
    startCaption->setBuddy(m_start);
    startCaption->setContentsMargins(8, 0, 4, 0);

    // Every command of the window, in one place.
    const auto add = [&](QToolBar *bar, const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = FormKit::addCommand(this, nullptr, bar, text, key);
        // std::invoke lets one helper take methods of this class and of QDialog, whatever they
        // return; the path from savePdf() is dropped here.
        connect(action, &QAction::triggered, this, [this, slot] { run([&] { std::invoke(slot, this); }); });
        return action;
    };
    add(commands, QStringLiteral("Cetak"), QKeySequence::Print, &PreviewWindow::printReport);
    add(commands, QStringLiteral("Simpan sebagai PDF"), QKeySequence::Save, &PreviewWindow::savePdf);
    commands->addSeparator();
    add(commands, QStringLiteral("Perbesar"), QKeySequence::ZoomIn, &PreviewWindow::zoomIn);
    add(commands, QStringLiteral("Perkecil"), QKeySequence::ZoomOut, &PreviewWindow::zoomOut);
    add(commands, QStringLiteral("Satu halaman"), QKeySequence(Qt::CTRL | Qt::Key_0), &PreviewWindow::fitPage);
    commands->addSeparator();
    add(commands, QStringLiteral("Tutup"), QKeySequence(Qt::Key_Escape), &QDialog::reject);
    m_first = add(pages, QStringLiteral("Pertama"), QKeySequence(Qt::Key_Home), &PreviewWindow::firstPage);
    m_previous = add(pages, QStringLiteral("Sebelumnya"), QKeySequence(Qt::Key_PageUp), &PreviewWindow::previousPage);
    pages->addWidget(m_pageLabel);
    m_next = add(pages, QStringLiteral("Berikutnya"), QKeySequence(Qt::Key_PageDown), &PreviewWindow::nextPage);
    m_last = add(pages, QStringLiteral("Terakhir"), QKeySequence(Qt::Key_End), &PreviewWindow::lastPage);
    pages->addSeparator();
    pages->addWidget(startCaption);
    pages->addWidget(m_start);
    connect(m_start, &QSpinBox::valueChanged, this, [this](int label) { run([&] { setStartLabel(label); }); });
    // Marks go to paper and PDF as the preview shows them.
    pages->addSeparator();
    // Each entry pairs a caption with a pointer to one flag of PrintMarks, so a single handler
    // serves all three.
    for (const auto &[text, member] : {std::pair{QStringLiteral("Tanda potong"), &PrintMarks::cropMarks},
                                       std::pair{QStringLiteral("Garis label"), &PrintMarks::outlines},
                                       std::pair{QStringLiteral("Cermin"), &PrintMarks::mirror}}) {
        QAction *action = pages->addAction(text);
        action->setObjectName(text);
        action->setCheckable(true);
        pages->widgetForAction(action)->setAccessibleName(text);
        // Before C++20 a structured binding cannot be captured by its bare name, hence member =
        // member.
        connect(action, &QAction::toggled, this, [this, member = member](bool on) {
            // Read afresh at each toggle and changed in one flag, so the other two keep their
            // state.
            PrintMarks marks = m_report.printMarks();
            marks.*member = on;
            setPrintMarks(marks);
        });
    }

    // Created without a parent: setWidget() below hands it to the scroll area, which then owns it.
    m_view = new PageView(m_report);
    // The program's printer spoken to in its own language: its dots from the start.
    if (m_services.printing.languagesFile && m_services.printing.preferred)
        m_language = PrinterCalibration({}, m_services.printing.languagesFile()).languages().of(m_services.printing.preferred());
    m_view->showDots(m_language.direct() ? m_language.dotsPerMm() : 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setContentsMargins(8, 4, 8, 4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(commands);
    layout->addWidget(pages);
    layout->addWidget(m_scroll);
    layout->addWidget(m_status);
    // The first fill of view, label and buttons, possible only now that all of them exist.
    refresh();
    // The page has the focus, so Home and End go to the first and last page rather than move
    // the cursor in "Mulai dari label ke-".
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFocus();
}

// The page index counts from 0 and is shown from 1: index 0 of 3 pages at zoom 1.25 reads "Halaman
// 1 dari 3  (125%)".
QString PreviewWindow::pageText() const
{
    return QStringLiteral("Halaman %1 dari %2  (%3%)").arg(m_page + 1).arg(pageCount()).arg(qRound(m_zoom * 100));
}

QString PreviewWindow::statusText() const
{
    return m_status->text();
}

void PreviewWindow::showPage(int index)
{
    // Callers may pass an index out of range: with 5 pages, 9 becomes 4 and -1 becomes 0. The
    // inner max keeps the upper bound from dropping below 0 for an empty report, which std::clamp
    // does not allow.
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void PreviewWindow::setZoom(double zoom)
{
    const double next = std::clamp(zoom, MinZoom, MaxZoom);
    if (next == m_zoom)
        return;
    // The point in the middle of the view stays there.
    QScrollBar *h = m_scroll->horizontalScrollBar();
    QScrollBar *v = m_scroll->verticalScrollBar();
    const QSize viewport = m_scroll->viewport()->size();
    // The middle of the viewport as a fraction of the view's size. Scrolled to 300 in a viewport
    // 800 wide, over a view of 1400, it is 700 / 1400 = 0.5; once the view is 2800 wide, the bar
    // goes to 0.5 * 2800 - 400 = 1000.
    const double fx = (h->value() + viewport.width() / 2.0) / std::max(m_view->width(), 1);
    const double fy = (v->value() + viewport.height() / 2.0) / std::max(m_view->height(), 1);
    m_zoom = next;
    // Resizes the view, and with it the range of the scroll bars. Set any earlier, the new values
    // would be cut to the old range.
    refresh();
    h->setValue(qRound(fx * m_view->width() - viewport.width() / 2.0));
    v->setValue(qRound(fy * m_view->height() - viewport.height() / 2.0));
}

void PreviewWindow::fitPage()
{
    const QSizeF paper = m_report.sheet().paperSizeMm() * (PageView::ScreenDpi / 25.4);
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageView::Margin, 2 * PageView::Margin);
    // The smaller ratio fits both ways: paper of 800 x 1100 pixels at zoom 1, in a room of 880 x
    // 550, gives 1.1 and 0.5, so 0.5 is used. setZoom() still holds it between MinZoom and
    // MaxZoom.
    setZoom(std::min(room.width() / paper.width(), room.height() / paper.height()));
}

void PreviewWindow::showLanguage(const PrinterLanguage &language)
{
    m_language = language;
    m_view->showDots(language.direct() ? language.dotsPerMm() : 0);
}

void PreviewWindow::setPrintMarks(const PrintMarks &marks)
{
    m_report.setPrintMarks(marks);
    // A repaint is enough, as neither the page label nor the buttons depend on the marks. The
    // marks are part of the stamp in pageDots(), so the dots are drawn anew as well.
    m_view->update();
}

void PreviewWindow::setStartLabel(int label)
{
    m_report.setStartLabel(label);
    // The report has the last word on the label, and the box follows it. Setting the box emits
    // valueChanged and enters this method once more, which ends when the two agree.
    if (m_start->value() != m_report.startLabel())
        m_start->setValue(m_report.startLabel());
    // The start label can change the number of pages: if 4 become 3 while the last is shown, index
    // 3 becomes 2.
    m_page = std::min(m_page, std::max(pageCount() - 1, 0));
    refresh();
}

// Paints a page into an image of its own, leaving the window's page and zoom alone. It goes
// through paintPage() even while the view shows printer dots, and it does not clamp the index.
QImage PreviewWindow::renderPage(int index, double zoom) const
{
    const double pxPerMm = zoom * PageView::ScreenDpi / 25.4;
    const QSize size = (m_report.sheet().paperSizeMm() * pxPerMm).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const LabelScale scale{pxPerMm, zoom * PageView::ScreenDpi / 72.0, true};
    m_report.paintOutlines(painter, scale);
    m_report.paintPage(painter, index, scale);
    return image;
}

// Has to follow a change of page, zoom or page count. In an empty report the last index is -1, so
// all four page buttons are disabled.
void PreviewWindow::refresh()
{
    m_view->showPage(m_page, m_zoom);
    m_pageLabel->setText(pageText());
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
}

void PreviewWindow::run(const std::function<void()> &command)
{
    runReportedBy(m_services.dialogs, command, this);
}

Progress PreviewWindow::progress(const QString &text)
{
    // Without dialogs this is the same empty Progress that ReportOutput takes by default.
    return m_services.dialogs ? m_services.dialogs->progress(this, text) : Progress();
}

// Fills the setup, asks, checks the QR symbols if wanted, then prints directly or through the
// print system. An empty result means the job was stopped; an error leaves as an exception and is
// dealt with by run(), which the command was started from.
void PreviewWindow::printReport()
{
    const QStringList printers = m_services.printing.printers ? m_services.printing.printers() : QStringList();
    // A calibration file that cannot be read is said once, in the dialog, and printing goes on.
    PrinterCalibration calibration(m_services.printing.offsetsFile ? m_services.printing.offsetsFile() : QString(),
                                   m_services.printing.languagesFile ? m_services.printing.languagesFile() : QString());
    // Without any printer the dialog opens all the same: a label printer on the network is added there.
    PrintSetup setup;
    setup.printers = printers;
    setup.printer = m_services.printing.preferred ? m_services.printing.preferred() : QString();
    setup.labelCount = m_report.labelCount();
    setup.labelsPerPage = m_report.sheet().labelsPerPage();
    setup.startLabel = m_report.startLabel();
    setup.offsets = calibration.offsets();
    setup.calibrationProblem = calibration.problem();
    setup.paperProblem = paperProblemOf(m_report.sheet());
    setup.languages = calibration.languages();
    setup.languagesProblem = calibration.languagesProblem();
    // This function and checkDpi below hold their own copy of the sheet, so neither needs this
    // window's report when the dialog calls it.
    setup.directProblem = [sheet = m_report.sheet()](const QString &printer, const PrinterLanguage &language) {
        return DirectOutput::problem(sheet, printer, language);
    };
    // The resolution of 0 does not matter here: this ScanCheck is only asked whether the label has
    // symbols and is never run. Without a label source or symbols, checkDpi stays unset.
    if (const LabelSource *labels = m_report.labelSource(); labels && ScanCheck(m_report.labelPage(), 0).hasSymbols()) {
        setup.checkQr = labels->recordCountAtMost() <= ScanCheck::CheckedByDefault;
        setup.checkDpi = [sheet = m_report.sheet()](const QString &printer) {
            return ScanCheck::defaultDpi(sheet, PrinterState::resolution(printer));
        };
    }
    // The test print runs from a button of the dialog: its errors are shown there.
    const std::optional<PrintChoice> choice = m_services.dialogs->askPrint(this, setup, [&](const PrintChoice &c) {
        run([&] {
            m_status->clear();
            PrinterCalibration::testPrint(m_report.sheet(), c.printer, c.offsetMm, c.language);
            sent(calibration, c, Msg::testPrintSent(c.printer));
        });
    });
    if (!choice)
        return;
    m_status->clear(); // what an earlier job did is no news about this one
    // Comes before the check and the printing, as both work on the report: checkQr() uses the
    // start label to find the page of a failing label.
    setStartLabel(choice->startLabel);
    showLanguage(choice->language);
    const bool direct = choice->language.direct();
    // Symbols are checked in the form the printer will get them, as its own dots when it is spoken
    // to directly. When this returns false, checkQr() has already set the status line.
    if (choice->checkQr && !checkQr(choice->dpi, direct ? ScanCheck::Drawing::PrinterDots : ScanCheck::Drawing::Grey))
        return;
    // Read before the outcome of the job replaces it: the summary of the check, or empty when
    // nothing was checked.
    const QString checked = m_status->text();
    if (direct) {
        printDirect(*choice, checked, calibration);
        return;
    }
    const std::optional<ReportOutput::PrintResult> result = ReportOutput::print(
        m_report, {choice->printer, m_title, choice->copies, choice->pages, choice->offsetMm}, progress(Msg::sendingToPrinter()));
    // Stopped before any job went out, so neither offset nor language is kept.
    if (!result) {
        m_status->setText(Msg::printingStopped());
        return;
    }
    QString text = Msg::sentToPrinter(result->pages, result->labels, result->printer, result->copies);
    if (!result->note.isEmpty())
        text += QLatin1Char(' ') + result->note;
    if (!checked.isEmpty())
        text = checked + QLatin1Char(' ') + text;
    // The offset printed with is the printer's calibration from now on.
    sent(calibration, *choice, text);
}

// Prints in the printer's own language. Its caller has already checked the symbols and passes the
// summary in `checked`, to stand before the message about the job.
void PreviewWindow::printDirect(const PrintChoice &choice, const QString &checked, PrinterCalibration &calibration)
{
    std::optional<DirectOutput::Result> result;
    try {
        result = DirectOutput::print(m_report,
                                     {choice.printer, choice.language, m_title, choice.copies, choice.pages, choice.offsetMm},
                                     progress(Msg::sendingToPrinter()));
    } catch (const AppError &e) {
        // A printer that did not take the job keeps what was chosen for it, its address above
        // all, to be mended at the next try; the error is what the user sees.
        try {
            // Only the language is kept, not the offset, and with an empty text because no job was
            // sent.
            calibration.keepLanguage(choice.printer, choice.language, {});
        } catch (const AppError &notKept) {
            // Both messages are joined, so that the failure to keep the choice does not hide the
            // printing error.
            throw AppError(e.message() + QLatin1Char(' ') + notKept.message());
        }
        // Passes on the printing error caught by the outer handler, unchanged.
        throw;
    }
    // A stop ends in one of two ways. Without a result nothing is kept; a result that is not
    // complete is reported with the number sent and still goes through sent(), so offset and
    // language are kept.
    if (!result) {
        m_status->setText(Msg::printingStopped());
        return;
    }
    QString text = result->complete
        ? Msg::sentDirect(result->labels, result->images, result->bytes, result->language.name(), result->printer, result->copies)
        : Msg::printingStoppedAfter(result->sent, result->printer);
    if (!result->note.isEmpty())
        text += QLatin1Char(' ') + result->note;
    if (!checked.isEmpty())
        text = checked + QLatin1Char(' ') + text;
    sent(calibration, choice, text);
}

void PreviewWindow::sent(PrinterCalibration &calibration, const PrintChoice &choice, const QString &text)
{
    // Shown before anything is kept: if keeping fails with an exception, the user still reads what
    // became of the job.
    m_status->setText(text);
    calibration.keep(choice.printer, choice.offsetMm, text);
    calibration.keepLanguage(choice.printer, choice.language, text);
}

// Returns true when printing may go on: there was nothing to check, nothing was found, or the user
// chose to print anyway. It returns false after a stop or a refusal, with the reason in the status
// line.
bool PreviewWindow::checkQr(int dpi, ScanCheck::Drawing drawing)
{
    const ScanCheck check(m_report.labelPage(), dpi, m_report.symbolRenderer(), drawing);
    const LabelSource *labels = m_report.labelSource();
    if (!labels || !check.hasSymbols())
        return true;
    const std::optional<ScanResult> result = check.run(*labels, progress(Msg::checkingQr()));
    if (!result) {
        m_status->setText(Msg::printingStopped());
        return false;
    }
    // Replaced after each finished check, so the flags of an earlier one do not linger.
    m_report.setFlaggedCodes(result->failingCodes());
    // Asked for here because showPage() below returns early when the label is on the page already
    // shown.
    m_view->update();
    if (result->findings.isEmpty()) {
        m_status->setText(result->summary());
        return true;
    }
    // The first label that fails, or warns, is shown while the question is asked.
    const auto first =
        std::find_if(result->findings.begin(), result->findings.end(), [](const ScanFinding &f) { return f.fails(); });
    // When no finding fails, the first warning is taken. front() is valid here, as an empty list
    // has returned above.
    const int label = (first != result->findings.end() ? *first : result->findings.front()).label;
    // The label counts from 0, and the positions skipped before the start label count as used.
    // With 24 labels per page and start label 5, label 20 gives (20 + 5 - 1) / 24 = 1, the second
    // page.
    showPage((label + m_report.startLabel() - 1) / std::max(m_report.sheet().labelsPerPage(), 1));
    if (!m_services.dialogs->askPrintAnyway(this, *result)) {
        m_status->setText(result->summary() + QLatin1Char(' ') + Msg::printingStopped());
        return false;
    }
    // Left in the status line, where printReport() picks it up and puts it before the message
    // about the job.
    m_status->setText(result->summary());
    return true;
}

// Returns the path written, or an empty string when no name was chosen, an existing file was not
// to be replaced, or the writing was stopped. An error leaves as an exception.
QString PreviewWindow::savePdf()
{
    const QString path = m_services.dialogs->saveFileName(
        this, {QStringLiteral("File PDF (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("Simpan sebagai PDF")});
    if (path.isEmpty() || (QFileInfo::exists(path) && !m_services.dialogs->confirm(this, Msg::confirmOverwrite())))
        return {};
    if (!ReportOutput::savePdf(m_report, path, m_title, progress(Msg::writingPdf())))
        return {};
    m_status->setText(Msg::pdfSaved(path));
    return path;
}
