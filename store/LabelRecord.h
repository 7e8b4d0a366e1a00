#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// Columns of datalist and datalistprn, in table order (the grid lays columns out by position).
enum class LabelColumn { Code, Quantity, Info1, Info2, Info3, Info4, Info5, Picture };

constexpr int LabelColumnCount = 8;
constexpr int LabelTextColumnCount = 7;
constexpr int LabelTextMaxBytes = 255;

const char *labelColumnName(LabelColumn column);
QString labelColumnList(); // "QRCODE, JML, INFO1, ..., QRIMAGE"
QString labelTextColumnList(); // the seven text columns

// Cuts a value to the column size: at most 255 UTF-8 bytes, never inside a character.
QString cutToColumnSize(const QString &value);

using TextValue = std::optional<QString>; // nullopt is SQL NULL

// One label record: the seven text columns and the stored picture (stored format bytes).
struct LabelRecord
{
    std::array<TextValue, LabelTextColumnCount> text;
    std::optional<QByteArray> picture;

    const TextValue &value(LabelColumn column) const { return text[size_t(column)]; }
    void setValue(LabelColumn column, const TextValue &v);
    QString textOf(LabelColumn column) const { return value(column).value_or(QString()); }
    QString code() const { return textOf(LabelColumn::Code); }

    bool operator==(const LabelRecord &) const = default;
};
