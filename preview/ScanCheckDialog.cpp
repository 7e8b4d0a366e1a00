#include "preview/ScanCheckDialog.h"

#include "core/Messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ScanCheckDialog::ScanCheckDialog(const ScanResult &result, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanCheckDialog"));
    setWindowTitle(Msg::qrCheckTitle());
    resize(620, 380);

    auto *summary = new QLabel(result.summary());
    summary->setObjectName(QStringLiteral("summary"));
    summary->setWordWrap(true);
    m_list = new QPlainTextEdit;
    m_list->setObjectName(QStringLiteral("findings"));
    m_list->setAccessibleName(QStringLiteral("Kode yang bermasalah"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const ScanFinding &f : result.findings)
        lines << f.text();
    m_list->setPlainText(lines.join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox;
    m_print = buttons->addButton(Msg::printAnyway(), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("printAnyway"));
    m_print->setAccessibleName(Msg::printAnyway());
    m_cancel = buttons->addButton(Msg::cancel(), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAccessibleName(Msg::cancel());
    // A label that will not scan is not printed by a stray Enter.
    m_cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

bool askPrintAnywayWithDialog(QWidget *parent, const ScanResult &result)
{
    ScanCheckDialog dialog(result, parent);
    return dialog.exec() == QDialog::Accepted;
}
