/*
 * Builds the row of icon buttons and turns a click into clicked() with the button's enum value.
 * That value is also the index into the hints, the icons and m_buttons, so their orders must
 * agree. Buttons start disabled until setButtonEnabled() turns them on.
 */
#include "app/RecordNavigator.h"

#include "app/Icons.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QToolButton>

QString RecordNavigator::hint(Button button)
{
    // Button::Edit has the value 6 and so gives "Koreksi".
    static const QStringList hints{QStringLiteral("Awal"),    QStringLiteral("Sebelum"), QStringLiteral("Lanjut"),
                                   QStringLiteral("Akhir"),   QStringLiteral("Tambah"),  QStringLiteral("Hapus"),
                                   QStringLiteral("Koreksi"), QStringLiteral("Simpan"),  QStringLiteral("Batal"),
                                   QStringLiteral("Refresh")};
    return hints[int(button)];
}

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = Button(i);
        // The places of these two in m_buttons stay null, which setButtonEnabled() checks for.
        if (which == Button::Delete || which == Button::Refresh)
            continue;
        auto *b = new QToolButton(this);
        b->setObjectName(hint(which));
        b->setToolTip(hint(which));
        b->setAccessibleName(hint(which));
        b->setIcon(Icons::navigator(i));
        b->setIconSize(QSize(18, 18));
        b->setAutoRaise(true);
        // A click leaves the focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, which] { emit clicked(which); });
        row->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
}

void RecordNavigator::setButtonEnabled(Button which, bool enabled)
{
    if (QToolButton *b = button(which))
        b->setEnabled(enabled);
}
