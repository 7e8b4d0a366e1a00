#pragma once

#include <QString>

class QFileDevice;

// The few file operations that Qt does not offer; the one place with platform calls.
namespace FileSystem {

// Forces what was written to an open file onto the disk.
bool syncToDisk(QFileDevice &file);
// Renames a file over another, replacing it in one step.
bool replace(const QString &from, const QString &to);

} // namespace FileSystem
