/*
 * Shows the sheet's paper, margins and label grid as form fields and offers the changed sheet as
 * an edit. showSheet() fills the fields and keeps the sheet; offerEdit() reads them back over that
 * copy, emits it and then shows the kept sheet again. An accepted edit is expected to come back
 * through showSheet() during the signal, so that last step shows either the new sheet or the old
 * one. Filling the fields fires signals, which m_showing makes offerEdit() ignore.
 */
#include "designer/SheetPanel.h"

#include "ui/FormKit.h"
#include "ui/LengthBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Custom has to stay last: showSheet() picks the last entry for any paper not in this list.
const QList<QPageSize::PageSizeId> paperChoices = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,    QPageSize::A6,
                                                   QPageSize::Letter, QPageSize::Legal, QPageSize::Custom};

// Starts at 1, so a grid never has zero columns or rows. A typed 12 is one edit, not first 1 and
// then 12.
QSpinBox *counter()
{
    auto *box = new QSpinBox;
    box->setRange(1, 1000);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

SheetPanel::SheetPanel(QWidget *parent) : QGroupBox(QStringLiteral("Kertas dan label"), parent)
{
    using FormKit::addRow;
    auto *form = new QFormLayout(this);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    // The id travels as item data, and offerEdit() reads it from there, not from the position.
    for (QPageSize::PageSizeId id : paperChoices)
        m_paper->addItem(id == QPageSize::Custom ? QStringLiteral("Khusus") : QPageSize::name(id), int(id));
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("orientation"));
    // Position 1 stands for landscape, both when shown and when read back.
    m_orientation->addItems({QStringLiteral("Tegak"), QStringLiteral("Mendatar")});
    // Custom paper from 10 x 10 mm to 1 x 1 m.
    m_paperWidth = new LengthBox(10, 1000);
    m_paperHeight = new LengthBox(10, 1000);
    m_paperWidth->setObjectName(QStringLiteral("paperWidth"));
    m_paperHeight->setObjectName(QStringLiteral("paperHeight"));
    // Negative margins allow a first label that begins outside the edge of the paper.
    m_marginLeft = new LengthBox(-1000, 1000);
    m_marginTop = new LengthBox(-1000, 1000);
    // Zero can be entered, but offerEdit() does not pass such a label on.
    m_labelWidth = new LengthBox(0, 1000);
    m_labelHeight = new LengthBox(0, 1000);
    m_labelWidth->setObjectName(QStringLiteral("labelWidth"));
    m_labelHeight->setObjectName(QStringLiteral("labelHeight"));
    m_columns = counter();
    m_rows = counter();
    m_columns->setObjectName(QStringLiteral("columns"));
    m_rows->setObjectName(QStringLiteral("rows"));
    // Stock whose labels overlap their neighbours' boxes has negative gaps.
    m_gapAcross = new LengthBox(-1000, 1000);
    m_gapDown = new LengthBox(-1000, 1000);
    m_moreGrids = new QLabel;
    m_moreGrids->setWordWrap(true);
    addRow(form, QStringLiteral("Kertas"), m_paper);
    addRow(form, QStringLiteral("Arah"), m_orientation);
    addRow(form, QStringLiteral("Lebar kertas"), m_paperWidth);
    addRow(form, QStringLiteral("Tinggi kertas"), m_paperHeight);
    addRow(form, QStringLiteral("Label pertama dari kiri"), m_marginLeft);
    addRow(form, QStringLiteral("Label pertama dari atas"), m_marginTop);
    addRow(form, QStringLiteral("Lebar label"), m_labelWidth);
    addRow(form, QStringLiteral("Tinggi label"), m_labelHeight);
    addRow(form, QStringLiteral("Jumlah ke samping"), m_columns);
    addRow(form, QStringLiteral("Jumlah ke bawah"), m_rows);
    addRow(form, QStringLiteral("Jarak ke samping"), m_gapAcross);
    addRow(form, QStringLiteral("Jarak ke bawah"), m_gapDown);
    form->addRow(m_moreGrids);

    // A length box reads its value already within bounds; the fields are read, not the signal.
    for (QComboBox *box : {m_paper, m_orientation})
        connect(box, &QComboBox::activated, this, &SheetPanel::offerEdit);
    // valueChanged also fires when showSheet() sets a value, which the m_showing guard catches.
    for (QDoubleSpinBox *box :
         {m_paperWidth, m_paperHeight, m_marginLeft, m_marginTop, m_labelWidth, m_labelHeight, m_gapAcross, m_gapDown})
        connect(box, &QDoubleSpinBox::valueChanged, this, &SheetPanel::offerEdit);
    for (QSpinBox *box : {m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, &SheetPanel::offerEdit);
}

void SheetPanel::showSheet(const SheetLayout &sheet)
{
    // Without this, the first changed box would run offerEdit() with half the fields still from
    // the previous sheet, and that would call this method again.
    m_showing = true;
    m_shown = sheet;
    // The user's choice of "Khusus" counts even while the sheet still has the id of a standard
    // paper; otherwise the box would jump straight back to that paper.
    const bool custom = sheet.pageSize.id() == QPageSize::Custom || m_customPaper;
    // A5 gives 2 and closed size fields. Custom paper gives -1, and so does a standard size that
    // is not listed, such as B5; both appear as "Khusus" with the size fields open.
    const int paper = custom ? -1 : int(paperChoices.indexOf(sheet.pageSize.id()));
    m_paper->setCurrentIndex(paper >= 0 ? paper : int(paperChoices.size()) - 1);
    m_orientation->setCurrentIndex(sheet.orientation == QPageLayout::Landscape ? 1 : 0);
    // The paper's own size, before the orientation is applied: A4 reads 210 by 297 in landscape
    // too.
    const QSizeF paperMm = sheet.pageSize.size(QPageSize::Millimeter);
    m_paperWidth->setValue(paperMm.width());
    m_paperHeight->setValue(paperMm.height());
    m_paperWidth->setEnabled(paper < 0);
    m_paperHeight->setEnabled(paper < 0);
    m_marginLeft->setValue(sheet.margins.left());
    m_marginTop->setValue(sheet.margins.top());
    m_labelWidth->setValue(sheet.labelSize.width());
    m_labelHeight->setValue(sheet.labelSize.height());
    m_columns->setValue(sheet.columns);
    m_rows->setValue(sheet.rows);
    m_gapAcross->setValue(sheet.gap.width());
    m_gapDown->setValue(sheet.gap.height());
    // Further grids are only described, as in "2 × 3 dari 10, 50 mm", and have no fields to edit
    // them.
    QStringList grids;
    for (const LabelGrid &g : sheet.moreGrids)
        grids << QStringLiteral("%1 × %2 dari %3, %4 mm").arg(g.columns).arg(g.rows).arg(g.origin.x()).arg(g.origin.y());
    m_moreGrids->setText(grids.isEmpty() ? QString() : QStringLiteral("Susunan lain: ") + grids.join(QStringLiteral("; ")));
    m_moreGrids->setVisible(!grids.isEmpty());
    m_showing = false;
}

void SheetPanel::offerEdit()
{
    if (m_showing)
        return;
    // Starting from the kept sheet preserves what the panel can't edit: the further grids and the
    // right and bottom margins.
    SheetLayout sheet = m_shown;
    const auto id = QPageSize::PageSizeId(m_paper->currentData().toInt());
    // Must be set before the signal, since showSheet() reads it when the edit comes back. Picking
    // a listed paper clears it.
    m_customPaper = id == QPageSize::Custom;
    // When "Khusus" has just been picked, the boxes still hold the former paper's size, so the
    // custom paper starts from that. For a listed paper the boxes are ignored.
    if (m_customPaper)
        sheet.pageSize = customPageSize(QSizeF(m_paperWidth->value(), m_paperHeight->value()));
    else
        sheet.pageSize = QPageSize(id);
    sheet.orientation = m_orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    sheet.margins.setLeft(m_marginLeft->value());
    sheet.margins.setTop(m_marginTop->value());
    sheet.labelSize = QSizeF(m_labelWidth->value(), m_labelHeight->value());
    sheet.columns = m_columns->value();
    sheet.rows = m_rows->value();
    sheet.gap = QSizeF(m_gapAcross->value(), m_gapDown->value());
    // A label with no width or no height is not offered at all: 0 by 30 mm emits nothing, and the
    // old size returns to the fields.
    if (!sheet.labelSize.isEmpty())
        emit edited(sheet);
    // What holds: the sheet taken, or the old one when the edit was refused or was no label.
    // Choosing "Khusus" alone changes no size, but opens the size fields.
    showSheet(m_shown);
}
