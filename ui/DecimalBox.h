#pragma once

#include <QDoubleSpinBox>

// A number field that takes a dot or a comma as the decimal mark, whatever its locale shows:
// "4.5" is four and a half, never 45. Leaving the field shows the number as it was understood.
class DecimalBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
};
