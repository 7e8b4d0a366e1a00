#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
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

// Whether files can go straight to the printing system's queue (CUPS).
bool canSpoolFiles();
// Hands a PDF file to a printer's queue with options of the printing system ("PageSize",
// "copies", ...) and returns the job's number. Throws AppError when the queue refuses it.
int spoolFile(const QString &printer, const QString &path, const QString &title,
              const QList<QPair<QByteArray, QByteArray>> &options);

} // namespace Platform
