#pragma once

#include <QStringList>

// The printing system's printers, listed once per run in the system's order, and the one
// currently selected for printing (the system's default at first).
class SystemPrinter
{
public:
    SystemPrinter() = default;
    SystemPrinter(QStringList names, int current) : m_names(std::move(names)), m_current(current) {}

    static SystemPrinter fromSystem();

    // The entry a printer name selects: the first equal to it when letter case is ignored, or -1.
    static int indexIgnoringCase(const QStringList &printers, const QString &name)
    {
        for (int i = 0; i < printers.size(); ++i)
            if (QString::compare(printers[i], name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    const QStringList &printers() const { return m_names; }
    int PrinterIndex() const { return m_current; }
    void setPrinterIndex(int index) { m_current = (index >= 0 && index < m_names.size()) ? index : -1; }
    QString currentName() const { return m_current >= 0 ? m_names[m_current] : QString(); }

private:
    QStringList m_names;
    int m_current = -1;
};
