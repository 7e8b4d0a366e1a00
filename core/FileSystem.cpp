/*
 * Wraps syncing an open file to the disk and renaming over an existing one, and returns false on
 * failure instead of throwing.
 */
#include "core/FileSystem.h"

#include <QFileDevice>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace FileSystem {

bool syncToDisk(QFileDevice &file)
{
    // A file that is not open has no valid handle.
    const int handle = file.handle();
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

bool replace(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

} // namespace FileSystem
