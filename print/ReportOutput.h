#pragma once

#include <QString>

class PreparedReport;
class QPagedPaintDevice;

// Sends prepared pages to paper or to a PDF file. Both throw AppError on failure.
namespace ReportOutput {

// Prints on the named installed printer. A name the printing system does not know is refused
// with "Selected printer is not valid": printing never falls back to another printer or a file.
void print(const PreparedReport &report, const QString &printerName, const QString &documentName);

void savePdf(const PreparedReport &report, const QString &path, const QString &title);

// Paints every page onto a device that is ready for the first page.
void paintAll(const PreparedReport &report, QPagedPaintDevice &device);

} // namespace ReportOutput
