/*
 * Starts the encoder program for one code, waits for it within a time limit and picks up the
 * picture it leaves in the program folder. The paths, the argument list and the messages are built
 * from the folder and the code by small helpers, so a reported command matches the one started.
 * Runs in the same folder share one output file, so they must follow one another.
 */
#include "render/EncoderRunner.h"

#include "core/AppError.h"
#include "core/EncoderLog.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "render/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The operating system's code for a program that cannot be started.
int startErrorCode(const QString &path)
{
    const QFileInfo info(path);
    // The cause is worked out from the file after the failed start. Existence is asked first,
    // since a missing file is not executable either and would otherwise be reported as 13.
    if (!info.exists())
        return 2; // no such file
    if (!info.isExecutable() || info.isDir())
        return 13; // permission denied
    return 8; // not a program
}

} // namespace

EncoderRunner::EncoderRunner(QString programFolder, int timeLimitMs)
    : m_programFolder(std::move(programFolder)), m_timeLimitMs(timeLimitMs)
{}

QString EncoderRunner::encoderFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("gebzint.exe");
#else
    return QStringLiteral("gebzint");
#endif
}

QStringList EncoderRunner::options()
{
    return {QStringLiteral("-b"), QStringLiteral("58"), QStringLiteral("--height=300"), QStringLiteral("--border=1")};
}

QStringList EncoderRunner::arguments(const QString &code)
{
    return options() << QStringLiteral("-d") << code;
}

QString EncoderRunner::encoderPath() const
{
    return QDir(m_programFolder).filePath(encoderFileName());
}

QString EncoderRunner::outputPath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("out.png"));
}

QString EncoderRunner::command(const QString &code) const
{
    // Joined with spaces and without quotes, this text is for reports; the run itself passes the
    // list, where a code with spaces stays one argument.
    return encoderPath() + QLatin1Char(' ') + arguments(code).join(QLatin1Char(' '));
}

QString EncoderRunner::startFailureMessage(const QString &code) const
{
    return Msg::failedToExecute(command(code), startErrorCode(encoderPath()));
}

QString EncoderRunner::timeLimitMessage(const QString &code) const
{
    // Whole seconds: 30000 ms is reported as 30, and 1500 ms would be reported as 1.
    return Msg::encoderTimeLimit(m_timeLimitMs / 1000, command(code));
}

QString EncoderRunner::run(const QString &code) const
{
    // The working directory belongs to the whole process and stays changed after the run.
    QDir::setCurrent(m_programFolder); // later bare file names are found here too
    QFile::remove(outputPath());

    Platform::ChildProcess encoder;
    if (!encoder.start(encoderPath(), arguments(code), m_programFolder))
        throw AppError(startFailureMessage(code));
    if (!encoder.waitForEnd(m_timeLimitMs)) {
        encoder.killTree();
        throw AppError(timeLimitMessage(code));
    }
    EncoderLog::said(Msg::recordWithCode(code), QString::fromLocal8Bit(encoder.takeOutput()));
    return command(code);
}

std::optional<QByteArray> EncoderRunner::renderStored(const QString &code) const
{
    run(code);
    // This throws when the run left no file or an unsound one; the removal below is then skipped,
    // and the next run clears the file before it starts.
    const std::optional<QByteArray> picture = PictureFiles::loadStored(outputPath());
    QFile::remove(outputPath());
    return picture;
}
