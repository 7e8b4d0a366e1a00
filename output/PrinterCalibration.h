#pragma once

#include "output/PrinterOffsets.h"

struct SheetLayout;

// The calibration of the printers, kept in its file: read, changed and proven with a test print.
class PrinterCalibration
{
public:
    // An empty path keeps nothing (tests that do not care).
    explicit PrinterCalibration(QString file) : m_file(std::move(file)) {}

    PrinterOffsets offsets() const;
    // Stores the printer's offset when it changed. Throws AppError.
    void keep(const QString &printer, const QPointF &offsetMm) const;
    // Prints the test page of the sheet on the printer with the offset, then keeps the offset.
    void testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm) const;

private:
    QString m_file;
};
