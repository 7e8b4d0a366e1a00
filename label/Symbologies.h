#pragma once

#include <QList>
#include <QString>
#include <optional>

// The symbols a barcode object draws through the encoder. A new symbology is an enumerator here
// and its row in Symbologies::of(); the compiler warns about the switch there until the row is in.
enum class Symbology { Code128, Ean13, DataMatrix, Qr };

// What the program knows of one symbology. The design file, the painter, the designer and the
// encoder runner all read it from here.
struct SymbologyInfo
{
    Symbology id;
    const char *fileName; // its name in a design file
    const char *title; // its name shown to the user
    int encoderNumber; // the encoder's symbology number (its -b)
    // Bars that fill their box across, quiet zones inside it, the value as digits under them;
    // otherwise a symbol that keeps its aspect ratio, centred in its box.
    bool linear;
    // Why a value cannot be encoded as it stands, or nothing when it can. A value the encoder
    // would shorten, pad or turn into another symbology is refused here: what prints encodes the
    // value, or nothing does.
    std::optional<QString> (*refusal)(const QString &value);
    // The text under a linear symbol's bars.
    QString (*shownText)(const QString &value);
};

namespace Symbologies {

const SymbologyInfo &of(Symbology symbology);
// Its name shown to the user ("Code 128", "EAN-13", ...).
QString title(Symbology symbology);
// Every symbology, in the order the designer offers them.
QList<Symbology> all();
std::optional<Symbology> fromFileName(QStringView name);

// Why the symbology cannot hold the value, or nothing when it can. An empty value is not
// refused: it prints nothing.
std::optional<QString> whyNotEncodable(Symbology symbology, const QString &value);
QString shownText(Symbology symbology, const QString &value);

} // namespace Symbologies
