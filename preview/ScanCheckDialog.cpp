/*
 * Lists the codes a scan check found trouble with and asks whether to print anyway. The
 * constructor does all the work: it turns each finding into a row under the result's summary and
 * ties the two buttons to accept and reject. The caller reads the answer from the dialog's result,
 * and closing the window counts as a refusal.
 */
#include "preview/ScanCheckDialog.h"

#include "core/Messages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ScanCheckDialog::ScanCheckDialog(const ScanResult &result, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanCheckDialog"));
    setWindowTitle(Msg::qrCheckTitle());
    resize(760, 380);

    auto *summary = new QLabel(result.summary());
    summary->setObjectName(QStringLiteral("summary"));
    summary->setWordWrap(true);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("findings"));
    m_list->setAccessibleName(QStringLiteral("Kode yang bermasalah"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(
        {QStringLiteral("Kode"), QStringLiteral("Objek"), QStringLiteral("Titik per modul"), QStringLiteral("Keterangan")});
    // A code of 255 characters keeps its start and end in view; the whole of it is its tip.
    m_list->setTextElideMode(Qt::ElideMiddle);
    // The first two columns start at fixed widths so that a long code cannot push the explanation
    // out of view; the user can still resize them.
    m_list->header()->resizeSection(0, 200);
    m_list->header()->resizeSection(1, 140);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    QList<QTreeWidgetItem *> items;
    for (const ScanFinding &f : result.findings) {
        // The dots per module stay blank for a finding that has no such figure, rather than
        // showing a misleading number.
        auto *item =
            new QTreeWidgetItem({f.code, f.object, f.hasModules() ? Msg::dotsPerModule(f.dotsPerModule) : QString(), f.reason()});
        item->setToolTip(0, f.code);
        item->setToolTip(1, f.object);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // Only the reason of a finding that fails turns red; the others are listed in the normal
        // colour.
        if (f.fails())
            item->setForeground(3, QColor(176, 0, 0));
        items << item;
    }
    m_list->addTopLevelItems(items);

    auto *buttons = new QDialogButtonBox;
    m_print = buttons->addButton(Msg::printAnyway(), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("printAnyway"));
    m_print->setAccessibleName(Msg::printAnyway());
    QPushButton *cancel = buttons->addButton(Msg::cancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAccessibleName(Msg::cancel());
    // A label that will not scan is not printed by a stray Enter.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}
