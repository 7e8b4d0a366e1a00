#pragma once

#include <QString>

// A whole number typed as text: an optional sign and decimal digits, within signed 32 bits.
// Anything else, the empty text and blanks included, throws "\"TEXT\" is an invalid integer".
qint32 integerFromText(const QString &text);
