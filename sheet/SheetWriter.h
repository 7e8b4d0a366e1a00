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

    static constexpr int MaxColumns = 255;

    // The column count typed in the dialog: an integer from 1 to 255.
    static int columnCount(const QString &text);

    // Fills the buffer with the page; the pictures are already in the image folder.
    static void write(const SheetSettings &settings, int recordCount, const RecordAt &recordAt, LineBuffer &page);

    static QString cellContent(const SheetSettings &settings, const SheetRecord &record);
};
