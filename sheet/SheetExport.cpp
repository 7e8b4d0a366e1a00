#include "sheet/SheetExport.h"

#include "core/EncoderLog.h"
#include "core/Messages.h"
#include "render/EncoderPool.h"
#include "sheet/ImageFolder.h"
#include "sheet/SheetWriter.h"
#include "store/LabelList.h"
#include "store/LineBuffer.h"

#include <QList>

bool SheetExport::run(const SheetSettings &settings, const EncoderPool &pool, const QString &programFolder,
                      const Progress &progress)
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return false;
    SheetWriter::columnCount(settings.columns); // refused before anything is written
    m_list.first();
    const int total = m_list.rowCount();
    if (total == 0)
        return false;

    QList<SheetRecord> records;
    QStringList codes;
    records.reserve(total);
    for (int i = 0; i < total; ++i) {
        const LabelRecord r = m_list.rowAt(i);
        records << SheetRecord{r.code(),
                               {r.textOf(LabelColumn::Info1), r.textOf(LabelColumn::Info2), r.textOf(LabelColumn::Info3),
                                r.textOf(LabelColumn::Info4)}};
        codes << r.code();
    }

    // Every picture first, stored as it comes in list order; a picture that cannot be stored is
    // left out without a word, as a missing image folder is.
    const ImageFolder images(programFolder);
    bool rendered = false;
    try {
        rendered = pool.run(
            codes,
            [&](const EncodedCode &result) {
                EncoderLog::said(Msg::recordWithCode(result.code), result.encoderLines);
                if (result.png)
                    images.storePicture(*result.png, result.code);
            },
            progress);
    } catch (const EncoderFailure &failure) {
        m_list.moveTo(failure.index()); // the record whose picture failed
        throw;
    }
    m_list.last();
    if (!rendered)
        return false;
    SheetWriter::write(
        settings, total, [&](int index) { return records[index]; }, m_page);
    m_page.saveToFile(pageFileName());
    return true;
}
