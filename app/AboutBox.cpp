#include "app/AboutBox.h"

#include <QStringList>

namespace AboutBox {

Maker maker()
{
    return {QStringLiteral("Tim Sigilora"), QStringLiteral("Jl. Contoh No. 1, Bandung"),
            QStringLiteral("https://sigilora.example"), QStringLiteral("halo@sigilora.example")};
}

QString yearText(const QDate &today)
{
    const QString year = QString::number(today.year()).rightJustified(4, QLatin1Char('0'));
    // A day in 2021 gives "2021" alone; one in 2024 gives the range "2021 - 2024", which text()
    // puts before no other part but after the maker's name.
    return year == QLatin1String("2021") ? year : QStringLiteral("2021 - ") + year;
}

QString text(const QDate &today, const Maker &maker)
{
    const QStringList lines{
        QStringLiteral("Sigilora 24.0"),
        QStringLiteral("Mencetak QRCode dengan cepat, mudah, dan murah."),
        QString(),
        QStringLiteral("Hak cipta (c) %1 %2").arg(maker.name, yearText(today)),
        QString(),
        maker.address,
        QStringLiteral("Website: ") + maker.website,
        QStringLiteral("Email: ") + maker.email,
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace AboutBox
