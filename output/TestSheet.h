#pragma once

#include "label/LabelDesign.h"
#include "label/PagedDocument.h"

#include <QPointF>
#include <QStringList>

// The calibration page of a printer: the outline of every label position of the sheet, a 10 mm
// mark, and the printer's name and offset, so that the user can measure where the printer puts
// things and correct it.
class TestSheet : public PagedDocument
{
public:
    static constexpr double MarkMm = 10;

    TestSheet(const SheetLayout &sheet, const QString &printer, const QPointF &offsetMm);

    int pageCount() const override { return 1; }
    const SheetLayout &sheet() const override { return m_sheet; }
    int labelsOnPage(int) const override { return 0; }
    void paintPage(QPainter &painter, int index, const LabelScale &scale, const QRectF &visibleMm = QRectF()) const override;

    // The text printed in the first label.
    QStringList lines() const;

private:
    SheetLayout m_sheet;
    QString m_printer;
    QPointF m_offset;
};
