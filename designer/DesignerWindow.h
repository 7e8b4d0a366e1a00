#pragma once

#include "core/Dialogs.h"
#include "label/DesignEditor.h"

#include <QDialog>
#include <optional>

class DesignCanvas;
class DesignRuler;
class LabelReport;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QWidget;

// What the designer asks of the user, answerable by tests.
struct DesignerServices
{
    Dialogs *dialogs = nullptr; // asks where to save and whether to keep changes; shows errors
    // A new design chosen from the label stock, or none when the user cancelled.
    std::function<std::optional<LabelDesign>(QWidget *parent)> chooseStock;
};

// The modal label designer on the report's design: the paper and the label grid, the objects
// of a label, the canvas with zoom and grid, undo and redo, new, save and save as. It only
// shows and forwards: every change is a step of its DesignEditor.
class DesignerWindow : public QDialog
{
    Q_OBJECT
public:
    // The report's design must have a page.
    DesignerWindow(LabelReport &report, DesignerServices services, QWidget *parent = nullptr);

    DesignEditor &editor() { return m_editor; }
    DesignCanvas &canvas() { return *m_canvas; }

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
    // Runs a command of the window: its error is shown where it starts and goes no further.
    void command(const std::function<void()> &handler);
    void buildSheetPanel(QWidget *panel);
    void buildObjectPanel(QWidget *panel);
    void connectCommands(QMenuBar *menus, QToolBar *bar);
    int addAndSelect(const DesignObject &object);
    bool saveChangesFirst();
    void showSheet();
    void showObject();
    void applySheet();
    void applyObject();
    void updateTitle();
    void updateZoomText();

    LabelReport &m_report;
    DesignEditor m_editor;
    DesignerServices m_services;
    DesignCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignRuler *m_rulerAcross = nullptr, *m_rulerDown = nullptr;
    bool m_showing = false;
    bool m_customPaper = false; // "Khusus" chosen while the size still equals a named paper
    bool m_fitted = false;

    QComboBox *m_paper = nullptr, *m_orientation = nullptr;
    QDoubleSpinBox *m_paperWidth = nullptr, *m_paperHeight = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr, *m_marginTop = nullptr;
    QDoubleSpinBox *m_labelWidth = nullptr, *m_labelHeight = nullptr, *m_gapAcross = nullptr, *m_gapDown = nullptr;
    QSpinBox *m_columns = nullptr, *m_rows = nullptr;
    QLabel *m_moreGrids = nullptr;

    QWidget *m_objectPanel = nullptr;
    QLabel *m_selectionText = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_field = nullptr, *m_align = nullptr, *m_valign = nullptr;
    QLabel *m_fieldsUsed = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr, *m_x = nullptr, *m_y = nullptr, *m_w = nullptr, *m_h = nullptr, *m_lineWidth = nullptr;
    QLabel *m_rotation = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_showValue = nullptr;
    QComboBox *m_symbology = nullptr, *m_color = nullptr, *m_fill = nullptr;
    QComboBox *m_addField = nullptr;

    QLabel *m_zoomText = nullptr, *m_pointer = nullptr, *m_note = nullptr;
    QCheckBox *m_grid = nullptr, *m_snap = nullptr;
    QDoubleSpinBox *m_gridStep = nullptr;
    QAction *m_newDesign = nullptr;
};
