#pragma once

#include "AppError.h"

#include <QString>

// A whole number typed as text: optional sign, decimal digits, within signed 32 bits. Anything
// else, the empty text included, is refused with the "invalid integer" message.
inline qint32 integerFromText(const QString &text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    const bool plain = !text.isEmpty() && text.trimmed() == text && !text.contains(QLatin1Char('_'));
    if (!ok || !plain)
        throw AppError(Msg::invalidInteger(text));
    return value;
}
