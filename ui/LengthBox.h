#pragma once

#include "ui/DecimalBox.h"

// A length in millimetres within bounds. A number typed outside them is taken at the nearest
// bound and said so through adjusted(), instead of losing or changing keys silently (a plain
// spin box refuses the fourth digit of "2000" when its maximum is 1000).
class LengthBox : public DecimalBox
{
    Q_OBJECT
public:
    LengthBox(double min, double max, QWidget *parent = nullptr);

    double highest() const { return m_max; }

signals:
    void adjusted(const QString &message);

private:
    double m_min, m_max;
};
