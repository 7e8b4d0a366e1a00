#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The QR encoder contract: `gebzint` of the program folder renders a code into `out.png` of the
// program folder, which is made the working directory first. The code is one argument, never
// seen by a shell, so nothing in it can add, end or split an option.
class EncoderRunner
{
public:
    static constexpr int DefaultTimeLimitMs = 30000;

    explicit EncoderRunner(QString programFolder, int timeLimitMs = DefaultTimeLimitMs);

    static QString encoderFileName();
    // The options of a QR picture; a run passes them, then the code.
    static QStringList options();
    static QStringList arguments(const QString &code);
    QString encoderPath() const;
    QString outputPath() const;
    const QString &programFolder() const { return m_programFolder; }
    int timeLimitMs() const { return m_timeLimitMs; }

    // The command line of a run as reported: the encoder's path followed by the arguments.
    QString command(const QString &code) const;
    // The messages of a run that cannot be started and of one that exceeds the time limit.
    QString startFailureMessage(const QString &code) const;
    QString timeLimitMessage(const QString &code) const;

    // One run. The output file of an earlier run is removed first, so a run that writes nothing
    // leaves none. Returns the command that was run; throws when the encoder cannot be started
    // or does not finish in time. What the encoder says is logged with the code.
    QString run(const QString &code) const;
    // One run whose picture is taken as a stored value; the output file is removed afterwards.
    std::optional<QByteArray> renderStored(const QString &code) const;

private:
    QString m_programFolder;
    int m_timeLimitMs;
};
