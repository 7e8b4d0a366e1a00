/*
 * Paints a single calibration page: an outline for each label position, then a few lines of text
 * and a measuring mark in the first label. Positions are worked out in millimetres and scaled to
 * pixels just before drawing. The offset is only quoted in the text; nothing here is moved by it.
 */
#include "output/TestSheet.h"

#include "core/Messages.h"
#include "label/PreparedReport.h"

#include <QPainter>

namespace {

QString signedMm(double mm)
{
    return (mm > 0 ? QStringLiteral("+") : QString()) + Msg::millimetres(mm);
}

} // namespace

TestSheet::TestSheet(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm)
    : m_sheet(sheet), m_printer(printer), m_offset(offsetMm)
{}

QStringList TestSheet::lines() const
{
    return {QStringLiteral("Cetak uji: %1").arg(m_printer),
            QStringLiteral("Geser ke kanan %1 mm, ke bawah %2 mm").arg(signedMm(m_offset.x()), signedMm(m_offset.y())),
            QStringLiteral("Garis di bawah: %1 mm").arg(MarkMm)};
}

void TestSheet::paintPage(QPainter &painter, int index, const LabelScale &scale, const QRectF &) const
{
    if (index != 0)
        return;
    const double k = scale.pxPerMm;
    const auto px = [k](const QRectF &mm) { return QRectF(mm.topLeft() * k, mm.size() * k); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // At least one pixel wide: at 4 pixels per mm, 0.2 mm would be 0.8 and becomes 1.
    painter.setPen(QPen(Qt::black, std::max(0.2 * k, 1.0)));
    for (int cell = 0; cell < m_sheet.labelsPerPage(); ++cell)
        painter.drawRect(px(m_sheet.labelRect(cell)));

    // The first label carries the text and the mark, inside a 2 mm border.
    const QRectF first = m_sheet.labelRect(0).adjusted(2, 2, -2, -2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, qRound(6.5 * scale.pointsToPx)));
    painter.setFont(font);
    const QRectF text = px(first);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines().join(QLatin1Char('\n')));
    // Measured with the rectangle, flags and font of the drawing, so the mark lands 2 mm below the
    // last wrapped line.
    const QRectF used =
        painter.boundingRect(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines().join(QLatin1Char('\n')));
    const double y = used.bottom() / k + 2;
    const QPointF from(first.left(), y), to(first.left() + MarkMm, y);
    // Qt's default square caps would lengthen the 0.3 mm line by 0.15 mm at each end.
    painter.setPen(QPen(Qt::black, std::max(0.3 * k, 1.0), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from * k, to * k);
    painter.drawLine((from - QPointF(0, 1)) * k, (from + QPointF(0, 1)) * k);
    painter.drawLine((to - QPointF(0, 1)) * k, (to + QPointF(0, 1)) * k);
    painter.restore();
}
