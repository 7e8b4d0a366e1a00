#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QFileDevice;

// What Qt does not offer across platforms; the one place with operating-system calls.
namespace Platform {

// Forces what was written to an open file onto the disk.
bool syncToDisk(QFileDevice &file);
// Renames a file over another, replacing it in one step.
bool replaceFile(const QString &from, const QString &to);

// Keeps memory that the program frees for its next use instead of handing it back to the system
// at once (up to tens of MiB), once set for the whole process. Work that takes and frees large
// buffers for every page or label asks for it: faulting the pages in again each time cost a third
// of writing a PDF and a fifth of the QR check, whose decoders do so on every worker thread.
void keepFreedMemory();

// Whether standard error is a terminal, where progress may be redrawn on one line.
bool standardErrorIsTerminal();

// Waits up to ms milliseconds for a socket to turn readable (or writable); true when it did, or
// when it failed, which the caller's next read or write then reports.
bool waitForSocket(qintptr socket, bool forWriting, int ms);

// Whether the file's mode gives its group or others any access, as libpq asks of a password
// file (never on Windows, where libpq does not ask either).
bool accessibleToOthers(const QString &path);

// Whether a process of this number runs (on this computer). A number that another process took
// over also counts as running.
bool processIsRunning(qint64 pid);

// A program started in a process group of its own; the one way the program starts another. Where
// there is posix_spawn it starts without copying this process's memory map, which costs a large GUI
// program more than the short encoder run itself.
class ChildProcess
{
public:
    ChildProcess();
    ~ChildProcess(); // ends a child still running, with its group
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // False when the program cannot be started. With an output file, what the program writes to
    // its standard output goes there (replacing the file), its standard error too unless an
    // error file is given, and it reads nothing; without one it reads this process's standard
    // input and what it writes is kept for takeOutput().
    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder, const QString &outputFile = {},
               const QString &errorFile = {});
    // The environment of later starts, as NAME=VALUE lines; this process's own when none is set.
    void setEnvironment(const QStringList &variables);
    // True once the child has ended; never waits.
    bool hasEnded();
    // Waits at most so long for the child to end; true once it has.
    bool waitForEnd(int ms);
    // Ends the child and everything in its group, and waits for it.
    void killTree();
    // What the child wrote on its standard output and error, once it has ended. A child that
    // writes more than a pipe holds (64 KiB) waits until its time is up.
    QByteArray takeOutput();
    // A descriptor that turns readable when the child ends (for a QSocketNotifier, which must
    // be gone before the next start); -1 where there is none, and hasEnded() must be asked.
    int endNotifier() const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace Platform
