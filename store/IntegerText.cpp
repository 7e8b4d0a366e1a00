/*
 * Parses the digits by hand into 64 bits, with one error for whatever does not fit.
 */
#include "store/IntegerText.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <limits>

qint32 integerFromText(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    // Catches the empty text and a lone sign.
    if (i == text.size())
        throw AppError(Msg::invalidInteger(text));
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw AppError(Msg::invalidInteger(text));
        value = value * 10 + (c.unicode() - '0');
        // Lets 2147483648 through, which -2147483648 needs before its sign is applied; stopping
        // here also keeps long input from overflowing value.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            throw AppError(Msg::invalidInteger(text));
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        throw AppError(Msg::invalidInteger(text));
    return qint32(value);
}
