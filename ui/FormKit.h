#pragma once

#include <QFormLayout>
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// Builders that the windows' forms and command bars share, so that every form row and every
// command reads and answers alike.
namespace FormKit {

// A form row whose field screen readers know by the row's text; a name, when given, is the
// field's object name.
template <typename W>
W *addRow(QFormLayout *form, const QString &text, W *field, const char *name = nullptr)
{
    if (name)
        field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(text);
    form->addRow(text, field);
    return field;
}

// A command: an item of the menu and a button of the bar, either of which may be absent. The
// key, when given, is its shortcut and is named in the tool tip. The caller connects it.
QAction *addCommand(QWidget *owner, QMenu *menu, QToolBar *bar, const QString &text, const QKeySequence &key = {});

// The mouse wheel over a scrolled panel scrolls it: a spin box or list box of the panel takes the
// wheel only once it has been clicked or tabbed into, so that no value changes on the way past.
void scrollPastFields(QWidget *panel);

} // namespace FormKit
