#include "output/EncoderSymbols.h"

EncoderSymbols::EncoderSymbols(const QString &programFolder, int concurrentRuns) : m_pool(programFolder, concurrentRuns)
{}

QStringList EncoderSymbols::arguments(Symbology symbology, const QString &value)
{
    // Linear symbols come without text (the label draws it at its own size) and every symbol
    // with the quiet zone its scanners need.
    const SymbologyInfo &info = Symbologies::of(symbology);
    QStringList args{QStringLiteral("-b"), QString::number(info.encoderNumber), QStringLiteral("--quietzones")};
    if (info.linear)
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
        [&](const EncodedCode &result) { deliver(result.index, result.png); });
}
