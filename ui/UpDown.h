#pragma once

#include <QWidget>

class QLineEdit;

// Two arrow buttons that step the number in a field by one within a range, stopping at the
// ends; the Up and Down keys in the field step as well. The field itself takes any text.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(QLineEdit *field, int minimum, int maximum, QWidget *parent = nullptr);

    void step(int delta);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_field;
    int m_minimum;
    int m_maximum;
};
