#pragma once

#include "core/Progress.h"
#include "output/PrinterLanguage.h"
#include "output/ReportOutput.h"

#include <QPointF>
#include <QString>
#include <optional>

class PagedDocument;
class QIODevice;
struct SheetLayout;

// Pages sent to a label printer in its own language (ZPL, TSPL) instead of through a driver.
// Each row of labels is one printer label, drawn once in dots at the printer's resolution and
// sent as the language's bitmap with how many times to print it: the copies of a record cost a
// number, not another picture. All throw AppError naming the printer.
namespace DirectOutput {

struct Request
{
    QString printer; // named in messages; its queue takes the job unless the language has an address
    PrinterLanguage language;
    QString documentName;
    int copies = 1;
    ReportOutput::PageRange pages{};
    QPointF offsetMm{}; // the calibration, which moves the labels' home
};

struct Result
{
    QString printer;
    PrinterLanguage language;
    qint64 labels = 0; // of one copy
    int images = 0; // printer labels drawn, of one copy
    qint64 bytes = 0; // of the whole job
    int copies = 1;
    qint64 sent = 0; // labels that went to the printer, all copies
    bool complete = true; // false when a stop left labels unsent (only whole labels went)
    QString note; // what the printer's queue does with the job besides printing it
};

// Why the sheet cannot go to the printer in the language now: wider than it prints, or its
// queue gone or refusing jobs (asked only of a printer without a network address). Empty when
// it can.
QString problem(const SheetLayout &sheet, const QString &printer, const PrinterLanguage &language);

// Writes the job's commands, copies included; nullopt when the progress asked to stop.
std::optional<Result> write(const PagedDocument &document, const Request &request, QIODevice &out, const Progress &progress = {});
// The file is written whole or left as it was.
std::optional<Result> save(const PagedDocument &document, const Request &request, const QString &path,
                           const Progress &progress = {});
// Sends the job to the printer's queue as a raw job, or over the network to its address, and
// says what went. nullopt when a stop came before anything was sent.
std::optional<Result> print(const PagedDocument &document, const Request &request, const Progress &progress = {});

} // namespace DirectOutput
