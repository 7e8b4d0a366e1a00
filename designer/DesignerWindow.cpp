#include "designer/DesignerWindow.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Reported.h"
#include "ui/FormKit.h"

#include "designer/DesignCanvas.h"
#include "designer/DesignRuler.h"
#include "label/DesignFile.h"
#include "label/EmbeddedImage.h"
#include "label/LabelFields.h"
#include "output/LabelReport.h"
#include "ui/LengthBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString clipboardType = QStringLiteral("application/x-sigilora-label-objects");

const QList<QPageSize::PageSizeId> paperChoices = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,    QPageSize::A6,
                                                   QPageSize::Letter, QPageSize::Legal, QPageSize::Custom};

LengthBox *millimetres(double min = 0, double max = 2000)
{
    return new LengthBox(min, max); // one step per value typed, not per key
}

QSpinBox *counter()
{
    auto *box = new QSpinBox;
    box->setRange(1, 1000);
    box->setKeyboardTracking(false);
    return box;
}

using FormKit::addRow;

// Colours offered by name; any other is typed as #rrggbb.
const std::pair<const char *, QRgb> namedColors[] = {{"Hitam", 0xff000000},  {"Putih", 0xffffffff}, {"Merah", 0xffc62828},
                                                     {"Biru", 0xff1565c0},   {"Hijau", 0xff2e7d32}, {"Kuning", 0xfff9a825},
                                                     {"Abu-abu", 0xff9e9e9e}};

QComboBox *colorBox(bool withNone)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (withNone)
        box->addItem(QStringLiteral("Tanpa isi"), QString());
    for (const auto &[name, rgb] : namedColors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgba(rgb));
        box->addItem(QIcon(swatch), QString::fromUtf8(name), QColor::fromRgba(rgb).name());
    }
    return box;
}

void showColor(QComboBox *box, const QColor &color)
{
    const int index =
        box->findData(color.isValid() ? color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString());
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(color.name());
}

// The colour a box shows: a named one, or what was typed; invalid for "no fill" or nonsense.
QColor colorOf(const QComboBox *box)
{
    const int index = box->findText(box->currentText());
    if (index >= 0)
        return QColor(box->itemData(index).toString());
    return QColor(box->currentText().trimmed());
}

QCheckBox *checkBox(const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setAccessibleName(text);
    return box;
}

} // namespace

