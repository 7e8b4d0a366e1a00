/*
 * Writes files so that a failure never leaves a half-written target. A SafeFile opens a uniquely
 * named part file, takes bytes through write() or device(), and commit() flushes, compares sizes,
 * closes and renames, in that order. Any failed step goes through fail(), which removes the part
 * file and throws; the destructor removes one that was never committed. writeNew() skips the part
 * file, and removeLeftovers() finds abandoned ones by the name pattern that partFileName()
 * produces.
 */
#include "core/SafeFile.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>

namespace {

// Shared by writers on any thread, hence atomic; negative means no limit.
std::atomic<qint64> writeLimit{-1};

// A name beside the target that no other writer uses; removeLeftovers() knows it by its form.
QString partFileName(const QString &target)
{
    // For "a.pdf" this gives a name like ".a.pdf.00000000000000ff.part". Staying in the target's
    // folder keeps the final rename within one file system.
    const QFileInfo info(target);
    return info.dir().filePath(QStringLiteral(".%1.%2.part")
                                   .arg(info.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

bool isPartFileName(const QString &name)
{
    // Must match what partFileName() builds, 16 lower-case hex digits included; a user's
    // ".notes.part" does not match.
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[0-9a-f]{16}\\.part$"));
    return form.match(name).hasMatch();
}

} // namespace

SafeFile::SafeFile(const QString &target, Durability durability)
    : m_target(target), m_file(partFileName(target)), m_durability(durability)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(Msg::unableToCreateFile(m_target));
    // The new file takes the place of the old one, so it keeps the old one's permissions.
    if (const QFileInfo old(m_target); old.exists())
        m_file.setPermissions(old.permissions());
}

SafeFile::~SafeFile()
{
    if (!m_committed) {
        m_file.close();
        m_file.remove();
    }
}

void SafeFile::writeAll(const QString &target, QByteArrayView bytes, Durability durability)
{
    SafeFile file(target, durability);
    file.write(bytes);
    file.commit();
}

bool SafeFile::writeNew(const QString &target, QByteArrayView bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const qint64 limit = writeLimit;
    // NewOnly proved that this call created the file, so removing it on failure cannot destroy
    // older contents.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush() || file.size() != bytes.size()
        || (limit >= 0 && file.size() > limit)) {
        file.close();
        file.remove();
        throw AppError(Msg::unableToCreateFile(target));
    }
    return true;
}

int SafeFile::removeLeftovers(const QString &folder, const QDateTime &notAfter)
{
    int removed = 0;
    const QDir dir(folder);
    // Part names start with a dot, so QDir::Hidden is needed to list them. The wildcard is only a
    // first sieve; isPartFileName() decides.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        if (isPartFileName(file.fileName()) && file.lastModified() <= notAfter && QFile::remove(file.filePath()))
            ++removed;
    return removed;
}

void SafeFile::setWriteLimitForTesting(qint64 bytes)
{
    writeLimit = bytes;
}

void SafeFile::write(QByteArrayView bytes)
{
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        fail();
}

bool SafeFile::flushToDisk()
{
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return false;
    const qint64 limit = writeLimit;
    if (limit >= 0 && m_file.size() > limit)
        return false;
    return m_durability == Durability::Checked || Platform::syncToDisk(m_file);
}

void SafeFile::commit()
{
    if (m_committed)
        return;
    // The position includes bytes still in the buffer, so it is taken before the flush: 1000
    // written but a size of 600 fails. A writer using device() must leave the position at the end.
    const qint64 written = m_file.pos();
    // What arrived in the file, not what the writer believes it wrote.
    if (!flushToDisk() || m_file.size() != written)
        fail();
    // Closed before the rename because Windows may refuse to move an open file.
    m_file.close();
    if (!Platform::replaceFile(m_file.fileName(), m_target))
        fail();
    m_committed = true;
}

void SafeFile::fail()
{
    m_file.close();
    m_file.remove();
    m_committed = true; // nothing left to clean up
    throw AppError(Msg::unableToCreateFile(m_target));
}
