#pragma once

#include "sheet/SheetSettings.h"

#include <QString>
#include <functional>

class LabelList;
class LineBuffer;

// Writes the label list as the HTML label sheet: every record's code is rendered afresh and its
// picture copied into the image folder, cell by cell in list order, then the page is saved.
class SheetExport
{
public:
    // Renders a code and stores its picture in the image folder.
    using RenderPicture = std::function<void(const QString &code)>;
    // Told after each cell; returning false cancels the sheet, which then saves nothing.
    using Progress = std::function<bool(int done, int total)>;

    // The page, named without a folder: it lies beside the image folder it links to.
    static QString pageFileName() { return QStringLiteral("tagsheet.html"); }

    SheetExport(LabelList &list, LineBuffer &page) : m_list(list), m_page(page) {}

    // True when the page was saved. Refuses a bad column count before anything is written; a
    // record being edited is settled first. A cell that fails leaves the list on its record and
    // saves nothing; otherwise the list ends on its last record.
    bool run(const SheetSettings &settings, const RenderPicture &renderPicture, const Progress &progress = {});

private:
    LabelList &m_list;
    LineBuffer &m_page;
};
