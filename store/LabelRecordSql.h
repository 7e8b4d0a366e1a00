#pragma once

#include "core/Messages.h"
#include "store/Database.h"
#include "store/LabelRecord.h"

#include <optional>

// The statements that store a label record in datalist, all eight columns, by its key.
namespace LabelRecordSql {

// The seven text columns of a row whose first columns are QRCODE to INFO5, in table order.
LabelRecord readText(const Statement &row);

// JML to QRIMAGE as the database holds them, byte for byte (text that is not UTF-8 included), to
// bind again; NULL is an invalid QVariant.
using StoredValues = QList<QVariant>;

// The text columns after the key (JML to INFO5) of a row read by readText, as stored.
StoredValues storedText(const Statement &row);

// All eight columns of the row stored under the key, if there is one; with asStored, also the
// columns after the key as stored.
std::optional<LabelRecord> read(Database &db, QByteArrayView key, StoredValues *asStored = nullptr);

// The fields of a stored record that differ from a record as it was shown, one a line with the
// field's caption and its stored value (a long one cut): what the user has not seen yet.
QString differences(const LabelRecord &shown, const LabelRecord &stored);

SqlStatement insert(const LabelRecord &record);
// Keys are the stored bytes of the code. A code left as it was keeps its stored bytes. With the
// values as they were read, the row is changed only while it still holds exactly those: a change
// made elsewhere meanwhile is never overwritten.
SqlStatement update(const LabelRecord &record, QByteArrayView originalKey, const StoredValues *asStored = nullptr);
// With the values as they were shown, the row is deleted only while it still holds exactly those.
SqlStatement remove(QByteArrayView key, const StoredValues *asStored = nullptr);

// A statement of a change found no row to change.
class NoRowChanged : public AppError
{
public:
    NoRowChanged() : AppError(Msg::recordNoLongerStored()) {}
};

// Runs the statements of one change inside the open transaction; a statement that finds no row
// to change is refused with NoRowChanged.
void apply(Database &db, const QList<SqlStatement> &change);

// Runs the statements of one change and commits it. A refused change is rolled back whole, so
// that it never stays pending for a later commit.
void applyAndCommit(Database &db, const QList<SqlStatement> &change);

// A write of the record with the given code that the database refused, said in plain words
// naming the code where the program knows them (a code already stored, a role without rights).
[[noreturn]] void refuseNamingCode(const QString &code, const DatabaseError &e);

// Runs a write of the record with the given code, refusals said as refuseNamingCode says them.
template <typename Write>
void writeNamingCode(const QString &code, Write &&write)
{
    try {
        write();
    } catch (const DatabaseError &e) {
        refuseNamingCode(code, e);
    }
}

} // namespace LabelRecordSql
