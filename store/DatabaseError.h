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
        Unreachable, // no server answered (refused, or silent past the connect timeout): worth trying again
        Stopped, // the user stopped waiting for the server
        NoRights, // the server's role may not do it
    };
    DatabaseError(const QString &engineText, Reason reason = Reason::Other);

    Reason reason() const noexcept { return m_reason; }
    bool isDuplicate() const noexcept { return m_reason == Reason::Duplicate; }
    // The engine's own words, for a caller that says in its own what was refused.
    const QString &engineText() const noexcept { return m_engineText; }

private:
    QString m_engineText;
    Reason m_reason;
};
