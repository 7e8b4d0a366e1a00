#pragma once

#include "print/DesignEditor.h"
#include "print/FileQuestions.h"

#include <QDialog>

class DesignCanvas;
class LabelReport;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

// The modal label designer on the report's design: the paper and the label grid, the objects
// of a label, undo and redo, save and save as. It only shows and forwards: every change is a
// step of its DesignEditor.
class DesignerWindow : public QDialog
{
    Q_OBJECT
public:
    // The report's design must have a page.
    DesignerWindow(LabelReport &report, AskSaveFileName askSaveFileName, QWidget *parent = nullptr);

    DesignEditor &editor() { return m_editor; }
    DesignCanvas &canvas() { return *m_canvas; }

    int addText(const QString &text = QStringLiteral("Text"));
    int addField(const QString &field); // a text object showing [FIELD]
    int addPicture();
    int addLine();
    int addFrame();
    void deleteSelected();
    // Saves to the file the design was loaded from (asks for one when there is none).
    void save();
    // Returns false when the user cancelled.
    bool saveAs();

private:
    void buildSheetPanel(QWidget *panel);
    void buildObjectPanel(QWidget *panel);
    int addAndSelect(const DesignObject &object);
    void showSheet();
    void showObject();
    void applySheet();
    void applyObject();
    void updateTitle();

    LabelReport &m_report;
    DesignEditor m_editor;
    AskSaveFileName m_ask;
    DesignCanvas *m_canvas = nullptr;
    bool m_showing = false;

    QComboBox *m_paper = nullptr, *m_orientation = nullptr;
    QDoubleSpinBox *m_paperWidth = nullptr, *m_paperHeight = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr, *m_marginTop = nullptr;
    QDoubleSpinBox *m_labelWidth = nullptr, *m_labelHeight = nullptr, *m_gapAcross = nullptr, *m_gapDown = nullptr;
    QSpinBox *m_columns = nullptr, *m_rows = nullptr;

    QWidget *m_objectPanel = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_field = nullptr, *m_align = nullptr, *m_valign = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr, *m_x = nullptr, *m_y = nullptr, *m_w = nullptr, *m_h = nullptr, *m_lineWidth = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr;
};
