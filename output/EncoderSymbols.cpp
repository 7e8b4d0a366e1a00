#include "output/EncoderSymbols.h"

EncoderSymbols::EncoderSymbols(const QString &programFolder, int concurrentRuns) : m_pool(programFolder, concurrentRuns)
{}

QStringList EncoderSymbols::arguments(Symbology symbology, const QString &value)
{
    // The encoder's symbology numbers. Linear symbols come without text (the label draws it at
    // its own size) and every symbol with the quiet zone its scanners need.
    static constexpr const char *numbers[] = {"20", "13", "71", "58"};
    QStringList args{QStringLiteral("-b"), QLatin1String(numbers[int(symbology)]), QStringLiteral("--quietzones")};
    if (symbology == Symbology::Code128 || symbology == Symbology::Ean13)
        args << QStringLiteral("--notext");
    args << QStringLiteral("-d") << value;
    return args;
}

void EncoderSymbols::renderEach(const QVector<Request> &requests, const Deliver &deliver)
{
    QStringList values;
    values.reserve(requests.size());
    for (const Request &r : requests)
        values << r.value;
    m_pool.run(
        values, [&](int index, const QString &value) { return arguments(requests[index].symbology, value); },
        [&](const EncodedCode &result) {
            EncoderRunner::reportOutput(requests[result.index].record, result.output);
            deliver(result.index, result.png);
        });
}
