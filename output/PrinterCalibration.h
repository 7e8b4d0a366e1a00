#pragma once

#include "output/PrinterLanguage.h"
#include "output/PrinterOffsets.h"

struct SheetLayout;

// What the program keeps of each printer, each in its file: the calibration, proven with a test
// print, and the language the printer is spoken to in. A file that cannot be read does not stop
// printing: its values are then the defaults (no offsets, the driver), its problem says why, and
// nothing is written over it.
class PrinterCalibration
{
public:
    // An empty path keeps nothing (tests that do not care).
    explicit PrinterCalibration(QString file, QString languagesFile = {});

    const PrinterOffsets &offsets() const { return m_offsets; }
    // Why the file could not be read; empty when it was (or there is none yet).
    const QString &problem() const { return m_problem; }
    const PrinterLanguages &languages() const { return m_languages; }
    const QString &languagesProblem() const { return m_languagesProblem; }
    // Stores the printer's offset when it changed, over what the file holds by then. `sent` says
    // what already went to the printer with this offset: an AppError then says that too, so the
    // user does not print again. Nothing is stored while problem() is set.
    void keep(const QString &printer, const QPointF &offsetMm, const QString &sent = {});
    // The same for the printer's language.
    void keepLanguage(const QString &printer, const PrinterLanguage &language, const QString &sent = {});
    // Prints the test page of the sheet on the printer with the offset, in its language. Throws AppError.
    static void testPrint(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm,
                          const PrinterLanguage &language = {});

private:
    QString m_file;
    PrinterOffsets m_offsets;
    QString m_problem;
    QString m_languagesFile;
    PrinterLanguages m_languages;
    QString m_languagesProblem;
};
