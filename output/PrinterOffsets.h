#pragma once

#include "output/PrinterLines.h"

#include <QPointF>
#include <QString>
#include <optional>

// The calibration of each printer: how far everything printed on it moves across (to the right)
// and down, in millimetres. Kept in a small text file of the program folder, one printer a line:
// "ACROSS<TAB>DOWN<TAB>PRINTER NAME". Lines it does not understand are kept as they are.
class PrinterOffsets
{
public:
    PrinterOffsets();

    static constexpr double Limit = 20.0; // mm either way
    static QString fileName() { return QStringLiteral("kalibrasi.txt"); }

    // A missing file holds no offsets. Throws AppError when the file cannot be read.
    static PrinterOffsets load(const QString &path);
    // Written whole through SafeFile. Throws AppError.
    void save(const QString &path) const;

    // (0, 0) for a printer without one. Names compare without regard to letter case, as the
    // printer choice does.
    QPointF offset(const QString &printer) const;
    // Throws AppError for an offset beyond the limit; nothing changes then.
    void setOffset(const QString &printer, const QPointF &mm);

private:
    PrinterLines m_lines;
};
