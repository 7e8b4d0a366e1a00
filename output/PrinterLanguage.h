#pragma once

#include "output/PrinterLines.h"

#include <QString>
#include <QStringList>
#include <optional>

// How a printer is spoken to. Through its driver (Qt and the printing system, the default), or
// directly in a label printer's own language: the labels drawn as dots at the printer's
// resolution and sent as that language's bitmaps.
struct PrinterLanguage
{
    enum Kind { Driver, Zpl, Tspl };
    static constexpr int Resolutions[] = {203, 300, 600};
    static constexpr int DefaultPort = 9100;
    static constexpr double DefaultWidthMm = 104; // a four-inch print head
    static constexpr int MaxSpeed = 14; // inches per second

    Kind kind = Driver;
    int dpi = 203;
    int darkness = -1; // below 0: the printer's own
    int speed = 0; // inches per second; 0: the printer's own
    double widthMm = DefaultWidthMm; // the widest the printer prints
    QString address; // host[:port] of a printer on the network; empty: its queue in the printing system

    bool direct() const { return kind != Driver; }
    double dotsPerMm() const { return dpi / 25.4; }
    // Darkness in the language's own scale: ZPL 0 to 30, TSPL 0 to 15.
    int maxDarkness() const { return kind == Tspl ? 15 : 30; }
    // "ZPL"; "Driver" for the driver.
    QString name() const { return nameOf(kind); }
    static QString nameOf(Kind kind);
    // "zpl" or "tspl" as written on the command line, letter case ignored.
    static std::optional<Kind> fromName(QStringView name);

    bool operator==(const PrinterLanguage &) const = default;
};

// The language of each printer, kept in a small text file of the program folder, one printer a
// line: "LANGUAGE<TAB>DPI<TAB>DARKNESS<TAB>SPEED<TAB>WIDTH MM<TAB>ADDRESS<TAB>PRINTER NAME". A
// printer without a line is spoken to through its driver.
class PrinterLanguages
{
public:
    PrinterLanguages();
    static QString fileName() { return QStringLiteral("bahasa-printer.txt"); }

    // A missing file holds none. Throws AppError when the file cannot be read.
    static PrinterLanguages load(const QString &path);
    // Written whole through SafeFile. Throws AppError.
    void save(const QString &path) const;

    PrinterLanguage of(const QString &printer) const;
    void set(const QString &printer, const PrinterLanguage &language);
    // Printers on the network that speak a label language, by the names given them here.
    QStringList networkPrinters() const;

private:
    PrinterLines m_lines;
};
