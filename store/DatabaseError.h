#pragma once

#include "core/AppError.h"

// An error of the database engine, with what the engine refused in plain words first where the
// program knows them.
class DatabaseError : public AppError
{
public:
    enum class Reason : unsigned char {
        Other,
        Duplicate, // a key or unique column already holds the value
        Busy, // another program holds the lock
        ConnectionLost, // the server went away; nothing of the transaction stays
    };
    DatabaseError(const QString &engineText, Reason reason = Reason::Other);

    Reason reason() const noexcept { return m_reason; }
    bool isDuplicate() const noexcept { return m_reason == Reason::Duplicate; }

private:
    Reason m_reason;
};
