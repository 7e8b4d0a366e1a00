#include "render/EncoderRunner.h"

#include "core/AppError.h"
#include "core/EncoderLog.h"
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
    return encoderPath() + QLatin1Char(' ') + arguments(code).join(QLatin1Char(' '));
}

QString EncoderRunner::startFailureMessage(const QString &code) const
{
    return Msg::failedToExecute(command(code), startErrorCode(encoderPath()));
}

QString EncoderRunner::timeLimitMessage(const QString &code) const
{
    return QStringLiteral("The QR encoder did not finish within %1 seconds: %2").arg(m_timeLimitMs / 1000).arg(command(code));
}

void EncoderRunner::start(QProcess &encoder, const QString &workingFolder, const QString &code) const
{
    encoder.setWorkingDirectory(workingFolder);
    Platform::useOwnProcessGroup(encoder);
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.setStandardInputFile(QProcess::nullDevice());
    encoder.start(encoderPath(), arguments(code));
}

QString EncoderRunner::run(const QString &code) const
{
    QDir::setCurrent(m_programFolder); // later bare file names are found here too
    QFile::remove(outputPath());

    QProcess encoder;
    start(encoder, m_programFolder, code);
    if (!encoder.waitForStarted(m_timeLimitMs))
        throw AppError(startFailureMessage(code));
    if (!encoder.waitForFinished(m_timeLimitMs)) {
        Platform::killProcessTree(encoder);
        encoder.waitForFinished();
        throw AppError(timeLimitMessage(code));
    }
    EncoderLog::said(Msg::recordWithCode(code), QString::fromLocal8Bit(encoder.readAll()));
    return command(code);
}

std::optional<QByteArray> EncoderRunner::renderStored(const QString &code) const
{
    run(code);
    const std::optional<QByteArray> picture = PictureFiles::loadStored(outputPath());
    QFile::remove(outputPath());
    return picture;
}
