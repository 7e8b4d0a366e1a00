/*
 * Builds the label sheet as HTML lines in a LineBuffer. write checks the column count, then
 * fetches the records in order through recordAt and wraps what cellContent makes of each in a
 * table cell. Typed settings and record texts go through esc, while the picture link arrives
 * percent-encoded from PictureNames.
 */
#include "sheet/SheetWriter.h"
#include "core/Messages.h"

#include "core/AppError.h"
#include "sheet/PictureNames.h"
#include "store/IntegerText.h"
#include "store/LineBuffer.h"

namespace {

// Page text: HTML's special characters escaped, and the C0 controls that HTML does not allow
// (all but tab and the line ends) shown as the replacement character.
QString esc(const QString &text)
{
    // This also escapes the double quote, so a typed value cannot end the quoted attribute it is
    // put in.
    QString escaped = text.toHtmlEscaped();
    for (QChar &c : escaped) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            c = QChar::ReplacementCharacter;
    }
    return escaped;
}

} // namespace

int SheetWriter::columnCount(const QString &text)
{
    const qint32 count = integerFromText(text);
    // Fewer than one column would skip records without a word.
    if (count < 1 || count > MaxColumns)
        throw AppError(Msg::sheetColumnsOutOfRange(MaxColumns));
    return count;
}

QString SheetWriter::cellContent(const SheetSettings &settings, const SheetRecord &record)
{
    // Below 1 the attribute is left out and the browser uses the picture's own height; the initial
    // "0" does that.
    const QString height = integerFromText(settings.pictureHeight) >= 1
        ? QStringLiteral("height=\"") + esc(settings.pictureHeight) + QStringLiteral("\" ")
        : QString();
    QString info;
    // A chosen info that is empty still adds its line break, so cells keep the same number of
    // lines.
    for (int i = 0; i < 4; ++i)
        if (settings.info[size_t(i)])
            info += QStringLiteral("<BR>") + esc(record.info[size_t(i)]);
    return QStringLiteral("<font size=\"") + esc(settings.fontSize) + QStringLiteral("\" ") + QStringLiteral("face=\"")
        + esc(settings.fontFace) + QStringLiteral("\">") + esc(record.code) + QStringLiteral("<BR><BR>")
        + QStringLiteral("<img src=\"") + PictureNames::sourceFor(record.code) + QStringLiteral("\" ") + height
        + QStringLiteral(">") + info + QStringLiteral("</font>");
}

void SheetWriter::write(const SheetSettings &settings, int recordCount, const RecordAt &recordAt, LineBuffer &page)
{
    // Checked before the buffer is cleared, so a refused count leaves the earlier page in it.
    const int columns = columnCount(settings.columns);
    page.clear();
    // The page is UTF-8 and says so, or a browser may show accented names garbled.
    page.add(QStringLiteral("<HTML><HEADER><META charset=\"utf-8\"><TITLE>SIGILORA</TITLE></HEADER><BODY>"));
    page.add(QStringLiteral("<TABLE  border=\"") + esc(settings.border) + QStringLiteral("\" ")
             + QStringLiteral(" cellspacing=\"") + esc(settings.spacing) + QStringLiteral("\" ")
             + QStringLiteral(" cellpadding=\"") + esc(settings.padding) + QStringLiteral("\" ") + QStringLiteral(">"));
    // index runs on across the rows while cells starts again in each: 7 records in 3 columns give
    // rows of 3, 3 and 1, the last with two fillers. No records give a table without rows.
    int index = 0;
    while (index < recordCount) {
        page.add(QStringLiteral("<TR>"));
        int cells = 0;
        for (; cells < columns && index < recordCount; ++cells, ++index) {
            page.add(QStringLiteral("<TD align=\"center\">"));
            const SheetRecord record = recordAt(index);
            page.add(cellContent(settings, record));
            page.add(QStringLiteral("</TD>"));
        }
        for (; cells < columns; ++cells)
            page.add(QStringLiteral("<TD>&nbsp;</TD>"));
        page.add(QStringLiteral("</TR>"));
    }
    page.add(QStringLiteral("</TABLE>"));
    page.add(QStringLiteral("</HTML>"));
}
