#include "output/PrinterCalibration.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "output/ReportOutput.h"
#include "output/TestSheet.h"

PrinterCalibration::PrinterCalibration(QString file) : m_file(std::move(file))
{
    if (m_file.isEmpty())
        return;
    try {
        m_offsets = PrinterOffsets::load(m_file);
    } catch (const AppError &e) {
        m_problem = Msg::calibrationUnreadable(e.message());
    }
}

void PrinterCalibration::keep(const QString &printer, const QPointF &offsetMm, const QString &sent)
{
    if (m_file.isEmpty() || !m_problem.isEmpty())
        return;
    try {
        // Another copy may have kept another printer's offset meanwhile.
        PrinterOffsets all = PrinterOffsets::load(m_file);
        if (all.offset(printer) != offsetMm) {
            all.setOffset(printer, offsetMm);
            all.save(m_file);
        }
        m_offsets = all;
    } catch (const AppError &e) {
        if (sent.isEmpty())
            throw;
        throw AppError(Msg::sentButCalibrationNotKept(sent, e.message()));
    }
}

void PrinterCalibration::testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm)
{
    ReportOutput::print(TestSheet(sheet, printer, offsetMm), {printer, QStringLiteral("Cetak uji"), 1, {}, offsetMm});
}
