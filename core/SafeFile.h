#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>

// A file written whole or not at all. The bytes go to a new file beside the target; commit()
// flushes them to the disk, checks the size that arrived there and renames the new file over
// the target. Until then, and whenever a step fails, the target keeps its old contents and the
// new file is removed. Every failure throws AppError(Msg::unableToCreateFile(target)).
//
// QSaveFile is not used: on Qt 6.4 its commit() reports success when the last flush fails on a
// full disk, leaving an empty file behind.
class SafeFile
{
public:
    // Synced files are forced onto the disk before the rename, so a power cut leaves the old file
    // or the new one. Checked files skip that step: for many small files that can be made again
    // (pictures rendered from their codes), where a sync per file would cost more than the file.
    enum class Durability { Synced, Checked };

    explicit SafeFile(const QString &target, Durability durability = Durability::Synced);
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Writes the whole of a file in one go.
    static void writeAll(const QString &target, QByteArrayView bytes, Durability durability = Durability::Synced);
    // Writes a file that does not exist yet straight under its name, without the new file beside
    // it and the rename: there is no old contents to keep. False, touching nothing, when the
    // file cannot be made new (it exists); a write that fails removes what it began and throws.
    // Not synced to the disk (as Checked).
    static bool writeNew(const QString &target, QByteArrayView bytes);

    void write(QByteArrayView bytes);
    // For writers that stream into a device (the PDF writer); commit() checks what they wrote.
    QIODevice &device() { return m_file; }
    void commit();

    const QString &target() const { return m_target; }

    // Removes the new files that writes cut short by a killed run left in the folder (the names
    // this class gives them), except those changed after `notAfter`: a running writer keeps
    // changing its file. Returns how many went.
    static int removeLeftovers(const QString &folder, const QDateTime &notAfter);

    // Tests make a full disk without mounting one: the writes of every SafeFile after the
    // given number of bytes fail as a full disk would. A negative limit turns this off.
    static void setWriteLimitForTesting(qint64 bytes);

private:
    [[noreturn]] void fail();
    bool flushToDisk();

    QString m_target;
    QFile m_file;
    Durability m_durability;
    bool m_committed = false;
};
