#pragma once

#include <QLoggingCategory>
#include <QString>

// The encoder's own lines (its warnings and errors, in English) are logged with the record they
// are about; they never reach standard error bare.
Q_DECLARE_LOGGING_CATEGORY(encoderLog)

namespace EncoderLog {

// Logs what the encoder said about a record; nothing when it said nothing.
// The symbol is named by its symbology when it is not the record's QR picture.
void said(const QString &record, const QString &encoderLines, const QString &symbology = QStringLiteral("QR"));

} // namespace EncoderLog
