/*
 * Makes a uniquely named folder for encoder runs and writes the process id of its user into it. A
 * later sweep reads that id back to tell folders still in use from those left behind. Both sides
 * depend on the same name pattern and owner file name, so these must change together.
 */
#include "render/EncoderWorkFolder.h"

#include "core/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString ownerName = QStringLiteral("sigilora.owner");

} // namespace

EncoderWorkFolder::EncoderWorkFolder(const QString &parent)
    : m_dir(QDir(parent).filePath(QStringLiteral("sigilora-encoder-XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    // Not synced to the disk: a lock file's sync would cost the first picture more than a run.
    QFile owner(m_dir.filePath(ownerName));
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    // The folder counts as valid only once the whole id is written, because without it a sweep
    // could take the folder after a minute.
    m_valid = owner.open(QIODevice::WriteOnly) && owner.write(pid) == pid.size();
}

int EncoderWorkFolder::removeLeftovers(const QString &parent)
{
    // The wildcard below also finds names such as "sigilora-encoder-old"; only six letters or
    // digits at the end pass here, so other folders are never deleted.
    static const QRegularExpression form(QStringLiteral("^sigilora-encoder-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir dir(parent);
    for (const QFileInfo &folder : dir.entryInfoList({QStringLiteral("sigilora-encoder-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        if (!form.match(folder.fileName()).hasMatch())
            continue;
        QFile owner(QDir(folder.filePath()).filePath(ownerName));
        bool known = false;
        const qint64 pid = owner.open(QIODevice::ReadOnly) ? owner.read(32).trimmed().toLongLong(&known) : 0;
        // An owner file that is missing, empty or not a positive number leaves only the folder's
        // age to decide by.
        if (known && pid > 0) {
            if (Platform::processIsRunning(pid))
                continue; // in use
        } else if (folder.lastModified().secsTo(QDateTime::currentDateTime()) < 60) {
            continue; // made a moment ago, its owner not written yet
        }
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
