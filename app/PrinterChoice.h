#pragma once

#include <QStringList>

// The entry a printer name selects: the first equal to it when letter case is ignored, or -1.
inline int printerIndexIgnoringCase(const QStringList &printers, const QString &name)
{
    for (int i = 0; i < printers.size(); ++i)
        if (QString::compare(printers[i], name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
