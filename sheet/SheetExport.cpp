#include "sheet/SheetExport.h"

#include "sheet/SheetWriter.h"
#include "store/LabelList.h"
#include "store/LineBuffer.h"

bool SheetExport::run(const SheetSettings &settings, const RenderPicture &renderPicture, const Progress &progress)
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return false;
    SheetWriter::columnCount(settings.columns); // refused before anything is written
    m_list.first();
    const int total = m_list.rowCount();
    if (total == 0)
        return false;

    int current = 0;
    const auto recordAt = [this, &current](int index) {
        current = index;
        const LabelRecord r = m_list.rowAt(index);
        return SheetRecord{r.code(),
                           {r.textOf(LabelColumn::Info1), r.textOf(LabelColumn::Info2), r.textOf(LabelColumn::Info3),
                            r.textOf(LabelColumn::Info4)}};
    };
    bool finished = false;
    try {
        finished = SheetWriter::write(settings, total, recordAt, renderPicture, m_page, progress);
    } catch (...) {
        m_list.moveTo(current); // the record whose cell failed
        throw;
    }
    m_list.last();
    if (finished)
        m_page.saveToFile(pageFileName());
    return finished;
}
