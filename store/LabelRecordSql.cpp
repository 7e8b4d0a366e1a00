/*
 * Builds the insert, update and delete statements for datalist with their parameters, reads a row
 * back, and runs a list of such statements as one change. A caller can have read keep the stored
 * bytes of the columns after the key and hand them to update or remove, which then add them to the
 * condition. If the row has changed since, the condition matches nothing and apply throws
 * NoRowChanged, which ends the change before its commit.
 */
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
        // The names :v0 to :v6 follow the column order, and insert and update rely on them.
        params.append({QStringLiteral(":v%1").arg(i), v ? QVariant(*v) : QVariant()});
    }
    params.append({QStringLiteral(":v7"), record.picture ? QVariant(*record.picture) : QVariant()});
    return params;
}

// " and JML is not distinct from :r1 ..." for the columns after the key as they were read.
QString unchangedSince(const StoredValues &asStored, SqlParams &params)
{
    QString condition;
    for (int i = 1; i < LabelColumnCount; ++i) {
        // A plain = gives NULL when either side is NULL, so a row with a NULL in INFO1 would never
        // match; this form treats two NULLs as equal.
        condition +=
            QStringLiteral(" and %1 is not distinct from :r%2").arg(QString::fromLatin1(labelColumnName(LabelColumn(i)))).arg(i);
        // The key is not in asStored, so column 1, JML, is entry 0 and QRIMAGE is entry 6.
        params.append({QStringLiteral(":r%1").arg(i), asStored.value(i - 1)});
    }
    return condition;
}

} // namespace

LabelRecord readText(const Statement &row)
{
    LabelRecord record;
    for (int i = 0; i < LabelTextColumnCount; ++i)
        record.setValue(LabelColumn(i), row.isNull(i) ? TextValue() : TextValue(row.text(i)));
    return record;
}

StoredValues storedText(const Statement &row)
{
    StoredValues values;
    for (int i = 1; i < LabelTextColumnCount; ++i)
        values.append(row.isNull(i) ? QVariant() : ::textBytes(row.textBytes(i)));
    return values;
}

QString differences(const LabelRecord &shown, const LabelRecord &stored)
{
    static const char *const captions[LabelTextColumnCount] = {"Kode",        "Jumlah",      "Informasi 1", "Informasi 2",
                                                               "Informasi 3", "Informasi 4", "Informasi 5"};
    constexpr qsizetype longest = 60;
    QStringList lines;
    for (int i = 0; i < LabelTextColumnCount; ++i) {
        const TextValue &value = stored.text[size_t(i)];
        if (value == shown.text[size_t(i)])
            continue;
        QString text = value ? QLatin1Char('"') + value->left(longest) + QLatin1Char('"') : QStringLiteral("(kosong)");
        // The dots go in before the closing quote: of 61 characters the first 60 are shown, then
        // the dots.
        if (value && value->size() > longest)
            text.insert(text.size() - 1, QStringLiteral("..."));
        lines << QString::fromLatin1(captions[i]) + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

void refuseNamingCode(const QString &code, const DatabaseError &e)
{
    if (e.isDuplicate())
        throw AppError(Msg::withEngineText(Msg::codeAlreadyStored(code), e.message()));
    if (e.reason() == DatabaseError::Reason::NoRights)
        throw AppError(Msg::withEngineText(Msg::noRightToSave(code), e.engineText()));
    throw e;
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
    // Both forms are taken from the same row, so they belong to one state of the record; the
    // picture comes last, where unchangedSince looks for it.
    if (asStored) {
        *asStored = storedText(st);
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
    // Bytes that are not valid UTF-8 change when decoded and encoded again, so an unedited code is
    // bound as its original bytes instead. Entry 0 is :v0, the QRCODE.
    if (record.code() == QString::fromUtf8(originalKey))
        params[0].second = textBytes(originalKey);
    params.append({QStringLiteral(":originalKey"), textBytes(originalKey)});
    QString condition = QStringLiteral("QRCODE = :originalKey");
    if (asStored)
        condition += unchangedSince(*asStored, params);
    return {QStringLiteral("update datalist set %1 where %2").arg(assignments.join(QStringLiteral(", ")), condition), params};
}

SqlStatement remove(QByteArrayView key, const StoredValues *asStored)
{
    SqlParams params{{QStringLiteral(":code"), textBytes(key)}};
    QString condition = QStringLiteral("QRCODE = :code");
    if (asStored)
        condition += unchangedSince(*asStored, params);
    return {QStringLiteral("delete from datalist where ") + condition, params};
}

void apply(Database &db, const QList<SqlStatement> &change)
{
    for (const SqlStatement &statement : change) {
        // The statements run in list order, and the first one without a matching row ends the run
        // with the earlier ones already executed, so the caller needs a transaction.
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
