#include "ui/FormKit.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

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
