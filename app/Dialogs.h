#pragma once

#include <QString>
#include <optional>

class QWidget;

// File dialog settings: a name filter such as "CSV File (*.csv)" and the extension added to a
// name typed without one.
struct FileDialogOptions
{
    QString filter;
    QString defaultSuffix;
};

// Every modal question the program asks, behind one interface so that tests can answer.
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
    // File dialogs; an empty result when cancelled.
    virtual QString openFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    // The printer dialog, opened on the current printer; the chosen printer's name, or nullopt
    // when cancelled.
    virtual std::optional<QString> choosePrinter(QWidget *parent, const QString &current) = 0;
    // The error report for an error that does not end the step that met it.
    virtual void reportError(const QString &message) = 0;
};

// The real boxes and dialogs.
class QtDialogs : public Dialogs
{
public:
    bool confirm(QWidget *parent, const QString &text) override;
    void inform(QWidget *parent, const QString &text) override;
    void warn(QWidget *parent, const QString &text) override;
    std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &prompt) override;
    QString openFileName(QWidget *parent, const FileDialogOptions &options) override;
    QString saveFileName(QWidget *parent, const FileDialogOptions &options) override;
    std::optional<QString> choosePrinter(QWidget *parent, const QString &current) override;
    void reportError(const QString &message) override;
};
