#pragma once

#include <QString>

// The folder the program works in: its settings, database, designs and pictures. Started from a
// folder that holds the executable with its files (a build), that folder, as always. Installed
// (the executable in PREFIX/lib/sigilora, the starter files in PREFIX/share/sigilora), the user's
// own DATA_HOME/sigilora, made from the starter files on first start and the user's afterwards.
class WorkFolder
{
public:
    WorkFolder(const QString &executableFolder, const QString &dataHome);

    // $XDG_DATA_HOME, or ~/.local/share when it is not set.
    static QString userDataHome();

    bool isInstalled() const { return !m_starterFolder.isEmpty(); }
    const QString &path() const { return m_path; }

    // Makes the user's folder when it is missing; an existing one and every file in it are left
    // as they are, but for an encoder link added when it has none. Throws AppError.
    void prepare() const;

private:
    void create() const;
    void addEncoder() const;

    QString m_executableFolder;
    QString m_starterFolder; // empty when not installed
    QString m_path;
};
