/*
 * Builds the message from the program's own sentence for the reason, where it has one, and the
 * engine's text, which is also kept unaltered.
 */
#include "store/DatabaseError.h"

#include "core/Messages.h"

namespace {

QString plainWords(const QString &engineText, DatabaseError::Reason reason)
{
    switch (reason) {
    case DatabaseError::Reason::Busy:
        return Msg::withEngineText(Msg::databaseBusy(), engineText);
    case DatabaseError::Reason::ConnectionLost:
        return Msg::withEngineText(Msg::serverConnectionLost(), engineText);
    case DatabaseError::Reason::NoRights:
        return Msg::withEngineText(Msg::serverNoRights(), engineText);
    // Duplicate, Unreachable, Stopped and Other show the engine's words alone.
    default:
        return engineText;
    }
}

} // namespace

DatabaseError::DatabaseError(const QString &engineText, Reason reason)
    : AppError(plainWords(engineText, reason)), m_engineText(engineText), m_reason(reason)
{}
