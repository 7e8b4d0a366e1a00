#pragma once

#include "core/Dialogs.h"

// The real boxes, Qt's own dialogs and the progress window. The program's own windows among the
// questions (print dialog, QR check, stock chooser) are added above, where they live.
class QtDialogs : public Dialogs
{
public:
    bool confirm(QWidget *parent, const QString &text) override;
    void inform(QWidget *parent, const QString &text) override;
    void warn(QWidget *parent, const QString &text) override;
    std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &prompt) override;
    std::optional<QString> inputSecret(QWidget *parent, const QString &title, const QString &prompt) override;
    QString openFileName(QWidget *parent, const FileDialogOptions &options) override;
    QString saveFileName(QWidget *parent, const FileDialogOptions &options) override;
    SaveChangesAnswer askSaveChanges(QWidget *parent) override;
    std::optional<QString> choosePrinter(QWidget *parent, const QString &current) override;
    void reportError(const QString &message) override;
    Progress progress(QWidget *parent, const QString &text) override;
};
