#include "ui/LengthBox.h"

#include "core/Messages.h"

LengthBox::LengthBox(double min, double max, QWidget *parent) : DecimalBox(parent), m_min(min), m_max(max)
{
    // Any number of the right form is typed whole; the bounds apply once it is entered.
    setRange(-1e6, 1e6);
    setDecimals(2);
    setSingleStep(0.5);
    setSuffix(QStringLiteral(" mm"));
    setKeyboardTracking(false);
    // Connected first, so that whoever follows the value reads it already within bounds.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double typed) {
        const double taken = std::clamp(typed, m_min, m_max);
        if (taken == typed)
            return;
        setValue(taken);
        emit adjusted(Msg::sizeAdjusted(accessibleName(), typed, taken));
    });
}
