#include "output/ReportOutput.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SafeFile.h"
#include "label/LabelDesign.h"
#include "label/PagedDocument.h"
#include "label/PreparedReport.h"
#include "output/PdfMediaBox.h"
#include "output/PrintQueue.h"
#include "output/PrinterPaper.h"
#include "output/PrinterState.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace ReportOutput {
namespace {

constexpr int pdfResolution = 1200;

// Paints the pages first .. last; `shift` (device units) moves all of it.
bool paintPages(const PagedDocument &document, QPagedPaintDevice &device, std::pair<int, int> pages, const QPointF &shift,
                const Progress &progress)
{
    // The writer compresses each page and image with buffers of a few hundred KiB that it frees at
    // once: handed back to the system, the next page would fault them in again.
    Platform::keepFreedMemory();
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(Msg::printingNotStarted());
    // Pictures that are not black and white stay lossless: a QR symbol must not blur.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const LabelScale scale = LabelScale::forDevice(painter);
    const int total = pages.second - pages.first + 1;
    bool finished = true;
    for (int page = pages.first; page <= pages.second; ++page) {
        if (!goOn(progress, page - pages.first, total)) {
            finished = false;
            break;
        }
        if (page > pages.first && !device.newPage())
            throw AppError(Msg::pageNotStarted());
        painter.save();
        painter.translate(shift);
        document.paintPage(painter, page, scale);
        painter.restore();
    }
    if (!painter.end())
        throw AppError(Msg::printingNotFinished());
    return finished && goOn(progress, total, total);
}

QPointF mmToDevice(const QPointF &mm, int resolution)
{
    return mm * (resolution / 25.4);
}

QList<QPair<QByteArray, QByteArray>> spoolOptions(const QString &media, int copies)
{
    QList<QPair<QByteArray, QByteArray>> options{{"PageSize", media.toUtf8()}};
    if (copies > 1)
        options << qMakePair(QByteArray("copies"), QByteArray::number(copies))
                << qMakePair(QByteArray("Collate"), QByteArray("True"));
    return options;
}

} // namespace

std::pair<int, int> pagesOf(const PageRange &range, int pageCount)
{
    if (range.last > 0 && range.first > range.last)
        throw AppError(Msg::pageRangeReversed(range.first, range.last));
    const int first = std::max(range.first, 1);
    const int last = range.last <= 0 ? pageCount : std::min(range.last, pageCount);
    if (first > last)
        throw AppError(Msg::pagesNotInJob(first, range.last <= 0 ? pageCount : range.last, pageCount));
    return {first - 1, last - 1};
}

bool writePdf(const PagedDocument &document, QIODevice &out, const PdfOptions &options, const Progress &progress)
{
    const std::pair<int, int> pages = pagesOf(options.pages, document.pageCount());
    const QPageLayout layout = document.sheet().pageLayout();
    const QSizeF exact = document.sheet().paperSizeMm() * (72.0 / 25.4);
    PdfMediaBox box(out, exact);
    box.open(QIODevice::WriteOnly);
    bool finished;
    {
        QPdfWriter writer(&box);
        writer.setResolution(pdfResolution);
        writer.setTitle(options.title);
        writer.setCreator(QStringLiteral("Sigilora"));
        writer.setPageLayout(layout);
        // Qt lays the page out from its top-left corner on a page of whole points; the exact box
        // keeps the bottom-left corner, so the content moves down by what the rounding added.
        const double added = layout.fullRectPoints().height() - exact.height();
        const QPointF shift = mmToDevice(options.offsetMm, pdfResolution) + QPointF(0, added * pdfResolution / 72.0);
        finished = paintPages(document, writer, pages, shift, progress);
    }
    box.close();
    if (finished && box.boxesWritten() != pages.second - pages.first + 1)
        throw AppError(Msg::pdfPageSizesWrong(box.boxesWritten(), pages.second - pages.first + 1));
    return finished;
}

bool savePdf(const PagedDocument &document, const QString &path, const QString &title, const Progress &progress)
{
    // Painted into a new file beside the old one, which stays as it was until the PDF is whole.
    SafeFile file(path);
    if (!writePdf(document, file.device(), {title, {}, {}}, progress))
        return false;
    file.commit();
    return true;
}

std::optional<PrintResult> print(const PagedDocument &document, const PrintRequest &request, const Progress &progress)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(request.printer);
    if (request.printer.isEmpty() || info.isNull())
        throw AppError(Msg::selectedPrinterNotValid());
    const PaperMatch paper = matchPaper(document.sheet(), PrinterPapers::of(info), request.printer);
    if (!paper.ok())
        throw AppError(paper.problem);
    const std::pair<int, int> pages = pagesOf(request.pages, document.pageCount());
    const int copies = std::max(request.copies, 1);

    if (PrintQueue::canSpoolFiles()) {
        // Qt hands CUPS page sizes in whole points; the exact PDF and paper size go to it directly.
        QTemporaryDir folder;
        if (!folder.isValid())
            throw AppError(Msg::unableToCreateFile(folder.path()));
        SafeFile file(folder.filePath(QStringLiteral("job.pdf")), SafeFile::Durability::Checked);
        if (!writePdf(document, file.device(), {request.documentName, request.pages, request.offsetMm}, progress))
            return std::nullopt;
        file.commit();
        PrintQueue::spoolFile(request.printer, file.target(), request.documentName, spoolOptions(paper.media, copies));
    } else {
        QPrinter printer(info, QPrinter::HighResolution);
        // A printer that Qt could not open turns into a PDF writer without a word.
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != request.printer || !printer.isValid())
            throw AppError(Msg::selectedPrinterNotValid());
        printer.setFullPage(true);
        printer.setDocName(request.documentName);
        printer.setCopyCount(copies);
        printer.setCollateCopies(true);
        printer.setPageLayout(document.sheet().pageLayout());
        if (!paintPages(document, printer, pages, mmToDevice(request.offsetMm, printer.resolution()), progress)) {
            printer.abort();
            return std::nullopt;
        }
    }
    PrintResult result{request.printer, pages.second - pages.first + 1, 0, copies,
                       PrinterState::note(PrintQueue::queueState(request.printer), request.printer)};
    for (int page = pages.first; page <= pages.second; ++page)
        result.labels += document.labelsOnPage(page);
    return result;
}

} // namespace ReportOutput
