/*
 * Shows one page of a prepared report at a time as an image, with a toolbar for zoom, navigation,
 * printing and PDF export. Navigation goes through showPage and zooming through setZoom; both
 * clamp their value and call refresh, which renders the page again and updates the label and
 * buttons. Printing and PDF export use the whole report, not the rendered image, so the zoom has
 * no effect on them.
 */
#include "print/PreviewWindow.h"

#include "core/AppError.h"
#include "print/ReportOutput.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// At zoom 1, one inch of paper takes this many pixels, whatever the real screen's resolution.
constexpr double screenDpi = 96.0;
}

// The report is held by reference and must outlive the window.
PreviewWindow::PreviewWindow(const PreparedReport &report, const QString &title, Services services, QWidget *parent)
    : QDialog(parent), m_report(report), m_title(title), m_services(std::move(services))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Preview - %1").arg(title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *bar = new QToolBar(this);
    // Adds a toolbar action whose tooltip also names its shortcut, and returns it so that the
    // navigation actions can be enabled and disabled later.
    const auto add = [&](const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = bar->addAction(text, this, slot);
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        return action;
    };
    add(QStringLiteral("Zoom in"), QKeySequence::ZoomIn, &PreviewWindow::zoomIn);
    add(QStringLiteral("Zoom out"), QKeySequence::ZoomOut, &PreviewWindow::zoomOut);
    add(QStringLiteral("Whole page"), QKeySequence(Qt::CTRL | Qt::Key_0), &PreviewWindow::fitPage);
    bar->addSeparator();
    m_first = add(QStringLiteral("First"), QKeySequence(Qt::Key_Home), &PreviewWindow::firstPage);
    m_previous = add(QStringLiteral("Previous"), QKeySequence(Qt::Key_PageUp), &PreviewWindow::previousPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    m_next = add(QStringLiteral("Next"), QKeySequence(Qt::Key_PageDown), &PreviewWindow::nextPage);
    m_last = add(QStringLiteral("Last"), QKeySequence(Qt::Key_End), &PreviewWindow::lastPage);
    bar->addSeparator();
    add(QStringLiteral("Print"), QKeySequence::Print, &PreviewWindow::printReport);
    add(QStringLiteral("Save as PDF"), QKeySequence::Save, [this] { savePdf(); });
    bar->addSeparator();
    add(QStringLiteral("Close"), QKeySequence(Qt::Key_Escape), &QDialog::reject);

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMargin(12);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    // Lets the page label fill the viewport, so a page smaller than the window is centred in it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    // Must come last, as it uses the view, the page label and the four navigation actions made
    // above.
    refresh();
}

QString PreviewWindow::pageText() const
{
    // m_page counts from 0 and the text from 1; an empty report reads "Page 1 of 0".
    return QStringLiteral("Page %1 of %2  (%3%)").arg(m_page + 1).arg(pageCount()).arg(qRound(m_zoom * 100));
}

void PreviewWindow::showPage(int index)
{
    // An empty report would give an upper bound of -1, below the lower one, which std::clamp does
    // not allow. On the first page, previousPage asks for -1, gets 0 and returns without rendering
    // again.
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

void PreviewWindow::setZoom(double zoom)
{
    // Steps past a limit stop at it: zooming in from 7 asks for 8.75 and gets 8.
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    refresh();
}

void PreviewWindow::fitPage()
{
    const QSizeF paper = m_report.sheet().paperSizeMm() * (screenDpi / 25.4);
    // Takes off the view's margin of 12 pixels on both sides.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // The smaller ratio makes both dimensions fit. With 800 x 600 pixels of room and A4 paper of
    // about 794 x 1123, the height decides and the zoom is about 0.53. In a very small window
    // MinZoom still applies, and the page may not fit.
    setZoom(std::min(room.width() / paper.width(), room.height() / paper.height()));
}

QImage PreviewWindow::renderPage(int index, double zoom) const
{
    // Size and painting share this scale, so the sheet fills the image. Fonts need their own
    // factor, with 72 points to the inch.
    const double pxPerMm = zoom * screenDpi / 25.4;
    // At least one pixel each way, because QPainter cannot paint on a null image.
    const QSize size = (m_report.sheet().paperSizeMm() * pxPerMm).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_report.paintPage(painter, index, pxPerMm, zoom * screenDpi / 72.0, true);
    return image;
}

void PreviewWindow::refresh()
{
    m_view->setPixmap(QPixmap::fromImage(renderPage(m_page, m_zoom)));
    m_pageLabel->setText(pageText());
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    // With no pages this compares 0 with -1, so Next and Last are disabled as well.
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
}

void PreviewWindow::printReport()
{
    // The name is asked for at each print, so a printer changed while the window is open is
    // respected. An unset service counts as no printer.
    const QString printer = m_services.printerName ? m_services.printerName() : QString();
    // Never fall back to a default printer or a file the user did not ask for.
    if (printer.isEmpty())
        throw AppError(QStringLiteral("No printer is selected: choose one with the printer command first"));
    ReportOutput::print(m_report, printer, m_title);
}

QString PreviewWindow::savePdf()
{
    const QString path = m_services.askSaveFileName(
        this, {QStringLiteral("Save as PDF"), QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf")});
    if (path.isEmpty())
        return {};
    ReportOutput::savePdf(m_report, path, m_title);
    return path;
}
