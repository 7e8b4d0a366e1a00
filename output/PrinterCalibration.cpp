/*
 * Keeps two independent files of printer values in memory, offsets and languages, and writes
 * changes back. The constructor loads both and turns a failure into a problem text instead of an
 * exception. That text then blocks writing to the same file for the life of the object. Both keep
 * methods go through keepIn(), which reads the file afresh before changing it.
 */
#include "output/PrinterCalibration.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "output/DirectOutput.h"
#include "output/ReportOutput.h"
#include "output/TestSheet.h"

namespace {

// Stores a printer's value when it differs from the file's by then: another copy may have kept
// another printer's meanwhile.
template <typename Values, typename Value>
void keepIn(const QString &file, const QString &printer, const Value &value, const QString &sent,
            Value (Values::*get)(const QString &) const, void (Values::*set)(const QString &, const Value &), Values &kept)
{
    try {
        Values all = Values::load(file);
        // An unchanged value costs no write, but the copy in memory is still refreshed from the
        // file below.
        if ((all.*get)(printer) != value) {
            (all.*set)(printer, value);
            all.save(file);
        }
        // Reached only after a successful save, so a failure leaves the values in memory as they
        // were.
        kept = all;
    } catch (const AppError &e) {
        // With nothing sent yet the plain error is enough; otherwise it is wrapped, so that the
        // message also tells what was already printed.
        if (sent.isEmpty())
            throw;
        throw AppError(Msg::sentButCalibrationNotKept(sent, e.message()));
    }
}

} // namespace

PrinterCalibration::PrinterCalibration(QString file, QString languagesFile)
    : m_file(std::move(file)), m_languagesFile(std::move(languagesFile))
{
    if (!m_file.isEmpty()) {
        try {
            m_offsets = PrinterOffsets::load(m_file);
        } catch (const AppError &e) {
            m_problem = Msg::calibrationUnreadable(e.message());
        }
    }
    // Has its own try, so an unreadable offsets file does not keep the languages from loading, nor
    // the other way round.
    if (!m_languagesFile.isEmpty()) {
        try {
            m_languages = PrinterLanguages::load(m_languagesFile);
        } catch (const AppError &e) {
            m_languagesProblem = Msg::languagesUnreadable(e.message());
        }
    }
}

void PrinterCalibration::keep(const QString &printer, const QPointF &offsetMm, const QString &sent)
{
    if (m_file.isEmpty() || !m_problem.isEmpty())
        return;
    keepIn(m_file, printer, offsetMm, sent, &PrinterOffsets::offset, &PrinterOffsets::setOffset, m_offsets);
}

void PrinterCalibration::keepLanguage(const QString &printer, const PrinterLanguage &language, const QString &sent)
{
    if (m_languagesFile.isEmpty() || !m_languagesProblem.isEmpty())
        return;
    keepIn(m_languagesFile, printer, language, sent, &PrinterLanguages::of, &PrinterLanguages::set, m_languages);
}

void PrinterCalibration::testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm,
                                   const PrinterLanguage &language)
{
    const TestSheet page(sheet, printer, offsetMm);
    const QString title = QStringLiteral("Cetak uji");
    // One copy either way; only the direct path needs the language passed along.
    if (language.direct())
        DirectOutput::print(page, {printer, language, title, 1, {}, offsetMm});
    else
        ReportOutput::print(page, {printer, title, 1, {}, offsetMm});
}
