#include "label/Symbologies.h"

#include "core/Messages.h"

#include <algorithm>

namespace {

std::optional<QString> anyText(const QString &)
{
    return std::nullopt;
}

QString asItIs(const QString &value)
{
    return value;
}

std::optional<QString> latin1Only(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() > 0xff)
            return Msg::code128Latin1Only(QString(c));
    return std::nullopt;
}

bool asciiDigits(const QString &value)
{
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The check digit of twelve digits.
QChar ean13CheckDigit(QStringView twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// Twelve digits get their check digit; thirteen must carry the right one. The encoder would make
// an EAN-8, an add-on or a zero-padded number of other lengths.
std::optional<QString> ean13Digits(const QString &value)
{
    if ((value.size() != 12 && value.size() != 13) || !asciiDigits(value))
        return Msg::ean13NeedsDigits();
    if (value.size() == 13 && value[12] != ean13CheckDigit(value))
        return Msg::ean13WrongCheckDigit(value[12], ean13CheckDigit(value));
    return std::nullopt;
}

QString ean13WithCheckDigit(const QString &value)
{
    return value.size() == 12 && asciiDigits(value) ? value + ean13CheckDigit(value) : value;
}

} // namespace

namespace Symbologies {

namespace {
// The row of a symbology; none for a number that names none.
const SymbologyInfo *row(Symbology symbology)
{
    static constexpr SymbologyInfo code128{Symbology::Code128, "code128", "Code 128", 20, true, latin1Only, asItIs};
    static constexpr SymbologyInfo ean13{Symbology::Ean13, "ean13", "EAN-13", 13, true, ean13Digits, ean13WithCheckDigit};
    static constexpr SymbologyInfo dataMatrix{Symbology::DataMatrix, "datamatrix", "DataMatrix", 71, false, anyText, asItIs};
    static constexpr SymbologyInfo qr{Symbology::Qr, "qr", "QR", 58, false, anyText, asItIs};
    switch (symbology) { // no default: a symbology without a row is a warning
    case Symbology::Code128:
        return &code128;
    case Symbology::Ean13:
        return &ean13;
    case Symbology::DataMatrix:
        return &dataMatrix;
    case Symbology::Qr:
        return &qr;
    }
    return nullptr;
}
} // namespace

const SymbologyInfo &of(Symbology symbology)
{
    return *row(symbology);
}

QString title(Symbology symbology)
{
    return QString::fromLatin1(of(symbology).title);
}

QList<Symbology> all()
{
    QList<Symbology> list;
    for (int i = 0; row(Symbology(i)); ++i)
        list << Symbology(i);
    return list;
}

std::optional<Symbology> fromFileName(QStringView name)
{
    for (const Symbology s : all())
        if (name == QLatin1String(of(s).fileName))
            return s;
    return std::nullopt;
}

std::optional<QString> whyNotEncodable(Symbology symbology, const QString &value)
{
    // The encoder takes the value on its command line, which ends it at a NUL.
    if (value.contains(QChar(0)))
        return Msg::symbolValueHasNul();
    return of(symbology).refusal(value);
}

QString shownText(Symbology symbology, const QString &value)
{
    return of(symbology).shownText(value);
}

} // namespace Symbologies
