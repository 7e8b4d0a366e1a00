/*
 * Builds a modal dialog with a word-wrapped message above a single cancel button, whose click
 * closes it as rejected.
 */
#include "ui/WaitWindow.h"

#include "core/Messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitWindow::WaitWindow(const QString &text, QWidget *parent) : QDialog(parent), m_text(new QLabel(text, this))
{
    setObjectName(QStringLiteral("WaitWindow"));
    setWindowTitle(Msg::serverWaitTitle());
    setModal(true);
    m_text->setAccessibleName(text);
    m_text->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(Msg::cancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Batal"));
    cancel->setAccessibleName(Msg::cancel());
    // RejectRole makes a click on the button emit the box's rejected(), so it ends in the same
    // reject() as the Escape key.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
}

QString WaitWindow::text() const
{
    // Read back from the label; no separate member holds the message.
    return m_text->text();
}
