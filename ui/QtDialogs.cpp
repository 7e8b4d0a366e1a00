/*
 * Puts questions and messages to the user in modal Qt boxes and turns the way they were closed
 * into plain return values. A question that is dismissed has its own result: an empty string for
 * files, nullopt for typed text and printers, Cancel for unsaved changes. Errors and progress are
 * passed on to ErrorReport and progressWindow.
 */
#include "ui/QtDialogs.h"

#include "core/Messages.h"
#include "ui/ErrorReport.h"
#include "ui/ProgressWindow.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

QString runFileDialog(QWidget *parent, const FileDialogOptions &options, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, options.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile); // no must-exist check: a missing file is reported when read
    // The program asks its own overwrite question where it wants one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(options.filter);
    // Appended to a name typed without a suffix, so the returned path can differ from what was
    // typed; an overwrite question must go by the returned path.
    dialog.setDefaultSuffix(options.defaultSuffix);
    // The second test keeps constFirst() off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool QtDialogs::confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), text, QMessageBox::Yes | QMessageBox::No, parent);
    // The confirmation boxes keep their Yes and No while Qt's own dialogs speak Indonesian.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    // Escape and the close button count as No, the only button with a rejecting role.
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::inform(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informasi"), text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::warn(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, ErrorReport::title(), text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtDialogs::inputText(QWidget *parent, const QString &title, const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // The flag tells OK on an empty field, which gives an empty string, from Cancel, which gives
    // nullopt.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtDialogs::inputSecret(QWidget *parent, const QString &title, const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString QtDialogs::openFileName(QWidget *parent, const FileDialogOptions &options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFileName(QWidget *parent, const FileDialogOptions &options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

SaveChangesAnswer QtDialogs::askSaveChanges(QWidget *parent)
{
    // Starts without buttons because the three below carry their own words and roles; the box owns
    // them, so their pointers hold only while it lives.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), Msg::saveChanges(), QMessageBox::NoButton, parent);
    const auto button = [&](const QString &text, QMessageBox::ButtonRole role) {
        QPushButton *b = box.addButton(text, role);
        b->setAccessibleName(text);
        return b;
    };
    QPushButton *save = button(QStringLiteral("Simpan"), QMessageBox::AcceptRole);
    QPushButton *discard = button(QStringLiteral("Jangan simpan"), QMessageBox::DestructiveRole);
    QPushButton *cancel = button(QStringLiteral("Batal"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // With custom buttons the result of exec() does not name the choice, so the clicked button is
    // compared instead.
    if (box.clickedButton() == save)
        return SaveChangesAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveChangesAnswer::Discard;
    // Cancel, Escape and the close button all end here, so nothing is discarded unless that button
    // was pressed.
    return SaveChangesAnswer::Cancel;
}

std::optional<QString> QtDialogs::choosePrinter(QWidget *parent, const QString &current)
{
    QPrinter printer;
    printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog writes the choice into the printer it was given; only the name leaves, and other
    // settings changed there go with the local object.
    return printer.printerName();
}

void QtDialogs::reportError(const QString &message)
{
    ErrorReport::show(message);
}

// The returned function yields false once the user cancels; the caller has to stop the work
// itself.
Progress QtDialogs::progress(QWidget *parent, const QString &text)
{
    return progressWindow(text, parent);
}
