#include "output/PrinterCalibration.h"

#include "output/ReportOutput.h"
#include "output/TestSheet.h"

PrinterOffsets PrinterCalibration::offsets() const
{
    return m_file.isEmpty() ? PrinterOffsets() : PrinterOffsets::load(m_file);
}

void PrinterCalibration::keep(const QString &printer, const QPointF &offsetMm) const
{
    PrinterOffsets all = offsets();
    if (m_file.isEmpty() || all.offset(printer) == offsetMm)
        return;
    all.setOffset(printer, offsetMm);
    all.save(m_file);
}

void PrinterCalibration::testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm) const
{
    ReportOutput::print(TestSheet(sheet, printer, offsetMm), {printer, QStringLiteral("Cetak uji"), 1, {}, offsetMm});
    keep(printer, offsetMm);
}
