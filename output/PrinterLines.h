#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A small text file of the program folder that keeps a line for each printer: fields separated
// by tabs, the printer's name last. Comments and lines the owner does not understand are kept
// as they are, so that a newer or older program's lines survive a save.
class PrinterLines
{
public:
    using Fields = QList<QByteArray>;
    // Whether the fields before a printer's name are ones the owner can use.
    using Understood = std::function<bool(const Fields &)>;

    PrinterLines(int fieldCount, Understood understood);

    // A missing file holds no lines. Throws AppError when the file cannot be read.
    void load(const QString &path);
    // Written whole through SafeFile, the header comment first. Throws AppError.
    void save(const QString &path, const QByteArray &header) const;

    // The fields of the printer's line; names compare without regard to letter case, as the
    // printer choice does.
    std::optional<Fields> fields(const QString &printer) const;
    void set(const QString &printer, const Fields &fields);
    // The printers that have a line understood, in the file's order.
    QStringList printers() const;

private:
    std::optional<std::pair<Fields, QString>> parse(const QByteArray &line) const;
    int lineOf(const QString &printer) const;

    int m_fieldCount;
    Understood m_understood;
    QList<QByteArray> m_lines;
};
