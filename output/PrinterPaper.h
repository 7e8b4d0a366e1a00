#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class QPrinterInfo;
struct SheetLayout;

// The papers a printer offers: its named sizes, and a range of custom sizes when it takes them.
struct PrinterPapers
{
    QList<QPageSize> sizes;
    bool custom = false;
    QSizeF minimumMm, maximumMm;

    static PrinterPapers of(const QPrinterInfo &printer);
};

// The paper to ask the printer for: its own name for a size within half a millimetre of the
// sheet's (either way round), else a custom size in points when the printer takes one that
// large. When it offers neither, `problem` says so in words the user can act on.
struct PaperMatch
{
    QString media;
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

PaperMatch matchPaper(const SheetLayout &sheet, const PrinterPapers &papers, const QString &printerName);
