#pragma once

#include "core/Progress.h"
#include "sheet/SheetSettings.h"

#include <QString>
#include <functional>

class EncoderPool;
class LabelList;
class LineBuffer;

// Writes the label list as the HTML label sheet: every record's code is rendered afresh and its
// picture stored in the image folder, then the page is written and saved.
class SheetExport
{
public:
    // The page, named without a folder: it lies beside the image folder it links to, in the
    // program folder, which the encoder runs make the working directory.
    static QString pageFileName() { return QStringLiteral("tagsheet.html"); }

    SheetExport(LabelList &list, LineBuffer &page) : m_list(list), m_page(page) {}

    // The progress is told after each picture; false cancels the sheet, which then saves
    // nothing. True when the page was saved. Refuses a bad column count before anything is written; a
    // record being edited is settled first. The pictures are rendered by the pool, several at
    // once, and stored in list order, exactly as one run after another would store them. A
    // picture that fails leaves the list on its record and saves nothing; otherwise the list
    // ends on its last record.
    bool run(const SheetSettings &settings, const EncoderPool &pool, const QString &programFolder, const Progress &progress = {});

private:
    LabelList &m_list;
    LineBuffer &m_page;
};
