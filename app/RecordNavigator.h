#pragma once

#include <QWidget>
#include <array>

class QToolButton;

// The record navigator: one row of icon buttons that fill the bar, each with its hint as tool tip.
class RecordNavigator : public QWidget
{
    Q_OBJECT
public:
    // Button order of the hint list; Delete and Refresh are not shown.
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit RecordNavigator(QWidget *parent = nullptr);

    static QString hint(Button button);
    QToolButton *button(Button button) const { return m_buttons[size_t(button)]; }
    void setButtonEnabled(Button button, bool enabled);

signals:
    void clicked(RecordNavigator::Button button);

private:
    std::array<QToolButton *, ButtonCount> m_buttons{};
};
