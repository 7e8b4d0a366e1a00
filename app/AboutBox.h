#pragma once

#include <QDate>
#include <QString>

// The About box text for a given day.
namespace AboutBox {

struct Maker
{
    QString name;
    QString address;
    QString website;
    QString email;
};

Maker maker();
QString yearText(const QDate &today);
QString text(const QDate &today, const Maker &maker = AboutBox::maker());

} // namespace AboutBox