DesignerWindow::DesignerWindow(LabelReport &report, DesignerServices services, QWidget *parent)
    : QDialog(parent), m_report(report), m_editor(*report.design().page), m_services(std::move(services))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1180, 720);

    auto *menus = new QMenuBar(this);
    auto *bar = new QToolBar(this);
    m_addField = new QComboBox(bar);
    m_addField->setObjectName(QStringLiteral("addField"));
    m_addField->addItem(QStringLiteral("Kolom..."));
    m_addField->addItems(LabelFields::textFieldNames());
    m_addField->setAccessibleName(QStringLiteral("Kolom..."));

    m_canvas = new DesignCanvas(m_editor);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("canvasArea"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true); // the canvas fills the view: room to start a rubber band
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    buildSheetPanel(side);
    buildObjectPanel(side);
    sideLayout->addStretch();
    FormKit::scrollPastFields(side);
    auto *sideScroll = new QScrollArea(this);
    sideScroll->setWidget(side);
    sideScroll->setWidgetResizable(true);
    sideScroll->setFixedWidth(360);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The view: where the pointer is, the zoom, the grid.
    m_pointer = new QLabel;
    m_pointer->setObjectName(QStringLiteral("pointer"));
    m_pointer->setMinimumWidth(170);
    m_zoomText = new QLabel;
    m_zoomText->setObjectName(QStringLiteral("zoomText"));
    m_grid = checkBox(QStringLiteral("Kisi"));
    m_grid->setChecked(m_canvas->gridVisible());
    m_snap = checkBox(QStringLiteral("Jepret ke kisi"));
    m_snap->setChecked(m_canvas->snapping());
    m_gridStep = millimetres(0.1, 50);
    m_gridStep->setValue(m_canvas->gridStep());
    m_gridStep->setAccessibleName(QStringLiteral("Langkah kisi"));
    auto *gridStepLabel = new QLabel(QStringLiteral("Langkah kisi"));
    gridStepLabel->setBuddy(m_gridStep);
    auto *status = new QHBoxLayout;
    status->setContentsMargins(8, 2, 8, 4);
    status->addWidget(m_pointer);
    status->addWidget(m_zoomText);
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("note"));
    status->addWidget(m_note);
    status->addStretch();
    status->addWidget(m_grid);
    status->addWidget(m_snap);
    status->addWidget(gridStepLabel);
    status->addWidget(m_gridStep);

    m_rulerAcross = new DesignRuler(*m_canvas, Qt::Horizontal);
    m_rulerDown = new DesignRuler(*m_canvas, Qt::Vertical);
    auto *canvasArea = new QGridLayout;
    canvasArea->setSpacing(0);
    canvasArea->addItem(new QSpacerItem(DesignRuler::Thickness, DesignRuler::Thickness), 0, 0);
    canvasArea->addWidget(m_rulerAcross, 0, 1);
    canvasArea->addWidget(m_rulerDown, 1, 0);
    canvasArea->addWidget(m_scroll, 1, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(canvasArea, 1);
    body->addWidget(sideScroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addLayout(status);

    connectCommands(menus, bar);
    for (LengthBox *box : findChildren<LengthBox *>())
        connect(box, &LengthBox::adjusted, m_note, &QLabel::setText);
    showSheet();
    showObject();
    updateTitle();
    updateZoomText();
}

void DesignerWindow::connectCommands(QMenuBar *menus, QToolBar *bar)
{
    QMenu *menu = nullptr;
    // Every command of the window: a menu item, a tool button when it is common, a key.
    const auto add = [&](const QString &text, const QKeySequence &key, bool onBar, auto slot) {
        QAction *action = FormKit::addCommand(this, menu, onBar ? bar : nullptr, text, key);
        connect(action, &QAction::triggered, this, [this, slot] {
            command([&] {
                if constexpr (std::is_member_function_pointer_v<decltype(slot)>)
                    (this->*slot)();
                else
                    slot();
            });
        });
        return action;
    };
    const auto editorStep = [this](auto step) { return [this, step] { step(m_editor); }; };

    menu = menus->addMenu(QStringLiteral("File"));
    m_newDesign = add(QStringLiteral("Desain baru"), QKeySequence::New, true, [this] { newDesign(); });
    m_newDesign->setEnabled(bool(m_services.chooseStock));
    add(QStringLiteral("Simpan"), QKeySequence::Save, true, [this] { save(); });
    add(QStringLiteral("Simpan sebagai..."), QKeySequence::SaveAs, true, [this] { saveAs(); });
    menu->addSeparator();
    add(QStringLiteral("Tutup"), QKeySequence(), true, [this] { tryClose(); });
    bar->addSeparator();

    menu = menus->addMenu(QStringLiteral("Ubah"));
    QAction *undo = m_editor.undoStack().createUndoAction(this, QStringLiteral("Batalkan"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor.undoStack().createRedoAction(this, QStringLiteral("Ulangi"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {undo, redo}) {
        menu->addAction(a);
        bar->addAction(a);
    }
    bar->widgetForAction(undo)->setAccessibleName(QStringLiteral("Batalkan"));
    bar->widgetForAction(redo)->setAccessibleName(QStringLiteral("Ulangi"));
    // The buttons keep short captions while the menu names the step.
    connect(&m_editor.undoStack(), &QUndoStack::indexChanged, this, [this, undo, redo] {
        undo->setIconText(QStringLiteral("Batalkan"));
        redo->setIconText(QStringLiteral("Ulangi"));
    });
    undo->setIconText(QStringLiteral("Batalkan"));
    redo->setIconText(QStringLiteral("Ulangi"));
    menu->addSeparator();
    add(QStringLiteral("Potong"), QKeySequence::Cut, false, &DesignerWindow::cut);
    add(QStringLiteral("Salin"), QKeySequence::Copy, false, &DesignerWindow::copy);
    add(QStringLiteral("Tempel"), QKeySequence::Paste, false, &DesignerWindow::paste);
    add(QStringLiteral("Gandakan"), QKeySequence(Qt::CTRL | Qt::Key_D), false,
        editorStep([](DesignEditor &e) { e.duplicateSelection(); }));
    add(QStringLiteral("Hapus"), QKeySequence(), true, &DesignerWindow::deleteSelected);
    add(QStringLiteral("Pilih semua"), QKeySequence::SelectAll, false, editorStep([](DesignEditor &e) { e.selectAll(); }));
    bar->addSeparator();

    menu = menus->addMenu(QStringLiteral("Sisipkan"));
    add(QStringLiteral("Teks"), QKeySequence(), true, [this] { addText(); });
    bar->addWidget(m_addField);
    connect(m_addField, &QComboBox::activated, this, [this](int index) {
        command([&] {
            if (index > 0)
                addField(m_addField->itemText(index));
        });
        m_addField->setCurrentIndex(0);
    });
    add(QStringLiteral("Gambar QR"), QKeySequence(), true, [this] { addPicture(); });
    add(QStringLiteral("Garis"), QKeySequence(), true, [this] { addLine(); });
    add(QStringLiteral("Bingkai"), QKeySequence(), true, [this] { addFrame(); });
    add(QStringLiteral("Elips"), QKeySequence(), true, [this] { addEllipse(); });
    add(QStringLiteral("Kode batang"), QKeySequence(), true, [this] { addBarcode(); });
    add(QStringLiteral("Gambar..."), QKeySequence(), true, [this] { addImage(); });
    bar->addSeparator();

    menu = menus->addMenu(QStringLiteral("Susun"));
    add(QStringLiteral("Paling depan"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight), false,
        editorStep([](DesignEditor &e) { e.bringToFront(); }));
    add(QStringLiteral("Paling belakang"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), false,
        editorStep([](DesignEditor &e) { e.sendToBack(); }));
    menu->addSeparator();
    const std::pair<QString, DesignEditor::Align> aligns[] = {
        {QStringLiteral("Rata kiri"), DesignEditor::Align::Left},
        {QStringLiteral("Rata tengah mendatar"), DesignEditor::Align::HCenter},
        {QStringLiteral("Rata kanan"), DesignEditor::Align::Right},
        {QStringLiteral("Rata atas"), DesignEditor::Align::Top},
        {QStringLiteral("Rata tengah tegak"), DesignEditor::Align::VCenter},
        {QStringLiteral("Rata bawah"), DesignEditor::Align::Bottom}};
    for (const auto &[text, align] : aligns)
        add(text, QKeySequence(), false, [this, align] { m_editor.alignSelection(align); });
    add(QStringLiteral("Tengahkan di label"), QKeySequence(), true,
        [this] { m_editor.centreOnLabel(Qt::Horizontal | Qt::Vertical); });
    add(QStringLiteral("Tengahkan mendatar di label"), QKeySequence(), false, [this] { m_editor.centreOnLabel(Qt::Horizontal); });
    add(QStringLiteral("Tengahkan tegak di label"), QKeySequence(), false, [this] { m_editor.centreOnLabel(Qt::Vertical); });
    menu->addSeparator();
    add(QStringLiteral("Putar 90°"), QKeySequence(Qt::CTRL | Qt::Key_R), true, [this] { m_editor.rotateSelection(90); });
    add(QStringLiteral("Putar 180°"), QKeySequence(), false, [this] { m_editor.rotateSelection(180); });
    add(QStringLiteral("Putar 270°"), QKeySequence(), false, [this] { m_editor.rotateSelection(270); });
    bar->addSeparator();

    menu = menus->addMenu(QStringLiteral("Tampilan"));
    add(QStringLiteral("Perbesar"), QKeySequence::ZoomIn, true, [this] { m_canvas->zoomIn(); });
    add(QStringLiteral("Perkecil"), QKeySequence::ZoomOut, true, [this] { m_canvas->zoomOut(); });
    add(QStringLiteral("Pas"), QKeySequence(Qt::CTRL | Qt::Key_0), true, &DesignerWindow::zoomToFit);
    add(QStringLiteral("1:1"), QKeySequence(Qt::CTRL | Qt::Key_1), true, [this] { m_canvas->setZoom(1.0); });

    connect(m_grid, &QCheckBox::toggled, m_canvas, &DesignCanvas::setGridVisible);
    connect(m_snap, &QCheckBox::toggled, m_canvas, &DesignCanvas::setSnapping);
    connect(m_gridStep, &QDoubleSpinBox::valueChanged, m_canvas, &DesignCanvas::setGridStep);
    connect(m_canvas, &DesignCanvas::zoomChanged, this, &DesignerWindow::updateZoomText);
    connect(m_canvas, &DesignCanvas::pointerMoved, this, [this](const QPointF &mm) {
        m_pointer->setText(QStringLiteral("x %1 mm, y %2 mm").arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
        m_rulerAcross->setMarker(mm.x());
        m_rulerDown->setMarker(mm.y());
    });

    connect(&m_editor, &DesignEditor::changed, this, [this] {
        showSheet();
        showObject();
    });
    connect(&m_editor, &DesignEditor::selectionChanged, this, &DesignerWindow::showObject);
    connect(&m_editor.undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);

    // The panels' fields.
    const auto applySheet = [this] { command([this] { this->applySheet(); }); };
    const auto applyObject = [this] { command([this] { this->applyObject(); }); };
    for (QComboBox *box : {m_paper, m_orientation})
        connect(box, &QComboBox::activated, this, applySheet);
    for (QDoubleSpinBox *box :
         {m_paperWidth, m_paperHeight, m_marginLeft, m_marginTop, m_labelWidth, m_labelHeight, m_gapAcross, m_gapDown})
        connect(box, &QDoubleSpinBox::valueChanged, this, applySheet);
    for (QSpinBox *box : {m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, applySheet);
    connect(m_text, &QLineEdit::editingFinished, this, applyObject);
    connect(m_field, &QComboBox::activated, this, [this](int index) { command([&] { pickField(m_field->itemText(index)); }); });
    connect(m_font, &QFontComboBox::currentFontChanged, this, applyObject);
    for (QComboBox *box : {m_align, m_valign})
        connect(box, &QComboBox::activated, this, applyObject);
    for (QCheckBox *box : {m_bold, m_italic, m_showValue})
        connect(box, &QCheckBox::toggled, this, applyObject);
    connect(m_symbology, &QComboBox::activated, this, applyObject);
    for (QComboBox *box : {m_color, m_fill}) {
        connect(box, &QComboBox::activated, this, applyObject);
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, applyObject);
    }
    for (QDoubleSpinBox *box : {m_fontSize, m_x, m_y, m_w, m_h, m_lineWidth})
        connect(box, &QDoubleSpinBox::valueChanged, this, applyObject);
}

void DesignerWindow::buildSheetPanel(QWidget *panel)
{
    auto *group = new QGroupBox(QStringLiteral("Kertas dan label"), panel);
    auto *form = new QFormLayout(group);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    for (QPageSize::PageSizeId id : paperChoices)
        m_paper->addItem(id == QPageSize::Custom ? QStringLiteral("Khusus") : QPageSize::name(id), int(id));
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("orientation"));
    m_orientation->addItems({QStringLiteral("Tegak"), QStringLiteral("Mendatar")});
    // Custom paper from 10 x 10 mm to 1 x 1 m.
    m_paperWidth = millimetres(10, 1000);
    m_paperHeight = millimetres(10, 1000);
    m_paperWidth->setObjectName(QStringLiteral("paperWidth"));
    m_paperHeight->setObjectName(QStringLiteral("paperHeight"));
    m_marginLeft = millimetres(-1000, 1000);
    m_marginTop = millimetres(-1000, 1000);
    m_labelWidth = millimetres(0, 1000);
    m_labelHeight = millimetres(0, 1000);
    m_labelWidth->setObjectName(QStringLiteral("labelWidth"));
    m_labelHeight->setObjectName(QStringLiteral("labelHeight"));
    m_columns = counter();
    m_rows = counter();
    m_columns->setObjectName(QStringLiteral("columns"));
    m_rows->setObjectName(QStringLiteral("rows"));
    // Stock whose labels overlap their neighbours' boxes has negative gaps.
    m_gapAcross = millimetres(-1000, 1000);
    m_gapDown = millimetres(-1000, 1000);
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
    panel->layout()->addWidget(group);
}

void DesignerWindow::buildObjectPanel(QWidget *panel)
{
    auto *group = new QGroupBox(QStringLiteral("Objek terpilih"), panel);
    m_objectPanel = group;
    auto *form = new QFormLayout(group);
    m_selectionText = new QLabel;
    m_selectionText->setObjectName(QStringLiteral("selectionText"));
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("objectText"));
    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("objectField"));
    m_field->addItems(LabelFields::textFieldNames() << LabelFields::pictureFieldName());
    m_fieldsUsed = new QLabel;
    m_fieldsUsed->setObjectName(QStringLiteral("fieldsUsed"));
    m_font = new QFontComboBox;
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(1, 200);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = checkBox(QStringLiteral("Tebal"));
    m_italic = checkBox(QStringLiteral("Miring"));
    auto *style = new QHBoxLayout;
    style->addWidget(m_bold);
    style->addWidget(m_italic);
    m_align = new QComboBox;
    m_align->addItems({QStringLiteral("Kiri"), QStringLiteral("Tengah"), QStringLiteral("Kanan")});
    m_valign = new QComboBox;
    m_valign->addItems({QStringLiteral("Atas"), QStringLiteral("Tengah"), QStringLiteral("Bawah")});
    m_x = millimetres(-2000, 2000);
    m_y = millimetres(-2000, 2000);
    m_w = millimetres(-2000, 2000);
    m_h = millimetres(-2000, 2000);
    m_lineWidth = millimetres(0, 20);
    m_rotation = new QLabel;
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_symbology = new QComboBox;
    m_symbology->setObjectName(QStringLiteral("symbology"));
    for (const Symbology s : Symbologies::all())
        m_symbology->addItem(QString::fromLatin1(Symbologies::of(s).title), int(s));
    m_showValue = checkBox(QStringLiteral("Tampilkan nilai"));
    m_color = colorBox(false);
    m_color->setObjectName(QStringLiteral("color"));
    m_fill = colorBox(true);
    m_fill->setObjectName(QStringLiteral("fill"));
    form->addRow(m_selectionText);
    addRow(form, QStringLiteral("Teks"), m_text);
    addRow(form, QStringLiteral("Kolom data"), m_field);
    form->addRow(QStringLiteral("Kolom dipakai"), m_fieldsUsed);
    addRow(form, QStringLiteral("Huruf"), m_font);
    addRow(form, QStringLiteral("Ukuran"), m_fontSize);
    form->addRow(QString(), style);
    addRow(form, QStringLiteral("Rata"), m_align);
    addRow(form, QStringLiteral("Rata tegak"), m_valign);
    addRow(form, QStringLiteral("Kiri"), m_x);
    addRow(form, QStringLiteral("Atas"), m_y);
    addRow(form, QStringLiteral("Lebar"), m_w);
    addRow(form, QStringLiteral("Tinggi"), m_h);
    addRow(form, QStringLiteral("Tebal garis"), m_lineWidth);
    addRow(form, QStringLiteral("Warna"), m_color);
    addRow(form, QStringLiteral("Isi"), m_fill);
    addRow(form, QStringLiteral("Jenis kode"), m_symbology);
    form->addRow(QString(), m_showValue);
    form->addRow(QStringLiteral("Putaran"), m_rotation);
    panel->layout()->addWidget(group);
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_fitted) { // the label fills the room it is given at first
        m_fitted = true;
        zoomToFit();
    }
}

void DesignerWindow::zoomToFit()
{
    m_canvas->setZoom(m_canvas->fitZoom(m_scroll->viewport()->size()));
}

void DesignerWindow::updateZoomText()
{
    m_zoomText->setText(QStringLiteral("Perbesaran %1%").arg(qRound(m_canvas->zoom() * 100)));
}

void DesignerWindow::showSheet()
{
    m_showing = true;
    const SheetLayout &sheet = m_editor.page().sheet;
    const bool custom = sheet.pageSize.id() == QPageSize::Custom || m_customPaper;
    const int paper = custom ? -1 : int(paperChoices.indexOf(sheet.pageSize.id()));
    m_paper->setCurrentIndex(paper >= 0 ? paper : int(paperChoices.size()) - 1);
    m_orientation->setCurrentIndex(sheet.orientation == QPageLayout::Landscape ? 1 : 0);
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
    QStringList grids;
    for (const LabelGrid &g : sheet.moreGrids)
        grids << QStringLiteral("%1 × %2 dari %3, %4 mm").arg(g.columns).arg(g.rows).arg(g.origin.x()).arg(g.origin.y());
    m_moreGrids->setText(grids.isEmpty() ? QString() : QStringLiteral("Susunan lain: ") + grids.join(QStringLiteral("; ")));
    m_moreGrids->setVisible(!grids.isEmpty());
    m_showing = false;
}

void DesignerWindow::applySheet()
{
    if (m_showing)
        return;
    SheetLayout sheet = m_editor.page().sheet;
    const auto id = QPageSize::PageSizeId(m_paper->currentData().toInt());
    m_customPaper = id == QPageSize::Custom;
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
    if (sheet.labelSize.isEmpty()) {
        showSheet(); // a label of no size is not a label: show what holds
        return;
    }
    m_editor.changeSheet(sheet);
    showSheet(); // choosing "Khusus" alone changes no size, but opens the size fields
}

QString DesignerWindow::note() const
{
    return m_note->text();
}

QString DesignerWindow::fieldsShown() const
{
    return m_fieldsUsed->text();
}

void DesignerWindow::showObject()
{
    const int selected = m_editor.selectedObject();
    const int count = int(m_editor.selection().size());
    m_selectionText->setText(count == 0       ? QStringLiteral("Tidak ada objek terpilih")
                                 : count == 1 ? QString()
                                              : QStringLiteral("%1 objek terpilih").arg(count));
    m_selectionText->setVisible(count != 1);
    for (QObject *child : m_objectPanel->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w != m_selectionText)
            w->setEnabled(selected >= 0);
    if (selected < 0)
        return;
    m_showing = true;
    const DesignObject &o = m_editor.page().objects[selected];
    const bool text = o.kind == DesignObjectKind::Text;
    const bool barcode = o.kind == DesignObjectKind::Barcode;
    const bool shape = o.kind == DesignObjectKind::Frame || o.kind == DesignObjectKind::Ellipse;
    m_text->setText(o.text);
    m_text->setEnabled(text || barcode);
    const QStringList used = text || barcode ? LabelFields::fieldsUsed(o.text) : QStringList();
    const QString shownField = o.kind == DesignObjectKind::Picture ? o.field : used.value(0);
    m_field->setCurrentIndex(shownField.isEmpty() ? -1 : m_field->findText(shownField, Qt::MatchFixedString));
    m_field->setEnabled(text || barcode || o.kind == DesignObjectKind::Picture);
    m_fieldsUsed->setText(text || barcode ? (used.isEmpty() ? QStringLiteral("(tidak ada)") : used.join(QStringLiteral(", ")))
                                          : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{m_font, m_fontSize, m_bold, m_italic, m_align, m_valign})
        w->setEnabled(text);
    m_font->setCurrentFont(QFont(o.fontFamily));
    m_fontSize->setValue(o.fontSize);
    m_bold->setChecked(o.bold);
    m_italic->setChecked(o.italic);
    m_align->setCurrentIndex(o.alignment & Qt::AlignHCenter ? 1 : o.alignment & Qt::AlignRight ? 2 : 0);
    m_valign->setCurrentIndex(o.alignment & Qt::AlignVCenter ? 1 : o.alignment & Qt::AlignBottom ? 2 : 0);
    m_x->setValue(o.rect.x());
    m_y->setValue(o.rect.y());
    m_w->setValue(o.rect.width());
    m_h->setValue(o.rect.height());
    m_lineWidth->setValue(o.lineWidth);
    m_lineWidth->setEnabled(o.kind == DesignObjectKind::Line || shape);
    showColor(m_color, o.color);
    m_color->setEnabled(text || shape || o.kind == DesignObjectKind::Line);
    showColor(m_fill, o.fill);
    m_fill->setEnabled(shape);
    m_symbology->setCurrentIndex(m_symbology->findData(int(o.symbology)));
    m_symbology->setEnabled(barcode);
    m_showValue->setChecked(o.showValue);
    m_showValue->setEnabled(barcode);
    m_rotation->setText(QStringLiteral("%1°").arg(o.rotation));
    m_showing = false;
}

void DesignerWindow::applyObject()
{
    const int selected = m_editor.selectedObject();
    if (m_showing || selected < 0)
        return;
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
    if (o.kind == DesignObjectKind::Barcode) {
        o.text = m_text->text();
        o.symbology = Symbology(m_symbology->currentData().toInt());
        o.showValue = m_showValue->isChecked();
    }
    if (const QColor c = colorOf(m_color); c.isValid())
        o.color = c;
    if (o.kind == DesignObjectKind::Frame || o.kind == DesignObjectKind::Ellipse)
        o.fill = colorOf(m_fill);
    o.rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
    o.lineWidth = m_lineWidth->value();
    m_editor.changeObject(selected, o);
}

void DesignerWindow::pickField(const QString &field)
{
    const int selected = m_editor.selectedObject();
    if (selected < 0)
        return;
    DesignObject o = m_editor.page().objects[selected];
    if ((o.kind == DesignObjectKind::Text || o.kind == DesignObjectKind::Barcode)
        && LabelFields::textFieldNames().contains(field))
        o.text = LabelFields::withField(o.text, field);
    else if (o.kind == DesignObjectKind::Picture)
        o.field = field;
    m_editor.changeObject(selected, o);
    showObject(); // a refused pick shows what holds
}

int DesignerWindow::addAndSelect(const DesignObject &object)
{
    return m_editor.addObject(object);
}

int DesignerWindow::addText(const QString &text)
{
    const QSizeF size(std::min(30.0, m_editor.page().sheet.labelSize.width() - 2), 6);
    return addAndSelect(DesignObject::makeText(QRectF(m_editor.freePlace(size), size), text));
}

int DesignerWindow::addField(const QString &field)
{
    return addText(QLatin1Char('[') + field + QLatin1Char(']'));
}

int DesignerWindow::addPicture()
{
    return addAndSelect(DesignObject::makePicture(QRectF(m_editor.freePlace(QSizeF(20, 20)), QSizeF(20, 20))));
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

int DesignerWindow::addEllipse()
{
    return addAndSelect(DesignObject::makeEllipse(QRectF(m_editor.freePlace(QSizeF(20, 12)), QSizeF(20, 12))));
}

int DesignerWindow::addBarcode(Symbology symbology, const QString &value)
{
    const QSizeF size = Symbologies::of(symbology).linear ? QSizeF(40, 12) : QSizeF(15, 15);
    return addAndSelect(DesignObject::makeBarcode(QRectF(m_editor.freePlace(size), size), symbology, value));
}

int DesignerWindow::addImage()
{
    const QString path = m_services.dialogs->openFileName(
        this, {QStringLiteral("Gambar (*.png *.jpg *.jpeg *.svg)"), QStringLiteral("png"), QStringLiteral("Sisipkan gambar")});
    return path.isEmpty() ? -1 : addImageFile(path);
}

int DesignerWindow::addImageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    const QByteArray data = file.readAll();
    // The file goes into the design, so the design prints the same on another computer.
    QSizeF size;
    if (const QImage image = EmbeddedImage::raster(data); !image.isNull())
        size = image.size();
    else if (QSvgRenderer drawing(EmbeddedImage::selfContainedSvg(data)); drawing.isValid())
        size = drawing.defaultSize();
    else
        throw AppError(Msg::imageNotReadable(path));
    size.scale(20, 20, Qt::KeepAspectRatio);
    return addAndSelect(DesignObject::makeImage(QRectF(m_editor.freePlace(size), size), data));
}

void DesignerWindow::deleteSelected()
{
    m_editor.deleteSelection();
}

void DesignerWindow::copy()
{
    const QVector<DesignObject> objects = m_editor.selectedObjects();
    if (objects.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(clipboardType, DesignFile::serializeObjects(objects));
    QGuiApplication::clipboard()->setMimeData(data);
}

void DesignerWindow::cut()
{
    copy();
    m_editor.deleteSelection();
}

void DesignerWindow::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasFormat(clipboardType))
        m_editor.paste(DesignFile::parseObjects(data->data(clipboardType)));
}

