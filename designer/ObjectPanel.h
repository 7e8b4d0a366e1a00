#pragma once

#include "label/LabelDesign.h"

#include <QGroupBox>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;

// The selected object as fields ("Objek terpilih"): those its kind has are open, the others
// closed. It shows an object and offers what the fields then say as an edit.
class ObjectPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit ObjectPanel(QWidget *parent = nullptr);

    // Shows the one selected object, or says how many are selected when that is not one.
    void showSelection(qsizetype count, const DesignObject *single);
    // The fields the shown object's text uses ("QRCODE, INFO1").
    QString fieldsShown() const;

signals:
    // The shown object as the fields now say.
    void edited(const DesignObject &object);
    // A field chosen from "Kolom data".
    void fieldPicked(const QString &field);

private:
    void offerEdit();

    std::optional<DesignObject> m_shown; // none while not exactly one object is selected
    bool m_showing = false;

    QLabel *m_selectionText = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_field = nullptr, *m_align = nullptr, *m_valign = nullptr;
    QLabel *m_fieldsUsed = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr, *m_x = nullptr, *m_y = nullptr, *m_w = nullptr, *m_h = nullptr, *m_lineWidth = nullptr;
    QLabel *m_rotation = nullptr;
    QCheckBox *m_bold = nullptr, *m_italic = nullptr, *m_showValue = nullptr;
    QComboBox *m_symbology = nullptr, *m_color = nullptr, *m_fill = nullptr;
};
