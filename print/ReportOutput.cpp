#include "print/ReportOutput.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"
#include "print/PreparedReport.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ReportOutput {

void paintAll(const PreparedReport &report, QPagedPaintDevice &device)
{
    device.setPageLayout(report.sheet().pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("Unable to start printing"));
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0 && !device.newPage())
            throw AppError(QStringLiteral("Unable to start a new page"));
        report.paintPage(painter, page);
    }
    if (!painter.end())
        throw AppError(QStringLiteral("Unable to finish printing"));
}

void print(const PreparedReport &report, const QString &printerName, const QString &documentName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull())
        throw AppError(Msg::selectedPrinterNotValid());
    QPrinter printer(info, QPrinter::HighResolution);
    // A printer that Qt could not open turns into a PDF writer without a word.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != printerName || !printer.isValid())
        throw AppError(Msg::selectedPrinterNotValid());
    printer.setFullPage(true);
    printer.setDocName(documentName);
    paintAll(report, printer);
}

void savePdf(const PreparedReport &report, const QString &path, const QString &title)
{
    // Painted into a new file beside the old one, which stays as it was until the PDF is whole.
    SafeFile file(path);
    {
        QPdfWriter writer(&file.device());
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Sigilora"));
        paintAll(report, writer);
    }
    file.commit();
}

} // namespace ReportOutput
