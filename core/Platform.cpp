#include "core/Platform.h"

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

} // namespace Platform
