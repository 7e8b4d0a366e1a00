/*
 * Turns the settings of a printer into the six text fields of a line and back, leaving the file
 * itself to PrinterLines. languageOf() is the single judge of a line: the constructor hands it to
 * PrinterLines as the test of what is understood, and of() uses it again to read the fields. A
 * change to the format therefore has to be made in both languageOf() and set().
 */
#include "output/PrinterLanguage.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Must begin with '#', so that it is never taken for a printer's line. If the wording changes, a
// file saved earlier keeps its old header as a comment under the new one.
const QByteArray header = "# Bahasa tiap printer: bahasa (driver, zpl, tspl), resolusi (dpi), kegelapan (- bawaan printer), "
                          "kecepatan (inci/detik, - bawaan printer), lebar cetak (mm), alamat jaringan (- antrean printer), "
                          "nama printer";

QByteArray optionalNumber(int value)
{
    return value < 0 ? QByteArray("-") : QByteArray::number(value);
}

// Three outcomes: `none` for "-", the number when it lies within min and max inclusive, and
// nullopt for anything else, which makes the whole line not understood.
std::optional<int> numberOrNone(const QByteArray &field, int min, int max, int none)
{
    if (field == "-")
        return none;
    bool ok = false;
    const int value = field.toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<PrinterLanguage> languageOf(const PrinterLines::Fields &fields)
{
    PrinterLanguage language;
    const auto kind = PrinterLanguage::fromName(QString::fromUtf8(fields.value(0)));
    // fromName() knows only the label languages, so "driver" is accepted here, in lower case only,
    // as set() writes it.
    if (!kind && fields.value(0) != "driver")
        return std::nullopt;
    language.kind = kind.value_or(PrinterLanguage::Driver);
    bool ok = false;
    language.dpi = fields.value(1).toInt(&ok);
    if (!ok
        || std::find(std::begin(PrinterLanguage::Resolutions), std::end(PrinterLanguage::Resolutions), language.dpi)
            == std::end(PrinterLanguage::Resolutions))
        return std::nullopt;
    // The limit depends on the kind, which must be set by now: a darkness of 20 is accepted for
    // ZPL but rejects a TSPL line.
    const auto darkness = numberOrNone(fields.value(2), 0, language.maxDarkness(), -1);
    const auto speed = numberOrNone(fields.value(3), 1, PrinterLanguage::MaxSpeed, 0);
    language.widthMm = fields.value(4).toDouble(&ok);
    if (!darkness || !speed || !ok || !std::isfinite(language.widthMm) || language.widthMm <= 0 || language.widthMm > 1000)
        return std::nullopt;
    language.darkness = *darkness;
    language.speed = *speed;
    language.address = fields.value(5) == "-" ? QString() : QString::fromUtf8(fields.value(5));
    return language;
}

} // namespace

QString PrinterLanguage::nameOf(Kind kind)
{
    switch (kind) {
    case Zpl:
        return QStringLiteral("ZPL");
    case Tspl:
        return QStringLiteral("TSPL");
    case Driver:
        break;
    }
    return QStringLiteral("Driver");
}

std::optional<PrinterLanguage::Kind> PrinterLanguage::fromName(QStringView name)
{
    // Driver is left out on purpose: its name gives nullopt, just as an unknown one does.
    for (const Kind kind : {Zpl, Tspl})
        if (name.compare(nameOf(kind), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

PrinterLanguages::PrinterLanguages() : m_lines(6, [](const PrinterLines::Fields &f) { return languageOf(f).has_value(); })
{}

PrinterLanguages PrinterLanguages::load(const QString &path)
{
    PrinterLanguages languages;
    languages.m_lines.load(path);
    return languages;
}

void PrinterLanguages::save(const QString &path) const
{
    m_lines.save(path, header);
}

PrinterLanguage PrinterLanguages::of(const QString &printer) const
{
    const auto fields = m_lines.fields(printer);
    // The dereference holds because fields() returns only lines that languageOf() has already
    // accepted.
    return fields ? *languageOf(*fields) : PrinterLanguage();
}

void PrinterLanguages::set(const QString &printer, const PrinterLanguage &language)
{
    const QByteArray kind = language.direct() ? language.name().toLower().toUtf8() : QByteArray("driver");
    // No white space belongs in an address, and a tab would break the line.
    QString address = language.address;
    address.remove(QRegularExpression(QStringLiteral("\\s")));
    // The order must match the indexes in languageOf(). A negative darkness and a speed of 0 both
    // become "-", which reads back as -1 and 0.
    m_lines.set(printer,
                {kind, QByteArray::number(language.dpi), optionalNumber(language.darkness),
                 language.speed > 0 ? QByteArray::number(language.speed) : QByteArray("-"),
                 QByteArray::number(language.widthMm, 'g', 6), address.isEmpty() ? QByteArray("-") : address.toUtf8()});
}

QStringList PrinterLanguages::networkPrinters() const
{
    QStringList names;
    // A line set to the driver may still carry an address; it is not listed.
    for (const QString &printer : m_lines.printers())
        if (const PrinterLanguage language = of(printer); language.direct() && !language.address.isEmpty())
            names << printer;
    return names;
}
