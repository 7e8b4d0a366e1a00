#include "core/Platform.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QFileDevice>
#include <QProcess>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <QFile>

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;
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

bool standardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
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

bool processIsRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QueueState queueState(const QString &printer)
{
#ifdef SIGILORA_HAVE_CUPS
    // A connection of our own, so that an unreachable server costs seconds, not minutes.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return QueueState::ServiceDown;
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr);
    const ipp_status_t error = cupsLastError();
    httpClose(http);
    if (!dest)
        return error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error == IPP_STATUS_ERROR_INTERNAL ? QueueState::ServiceDown
                                                                                                   : QueueState::Missing;
    const auto option = [&](const char *key) {
        const char *value = cupsGetOption(key, dest->num_options, dest->options);
        return QByteArray(value ? value : "");
    };
    const QByteArray accepting = option("printer-is-accepting-jobs");
    const QByteArray state = option("printer-state");
    cupsFreeDests(1, dest);
    if (accepting == "false" || accepting == "0")
        return QueueState::Rejecting;
    return state == "5" ? QueueState::Paused : QueueState::Ready; // IPP printer-state 5: stopped
#else
    Q_UNUSED(printer);
    return QueueState::Unknown;
#endif
}

std::optional<int> printerResolution(const QString &printer)
{
#ifdef SIGILORA_HAVE_CUPS
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return 0;
    int dpi = 0;
    const QByteArray name = printer.toUtf8();
    if (cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr)) {
        if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest)) {
            if (ipp_attribute_t *value = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
                ipp_res_t units{};
                int down = 0;
                const int across = ippGetResolution(value, 0, &down, &units);
                dpi = units == IPP_RES_PER_CM ? qRound(across * 2.54) : across;
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return dpi;
#else
    Q_UNUSED(printer);
    return std::nullopt;
#endif
}

#ifdef Q_OS_WIN

struct ChildProcess::Handle
{
    QProcess process;
};

ChildProcess::ChildProcess() : m_handle(std::make_unique<Handle>())
{}

ChildProcess::~ChildProcess()
{
    killTree();
}

bool ChildProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess &p = m_handle->process;
    p.setWorkingDirectory(workingFolder);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(program, arguments);
    return p.waitForStarted();
}

bool ChildProcess::hasEnded()
{
    QProcess &p = m_handle->process;
    return p.state() == QProcess::NotRunning || p.waitForFinished(0);
}

void ChildProcess::killTree()
{
    if (m_handle->process.state() != QProcess::NotRunning) {
        killProcessTree(m_handle->process);
        m_handle->process.waitForFinished();
    }
}

int ChildProcess::endNotifier() const
{
    return -1;
}

#else

struct ChildProcess::Handle
{
    pid_t pid = -1;
    int pidfd = -1; // kept until the next start, so a notifier on it never sees a reused number
    bool ended = true;

    void release()
    {
        if (pidfd >= 0)
            ::close(pidfd);
        pidfd = -1;
        pid = -1;
    }
};

ChildProcess::ChildProcess() : m_handle(std::make_unique<Handle>())
{}

ChildProcess::~ChildProcess()
{
    killTree();
    m_handle->release();
}

bool ChildProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    killTree();
    m_handle->release();
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingFolder);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0); // a group of its own, led by the child
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    m_handle->pid = pid;
    m_handle->ended = false;
#ifdef SYS_pidfd_open
    m_handle->pidfd = int(syscall(SYS_pidfd_open, pid, 0));
#endif
    return true;
}

bool ChildProcess::hasEnded()
{
    if (m_handle->ended)
        return true;
    int status = 0;
    const pid_t reaped = waitpid(m_handle->pid, &status, WNOHANG);
    if (reaped == 0)
        return false;
    m_handle->ended = true; // ended, or not ours to wait for any more
    return true;
}

void ChildProcess::killTree()
{
    if (m_handle->ended)
        return;
    ::kill(-m_handle->pid, SIGKILL);
    int status = 0;
    while (waitpid(m_handle->pid, &status, 0) < 0 && errno == EINTR) {}
    m_handle->ended = true;
}

int ChildProcess::endNotifier() const
{
    return m_handle->pidfd;
}

#endif

} // namespace Platform
