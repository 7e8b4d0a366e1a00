/*
 * Chooses the media name to request for a sheet. matchPaper() compares the sheet with a
 * PrinterPapers value, first its named sizes and then its custom range, and ends with a problem
 * text when neither fits. Only of() asks the printer, so the matching itself works on plain
 * values.
 */
#include "output/PrinterPaper.h"

#include "core/Messages.h"
#include "label/LabelDesign.h"

#include <QPrinterInfo>

namespace {

constexpr double namedTolerance = 0.5; // mm

bool near(const QSizeF &a, const QSizeF &b)
{
    return std::abs(a.width() - b.width()) <= namedTolerance && std::abs(a.height() - b.height()) <= namedTolerance;
}

bool within(const QSizeF &size, const QSizeF &minimum, const QSizeF &maximum)
{
    // The hundredth of a millimetre keeps a paper exactly at the printer's limit from failing
    // through rounding in unit conversion.
    return size.width() >= minimum.width() - 0.01 && size.height() >= minimum.height() - 0.01
        && size.width() <= maximum.width() + 0.01 && size.height() <= maximum.height() + 0.01;
}

QString number(double pt)
{
    return QString::number(pt, 'f', 3);
}

} // namespace

PrinterPapers PrinterPapers::of(const QPrinterInfo &printer)
{
    PrinterPapers papers;
    papers.sizes = printer.supportedPageSizes();
    papers.custom = printer.supportsCustomPageSizes();
    papers.minimumMm = printer.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    papers.maximumMm = printer.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    return papers;
}

PaperMatch matchPaper(const SheetLayout &sheet, const PrinterPapers &papers, const QString &printerName)
{
    const QSizeF paper = sheet.paperSizeMm();
    // The first size within tolerance wins, not the closest, so the printer's own order matters.
    for (const QPageSize &size : papers.sizes) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        if (near(mm, paper) || near(mm.transposed(), paper))
            return {size.key(), {}};
    }
    if (papers.custom
        && (within(paper, papers.minimumMm, papers.maximumMm)
            || within(paper.transposed(), papers.minimumMm, papers.maximumMm))) {
        // A 50 x 25 mm sheet becomes "Custom.141.732x70.866"; three decimals keep the fraction
        // that whole points would lose.
        const QSizeF pt = paper * (72.0 / 25.4);
        return {QStringLiteral("Custom.%1x%2").arg(number(pt.width()), number(pt.height())), {}};
    }
    const QString name = sheet.pageSize.id() == QPageSize::Custom ? Msg::customPaper() : sheet.pageSize.key();
    // The media stays empty here, and the text makes ok() false.
    return {{}, Msg::paperNotOffered(printerName, name, paper.width(), paper.height())};
}
