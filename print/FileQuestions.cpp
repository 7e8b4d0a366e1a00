/*
 * Asks the two questions with real dialogs, through functions whose signatures fit AskSaveFileName
 * and AskSaveChanges, so a window that takes such a function can be given these or a replacement.
 * Cancelling is an ordinary answer in both: an empty path or Cancel.
 */
#include "print/FileQuestions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString askSaveFileNameWithDialog(QWidget *parent, const FileQuestion &question)
{
    QFileDialog dialog(parent, question.title);
    // In save mode Qt by default asks before it accepts the name of an existing file.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(question.filter);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

SaveChangesAnswer askSaveChangesWithDialog(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Konfirmasi"), QStringLiteral("Simpan perubahan?"),
                    QMessageBox::NoButton, parent);
    const auto button = [&](const QString &text, QMessageBox::ButtonRole role) {
        QPushButton *b = box.addButton(text, role);
        b->setAccessibleName(text);
        return b;
    };
    QPushButton *save = button(QStringLiteral("Simpan"), QMessageBox::AcceptRole);
    QPushButton *discard = button(QStringLiteral("Jangan simpan"), QMessageBox::DestructiveRole);
    QPushButton *cancel = button(QStringLiteral("Batal"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and the window's close button count as this button, so they end in Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChangesAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveChangesAnswer::Discard;
    return SaveChangesAnswer::Cancel;
}
