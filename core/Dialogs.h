#pragma once

#include <QString>
#include <optional>

class QWidget;

// File dialog settings: a name filter such as "CSV File (*.csv)", the extension added to a name
// typed without one, and the dialog's title (the platform's own when empty).
struct FileDialogOptions
{
    QString filter;
    QString defaultSuffix;
    QString title;
};

// The answer to "Simpan perubahan?".
enum class SaveChangesAnswer { Save, Discard, Cancel };

// Every modal question the program asks, behind one interface so that tests can answer. The
// main window, the preview and the designer all ask through it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // "Konfirmasi" with Yes and No: true only for Yes.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;
    // "Informasi" with OK.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // A warning of the label engine (a printer it cannot select, labels it cannot prepare), OK.
    virtual void warn(QWidget *parent, const QString &text) = 0;
    // An input box; nullopt when cancelled or closed.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &prompt) = 0;
    // The same for a secret: what is typed is not shown.
    virtual std::optional<QString> inputSecret(QWidget *, const QString &, const QString &) { return std::nullopt; }
    // File dialogs; an empty result when cancelled. They never ask about overwriting: the
    // program asks its own question where it wants one.
    virtual QString openFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    // "Simpan perubahan?" with Simpan / Jangan simpan / Batal, when unsaved work would be closed.
    virtual SaveChangesAnswer askSaveChanges(QWidget *parent) = 0;
    // The printer dialog, opened on the current printer; the chosen printer's name, or nullopt
    // when cancelled.
    virtual std::optional<QString> choosePrinter(QWidget *parent, const QString &current) = 0;
    // The error report, for an error that a handler shows where it starts.
    virtual void reportError(const QString &message) = 0;
};
