/*
 * Lays out the designer dialog and keeps its side panels and the edited page in step. Data runs in
 * a circle: a control's signal calls applySheet or applyObject, these build a new value and give
 * it to the editor, the editor's changed signal calls showSheet and showObject, and these fill the
 * controls from the page again. m_showing breaks the circle, because filling a spin box, check box
 * or font box emits the same signal as a user's edit. The canvas supplies the selected index that
 * the object panel works on.
 */
#include "print/DesignerWindow.h"

#include "print/DesignCanvas.h"
#include "print/LabelFields.h"
#include "print/LabelReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Custom must stay last: showSheet falls back to the last entry for a paper that is not in the
// list. The paper box has its rows in this order too, so an index here is also a row there.
const QList<QPageSize::PageSizeId> paperChoices = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,    QPageSize::A6,
                                                   QPageSize::Letter, QPageSize::Legal, QPageSize::Custom};

QDoubleSpinBox *millimetres(double max = 2000)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(0, max);
    // A value put into the box is rounded to 0.01 mm, and applySheet and applyObject read back the
    // rounded value.
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false); // one step per value typed, not per key
    return box;
}

QSpinBox *counter()
{
    auto *box = new QSpinBox;
    // The lower limit of 1 meets what changeSheet demands of columns and rows.
    box->setRange(1, 1000);
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

DesignerWindow::DesignerWindow(LabelReport &report, AskSaveFileName askSaveFileName, QWidget *parent)
    : QDialog(parent), m_report(report), m_editor(*report.design().page), m_ask(std::move(askSaveFileName))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 650);

    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Text"), this, [this] { addText(); });
    auto *fields = new QComboBox(bar);
    fields->setObjectName(QStringLiteral("addField"));
    fields->addItem(QStringLiteral("Field..."));
    fields->addItems(LabelFields::textFieldNames());
    // activated comes only from the user's choice, so going back to row 0 does not call this
    // again. Row 0 is the prompt and adds nothing.
    connect(fields, &QComboBox::activated, this, [this, fields](int index) {
        if (index > 0)
            addField(fields->itemText(index));
        fields->setCurrentIndex(0);
    });
    bar->addWidget(fields);
    bar->addAction(QStringLiteral("Picture"), this, [this] { addPicture(); });
    bar->addAction(QStringLiteral("Line"), this, [this] { addLine(); });
    bar->addAction(QStringLiteral("Frame"), this, [this] { addFrame(); });
    bar->addAction(QStringLiteral("Delete"), this, &DesignerWindow::deleteSelected);
    bar->addSeparator();
    QAction *undo = m_editor.undoStack().createUndoAction(this, QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor.undoStack().createRedoAction(this, QStringLiteral("Redo"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Save"), this, &DesignerWindow::save)->setShortcut(QKeySequence::Save);
    bar->addAction(QStringLiteral("Save as..."), this, [this] { saveAs(); });
    bar->addAction(QStringLiteral("Close"), this, &QDialog::reject);

    m_canvas = new DesignCanvas(m_editor, this);
    auto *side = new QWidget(this);
    side->setFixedWidth(330);
    // The layout has to be on the side widget before the two build calls, which add their groups
    // through panel->layout(). The stretch after them keeps the groups at the top.
    auto *sideLayout = new QVBoxLayout(side);
    buildSheetPanel(side);
    buildObjectPanel(side);
    sideLayout->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(m_canvas, 1);
    body->addWidget(side);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(body);

    // The canvas was created earlier and so connected first, and Qt calls slots in the order of
    // connection. Its selection is therefore already valid for the new page when showObject reads
    // it.
    connect(&m_editor, &DesignEditor::changed, this, [this] {
        showSheet();
        showObject();
    });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::showObject);
    connect(&m_editor.undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    showSheet();
    showObject();
    updateTitle();
}

void DesignerWindow::buildSheetPanel(QWidget *panel)
{
    auto *group = new QGroupBox(QStringLiteral("Paper and labels"), panel);
    auto *form = new QFormLayout(group);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    for (QPageSize::PageSizeId id : paperChoices)
        m_paper->addItem(id == QPageSize::Custom ? QStringLiteral("Custom") : QPageSize::name(id), int(id));
    m_orientation = new QComboBox;
    m_orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    m_paperWidth = millimetres();
    m_paperHeight = millimetres();
    m_marginLeft = millimetres();
    m_marginTop = millimetres();
    m_labelWidth = millimetres();
    m_labelHeight = millimetres();
    m_columns = counter();
    m_rows = counter();
    m_gapAcross = millimetres();
    m_gapDown = millimetres();
    form->addRow(QStringLiteral("Paper"), m_paper);
    form->addRow(QStringLiteral("Orientation"), m_orientation);
    form->addRow(QStringLiteral("Paper width"), m_paperWidth);
    form->addRow(QStringLiteral("Paper height"), m_paperHeight);
    form->addRow(QStringLiteral("First label from left"), m_marginLeft);
    form->addRow(QStringLiteral("First label from top"), m_marginTop);
    form->addRow(QStringLiteral("Label width"), m_labelWidth);
    form->addRow(QStringLiteral("Label height"), m_labelHeight);
    form->addRow(QStringLiteral("Columns"), m_columns);
    form->addRow(QStringLiteral("Rows"), m_rows);
    form->addRow(QStringLiteral("Gap across"), m_gapAcross);
    form->addRow(QStringLiteral("Gap down"), m_gapDown);
    panel->layout()->addWidget(group);

    for (QComboBox *box : {m_paper, m_orientation})
        connect(box, &QComboBox::activated, this, &DesignerWindow::applySheet);
    for (QDoubleSpinBox *box :
         {m_paperWidth, m_paperHeight, m_marginLeft, m_marginTop, m_labelWidth, m_labelHeight, m_gapAcross, m_gapDown})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignerWindow::applySheet);
    for (QSpinBox *box : {m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, &DesignerWindow::applySheet);
}

void DesignerWindow::buildObjectPanel(QWidget *panel)
{
    auto *group = new QGroupBox(QStringLiteral("Selected object"), panel);
    m_objectPanel = group;
    auto *form = new QFormLayout(group);
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("objectText"));
    m_field = new QComboBox;
    m_field->addItems(LabelFields::textFieldNames() << LabelFields::pictureFieldName());
    m_font = new QFontComboBox;
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(1, 200);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("Bold"));
    m_italic = new QCheckBox(QStringLiteral("Italic"));
    auto *style = new QHBoxLayout;
    style->addWidget(m_bold);
    style->addWidget(m_italic);
    m_align = new QComboBox;
    m_align->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_valign = new QComboBox;
    m_valign->addItems({QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")});
    m_x = millimetres();
    m_y = millimetres();
    m_w = millimetres();
    m_h = millimetres();
    // Objects may start left of or above the label, and dragging the handle past the opposite
    // corner gives a negative width or height.
    for (QDoubleSpinBox *box : {m_x, m_y, m_w, m_h})
        box->setMinimum(-2000);
    m_lineWidth = millimetres(20);
    form->addRow(QStringLiteral("Text"), m_text);
    form->addRow(QStringLiteral("Field"), m_field);
    form->addRow(QStringLiteral("Font"), m_font);
    form->addRow(QStringLiteral("Size"), m_fontSize);
    form->addRow(QString(), style);
    form->addRow(QStringLiteral("Align"), m_align);
    form->addRow(QStringLiteral("Vertical align"), m_valign);
    form->addRow(QStringLiteral("Left"), m_x);
    form->addRow(QStringLiteral("Top"), m_y);
    form->addRow(QStringLiteral("Width"), m_w);
    form->addRow(QStringLiteral("Height"), m_h);
    form->addRow(QStringLiteral("Line width"), m_lineWidth);
    panel->layout()->addWidget(group);

    // editingFinished comes on Enter or when the box loses focus, so a typed text is one undo step
    // and not one for each letter.
    connect(m_text, &QLineEdit::editingFinished, this, &DesignerWindow::applyObject);
    connect(m_field, &QComboBox::activated, this, [this](int index) {
        // For a text object the field is put into its text; a picture shows the field.
        const int selected = m_canvas->selected();
        if (selected < 0)
            return;
        // Only the field is taken from the panel here, the rest of the object from the page. With
        // a field X chosen, the text "No. " becomes "No. [X]", and the refresh that follows sets
        // the box back to no choice.
        DesignObject o = m_editor.page().objects[selected];
        if (o.kind == DesignObjectKind::Text)
            o.text += QLatin1Char('[') + m_field->itemText(index) + QLatin1Char(']');
        else if (o.kind == DesignObjectKind::Picture)
            o.field = m_field->itemText(index);
        m_editor.changeObject(selected, o);
    });
    connect(m_font, &QFontComboBox::currentFontChanged, this, &DesignerWindow::applyObject);
    for (QComboBox *box : {m_align, m_valign})
        connect(box, &QComboBox::activated, this, &DesignerWindow::applyObject);
    for (QCheckBox *box : {m_bold, m_italic})
        connect(box, &QCheckBox::toggled, this, &DesignerWindow::applyObject);
    for (QDoubleSpinBox *box : {m_fontSize, m_x, m_y, m_w, m_h, m_lineWidth})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignerWindow::applyObject);
}

void DesignerWindow::showSheet()
{
    m_showing = true;
    const SheetLayout &sheet = m_editor.page().sheet;
    const int paper = int(paperChoices.indexOf(sheet.pageSize.id()));
    // A paper missing from the list, B5 say, shows as Custom with its real size. The next change
    // in this panel then hands those millimetres to customPageSize.
    m_paper->setCurrentIndex(paper >= 0 ? paper : int(paperChoices.size()) - 1);
    m_orientation->setCurrentIndex(sheet.orientation == QPageLayout::Landscape ? 1 : 0);
    const QSizeF paperMm = sheet.pageSize.size(QPageSize::Millimeter);
    m_paperWidth->setValue(paperMm.width());
    m_paperHeight->setValue(paperMm.height());
    const bool custom = sheet.pageSize.id() == QPageSize::Custom;
    m_paperWidth->setEnabled(custom);
    m_paperHeight->setEnabled(custom);
    m_marginLeft->setValue(sheet.margins.left());
    m_marginTop->setValue(sheet.margins.top());
    m_labelWidth->setValue(sheet.labelSize.width());
    m_labelHeight->setValue(sheet.labelSize.height());
    m_columns->setValue(sheet.columns);
    m_rows->setValue(sheet.rows);
    m_gapAcross->setValue(sheet.gap.width());
    m_gapDown->setValue(sheet.gap.height());
    m_showing = false;
}

void DesignerWindow::applySheet()
{
    if (m_showing)
        return;
    // Starting from the current sheet keeps what the panel has no box for, such as the right and
    // bottom margins.
    SheetLayout sheet = m_editor.page().sheet;
    const auto id = QPageSize::PageSizeId(m_paper->currentData().toInt());
    if (id == QPageSize::Custom) {
        // The boxes still hold the size of the paper shown before, so going from A4 to Custom
        // starts at 210 x 297 mm. With a width or height of 0 the page is left as it is.
        const QSizeF mm(m_paperWidth->value(), m_paperHeight->value());
        if (mm.width() <= 0 || mm.height() <= 0)
            return;
        sheet.pageSize = customPageSize(mm);
    } else {
        sheet.pageSize = QPageSize(id);
    }
    sheet.orientation = m_orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    sheet.margins.setLeft(m_marginLeft->value());
    sheet.margins.setTop(m_marginTop->value());
    sheet.labelSize = QSizeF(m_labelWidth->value(), m_labelHeight->value());
    sheet.columns = m_columns->value();
    sheet.rows = m_rows->value();
    sheet.gap = QSizeF(m_gapAcross->value(), m_gapDown->value());
    // Tested here because changeSheet throws for such a size; with a label width of 0 typed, the
    // box goes back to the stored width.
    if (sheet.labelSize.isEmpty()) {
        showSheet(); // a label of no size is not a label: show what holds
        return;
    }
    m_editor.changeSheet(sheet);
}

void DesignerWindow::showObject()
{
    const int selected = m_canvas->selected();
    m_objectPanel->setEnabled(selected >= 0);
    if (selected < 0)
        return;
    // Without the flag, filling the font size for a newly selected object would call applyObject
    // while the position boxes still hold the previous object's values, and the new one would jump
    // there.
    m_showing = true;
    const DesignObject &o = m_editor.page().objects[selected];
    const bool text = o.kind == DesignObjectKind::Text;
    m_text->setText(o.text);
    m_text->setEnabled(text);
    // A text has its fields inside the text, so the box shows no choice for it. It shows none
    // either for a picture whose field is not in the list, as findText then gives -1.
    m_field->setCurrentIndex(o.kind == DesignObjectKind::Picture ? m_field->findText(o.field) : -1);
    m_field->setEnabled(text || o.kind == DesignObjectKind::Picture);
    for (QWidget *w : std::initializer_list<QWidget *>{m_font, m_fontSize, m_bold, m_italic, m_align, m_valign})
        w->setEnabled(text);
    m_font->setCurrentFont(QFont(o.fontFamily));
    m_fontSize->setValue(o.fontSize);
    m_bold->setChecked(o.bold);
    m_italic->setChecked(o.italic);
    // Rows 0, 1 and 2 here and in the next line match the arrays in applyObject. An alignment with
    // neither the center nor the right flag shows as Left.
    m_align->setCurrentIndex(o.alignment & Qt::AlignHCenter ? 1 : o.alignment & Qt::AlignRight ? 2 : 0);
    m_valign->setCurrentIndex(o.alignment & Qt::AlignVCenter ? 1 : o.alignment & Qt::AlignBottom ? 2 : 0);
    m_x->setValue(o.rect.x());
    m_y->setValue(o.rect.y());
    m_w->setValue(o.rect.width());
    m_h->setValue(o.rect.height());
    m_lineWidth->setValue(o.lineWidth);
    m_lineWidth->setEnabled(o.kind == DesignObjectKind::Line || o.kind == DesignObjectKind::Frame);
    m_showing = false;
}

void DesignerWindow::applyObject()
{
    const int selected = m_canvas->selected();
    if (m_showing || selected < 0)
        return;
    // Text attributes are read only for a text object, while position and line width are written
    // for every kind. A picture's field is not taken here, since the m_field connection stores it.
    // changeObject drops a result equal to the current page.
    DesignObject o = m_editor.page().objects[selected];
    if (o.kind == DesignObjectKind::Text) {
        o.text = m_text->text();
        o.fontFamily = m_font->currentFont().family();
        o.fontSize = m_fontSize->value();
        o.bold = m_bold->isChecked();
        o.italic = m_italic->isChecked();
        const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const Qt::Alignment down[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        o.alignment = across[m_align->currentIndex()] | down[m_valign->currentIndex()];
    }
    o.rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    o.lineWidth = m_lineWidth->value();
    m_editor.changeObject(selected, o);
}

int DesignerWindow::addAndSelect(const DesignObject &object)
{
    // The page already holds the object when addObject returns, so the index is valid for select,
    // whose selectionChanged then fills the object panel.
    const int index = m_editor.addObject(object);
    m_canvas->select(index);
    return index;
}

int DesignerWindow::addText(const QString &text)
{
    return addAndSelect(DesignObject::makeText(QRectF(2, 2, 30, 6), text));
}

int DesignerWindow::addField(const QString &field)
{
    return addText(QLatin1Char('[') + field + QLatin1Char(']'));
}

int DesignerWindow::addPicture()
{
    return addAndSelect(DesignObject::makePicture(QRectF(2, 2, 20, 20)));
}

int DesignerWindow::addLine()
{
    const double width = m_editor.page().sheet.labelSize.width();
    return addAndSelect(DesignObject::makeLine(QPointF(2, 2), QPointF(std::max(width - 2, 4.0), 2)));
}

int DesignerWindow::addFrame()
{
    return addAndSelect(DesignObject::makeFrame(QRectF(QPointF(), m_editor.page().sheet.labelSize)));
}

void DesignerWindow::deleteSelected()
{
    // With nothing selected the index is -1, which removeObject ignores.
    m_editor.removeObject(m_canvas->selected());
}

void DesignerWindow::save()
{
    if (m_report.fileName().isEmpty()) {
        saveAs();
        return;
    }
    m_report.SaveToFile(m_report.fileName());
    // Marked only after writing, so an exception from SaveToFile would leave the title's star in
    // place.
    m_editor.markSaved();
}

bool DesignerWindow::saveAs()
{
    const QString path =
        m_ask(this, {QStringLiteral("Save design as"), QStringLiteral("Report and Desain Files (*.lrf)"), QStringLiteral("lrf")});
    if (path.isEmpty())
        return false;
    m_report.SaveToFile(path);
    m_editor.markSaved();
    // cleanChanged comes only when the clean state flips. Saving an already clean design emits
    // nothing, so the title is set here.
    updateTitle();
    return true;
}

void DesignerWindow::updateTitle()
{
    const QString name =
        m_report.fileName().isEmpty() ? QStringLiteral("(new design)") : QFileInfo(m_report.fileName()).fileName();
    // The two-argument arg fills both places in one pass, so a file name that contains %2 stays as
    // it is. A changed design reads "Label designer - a.lrf *".
    setWindowTitle(QStringLiteral("Label designer - %1%2").arg(name, m_editor.isModified() ? QStringLiteral(" *") : QString()));
}
