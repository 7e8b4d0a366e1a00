#pragma once

#include <QString>
#include <functional>

class QWidget;

// A save-file question of the preview and the designer, answerable by tests.
struct FileQuestion
{
    QString title;
    QString filter; // "PDF Files (*.pdf)"
    QString defaultSuffix; // added to a name typed without one
};

// The chosen path, or an empty text when the user cancelled.
using AskSaveFileName = std::function<QString(QWidget *parent, const FileQuestion &question)>;

QString askSaveFileNameWithDialog(QWidget *parent, const FileQuestion &question);

// "Simpan perubahan?" when a window with unsaved changes is closed or replaced.
enum class SaveChangesAnswer { Save, Discard, Cancel };
using AskSaveChanges = std::function<SaveChangesAnswer(QWidget *parent)>;

SaveChangesAnswer askSaveChangesWithDialog(QWidget *parent);
