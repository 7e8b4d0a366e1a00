#include "core/RunningCopy.h"

#include <QDir>
#include <QLockFile>
#include <QRandomGenerator>

namespace {

const QString pattern = QStringLiteral(".sigilora-run-*.lock");

} // namespace

RunningCopy::RunningCopy(const QString &programFolder)
{
    const QDir folder(programFolder);
    // Each copy holds a lock of its own; one that can be taken belongs to a copy that has ended
    // (QLockFile knows the process is gone) and is cleared on the way.
    for (const QString &name : folder.entryList({pattern}, QDir::Files | QDir::Hidden)) {
        QLockFile other(folder.filePath(name));
        other.setStaleLockTime(0); // only a process that is gone makes a lock stale, never its age
        if (other.tryLock(0))
            other.unlock();
        else
            m_othersRunning = true;
    }
    m_lock = std::make_unique<QLockFile>(folder.filePath(
        QStringLiteral(".sigilora-run-%1.lock").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0); // an unwritable folder marks nothing; the program still runs
}

RunningCopy::~RunningCopy() = default;
