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

// All eight columns of the row stored under the key, if there is one; with asStored, also the
// columns after the key as stored.
std::optional<LabelRecord> read(Database &db, QByteArrayView key, StoredValues *asStored = nullptr);

SqlStatement insert(const LabelRecord &record);
// Keys are the stored bytes of the code. A code left as it was keeps its stored bytes. With the
// values as they were read, the row is changed only while it still holds exactly those: a change
// made elsewhere meanwhile is never overwritten.
SqlStatement update(const LabelRecord &record, QByteArrayView originalKey, const StoredValues *asStored = nullptr);
SqlStatement remove(QByteArrayView key);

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

// Runs a write of the record with the given code. A code that is already stored is said in
// plain words, naming it, before the engine's text.
template <typename Write>
void writeNamingCode(const QString &code, Write &&write)
{
    try {
        write();
    } catch (const DatabaseError &e) {
        if (!e.isDuplicate())
            throw;
        throw AppError(Msg::withEngineText(Msg::codeAlreadyStored(code), e.message()));
    }
}

} // namespace LabelRecordSql
