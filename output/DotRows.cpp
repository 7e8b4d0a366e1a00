/*
 * Groups a sheet's label positions into rows by their top edge and turns one row, or a whole page,
 * into black and white dots. The constructor works out the rows and the one size they share;
 * draw() and drawPage() differ only in the area and size they hand to paint(), which refuses an
 * oversized image before creating it. packDots() then turns such an image into bits.
 */
#include "output/DotRows.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "label/GreySurface.h"
#include "label/PagedDocument.h"
#include "label/PreparedReport.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double SameEdgeMm = 0.001;

// Whole dots that cover a length; a length a hair over a whole number of dots is that number.
int dotsCovering(double mm, double dotsPerMm)
{
    // At 8 dots a millimetre 50 mm gives 400 and 50.01 mm gives 401. The small amount taken off
    // keeps a product such as 400.0000000001 from becoming 401.
    return std::max(1, int(std::ceil(mm * dotsPerMm - 1e-6)));
}

QString sizeProblemOf(const QSize &dots, const QSizeF &mm, double dotsPerMm)
{
    // Widened before multiplying, since the product of two int sides could overflow.
    if (qint64(dots.width()) * dots.height() <= DotRows::MaxDots)
        return {};
    return Msg::labelTooLargeForDots(mm, dotsPerMm, dots, DotRows::MaxDots);
}

} // namespace

DotRows::DotRows(const SheetLayout &sheet, double dotsPerMm) : m_sheet(sheet), m_dotsPerMm(dotsPerMm)
{
    int width = 1;
    for (int cell = 0; cell < sheet.labelsPerPage(); ++cell) {
        const QRectF r = sheet.labelRect(cell);
        // Each cell is compared with the top of the first cell put in a row, so cells may come in
        // any order.
        auto row =
            std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &w) { return std::abs(w.topMm - r.top()) < SameEdgeMm; });
        if (row == m_rows.end())
            row = m_rows.insert(m_rows.end(), Row{r.top(), {}});
        row->cells << cell;
        m_widthMm = std::max(m_widthMm, r.right());
        // Left edge and width are rounded apart, as the label starts on a whole dot: 52.3 mm at 8
        // dots a millimetre starts at 418, and a 50 mm label ends at 818.
        width = std::max(width, int(std::round(r.left() * dotsPerMm)) + dotsCovering(r.width(), dotsPerMm));
    }
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.topMm < b.topMm; });
    for (Row &row : m_rows)
        std::sort(row.cells.begin(), row.cells.end(),
                  [&](int a, int b) { return sheet.labelRect(a).left() < sheet.labelRect(b).left(); });
    m_dots = QSize(width, dotsCovering(sheet.labelSize.height(), dotsPerMm));
}

QString DotRows::sizeProblem() const
{
    return sizeProblemOf(m_dots, QSizeF(m_widthMm, heightMm()), m_dotsPerMm);
}

QImage DotRows::paint(const PagedDocument &document, int page, const QRectF &visibleMm, int topDot, const QSize &size,
                      const QSizeF &sizeMm) const
{
    if (const QString why = sizeProblemOf(size, sizeMm, m_dotsPerMm); !why.isEmpty())
        throw AppError(why);
    QImage dots(size, QImage::Format_Grayscale8);
    dots.fill(255);
    QPainter painter(&dots);
    painter.translate(0, -topDot);
    document.paintPage(painter, page, {m_dotsPerMm, m_dotsPerMm * 25.4 / 72, false, true}, visibleMm);
    painter.end();
    // One threshold, never dithered.
    for (int y = 0; y < dots.height(); ++y)
        cutAtHalfGrey(dots.scanLine(y), size_t(dots.width()));
    return dots;
}

QImage DotRows::draw(const PagedDocument &document, int page, int row) const
{
    const double top = m_rows[row].topMm;
    // The row's own labels, not those of the rows that touch it.
    const QRectF band(0, top + SameEdgeMm, m_sheet.paperSizeMm().width(), heightMm() - 2 * SameEdgeMm);
    return paint(document, page, band, int(std::round(top * m_dotsPerMm)), m_dots, QSizeF(m_widthMm, heightMm()));
}

QImage DotRows::drawPage(const PagedDocument &document, int page) const
{
    const QSizeF paper = m_sheet.paperSizeMm();
    return paint(document, page, QRectF(QPointF(), paper), 0,
                 QSize(dotsCovering(paper.width(), m_dotsPerMm), dotsCovering(paper.height(), m_dotsPerMm)), paper);
}

QByteArray packDots(const QImage &dots, bool blackIsSet)
{
    const int bytesPerRow = (dots.width() + 7) / 8;
    // Starts all white, so the spare bits that end a row stay white for either polarity. Flipping
    // a bit then makes it black in both: dot 10 is mask 0x20 of byte 1.
    QByteArray packed(qsizetype(bytesPerRow) * dots.height(), blackIsSet ? '\0' : '\xff');
    auto *out = reinterpret_cast<uchar *>(packed.data());
    for (int y = 0; y < dots.height(); ++y, out += bytesPerRow) {
        const uchar *dot = dots.constScanLine(y);
        for (int x = 0; x < dots.width(); ++x)
            if (dot[x] < 128)
                out[x / 8] ^= uchar(0x80 >> (x % 8));
    }
    return packed;
}
