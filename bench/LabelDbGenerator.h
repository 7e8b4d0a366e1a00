#pragma once

#include <QString>
#include <functional>

// Writes a label database of N records for benchmarks: codes LBL-000001..., quantity 1, two
// information lines, and real encoder pictures (one per code, or one shared by all).
struct LabelDbGenerator
{
    int records = 1000;
    bool pictureForEachCode = true;
    QString encoder = QStringLiteral("zint");

    std::function<void(int made)> progress; // after each stored batch

    static QString code(int i) { return QStringLiteral("LBL-%1").arg(i, 6, 10, QLatin1Char('0')); }
    void write(const QString &databaseFile) const;
};
