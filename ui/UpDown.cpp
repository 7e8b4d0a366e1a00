/*
 * Steps the whole number in a line edit that belongs to someone else. Button clicks and the arrow
 * keys, pressed in the field or here, all end in step(), which reads the text afresh, since no
 * number is kept.
 */
#include "ui/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit *field, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_field(field), m_minimum(minimum), m_maximum(maximum)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, d = delta] { step(d); });
        column->addWidget(button);
    }
    // The buttons refuse focus, so Tab stops once, on this widget, and keyPressEvent() serves the
    // arrows.
    setFocusPolicy(Qt::TabFocus);
    field->installEventFilter(this);
}

void UpDown::step(int delta)
{
    bool ok = false;
    const int typed = m_field->text().toInt(&ok);
    // Clamped before stepping too: with a range of 1 to 99, "150" steps down to 98, and unreadable
    // text counts as 1 and steps up to 2.
    const int start = ok ? std::clamp(typed, m_minimum, m_maximum) : m_minimum;
    m_field->setText(QString::number(std::clamp(start + delta, m_minimum, m_maximum)));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        step(event->key() == Qt::Key_Up ? 1 : -1);
    else
        QWidget::keyPressEvent(event);
}
