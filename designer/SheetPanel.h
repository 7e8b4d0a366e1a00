#pragma once

#include "label/LabelDesign.h"

#include <QGroupBox>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// The paper and its label grid as fields ("Kertas dan label"). It shows a sheet and offers what
// the fields then say as an edit; whether the design takes it is not its business.
class SheetPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit SheetPanel(QWidget *parent = nullptr);

    void showSheet(const SheetLayout &sheet);
    // A new design starts at its own paper, not at the "Khusus" chosen for the last one.
    void forgetCustomPaper() { m_customPaper = false; }

signals:
    // The shown sheet as the fields now say; a label of no size is never offered.
    void edited(const SheetLayout &sheet);

private:
    void offerEdit();

    SheetLayout m_shown;
    bool m_showing = false;
    bool m_customPaper = false; // "Khusus" chosen while the size still equals a named paper

    QComboBox *m_paper = nullptr, *m_orientation = nullptr;
    QDoubleSpinBox *m_paperWidth = nullptr, *m_paperHeight = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr, *m_marginTop = nullptr;
    QDoubleSpinBox *m_labelWidth = nullptr, *m_labelHeight = nullptr, *m_gapAcross = nullptr, *m_gapDown = nullptr;
    QSpinBox *m_columns = nullptr, *m_rows = nullptr;
    QLabel *m_moreGrids = nullptr;
};
