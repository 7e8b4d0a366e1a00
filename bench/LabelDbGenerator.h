#pragma once

#include <QString>
#include <functional>

// Writes a label database of N records for benchmarks: codes LBL-000001..., quantity 1 (or as told), two
// information lines, and real encoder pictures (one per code, or one shared by all).
struct LabelDbGenerator
{
    int records = 1000;
    bool pictureForEachCode = true;
    QString encoder = QStringLiteral("zint");

    std::function<void(int made)> progress; // after each stored batch
    std::function<int(int record)> quantity; // of the record numbered from 1; 1 without it

    static QString code(int i) { return QStringLiteral("LBL-%1").arg(i, 6, 10, QLatin1Char('0')); }
    void write(const QString &databaseFile) const;
};
