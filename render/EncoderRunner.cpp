#include "render/EncoderRunner.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "render/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The operating system's code for a program that cannot be started.
int startErrorCode(const QString &path)
{
    const QFileInfo info(path);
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

QStringList EncoderRunner::arguments(const QString &code)
{
    return {QStringLiteral("-b"),         QStringLiteral("58"), QStringLiteral("--height=300"),
            QStringLiteral("--border=1"), QStringLiteral("-d"), code};
}

QString EncoderRunner::encoderPath() const
{
    return QDir(m_programFolder).filePath(encoderFileName());
}

QString EncoderRunner::outputPath() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("out.png"));
}

QString EncoderRunner::run(const QString &code) const
{
    QDir::setCurrent(m_programFolder); // later bare file names are found here too
    QFile::remove(outputPath());

    const QString program = encoderPath();
    const QStringList args = arguments(code);
    const QString command = program + QLatin1Char(' ') + args.join(QLatin1Char(' '));

    QProcess encoder;
    encoder.setWorkingDirectory(m_programFolder);
    // An encoder that starts helpers of its own must not leave them behind at the time limit.
    Platform::useOwnProcessGroup(encoder);
    encoder.setProcessChannelMode(QProcess::ForwardedChannels);
    encoder.setInputChannelMode(QProcess::ForwardedInputChannel);
    encoder.start(program, args);
    if (!encoder.waitForStarted(m_timeLimitMs))
        throw AppError(Msg::failedToExecute(command, startErrorCode(program)));
    if (!encoder.waitForFinished(m_timeLimitMs)) {
        Platform::killProcessTree(encoder);
        encoder.waitForFinished();
        throw AppError(
            QStringLiteral("The QR encoder did not finish within %1 seconds: %2").arg(m_timeLimitMs / 1000).arg(command));
    }
    return command;
}

std::optional<QByteArray> EncoderRunner::renderStored(const QString &code) const
{
    run(code);
    const std::optional<QByteArray> picture = PictureFiles::loadStored(outputPath());
    QFile::remove(outputPath());
    return picture;
}
