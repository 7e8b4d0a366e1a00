#pragma once

#include "store/Database.h"

#include <QString>

// The list filter of the Data menu: records whose code, INFO1 or INFO2 holds the keyword.
namespace KeywordFilter {

inline QString condition()
{
    return QStringLiteral("QRCODE like :keyword or INFO1 like :keyword or INFO2 like :keyword");
}

inline SqlParams params(const QString &keyword)
{
    return {{QStringLiteral(":keyword"), QStringLiteral("%") + keyword + QStringLiteral("%")}};
}

} // namespace KeywordFilter
