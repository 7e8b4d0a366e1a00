#pragma once

#include <QString>
#include <array>

// The layout of the HTML label sheet, as the parameters dialog holds it: texts as typed.
struct SheetSettings
{
    QString columns = QStringLiteral("3");
    QString border = QStringLiteral("1");
    QString spacing = QStringLiteral("0");
    QString padding = QStringLiteral("5");
    QString pictureHeight = QStringLiteral("0");
    QString fontSize = QStringLiteral("1");
    QString fontFace;
    std::array<bool, 4> info{true, false, false, false}; // INFO1..INFO4 shown in each cell
};
