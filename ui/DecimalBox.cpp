#include "ui/DecimalBox.h"

#include "core/DecimalText.h"

#include <QRegularExpression>

namespace {

// The number typed, without the prefix and suffix the field shows around it.
QString typedPart(const QString &input, const QString &prefix, const QString &suffix)
{
    QString text = input.trimmed();
    if (!prefix.isEmpty() && text.startsWith(prefix.trimmed()))
        text = text.mid(prefix.trimmed().size());
    if (!suffix.isEmpty() && text.endsWith(suffix.trimmed()))
        text.chop(suffix.trimmed().size());
    return text.trimmed();
}

} // namespace

QValidator::State DecimalBox::validate(QString &input, int &) const
{
    const QString text = typedPart(input, prefix(), suffix());
    if (const auto value = DecimalText::read(text))
        return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
    // What may still become a number: a sign or a mark alone, or nothing yet.
    static const QRegularExpression start(QStringLiteral("^[+-]?[0-9]*[.,]?[0-9]*$"));
    return start.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

double DecimalBox::valueFromText(const QString &text) const
{
    return DecimalText::read(typedPart(text, prefix(), suffix())).value_or(value());
}

void DecimalBox::fixup(QString &input) const
{
    input = textFromValue(value());
}
