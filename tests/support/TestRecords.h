#pragma once

#include "store/Database.h"
#include "store/LabelRecord.h"
#include "store/LabelRecordSql.h"

#include <QList>
#include <QStringList>

// Test and benchmark data, stored through the program's own insert statement.
namespace TestRecords {

// A record with a code, a quantity and up to five information lines.
inline LabelRecord make(const QString &code, const QStringList &info = {}, const QString &quantity = QStringLiteral("1"),
                        const std::optional<QByteArray> &picture = std::nullopt)
{
    LabelRecord record;
    record.setValue(LabelColumn::Code, code);
    record.setValue(LabelColumn::Quantity, quantity);
    const LabelColumn infos[] = {LabelColumn::Info1, LabelColumn::Info2, LabelColumn::Info3, LabelColumn::Info4,
                                 LabelColumn::Info5};
    for (int i = 0; i < info.size() && i < 5; ++i)
        record.setValue(infos[i], info[i]);
    record.picture = picture;
    return record;
}

// Adds the records to the write transaction, which the caller commits.
inline void add(Database &db, const QList<LabelRecord> &records)
{
    LabelRecordSql::apply(db, [&] {
        QList<SqlStatement> inserts;
        for (const LabelRecord &record : records)
            inserts << LabelRecordSql::insert(record);
        return inserts;
    }());
}

// Stores the records and commits. One prepared statement serves them all, so a benchmark's
// 100,000 records take no longer than their writing.
inline void store(Database &db, const QList<LabelRecord> &records)
{
    if (records.isEmpty())
        return;
    db.beginWrite();
    Statement insert(db, LabelRecordSql::insert(records.first()).text);
    for (const LabelRecord &record : records) {
        insert.bindAll(LabelRecordSql::insert(record).params);
        insert.step();
        insert.reset();
    }
    db.commit();
}

} // namespace TestRecords
