#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QLockFile;

// A working folder of the encoder, "sigilora-encoder-XXXXXX" in the temporary folder, removed
// with the object. A lock inside says that it is in use, so that removeLeftovers() removes only
// the folders of runs that were killed before they could remove their own.
class WorkFolder
{
public:
    explicit WorkFolder(const QString &parent = QDir::tempPath());
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return m_dir.isValid() && m_lock; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Removes the folders of this form whose program has ended; returns how many went.
    static int removeLeftovers(const QString &parent = QDir::tempPath());

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock; // goes before the folder
};
