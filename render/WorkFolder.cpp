#include "render/WorkFolder.h"

#include <QDateTime>
#include <QLockFile>
#include <QRegularExpression>

namespace {

const QString lockName = QStringLiteral("sigilora.lock");

} // namespace

WorkFolder::WorkFolder(const QString &parent) : m_dir(QDir(parent).filePath(QStringLiteral("sigilora-encoder-XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    auto lock = std::make_unique<QLockFile>(m_dir.filePath(lockName));
    lock->setStaleLockTime(0); // only a process that is gone makes it stale, however long it runs
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

WorkFolder::~WorkFolder() = default;

int WorkFolder::removeLeftovers(const QString &parent)
{
    static const QRegularExpression form(QStringLiteral("^sigilora-encoder-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir dir(parent);
    for (const QFileInfo &folder : dir.entryInfoList({QStringLiteral("sigilora-encoder-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        if (!form.match(folder.fileName()).hasMatch())
            continue;
        const QString lockPath = QDir(folder.filePath()).filePath(lockName);
        // A folder made a moment ago may not have its lock yet.
        if (!QFileInfo::exists(lockPath) && folder.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
            continue;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a running program's, or not ours to take
        lock.unlock();
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
