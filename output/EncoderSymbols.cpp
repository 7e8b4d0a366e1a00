#include "output/EncoderSymbols.h"

#include "core/EncoderLog.h"
#include "core/Messages.h"

EncoderSymbols::EncoderSymbols(const QString &programFolder, int concurrentRuns) : m_pool(programFolder, concurrentRuns)
{}

QStringList EncoderSymbols::options(Symbology symbology)
{
    // Linear symbols come without text (the label draws it at its own size) and every symbol
    // with the quiet zone its scanners need.
    const SymbologyInfo &info = Symbologies::of(symbology);
    QStringList args{QStringLiteral("-b"), QString::number(info.encoderNumber), QStringLiteral("--quietzones")};
    if (info.linear)
        args << QStringLiteral("--notext");
    return args;
}

void EncoderSymbols::renderEach(const QVector<Request> &requests, const Deliver &deliver)
{
    QStringList values;
    values.reserve(requests.size());
    for (const Request &r : requests)
        values << r.value;
    m_pool.run(
        values, [&](int index) { return options(requests[index].symbology); },
        [&](const EncodedCode &result) {
            const Request &request = requests[result.index];
            EncoderLog::said(Msg::recordWithCode(request.record), result.encoderLines, Symbologies::title(request.symbology));
            deliver(result.index, result.png, result.encoderLines);
        });
}
