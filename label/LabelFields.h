#pragma once

#include "store/LabelRecord.h"

#include <QStringList>

// The print-list columns a design may refer to, and how text objects are filled from a row.
namespace LabelFields {

QStringList textFieldNames(); // QRCODE, JML, INFO1 .. INFO5
QString pictureFieldName(); // QRIMAGE

// Replaces every [NAME] that names a text column (letter case ignored) by the row's value;
// anything else in brackets stays as written.
QString expand(const QString &text, const LabelRecord &row);

// The text columns a text refers to, in the order of their first use.
QStringList fieldsUsed(const QString &text);
// The text with its first field reference replaced by [FIELD], or just [FIELD] when it has none.
QString withField(const QString &text, const QString &field);

} // namespace LabelFields
