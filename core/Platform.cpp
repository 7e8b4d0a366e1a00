#include "core/Platform.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QFileDevice>
#include <QProcess>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#ifdef SIGILORA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace Platform {

bool syncToDisk(QFileDevice &file)
{
    const int handle = file.handle();
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

bool replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

void useOwnProcessGroup(QProcess &process)
{
#ifdef Q_OS_WIN
    Q_UNUSED(process);
#else
    process.setChildProcessModifier([] { setpgid(0, 0); });
#endif
}

void killProcessTree(QProcess &process)
{
#ifndef Q_OS_WIN
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL); // the group; fails harmlessly when there is none
#endif
    process.kill();
}

bool canSpoolFiles()
{
#ifdef SIGILORA_HAVE_CUPS
    return true;
#else
    return false;
#endif
}

int spoolFile(const QString &printer, const QString &path, const QString &title,
              const QList<QPair<QByteArray, QByteArray>> &options)
{
#ifdef SIGILORA_HAVE_CUPS
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), path.toUtf8().constData(),
                                   title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0)
        throw AppError(Msg::printingFailed(printer, QString::fromUtf8(cupsLastErrorString())));
    return job;
#else
    Q_UNUSED(printer);
    Q_UNUSED(path);
    Q_UNUSED(title);
    Q_UNUSED(options);
    throw AppError(QStringLiteral("No print queue can take files here"));
#endif
}

} // namespace Platform
