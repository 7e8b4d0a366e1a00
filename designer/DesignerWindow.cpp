/*
 * Assembles the label designer dialog and runs its file commands. The constructor creates the
 * canvas and panels around one DesignEditor, lays them out, fills the menus and then connects the
 * canvas to the status line and rulers. Edits are passed on to the object editor or the
 * DesignEditor, while new, save and close are handled here on the report. Whatever would drop the
 * current design goes through saveChangesFirst, where a false result means the user backed out and
 * the caller must stop.
 */
#include "designer/DesignerWindow.h"

#include "core/Messages.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignRuler.h"
#include "designer/ObjectEditor.h"
#include "designer/ObjectPanel.h"
#include "designer/SheetPanel.h"
#include "output/LabelReport.h"
#include "ui/FormKit.h"
#include "ui/LengthBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

// The page is dereferenced at once to build m_editor, so it must exist before the window is made.
// services.dialogs must be set too: the save and close paths call it directly.
DesignerWindow::DesignerWindow(LabelReport &report, DesignerServices services, QWidget *parent)
    : QDialog(parent), m_report(report), m_editor(*report.design().page), m_services(std::move(services))
{
    setObjectName(QStringLiteral("DesignerWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1180, 720);

    auto *menus = new QMenuBar(this);
    auto *bar = new QToolBar(this);
    // The canvas and panels start without a parent; the scroll areas and layouts below take
    // ownership. The panels come before the object editor because it is handed references to them.
    m_canvas = new DesignCanvas(m_editor);
    m_sheetPanel = new SheetPanel;
    m_objectPanel = new ObjectPanel;
    m_objectEditor = new ObjectEditor(m_editor, *m_sheetPanel, *m_objectPanel, m_services.dialogs, this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("canvasArea"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true); // the canvas fills the view: room to start a rubber band
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(m_sheetPanel);
    sideLayout->addWidget(m_objectPanel);
    sideLayout->addStretch();
    FormKit::scrollPastFields(side);
    auto *sideScroll = new QScrollArea(this);
    sideScroll->setWidget(side);
    sideScroll->setWidgetResizable(true);
    sideScroll->setFixedWidth(360);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Needs the canvas, whose settings it reads, and creates m_note, which the LengthBox loop
    // below connects to.
    QLayout *status = buildStatusLine();
    auto *body = new QHBoxLayout;
    body->addLayout(buildCanvasArea(), 1);
    body->addWidget(sideScroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addLayout(body, 1);
    layout->addLayout(status);

    // Filled last, so that Tab reaches the bar's field box after the panels' fields.
    addFileCommands(menus->addMenu(QStringLiteral("File")), bar);
    m_objectEditor->addCommands(menus, bar);
    addViewCommands(menus->addMenu(QStringLiteral("Tampilan")), bar);
    followCanvas();
    connect(&m_editor.undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    // Runs once all layouts are in place, since only then are the panels' boxes and the grid step
    // box children of this window. A box created later would not report to the note.
    for (LengthBox *box : findChildren<LengthBox *>())
        connect(box, &LengthBox::adjusted, m_note, &QLabel::setText);
    m_objectEditor->showDesign();
    updateTitle();
    // The signals connected above only report changes, so the first title and zoom text are set by
    // hand.
    updateZoomText();
}

void DesignerWindow::addFileCommands(QMenu *menu, QToolBar *bar)
{
    // The local variable hides the method of the same name, hence this-> inside the lambda.
    QAction *newDesign =
        m_objectEditor->addCommand(menu, bar, QStringLiteral("Desain baru"), QKeySequence::New, [this] { this->newDesign(); });
    // Without a stock chooser newDesign() could only return false, so the command is greyed out.
    newDesign->setEnabled(bool(m_services.chooseStock));
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Simpan"), QKeySequence::Save, [this] { save(); });
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Simpan sebagai..."), QKeySequence::SaveAs, [this] { saveAs(); });
    menu->addSeparator();
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Tutup"), QKeySequence(), [this] { tryClose(); });
    bar->addSeparator();
}

void DesignerWindow::addViewCommands(QMenu *menu, QToolBar *bar)
{
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Perbesar"), QKeySequence::ZoomIn, [this] { m_canvas->zoomIn(); });
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Perkecil"), QKeySequence::ZoomOut, [this] { m_canvas->zoomOut(); });
    m_objectEditor->addCommand(menu, bar, QStringLiteral("Pas"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoomToFit(); });
    m_objectEditor->addCommand(menu, bar, QStringLiteral("1:1"), QKeySequence(Qt::CTRL | Qt::Key_1),
                               [this] { m_canvas->setZoom(1.0); });
}

// Where the pointer is, the zoom, the grid.
QLayout *DesignerWindow::buildStatusLine()
{
    // The fixed minimum keeps the zoom text from shifting as the coordinates change length.
    m_pointer = new QLabel;
    m_pointer->setObjectName(QStringLiteral("pointer"));
    m_pointer->setMinimumWidth(170);
    m_zoomText = new QLabel;
    m_zoomText->setObjectName(QStringLiteral("zoomText"));
    m_grid = new QCheckBox(QStringLiteral("Kisi"));
    // The boxes start from the canvas's own settings, so its defaults are kept in one place.
    // followCanvas connects them later, so setting them here sends nothing back.
    m_grid->setChecked(m_canvas->gridVisible());
    m_snap = new QCheckBox(QStringLiteral("Jepret ke kisi"));
    m_snap->setChecked(m_canvas->snapping());
    for (QCheckBox *box : {m_grid, m_snap})
        box->setAccessibleName(box->text());
    m_gridStep = new LengthBox(0.1, 50);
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
    return status;
}

QLayout *DesignerWindow::buildCanvasArea()
{
    m_rulerAcross = new DesignRuler(*m_canvas, Qt::Horizontal);
    m_rulerDown = new DesignRuler(*m_canvas, Qt::Vertical);
    auto *canvasArea = new QGridLayout;
    canvasArea->setSpacing(0);
    // Fills the corner where the two rulers meet, so each ruler runs exactly along its side of the
    // scroll area.
    canvasArea->addItem(new QSpacerItem(DesignRuler::Thickness, DesignRuler::Thickness), 0, 0);
    canvasArea->addWidget(m_rulerAcross, 0, 1);
    canvasArea->addWidget(m_rulerDown, 1, 0);
    canvasArea->addWidget(m_scroll, 1, 1);
    return canvasArea;
}

// The status line and the rulers follow the canvas; the grid fields lead it.
void DesignerWindow::followCanvas()
{
    connect(m_grid, &QCheckBox::toggled, m_canvas, &DesignCanvas::setGridVisible);
    connect(m_snap, &QCheckBox::toggled, m_canvas, &DesignCanvas::setSnapping);
    connect(m_gridStep, &QDoubleSpinBox::valueChanged, m_canvas, &DesignCanvas::setGridStep);
    connect(m_canvas, &DesignCanvas::zoomChanged, this, &DesignerWindow::updateZoomText);
    // The text is rounded to a tenth, but the rulers get the exact position. Each ruler checks its
    // own axis: at x -2, y 10 on a label 30 mm high, only the vertical one draws a marker.
    connect(m_canvas, &DesignCanvas::pointerMoved, this, [this](const QPointF &mm) {
        m_pointer->setText(QStringLiteral("x %1 mm, y %2 mm").arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
        m_rulerAcross->setMarker(mm.x());
        m_rulerDown->setMarker(mm.y());
    });
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitting waits for the first show because the viewport has no final size before the layout
    // has run. Later show events leave the user's zoom alone.
    if (!m_fitted) { // the label fills the room it is given at first
        m_fitted = true;
        zoomToFit();
    }
}

void DesignerWindow::zoomToFit()
{
    // The viewport's size leaves out the scroll area's frame and any scroll bars showing.
    m_canvas->setZoom(m_canvas->fitZoom(m_scroll->viewport()->size()));
}

void DesignerWindow::updateZoomText()
{
    m_zoomText->setText(QStringLiteral("Perbesaran %1%").arg(qRound(m_canvas->zoom() * 100)));
}

QString DesignerWindow::note() const
{
    // Empty until a LengthBox first reports an adjustment; the text then stays until the next one
    // replaces it.
    return m_note->text();
}

QString DesignerWindow::fieldsShown() const
{
    return m_objectPanel->fieldsShown();
}

void DesignerWindow::pickField(const QString &field)
{
    m_objectEditor->pickField(field);
}

int DesignerWindow::addText(const QString &text)
{
    return m_objectEditor->addText(text);
}

int DesignerWindow::addField(const QString &field)
{
    return m_objectEditor->addField(field);
}

int DesignerWindow::addPicture()
{
    return m_objectEditor->addPicture();
}

int DesignerWindow::addLine()
{
    return m_objectEditor->addLine();
}

int DesignerWindow::addFrame()
{
    return m_objectEditor->addFrame();
}

int DesignerWindow::addEllipse()
{
    return m_objectEditor->addEllipse();
}

int DesignerWindow::addBarcode(Symbology symbology, const QString &value)
{
    return m_objectEditor->addBarcode(symbology, value);
}

int DesignerWindow::addImage()
{
    return m_objectEditor->addImage();
}

int DesignerWindow::addImageFile(const QString &path)
{
    return m_objectEditor->addImageFile(path);
}

void DesignerWindow::deleteSelected()
{
    // Goes straight to the DesignEditor, unlike the neighbouring commands, which pass through the
    // object editor.
    m_editor.deleteSelection();
}

void DesignerWindow::copy()
{
    m_objectEditor->copy();
}

void DesignerWindow::cut()
{
    m_objectEditor->cut();
}

void DesignerWindow::paste()
{
    m_objectEditor->paste();
}

bool DesignerWindow::saveChangesFirst()
{
    // A new design that was never saved would be lost as surely as an unsaved change.
    const bool neverSaved = m_report.fileName().isEmpty() && !m_editor.page().objects.isEmpty();
    // An empty page without a file and without changes passes with no question.
    if (!m_editor.isModified() && !neverSaved)
        return true;
    switch (m_services.dialogs->askSaveChanges(this)) {
    case SaveChangesAnswer::Save:
        // Cancelling the file dialog inside save() returns false and so also stops the close or
        // new design that asked.
        return save();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        return false;
    }
    // Reached only for an answer that no case names, and counted as a cancel so that the design is
    // kept.
    return false;
}

bool DesignerWindow::newDesign()
{
    // The question comes before the chooser. If the user answers Discard and then cancels the
    // chooser, the current design is still there, changes included.
    if (!m_services.chooseStock || !saveChangesFirst())
        return false;
    const std::optional<LabelDesign> design = m_services.chooseStock(this);
    if (!design || !design->page)
        return false;
    m_sheetPanel->forgetCustomPaper();
    // The report and the editor each have to be given the new design; with only one of them
    // updated, the window would edit one design while the report held another.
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
    // Comes after the write, so that if SaveToFile throws, the design still counts as changed. The
    // file name stays the same, so the title only has to follow cleanChanged.
    m_editor.markSaved();
    return true;
}

bool DesignerWindow::saveAs()
{
    const QString path = m_services.dialogs->saveFileName(
        this,
        {QStringLiteral("Report and Desain Files (*.lrf)"), QStringLiteral("lrf"), QStringLiteral("Simpan desain sebagai")});
    // An empty path means the dialog was cancelled. Refusing to overwrite also ends the save with
    // false, without asking for another name.
    if (path.isEmpty() || (QFileInfo::exists(path) && !m_services.dialogs->confirm(this, Msg::confirmOverwrite())))
        return false;
    m_report.SaveToFile(path);
    m_editor.markSaved();
    // Called directly because saving an unmodified design under another name need not change the
    // clean state, and cleanChanged would then stay silent.
    updateTitle();
    return true;
}

bool DesignerWindow::tryClose()
{
    if (!saveChangesFirst())
        return false;
    // Names the base class on purpose: the override below calls tryClose, so a plain reject()
    // would recurse.
    QDialog::reject();
    return true;
}

void DesignerWindow::reject()
{
    m_objectEditor->run([this] { tryClose(); }); // Esc, the Close command and the window's close button all ask first
}

void DesignerWindow::updateTitle()
{
    const QString name =
        m_report.fileName().isEmpty() ? QStringLiteral("(desain baru)") : QFileInfo(m_report.fileName()).fileName();
    // Both arguments are filled in by one arg call, so a %2 within a file name is left as it is. A
    // changed a.lrf gives "Desain Label - a.lrf *".
    setWindowTitle(QStringLiteral("Desain Label - %1%2").arg(name, m_editor.isModified() ? QStringLiteral(" *") : QString()));
}
