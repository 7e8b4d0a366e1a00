#pragma once

#include "sheet/SheetSettings.h"

#include <QString>
#include <array>
#include <functional>

class LineBuffer;

// One label of the sheet.
struct SheetRecord
{
    QString code;
    std::array<QString, 4> info; // INFO1..INFO4, empty for none
};

// Writes the HTML label sheet: a table of `columns` cells a row, one cell per record in order,
// filler cells only in the last row. Every value is HTML-escaped; picture links are URL-encoded.
class SheetWriter
{
public:
    using RecordAt = std::function<SheetRecord(int index)>;
    using RenderPicture = std::function<void(const QString &code)>;
    // Told after each cell; returning false stops the sheet (nothing is saved then).
    using Progress = std::function<bool(int done, int total)>;

    static constexpr int MaxColumns = 255;

    // The column count typed in the dialog: an integer from 1 to 255.
    static int columnCount(const QString &text);

    // Fills the buffer; returns false when stopped through the progress.
    static bool write(const SheetSettings &settings, int recordCount, const RecordAt &recordAt,
                      const RenderPicture &renderPicture, LineBuffer &page, const Progress &progress = {});

    static QString cellContent(const SheetSettings &settings, const SheetRecord &record);
};
