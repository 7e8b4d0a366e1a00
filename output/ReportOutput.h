#pragma once

#include "core/Progress.h"

#include <QPointF>
#include <QString>
#include <optional>

class PagedDocument;
class QIODevice;
class QPagedPaintDevice;

// Sends pages to paper or to a PDF file. All throw AppError on failure; a stop asked through
// the progress returns false or nullopt and leaves no file and no job behind.
namespace ReportOutput {

// Pages as the user numbers them, 1-based and inclusive; a last page of 0 means the end.
struct PageRange
{
    int first = 1;
    int last = 0;
};

struct PdfOptions
{
    QString title;
    PageRange pages{};
    QPointF offsetMm{}; // moves everything printed: the calibration of a printer
};

// A PDF whose pages have the sheet's paper size to a micrometre and the content exactly where
// the design puts it.
bool writePdf(const PagedDocument &document, QIODevice &out, const PdfOptions &options, const Progress &progress = {});
// The file is written whole or left as it was.
bool savePdf(const PagedDocument &document, const QString &path, const QString &title, const Progress &progress = {});

struct PrintRequest
{
    QString printer;
    QString documentName;
    int copies = 1;
    PageRange pages{};
    QPointF offsetMm{};
};

struct PrintResult
{
    QString printer;
    int pages = 0; // of one copy
    int labels = 0; // of one copy
    int copies = 1;
    QString note; // what the printer does with the job besides printing it (waiting while paused)
};

// Prints on the named installed printer. A name the printing system does not know is refused
// with "Selected printer is not valid", a paper the printer does not offer with a message that
// says so: printing never falls back to another printer or a file. Where CUPS takes files the
// job goes to it as the exact PDF above, with the exact paper size; elsewhere through QPrinter.
std::optional<PrintResult> print(const PagedDocument &document, const PrintRequest &request, const Progress &progress = {});

// The pages a range selects (0-based, inclusive); throws AppError when it selects none.
std::pair<int, int> pagesOf(const PageRange &range, int pageCount);

} // namespace ReportOutput
