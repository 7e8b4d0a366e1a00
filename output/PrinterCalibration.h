#pragma once

#include "output/PrinterOffsets.h"

struct SheetLayout;

// The calibration of the printers, kept in its file: read, changed and proven with a test print.
// A file that cannot be read does not stop printing: the offsets are then none, problem() says
// why, and nothing is written over the file.
class PrinterCalibration
{
public:
    // An empty path keeps nothing (tests that do not care).
    explicit PrinterCalibration(QString file);

    const PrinterOffsets &offsets() const { return m_offsets; }
    // Why the file could not be read; empty when it was (or there is none yet).
    const QString &problem() const { return m_problem; }
    // Stores the printer's offset when it changed, over what the file holds by then. `sent` says
    // what already went to the printer with this offset: an AppError then says that too, so the
    // user does not print again. Nothing is stored while problem() is set.
    void keep(const QString &printer, const QPointF &offsetMm, const QString &sent = {});
    // Prints the test page of the sheet on the printer with the offset. Throws AppError.
    static void testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm);

private:
    QString m_file;
    PrinterOffsets m_offsets;
    QString m_problem;
};
