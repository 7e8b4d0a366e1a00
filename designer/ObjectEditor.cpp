/*
 * Turns the menu commands, the tool buttons and the edits of the two panels into calls on the
 * DesignEditor. A triggered command or a panel's signal goes through run(), which reports its
 * error, to the DesignEditor, whose changed and selectionChanged signals then refill the panels.
 * No copy of the design is kept here: each step reads the page and the selection afresh.
 * addCommands() builds the menus separately from the constructor, and the object-adding methods
 * can also be called directly, without a menu.
 */
#include "designer/ObjectEditor.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Reported.h"
#include "designer/ObjectPanel.h"
#include "designer/SheetPanel.h"
#include "label/DesignFile.h"
#include "label/EmbeddedImage.h"
#include "label/LabelFields.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QSvgRenderer>
#include <QToolBar>
#include <QWidget>

namespace {

// Marks the clipboard data that copy() writes. paste() accepts this type alone, so text or
// pictures copied elsewhere are ignored.
const QString clipboardType = QStringLiteral("application/x-sigilora-label-objects");

} // namespace

// Wires the panels to the editor but does not fill them: they stay as built until the editor
// signals or showDesign() is called. The window is the QObject parent and so deletes this object.
ObjectEditor::ObjectEditor(DesignEditor &editor, SheetPanel &sheetPanel, ObjectPanel &objectPanel, Dialogs *dialogs,
                           QWidget *window)
    : QObject(window),
      m_editor(editor),
      m_sheetPanel(sheetPanel),
      m_objectPanel(objectPanel),
      m_dialogs(dialogs),
      m_window(window)
{
    // A design change may touch the sheet and the selected object, so both panels are refilled; a
    // new selection concerns the object panel alone.
    connect(&m_editor, &DesignEditor::changed, this, &ObjectEditor::showDesign);
    connect(&m_editor, &DesignEditor::selectionChanged, this, &ObjectEditor::showObject);
    connect(&m_sheetPanel, &SheetPanel::edited, this,
            [this](const SheetLayout &sheet) { run([&] { m_editor.changeSheet(sheet); }); });
    // The index is looked up when the edit arrives, so it is that of the object selected then. The
    // panel offers edits only while it shows a single object.
    connect(&m_objectPanel, &ObjectPanel::edited, this,
            [this](const DesignObject &object) { run([&] { m_editor.changeObject(m_editor.selectedObject(), object); }); });
    connect(&m_objectPanel, &ObjectPanel::fieldPicked, this, [this](const QString &field) { run([&] { pickField(field); }); });
}

// The bar must exist here, unlike in addCommand(): the separators, the field box and the undo
// buttons are put on it without a check.
void ObjectEditor::addCommands(QMenuBar *menus, QToolBar *bar)
{
    addEditCommands(menus->addMenu(QStringLiteral("Ubah")), bar);
    bar->addSeparator();
    addInsertCommands(menus->addMenu(QStringLiteral("Sisipkan")), bar);
    bar->addSeparator();
    addArrangeCommands(menus->addMenu(QStringLiteral("Susun")), bar);
    bar->addSeparator();
}

