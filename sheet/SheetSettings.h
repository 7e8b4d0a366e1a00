#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The layout of the HTML label sheet, as the parameters dialog holds it: texts as typed. The
// values given here are the dialog's at every start.
struct SheetSettings
{
    // The settings at start with a font list: its first font, else the font field's own text.
    static SheetSettings initial(const QStringList &fonts)
    {
        SheetSettings settings;
        if (!fonts.isEmpty())
            settings.fontFace = fonts.first();
        return settings;
    }

    QString columns = QStringLiteral("3");
    QString border = QStringLiteral("1");
    QString spacing = QStringLiteral("0");
    QString padding = QStringLiteral("5");
    QString pictureHeight = QStringLiteral("0");
    QString fontSize = QStringLiteral("1");
    QString fontFace = QStringLiteral("cmbhuruf");
    std::array<bool, 4> info{true, false, false, false}; // INFO1..INFO4 shown in each cell
};
