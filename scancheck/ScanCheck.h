#pragma once

#include "core/Progress.h"
#include "label/LabelDesign.h"
#include "label/LabelSource.h"
#include "scancheck/QrReader.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

class GreyPicture;

// What the check found about one record's QR picture.
struct ScanFinding
{
    enum Problem {
        Unreadable, // no QR symbol read where the picture is printed
        WrongCode, // a symbol read, but not the record's code
        NoPicture, // the record has no QR picture, or one that does not decode as an image
        SmallModules, // read, but its modules are too small for a printer to print reliably
    };
    Problem problem = Unreadable;
    QString code;
    QString read; // what was read instead of the code (WrongCode)
    double dotsPerModule = 0; // printer dots across one module; 0 when unknown
    double moduleMm = 0;
    int label = 0; // the first label of the job (0-based) that shows the record

    // A warning prints labels that probably scan; the other problems print labels that do not.
    bool fails() const { return problem != SmallModules; }
    // Why the record is named: "tidak terbaca".
    QString reason() const;
    // "KODE: 1,6 titik per modul, tidak terbaca", for the command line.
    QString text() const;
};

struct ScanResult
{
    int dpi = 0;
    qint64 checked = 0; // distinct records
    QVector<ScanFinding> findings; // in the order of the job
    int failures() const;
    int warnings() const { return int(findings.size()) - failures(); }
    QSet<QString> failingCodes() const;
    // "1.234 kode diperiksa: semua terbaca pada 203 dpi." or how many fail and warn.
    QString summary() const;
};

// Checks, before printing, that the QR picture of every distinct record scans at a printer's
// resolution: the part of the label around each QR picture is drawn as the printer draws it,
// read back by a decoder that shares nothing with the encoder and compared with the record's
// code byte for byte. Identical copies of a record are checked once; records are checked on
// every core. The module size comes from the symbol's version and the picture's size on the
// label: fewer than MinDots printer dots or MinModuleMm per module is a warning even when it reads.
class ScanCheck
{
public:
    static constexpr int RollDpi = 203; // the common thermal roll printer
    static constexpr int SheetDpi = 300;
    static constexpr int MinDpi = 72, MaxDpi = 2400; // what the user may choose
    static constexpr double MinDots = 3;
    static constexpr double MinModuleMm = 0.25;
    // Jobs of up to this many distinct records are checked unless the user says otherwise.
    static constexpr qint64 CheckedByDefault = 10'000;

    // The printer's resolution when it is known (above 0), else what such stock is printed at:
    // a roll (one label across, paper no larger than it) on a thermal printer, a sheet on an
    // office printer.
    static int defaultDpi(const SheetLayout &sheet, int printerDpi = 0);
    static bool isRoll(const SheetLayout &sheet);

    // How the labels are drawn for the check: in grey, as a driver hands them to a printer, or
    // in the one-bit dots that a label printer spoken to in its own language gets.
    enum class Drawing { Grey, PrinterDots };

    ScanCheck(const LabelPage &page, int dpi, Drawing drawing = Drawing::Grey);

    // Whether the design shows a record's QR picture at all; without one there is nothing to check.
    bool hasPicture() const { return !m_pictures.isEmpty(); }
    // Checks every label of the source. Throws AppError when the labels cannot be read; nullopt
    // when the progress asked to stop. The progress is called on this thread.
    std::optional<ScanResult> run(const LabelSource &labels, const Progress &progress = {}, int threads = 0) const;
    // One record, as the check sees it at the label's position; none when it scans well.
    // Safe to call from several threads at once.
    std::optional<ScanFinding> check(const LabelRecord &record) const;

private:
    // The label's dots (counted from its corner) that cover an area, clipped to the label: whole
    // dots, so that every area drawn shows each dot where the label has it.
    QRect dotsOf(const QRectF &areaMm) const;
    // Those dots of the label as the printer draws them, in grey.
    QImage draw(const QRect &dots, const LabelRecord &record, const GreyPicture &grey, const QImage &picture) const;
    struct Margins
    {
        double marginMm; // around the symbol alone
        double quietMm; // around the symbol searched for
    };
    // The symbol of the picture object at index as the printer's dots show it. First the symbol
    // alone, read without searching for it, which fails on anything but the symbol alone: the
    // picture with a margin that nothing else darkens. Else, or when that does not give the code,
    // the picture with room for its quiet zone and whatever else the label draws there, searched.
    std::optional<QrReader::Read> read(int index, const LabelRecord &record, const GreyPicture &grey, const QImage &picture,
                                       const Margins &margins, const QByteArray &code) const;

    LabelPage m_page;
    int m_dpi;
    QVector<int> m_pictures; // the objects that show the record's QR picture
    bool m_turnedPicture = false; // one of them turned: drawn by a painter
    Drawing m_drawing;
};
