#pragma once

#include "core/Dialogs.h"
#include "label/DesignEditor.h"

#include <QDialog>
#include <optional>

class DesignCanvas;
class DesignRuler;
class LabelReport;
class ObjectEditor;
class ObjectPanel;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QMenu;
class QScrollArea;
class QToolBar;
class QWidget;
class SheetPanel;

// What the designer asks of the user, answerable by tests.
struct DesignerServices
{
    Dialogs *dialogs = nullptr; // asks where to save and whether to keep changes; shows errors
    // A new design chosen from the label stock, or none when the user cancelled.
    std::function<std::optional<LabelDesign>(QWidget *parent)> chooseStock;
};

// The modal label designer on the report's design: it puts together the menus, the canvas with
// its rulers, zoom and grid, and the two panels, and keeps the file commands (new, save, save
// as, close). Every change of the design is a step of its DesignEditor, which its ObjectEditor
// drives.
class DesignerWindow : public QDialog
{
    Q_OBJECT
public:
    // The report's design must have a page.
    DesignerWindow(LabelReport &report, DesignerServices services, QWidget *parent = nullptr);

    DesignEditor &editor() { return m_editor; }
    DesignCanvas &canvas() { return *m_canvas; }

    // The object editor's steps, as the menus run them.
    int addText(const QString &text = QStringLiteral("Teks"));
    int addField(const QString &field); // a text object showing [FIELD]
    int addPicture();
    int addLine();
    int addFrame();
    int addEllipse();
    int addBarcode(Symbology symbology = Symbology::Code128, const QString &value = QStringLiteral("[QRCODE]"));
    // Asks for a PNG, JPEG or SVG file and adds it, kept inside the design; -1 when cancelled.
    int addImage();
    int addImageFile(const QString &path);
    void deleteSelected();
    // Sets the field reference of the selected text object, or the column of a picture.
    void pickField(const QString &field);

    void copy();
    void cut();
    void paste();

    void zoomToFit();

    // Asks about unsaved changes, then starts a design from the label stock. Returns false when
    // the user cancelled at either step.
    bool newDesign();
    // Saves to the file the design was loaded from (asks for one when there is none). Returns
    // false when the user cancelled.
    bool save();
    // Returns false when the user cancelled.
    bool saveAs();
    // Asks about unsaved changes and closes unless the user cancels; returns whether it closed.
    bool tryClose();
    void reject() override;

    // The text shown for the selected text object's fields ("QRCODE, INFO1").
    QString fieldsShown() const;
    // The last word of the status line: a size typed out of bounds and what was taken.
    QString note() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addFileCommands(QMenu *menu, QToolBar *bar);
    void addViewCommands(QMenu *menu, QToolBar *bar);
    QLayout *buildStatusLine();
    QLayout *buildCanvasArea();
    void followCanvas();
    bool saveChangesFirst();
    void updateTitle();
    void updateZoomText();

    LabelReport &m_report;
    DesignEditor m_editor;
    DesignerServices m_services;
    SheetPanel *m_sheetPanel = nullptr;
    ObjectPanel *m_objectPanel = nullptr;
    ObjectEditor *m_objectEditor = nullptr;
    DesignCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignRuler *m_rulerAcross = nullptr, *m_rulerDown = nullptr;
    bool m_fitted = false;

    QLabel *m_zoomText = nullptr, *m_pointer = nullptr, *m_note = nullptr;
    QCheckBox *m_grid = nullptr, *m_snap = nullptr;
    QDoubleSpinBox *m_gridStep = nullptr;
};
