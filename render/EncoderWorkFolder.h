#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A working folder of the encoder, "sigilora-encoder-XXXXXX" in the temporary folder, removed
// with the object. A file inside names the process that uses it, so that removeLeftovers()
// removes only the folders of runs that were killed before they could remove their own.
class EncoderWorkFolder
{
public:
    explicit EncoderWorkFolder(const QString &parent = QDir::tempPath());

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Removes the folders of this form whose process has ended; returns how many went.
    static int removeLeftovers(const QString &parent = QDir::tempPath());

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
