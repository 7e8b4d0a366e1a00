#pragma once

#include "core/Progress.h"
#include "label/LabelDesign.h"
#include "label/LabelRaster.h"
#include "label/LabelSource.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class GreyPicture;
class LabelArt;
class SymbolRenderer;
struct SymbolSpot;

// What the check found about one object of one record's label.
struct ScanFinding
{
    enum Problem {
        Unreadable, // not read by both decoders where it is printed
        WrongCode, // a symbol read, but not the value it must carry
        NoSymbol, // no picture, one that does not decode, or a value its symbology cannot hold
        TooSmall, // modules or narrow bars of fewer than two printer dots: no decoder's luck counts
        NoQuietZone, // something dark too close around the symbol
        SmallModules, // read, but its modules are small for a printer to print reliably
        TextCut, // a text that does not fit its box on this record's label
    };
    Problem problem = Unreadable;
    QString code; // the record's
    QString object; // which object of the design: "gambar QR", "Code 128 [INFO1]", "teks [INFO2]"
    QString read; // what was read instead (WrongCode); the one decoder that read it (Unreadable)
    double dotsPerModule = 0; // printer dots across one module or narrow bar; 0 when unknown
    double moduleMm = 0;
    int label = 0; // the first label of the job (0-based) that shows the record

    // A warning prints labels that probably scan and read; the other problems print labels that
    // do not.
    bool fails() const { return problem != SmallModules && problem != TextCut; }
    // A symbol that was not drawn, and a text, have no modules to count.
    bool hasModules() const { return problem != TextCut && problem != NoSymbol; }
    // Why it is named: "tidak terbaca".
    QString reason() const;
    // "KODE, gambar QR: 1,6 titik per modul, tidak terbaca", for the command line.
    QString text() const;
};

struct ScanResult
{
    int dpi = 0;
    qint64 checked = 0; // distinct records
    QVector<ScanFinding> findings; // in the order of the job
    // Records with a failure; records with warnings only.
    int failures() const;
    int warnings() const;
    QSet<QString> failingCodes() const;
    // "1.234 kode diperiksa: semua terbaca pada 203 dpi." or how many fail and warn.
    QString summary() const;
};

// Checks, before printing, that every symbol of every distinct record's label scans at a
// printer's resolution: the record's QR picture and every barcode object, each compared with the
// value it must carry. Each is drawn as the printer prints it, in black and white by the print
// painter, and passes only when two decoders that share nothing with the encoder both read
// exactly its value there, with its quiet zone free of anything dark, and with modules of at
// least MinDots printer dots. Under GoodDots or GoodModuleMm it warns; texts cut on a record's
// label warn too. Identical copies of a record are checked once, on every core. Modules of
// twice ReadDots printer dots or more are read from a drawing at ReadDots, so that the work per
// symbol stays bounded; a symbol that would still take more than MaxDrawnDots is refused.
class ScanCheck
{
public:
    static constexpr int RollDpi = 203; // the common thermal roll printer
    static constexpr int SheetDpi = 300;
    static constexpr int MinDpi = 72, MaxDpi = 2400; // what the user may choose
    static constexpr double MinDots = 2;
    static constexpr double GoodDots = 3;
    static constexpr double GoodModuleMm = 0.25;
    // Dots a module that read as surely as any more: wider modules are drawn this wide to be read.
    static constexpr double ReadDots = 8;
    // The most dots a symbol with its quiet zone is drawn in; a larger one is refused.
    static constexpr qint64 MaxDrawnDots = 4096 * 4096;
    // Jobs of up to this many distinct records are checked unless the user says otherwise.
    static constexpr qint64 CheckedByDefault = 10'000;

    // The printer's resolution when it is known (above 0), else what such stock is printed at:
    // a roll (one label across, paper no larger than it) on a thermal printer, a sheet on an
    // office printer.
    static int defaultDpi(const SheetLayout &sheet, int printerDpi = 0);
    static bool isRoll(const SheetLayout &sheet);

    // Barcode objects are drawn by the symbols renderer, as for printing; without one they are
    // named as not drawn.
    // How the labels are drawn for the check: in grey cut at half, as a driver hands them to a
    // printer, or on whole dots as a label printer spoken to in its own language gets them.
    enum class Drawing { Grey, PrinterDots };

    ScanCheck(const LabelPage &page, int dpi, std::shared_ptr<SymbolRenderer> symbols = {}, Drawing drawing = Drawing::Grey);
    ~ScanCheck();

    // Whether the design draws any symbol; without one there is nothing to check.
    bool hasSymbols() const { return !m_symbols.isEmpty(); }
    // Checks every label of the source. Throws AppError when the labels cannot be read or a symbol
    // is too large to check; nullopt when the progress asked to stop. The progress is called on
    // this thread.
    std::optional<ScanResult> run(const LabelSource &labels, const Progress &progress = {}, int threads = 0) const;
    // One record, as the check sees it at the label's position (0-based in the job).
    QVector<ScanFinding> check(const LabelRecord &record, int label = 0) const;

private:
    // Symbols of the record's barcode objects rendered beforehand: safe from several threads.
    QVector<ScanFinding> checkPrepared(const LabelRecord &record, int label) const;
    // The symbol spots of a record's label, or why an object has none.
    void spotsOf(const LabelRecord &record, const std::optional<GreyPicture> &grey, QVector<SymbolSpot> &spots,
                 QVector<ScanFinding> &missing) const;
    std::optional<ScanFinding> checkSpot(const SymbolSpot &spot, const LabelRecord &record, int label,
                                         const std::optional<GreyPicture> &grey, const QImage &picture) const;
    void checkTexts(const LabelRecord &record, QVector<ScanFinding> &findings) const;
    QString objectName(int index) const;

    LabelRaster m_raster;
    std::shared_ptr<LabelArt> m_art;
    QVector<int> m_symbols; // the objects that draw a symbol
    QVector<int> m_texts;
    bool m_barcodes = false; // symbols rendered for each stretch of records
    bool m_turnedPicture = false; // a record picture turned: drawn by the painter
};