bool DesignerWindow::saveChangesFirst()
{
    // A new design that was never saved would be lost as surely as an unsaved change.
    const bool neverSaved = m_report.fileName().isEmpty() && !m_editor.page().objects.isEmpty();
    if (!m_editor.isModified() && !neverSaved)
        return true;
    switch (m_services.dialogs->askSaveChanges(this)) {
    case SaveChangesAnswer::Save:
        return save();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        return false;
    }
    return false;
}

bool DesignerWindow::newDesign()
{
    if (!m_services.chooseStock || !saveChangesFirst())
        return false;
    const std::optional<LabelDesign> design = m_services.chooseStock(this);
    if (!design || !design->page)
        return false;
    m_customPaper = false;
    m_report.NewDesign(*design);
    m_editor.resetPage(*design->page);
    updateTitle();
    zoomToFit();
    return true;
}

bool DesignerWindow::save()
{
    if (m_report.fileName().isEmpty())
        return saveAs();
    m_report.SaveToFile(m_report.fileName());
    m_editor.markSaved();
    return true;
}

bool DesignerWindow::saveAs()
{
    const QString path = m_services.dialogs->saveFileName(
        this,
        {QStringLiteral("Report and Desain Files (*.lrf)"), QStringLiteral("lrf"), QStringLiteral("Simpan desain sebagai")});
    if (path.isEmpty() || (QFileInfo::exists(path) && !m_services.dialogs->confirm(this, Msg::confirmOverwrite())))
        return false;
    m_report.SaveToFile(path);
    m_editor.markSaved();
    updateTitle();
    return true;
}

bool DesignerWindow::tryClose()
{
    if (!saveChangesFirst())
        return false;
    QDialog::reject();
    return true;
}

void DesignerWindow::reject()
{
    command([this] { tryClose(); }); // Esc, the Close command and the window's close button all ask first
}

void DesignerWindow::command(const std::function<void()> &handler)
{
    runReportedBy(
        m_services.dialogs,
        [&] {
            try {
                handler();
            } catch (const InputRefused &) {
                showSheet(); // the panels show what holds, not what was refused
                showObject();
                throw;
            }
        },
        this);
}

void DesignerWindow::updateTitle()
{
    const QString name =
        m_report.fileName().isEmpty() ? QStringLiteral("(desain baru)") : QFileInfo(m_report.fileName()).fileName();
    setWindowTitle(QStringLiteral("Desain Label - %1%2").arg(name, m_editor.isModified() ? QStringLiteral(" *") : QString()));
}
