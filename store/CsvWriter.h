#pragma once

#include "store/LabelRecord.h"

#include <QString>

// Lines of the CSV export: a header, then one line per record numbered from 1.
namespace CsvWriter {

QString header(); // "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4"

// The number, QRCODE, JML and INFO1 to INFO4 joined by ","; NULL gives an empty field.
QString recordLine(int number, const LabelRecord &record);

// A value holding a comma, a quote or a line break is quoted with its quotes doubled, so that
// the import reads it back whole; any other value is written exactly as it is.
QString field(const QString &value);

} // namespace CsvWriter
