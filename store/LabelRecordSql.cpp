#include "store/LabelRecordSql.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QStringList>

namespace LabelRecordSql {
namespace {

SqlParams recordParams(const LabelRecord &record)
{
    SqlParams params;
    for (int i = 0; i < LabelTextColumnCount; ++i) {
        const TextValue &v = record.text[size_t(i)];
        params.append({QStringLiteral(":v%1").arg(i), v ? QVariant(*v) : QVariant()});
    }
    params.append({QStringLiteral(":v7"), record.picture ? QVariant(*record.picture) : QVariant()});
    return params;
}

} // namespace

LabelRecord readText(const Statement &row)
{
    LabelRecord record;
    for (int i = 0; i < LabelTextColumnCount; ++i)
        record.setValue(LabelColumn(i), row.isNull(i) ? TextValue() : TextValue(row.text(i)));
    return record;
}

std::optional<LabelRecord> read(Database &db, QByteArrayView key, StoredValues *asStored)
{
    Statement st(db, QStringLiteral("select %1 from datalist where QRCODE = :code").arg(labelColumnList()));
    st.bind(QStringLiteral(":code"), textBytes(key));
    if (!st.step())
        return std::nullopt;
    LabelRecord record = readText(st);
    if (!st.isNull(LabelTextColumnCount))
        record.picture = st.blob(LabelTextColumnCount);
    if (asStored) {
        asStored->clear();
        for (int i = 1; i < LabelTextColumnCount; ++i)
            asStored->append(st.isNull(i) ? QVariant() : ::textBytes(st.textBytes(i)));
        asStored->append(record.picture ? QVariant(*record.picture) : QVariant());
    }
    return record;
}

SqlStatement insert(const LabelRecord &record)
{
    return {QStringLiteral("insert into datalist (%1) values (:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7)").arg(labelColumnList()),
            recordParams(record)};
}

SqlStatement update(const LabelRecord &record, QByteArrayView originalKey, const StoredValues *asStored)
{
    QStringList assignments;
    for (int i = 0; i < LabelColumnCount; ++i)
        assignments << QStringLiteral("%1 = :v%2").arg(QString::fromLatin1(labelColumnName(LabelColumn(i)))).arg(i);
    SqlParams params = recordParams(record);
    if (record.code() == QString::fromUtf8(originalKey))
        params[0].second = textBytes(originalKey);
    params.append({QStringLiteral(":originalKey"), textBytes(originalKey)});
    QString condition = QStringLiteral("QRCODE = :originalKey");
    if (asStored) {
        for (int i = 1; i < LabelColumnCount; ++i) {
            condition += QStringLiteral(" and %1 is not distinct from :r%2")
                             .arg(QString::fromLatin1(labelColumnName(LabelColumn(i))))
                             .arg(i);
            params.append({QStringLiteral(":r%1").arg(i), asStored->value(i - 1)});
        }
    }
    return {QStringLiteral("update datalist set %1 where %2").arg(assignments.join(QStringLiteral(", ")), condition), params};
}

SqlStatement remove(QByteArrayView key)
{
    return {QStringLiteral("delete from datalist where QRCODE = :code"), {{QStringLiteral(":code"), textBytes(key)}}};
}

void apply(Database &db, const QList<SqlStatement> &change)
{
    for (const SqlStatement &statement : change) {
        db.exec(statement.text, statement.params);
        if (db.changes() == 0)
            throw NoRowChanged();
    }
}

void applyAndCommit(Database &db, const QList<SqlStatement> &change)
{
    db.commitOrRollBack([&] { apply(db, change); });
}

} // namespace LabelRecordSql
