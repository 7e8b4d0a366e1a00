/*
 * Puts system calls behind one interface, with a Windows or a POSIX body chosen at compile time.
 * The free functions each answer one question or do one step and report failure by their return
 * value. ChildProcess forwards to QProcess on Windows; elsewhere it spawns the program itself and
 * keeps its number, descriptors and ended flag in Handle. There hasEnded() reaps the child,
 * waitForEnd() repeats that check until time runs out, and killTree() must come before release(),
 * because release() forgets the number that killTree() needs. setEnvironment() acts only on a
 * start that follows it.
 */
#include "core/Platform.h"

#include <QElapsedTimer>
#include <QFileDevice>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <QProcess>
#include <winsock2.h>

#include <io.h>
#include <windows.h>
#else
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Platform {

void keepFreedMemory()
{
#ifdef __GLIBC__
    // The initializer of a local static runs once even when several threads arrive together, so
    // repeated calls cost next to nothing.
    static const bool set = [] {
        // 32 << 20 is 32 MiB: smaller blocks come from the heap, where freed memory can be reused,
        // and not from a mapping of their own that goes back when freed. Setting either value also
        // stops glibc from adjusting these thresholds by itself.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(set);
#endif
}

bool syncToDisk(QFileDevice &file)
{
    // The handle is -1 for a file that is not open. Only data already handed to the system is
    // synced, so a caller with buffered writes must flush first.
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
    // With an error_code the rename reports failure through it and does not throw, which leaves
    // the bool as the only answer.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

bool standardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

bool waitForSocket(qintptr socket, bool forWriting, int ms)
{
#ifdef Q_OS_WIN
    WSAPOLLFD wanted{SOCKET(socket), SHORT(forWriting ? POLLWRNORM : POLLRDNORM), 0};
    // Only 0, the timeout, counts as not ready; SOCKET_ERROR is not 0 and so gives true.
    return WSAPoll(&wanted, 1, ms) != 0;
#else
    pollfd wanted{int(socket), short(forWriting ? POLLOUT : POLLIN), 0};
    const int ready = ::poll(&wanted, 1, ms);
    // A wait cut short by a signal looks like a timeout to the caller, since nothing is known
    // about the socket yet. Other poll errors give true.
    return ready != 0 && !(ready < 0 && errno == EINTR);
#endif
}

bool accessibleToOthers(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    struct stat info;
    // A file that cannot be examined, such as a missing one, gives false as well, so false does
    // not prove that the file exists.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Mode 0640 leaves 0040 after the mask and gives true; 0600 leaves 0 and gives false.
    return (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
#endif
}

bool processIsRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Being refused access still proves that the process exists; other errors count as not
    // running.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // Signal 0 delivers nothing and only checks the target. EPERM means that the process exists
    // but belongs to someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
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

bool ChildProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                         const QString &outputFile, const QString &errorFile)
{
    QProcess &p = m_handle->process;
    p.setWorkingDirectory(workingFolder);
    if (outputFile.isEmpty()) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setInputChannelMode(QProcess::ForwardedInputChannel);
    } else {
        p.setProcessChannelMode(errorFile.isEmpty() ? QProcess::MergedChannels : QProcess::SeparateChannels);
        p.setStandardOutputFile(outputFile);
        if (!errorFile.isEmpty())
            p.setStandardErrorFile(errorFile);
        p.setStandardInputFile(QProcess::nullDevice());
    }
    p.start(program, arguments);
    // Blocks until the program runs or has failed to start, so the result is known without an
    // event loop.
    return p.waitForStarted();
}

void ChildProcess::setEnvironment(const QStringList &variables)
{
    m_handle->process.setEnvironment(variables);
}

bool ChildProcess::hasEnded()
{
    QProcess &p = m_handle->process;
    // The state changes only when QProcess handles the end; waitForFinished(0) makes it look now,
    // without waiting, even if no event loop runs.
    return p.state() == QProcess::NotRunning || p.waitForFinished(0);
}

bool ChildProcess::waitForEnd(int ms)
{
    // hasEnded() comes first because waitForFinished() returns false for a process that is no
    // longer running.
    return hasEnded() || m_handle->process.waitForFinished(ms);
}

void ChildProcess::killTree()
{
    if (m_handle->process.state() != QProcess::NotRunning) {
        m_handle->process.kill();
        m_handle->process.waitForFinished();
    }
}

int ChildProcess::endNotifier() const
{
    return -1;
}

QByteArray ChildProcess::takeOutput()
{
    return m_handle->process.readAll();
}

#else

// What is known about one child. While `ended` is false, pid names a child not yet reaped, so its
// number cannot be reused and may be signalled.
struct ChildProcess::Handle
{
    pid_t pid = -1;
    int pidfd = -1; // kept until the next start, so a notifier on it never sees a reused number
    int output = -1; // the pipe's end from which the child's output is read
    // True before the first start, so killTree() and hasEnded() never act on the pid of -1.
    bool ended = true;
    // Unset means this process's environment is inherited; a set but empty list gives the child an
    // empty one.
    std::optional<std::vector<QByteArray>> environment;

    // Leaves `ended` and the environment alone, so the environment carries over to the next start.
    void release()
    {
        for (int *fd : {&pidfd, &output}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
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

bool ChildProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                         const QString &outputFile, const QString &errorFile)
{
    killTree();
    m_handle->release();
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // These pointers lead into `bytes`, which must stay alive and unchanged until posix_spawn()
    // returns.
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingFolder);

    // The child writes into a pipe of its own unless it writes to files; both of the pipe's ends
    // close here on exec, the copies made for the child's output and error stay open there.
    const QByteArray output = QFile::encodeName(outputFile);
    const QByteArray errors = QFile::encodeName(errorFile);
    int ends[2] = {-1, -1};
    // With an output file no pipe is made and both ends stay -1, which the later checks use to
    // skip closing them.
    if (output.isEmpty() && ::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, before the exec. A relative
    // program path is therefore looked up from the working folder, and standard output must be set
    // up before standard error can copy it.
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    if (output.isEmpty()) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    } else {
        // Opened by the child after its chdir: an absolute path, made so by the caller.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile.isEmpty())
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means the child's own pid becomes the group number, which is why killTree() can
    // signal -pid.
    posix_spawnattr_setpgroup(&attributes, 0); // a group of its own, led by the child
    pid_t pid = -1;
    std::vector<char *> envp;
    if (m_handle->environment) {
        for (QByteArray &variable : *m_handle->environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
    // posix_spawn() does not search PATH, so the program must be given as a path. An empty list
    // set by the caller still holds the closing null pointer here, so it is not mistaken for an
    // unset one.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. If this end stayed open, reading could never reach the
    // end of the pipe.
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (error != 0) {
        if (ends[0] >= 0)
            ::close(ends[0]);
        return false;
    }
    // A process started by the child may still hold the pipe open; without O_NONBLOCK takeOutput()
    // would then hang on it.
    if (ends[0] >= 0)
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_handle->output = ends[0];
    m_handle->pid = pid;
    m_handle->ended = false;
#ifdef SYS_pidfd_open
    // The child has not been reaped yet, so the number is still its own. If the call fails, the -1
    // makes waitForEnd() fall back to short sleeps.
    m_handle->pidfd = int(syscall(SYS_pidfd_open, pid, 0));
#endif
    return true;
}

void ChildProcess::setEnvironment(const QStringList &variables)
{
    std::vector<QByteArray> bytes;
    for (const QString &variable : variables)
        bytes.push_back(variable.toLocal8Bit());
    m_handle->environment = std::move(bytes);
}

bool ChildProcess::hasEnded()
{
    if (m_handle->ended)
        return true;
    int status = 0;
    // 0 means still running. The child's pid or an error both end the tracking, and after that
    // nothing signals or waits for this number again.
    const pid_t reaped = waitpid(m_handle->pid, &status, WNOHANG);
    if (reaped == 0)
        return false;
    m_handle->ended = true; // ended, or not ours to wait for any more
    return true;
}

bool ChildProcess::waitForEnd(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!hasEnded()) {
        // The remaining time is worked out anew each round, as poll may return early: of 200 ms,
        // 50 ms gone leaves 150. With ms at 0 the child is checked once.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        if (m_handle->pidfd >= 0) {
            pollfd ended{m_handle->pidfd, POLLIN, 0};
            ::poll(&ended, 1, int(left));
        } else {
            ::usleep(1000);
        }
    }
    return true;
}

void ChildProcess::killTree()
{
    // A reaped child's number may already belong to another process, so it must not be signalled.
    if (m_handle->ended)
        return;
    ::kill(-m_handle->pid, SIGKILL);
    int status = 0;
    // Waiting removes the killed child from the process table; a signal that interrupts the wait
    // only starts it again.
    while (waitpid(m_handle->pid, &status, 0) < 0 && errno == EINTR) {}
    m_handle->ended = true;
}

int ChildProcess::endNotifier() const
{
    return m_handle->pidfd;
}

QByteArray ChildProcess::takeOutput()
{
    QByteArray output;
    // No pipe exists before a start or when the output went to a file, so the result is empty.
    if (m_handle->output < 0)
        return output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_handle->output, buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break; // the end, or nothing more for now
    }
    return output;
}

#endif

} // namespace Platform
