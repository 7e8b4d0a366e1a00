#pragma once

#include <QStringView>
#include <optional>

namespace DecimalText {

// A number as a person types it: a dot or a comma marks the decimals, as people write either;
// there are no thousands to group. No value for other text, or for what is not a finite number.
std::optional<double> read(QStringView text);

} // namespace DecimalText
