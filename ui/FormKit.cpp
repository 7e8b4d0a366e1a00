#include "ui/FormKit.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QToolBar>

namespace {

class WheelPastFields : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
            return false;
        // Refused here and not accepted: Qt hands the wheel on to the parents, the scroll area.
        event->ignore();
        return true;
    }
};

} // namespace

QAction *FormKit::addCommand(QWidget *owner, QMenu *menu, QToolBar *bar, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(text);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    if (menu)
        menu->addAction(action);
    if (bar) {
        bar->addAction(action);
        bar->widgetForAction(action)->setAccessibleName(text);
    }
    return action;
}

void FormKit::scrollPastFields(QWidget *panel)
{
    auto *filter = new WheelPastFields(panel);
    QList<QWidget *> fields;
    for (auto *box : panel->findChildren<QAbstractSpinBox *>())
        fields << box;
    for (auto *box : panel->findChildren<QComboBox *>())
        fields << box;
    for (QWidget *field : fields) {
        field->setFocusPolicy(Qt::StrongFocus); // not by the wheel: that would let it take the next turn
        field->installEventFilter(filter);
    }
}
