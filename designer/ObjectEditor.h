#pragma once

#include "core/Dialogs.h"
#include "label/DesignEditor.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QObject>
#include <functional>

class ObjectPanel;
class QComboBox;
class QMenuBar;
class QToolBar;
class SheetPanel;

// Edits the design's objects through a DesignEditor: the commands of the Ubah, Sisipkan and
// Susun menus, the clipboard, and the edits the two panels offer, which it keeps showing what
// the design holds.
class ObjectEditor : public QObject
{
    Q_OBJECT
public:
    // Everything given must outlive the editor; dialogs may be none (tests that drive it).
    ObjectEditor(DesignEditor &editor, SheetPanel &sheetPanel, ObjectPanel &objectPanel, Dialogs *dialogs, QWidget *window);

    // Adds the Ubah, Sisipkan and Susun menus and their tool buttons.
    void addCommands(QMenuBar *menus, QToolBar *bar);
    // A command of the designer: a menu item, a tool button unless the bar is none, a key. It
    // runs through run().
    template <typename Step>
    QAction *addCommand(QMenu *menu, QToolBar *bar, const QString &text, const QKeySequence &key, Step step)
    {
        QAction *action = FormKit::addCommand(m_window, menu, bar, text, key);
        connect(action, &QAction::triggered, this, [this, step] { run(step); });
        return action;
    }
    // Runs a command of the designer: its error is shown where it starts and goes no further,
    // and the panels show what holds, not what was refused.
    void run(const std::function<void()> &command);
    void showDesign();

    int addText(const QString &text);
    int addField(const QString &field); // a text object showing [FIELD]
    int addPicture();
    int addLine();
    int addFrame();
    int addEllipse();
    int addBarcode(Symbology symbology, const QString &value);
    // Asks for a PNG, JPEG or SVG file and adds it, kept inside the design; -1 when cancelled.
    int addImage();
    int addImageFile(const QString &path);
    // Sets the field reference of the selected text object, or the column of a picture.
    void pickField(const QString &field);

    void copy();
    void cut();
    void paste();

private:
    void addEditCommands(QMenu *menu, QToolBar *bar);
    void addInsertCommands(QMenu *menu, QToolBar *bar);
    void addArrangeCommands(QMenu *menu, QToolBar *bar);
    void showObject();

    DesignEditor &m_editor;
    SheetPanel &m_sheetPanel;
    ObjectPanel &m_objectPanel;
    Dialogs *m_dialogs;
    QWidget *m_window;
};
