#pragma once

#include "store/Database.h"

#include <QString>

// The list filter of the Data menu: records whose code, INFO1 or INFO2 holds the keyword.
namespace KeywordFilter {

// The file's LIKE ignores the case of ASCII letters and knows no escape character; the server's
// ILIKE with an empty escape matches the same.
inline QString condition(SqlDialect dialect = SqlDialect::File)
{
    if (dialect == SqlDialect::Server)
        return QStringLiteral(
            "QRCODE ilike :keyword escape '' or INFO1 ilike :keyword escape '' or INFO2 ilike :keyword escape ''");
    return QStringLiteral("QRCODE like :keyword or INFO1 like :keyword or INFO2 like :keyword");
}

inline SqlParams params(const QString &keyword)
{
    return {{QStringLiteral(":keyword"), QStringLiteral("%") + keyword + QStringLiteral("%")}};
}

} // namespace KeywordFilter
