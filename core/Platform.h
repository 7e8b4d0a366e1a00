#pragma once

#include <QString>

class QFileDevice;
class QProcess;

// What Qt does not offer across platforms; the one place with operating-system calls.
namespace Platform {

// Forces what was written to an open file onto the disk.
bool syncToDisk(QFileDevice &file);
// Renames a file over another, replacing it in one step.
bool replaceFile(const QString &from, const QString &to);

// Makes the process, once started, the leader of a process group of its own, so that
// killProcessTree() also ends the children it starts.
void useOwnProcessGroup(QProcess &process);
// Ends a running process and, where useOwnProcessGroup() was applied, everything in its group.
void killProcessTree(QProcess &process);

} // namespace Platform
