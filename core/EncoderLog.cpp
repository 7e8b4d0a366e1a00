/*
 * Trims the encoder's output and logs what is left as one info message, so blank lines alone log
 * nothing.
 */
#include "core/EncoderLog.h"

#include "core/Messages.h"

Q_LOGGING_CATEGORY(encoderLog, "sigilora.encoder", QtInfoMsg)

namespace EncoderLog {

void said(const QString &record, const QString &encoderLines, const QString &symbology)
{
    const QString lines = encoderLines.trimmed();
    if (!lines.isEmpty())
        qCInfo(encoderLog).noquote() << Msg::encoderSaid(record, lines, symbology);
}

} // namespace EncoderLog