void ObjectEditor::addEditCommands(QMenu *menu, QToolBar *bar)
{
    // The undo stack makes these two actions and keeps their text and enabled state in step with
    // itself. They act on the stack directly and do not pass through run().
    QAction *undo = m_editor.undoStack().createUndoAction(m_window, QStringLiteral("Batalkan"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor.undoStack().createRedoAction(m_window, QStringLiteral("Ulangi"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {undo, redo}) {
        menu->addAction(a);
        bar->addAction(a);
    }
    // The bar has a button for an action only once the action was added to it, so this must follow
    // the loop above.
    bar->widgetForAction(undo)->setAccessibleName(QStringLiteral("Batalkan"));
    bar->widgetForAction(redo)->setAccessibleName(QStringLiteral("Ulangi"));
    // The buttons keep short captions while the menu names the step.
    const auto shortCaptions = [undo, redo] {
        undo->setIconText(QStringLiteral("Batalkan"));
        redo->setIconText(QStringLiteral("Ulangi"));
    };
    connect(&m_editor.undoStack(), &QUndoStack::indexChanged, this, shortCaptions);
    // Sets the captions for the time before the first indexChanged.
    shortCaptions();
    menu->addSeparator();
    addCommand(menu, nullptr, QStringLiteral("Potong"), QKeySequence::Cut, [this] { cut(); });
    addCommand(menu, nullptr, QStringLiteral("Salin"), QKeySequence::Copy, [this] { copy(); });
    addCommand(menu, nullptr, QStringLiteral("Tempel"), QKeySequence::Paste, [this] { paste(); });
    addCommand(menu, nullptr, QStringLiteral("Gandakan"), QKeySequence(Qt::CTRL | Qt::Key_D),
               [this] { m_editor.duplicateSelection(); });
    addCommand(menu, bar, QStringLiteral("Hapus"), QKeySequence(), [this] { m_editor.deleteSelection(); });
    addCommand(menu, nullptr, QStringLiteral("Pilih semua"), QKeySequence::SelectAll, [this] { m_editor.selectAll(); });
}

void ObjectEditor::addInsertCommands(QMenu *menu, QToolBar *bar)
{
    addCommand(menu, bar, QStringLiteral("Teks"), QKeySequence(), [this] { addText(QStringLiteral("Teks")); });
    // A combo box used as a drop-down menu: entry 0 is its caption, and the entries after it are
    // the fields to add.
    auto *fieldBox = new QComboBox(bar);
    fieldBox->setObjectName(QStringLiteral("addField"));
    fieldBox->addItem(QStringLiteral("Kolom..."));
    fieldBox->addItems(LabelFields::textFieldNames());
    fieldBox->setAccessibleName(QStringLiteral("Kolom..."));
    bar->addWidget(fieldBox);
    // activated comes from the user's choice only, so putting the index back below does not start
    // another round. Index 0, the caption, adds nothing.
    connect(fieldBox, &QComboBox::activated, this, [this, fieldBox](int index) {
        run([&] {
            if (index > 0)
                addField(fieldBox->itemText(index));
        });
        // Back to the caption, so the box never looks as if it held a value and the same field can
        // be picked again.
        fieldBox->setCurrentIndex(0);
    });
    addCommand(menu, bar, QStringLiteral("Gambar QR"), QKeySequence(), [this] { addPicture(); });
    addCommand(menu, bar, QStringLiteral("Garis"), QKeySequence(), [this] { addLine(); });
    addCommand(menu, bar, QStringLiteral("Bingkai"), QKeySequence(), [this] { addFrame(); });
    addCommand(menu, bar, QStringLiteral("Elips"), QKeySequence(), [this] { addEllipse(); });
    // The new barcode starts with a field reference in brackets, the same form addField() writes,
    // rather than with a fixed value.
    addCommand(menu, bar, QStringLiteral("Kode batang"), QKeySequence(),
               [this] { addBarcode(Symbology::Code128, QStringLiteral("[QRCODE]")); });
    addCommand(menu, bar, QStringLiteral("Gambar..."), QKeySequence(), [this] { addImage(); });
}

void ObjectEditor::addArrangeCommands(QMenu *menu, QToolBar *bar)
{
    addCommand(menu, nullptr, QStringLiteral("Paling depan"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
               [this] { m_editor.bringToFront(); });
    addCommand(menu, nullptr, QStringLiteral("Paling belakang"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
               [this] { m_editor.sendToBack(); });
    menu->addSeparator();
    const std::pair<QString, DesignEditor::Align> aligns[] = {
        {QStringLiteral("Rata kiri"), DesignEditor::Align::Left},
        {QStringLiteral("Rata tengah mendatar"), DesignEditor::Align::HCenter},
        {QStringLiteral("Rata kanan"), DesignEditor::Align::Right},
        {QStringLiteral("Rata atas"), DesignEditor::Align::Top},
        {QStringLiteral("Rata tengah tegak"), DesignEditor::Align::VCenter},
        {QStringLiteral("Rata bawah"), DesignEditor::Align::Bottom}};
    // The lambda takes its own copy of align, because it runs long after this local table is gone.
    for (const auto &[text, align] : aligns)
        addCommand(menu, nullptr, text, QKeySequence(), [this, align = align] { m_editor.alignSelection(align); });
    addCommand(menu, bar, QStringLiteral("Tengahkan di label"), QKeySequence(),
               [this] { m_editor.centreOnLabel(Qt::Horizontal | Qt::Vertical); });
    addCommand(menu, nullptr, QStringLiteral("Tengahkan mendatar di label"), QKeySequence(),
               [this] { m_editor.centreOnLabel(Qt::Horizontal); });
    addCommand(menu, nullptr, QStringLiteral("Tengahkan tegak di label"), QKeySequence(),
               [this] { m_editor.centreOnLabel(Qt::Vertical); });
    menu->addSeparator();
    addCommand(menu, bar, QStringLiteral("Putar 90°"), QKeySequence(Qt::CTRL | Qt::Key_R),
               [this] { m_editor.rotateSelection(90); });
    addCommand(menu, nullptr, QStringLiteral("Putar 180°"), QKeySequence(), [this] { m_editor.rotateSelection(180); });
    addCommand(menu, nullptr, QStringLiteral("Putar 270°"), QKeySequence(), [this] { m_editor.rotateSelection(270); });
}

// A refused input is caught on its way out, only to refill the panels, and is then thrown on to
// runReportedBy() to be shown. Other errors pass straight through without a refill.
void ObjectEditor::run(const std::function<void()> &command)
{
    runReportedBy(
        m_dialogs,
        [&] {
            try {
                command();
            } catch (const InputRefused &) {
                // The field still shows what the user typed, while the design kept its old value;
                // without this the panel would disagree with the design.
                showDesign();
                throw;
            }
        },
        m_window);
}

void ObjectEditor::showDesign()
{
    m_sheetPanel.showSheet(m_editor.page().sheet);
    showObject();
}

void ObjectEditor::showObject()
{
    // A negative index means there is no single selected object, and the panel then gets a null
    // pointer with the count. The pointer leads into the page's own list, which is enough because
    // the panel copies the object before it returns.
    const int selected = m_editor.selectedObject();
    m_objectPanel.showSelection(m_editor.selection().size(), selected < 0 ? nullptr : &m_editor.page().objects[selected]);
}

// Text objects and barcodes carry the field inside their text, pictures in a member of their own.
// For a text object or barcode, a name outside textFieldNames() changes nothing, and the final
// showObject() puts the field box back.
void ObjectEditor::pickField(const QString &field)
{
    const int selected = m_editor.selectedObject();
    if (selected < 0)
        return;
    // A copy is altered and handed to changeObject(), so the change goes through the editor and
    // not past it.
    DesignObject o = m_editor.page().objects[selected];
    if ((o.kind == DesignObjectKind::Text || o.kind == DesignObjectKind::Barcode)
        && LabelFields::textFieldNames().contains(field))
        o.text = LabelFields::withField(o.text, field);
    else if (o.kind == DesignObjectKind::Picture)
        o.field = field;
    m_editor.changeObject(selected, o);
    showObject(); // a refused pick shows what holds
}

int ObjectEditor::addText(const QString &text)
{
    // Usually 30 by 6 mm, but 2 mm narrower than a small label: a label 25 mm wide gets a text 23
    // mm wide, one of 60 mm gets 30.
    const QSizeF size(std::min(30.0, m_editor.page().sheet.labelSize.width() - 2), 6);
    return m_editor.addObject(DesignObject::makeText(QRectF(m_editor.freePlace(size), size), text));
}

int ObjectEditor::addField(const QString &field)
{
    return addText(QLatin1Char('[') + field + QLatin1Char(']'));
}

int ObjectEditor::addPicture()
{
    return m_editor.addObject(DesignObject::makePicture(QRectF(m_editor.freePlace(QSizeF(20, 20)), QSizeF(20, 20))));
}

int ObjectEditor::addLine()
{
    const double width = m_editor.page().sheet.labelSize.width();
    return m_editor.addObject(DesignObject::makeLine(QPointF(2, 2), QPointF(std::max(width - 2, 4.0), 2)));
}

int ObjectEditor::addFrame()
{
    // A frame encloses the whole label from its corner, so no free place is looked for.
    return m_editor.addObject(DesignObject::makeFrame(QRectF(QPointF(), m_editor.page().sheet.labelSize)));
}

int ObjectEditor::addEllipse()
{
    return m_editor.addObject(DesignObject::makeEllipse(QRectF(m_editor.freePlace(QSizeF(20, 12)), QSizeF(20, 12))));
}

int ObjectEditor::addBarcode(Symbology symbology, const QString &value)
{
    // Linear codes get a wide box, the others a square one.
    const QSizeF size = Symbologies::of(symbology).linear ? QSizeF(40, 12) : QSizeF(15, 15);
    return m_editor.addObject(DesignObject::makeBarcode(QRectF(m_editor.freePlace(size), size), symbology, value));
}

// Needs dialogs, for the question; addImageFile() does the rest without them.
int ObjectEditor::addImage()
{
    const QString path = m_dialogs->openFileName(
        m_window,
        {QStringLiteral("Gambar (*.png *.jpg *.jpeg *.svg)"), QStringLiteral("png"), QStringLiteral("Sisipkan gambar")});
    return path.isEmpty() ? -1 : addImageFile(path);
}

// Throws AppError when the file can't be opened or is neither a raster image nor an SVG drawing;
// nothing was added to the design by then.
int ObjectEditor::addImageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    const QByteArray data = file.readAll();
    // The file goes into the design, so the design prints the same on another computer.
    QSizeF size;
    // Both attempts serve only to recognise the data and measure it. What is stored is the file's
    // bytes as read.
    if (const QImage image = EmbeddedImage::raster(data); !image.isNull())
        size = image.size();
    else if (QSvgRenderer drawing(EmbeddedImage::selfContainedSvg(data)); drawing.isValid())
        size = drawing.defaultSize();
    else
        throw AppError(Msg::imageNotReadable(path));
    // Fits the picture into 20 by 20 mm whatever its pixel size, keeping its shape: 800 by 400
    // becomes 20 by 10, and a tiny icon is enlarged.
    size.scale(20, 20, Qt::KeepAspectRatio);
    return m_editor.addObject(DesignObject::makeImage(QRectF(m_editor.freePlace(size), size), data));
}

void ObjectEditor::copy()
{
    const QVector<DesignObject> objects = m_editor.selectedObjects();
    // With nothing selected the clipboard keeps what it had.
    if (objects.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setData(clipboardType, DesignFile::serializeObjects(objects));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void ObjectEditor::cut()
{
    // Copying comes first, since after the deletion there would be no selected objects left to
    // copy.
    copy();
    m_editor.deleteSelection();
}

void ObjectEditor::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hold no data at all, hence the null test before its format is asked.
    if (data && data->hasFormat(clipboardType))
        m_editor.paste(DesignFile::parseObjects(data->data(clipboardType)));
}
