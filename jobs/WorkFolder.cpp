#include "jobs/WorkFolder.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "jobs/ProgramFiles.h"
#include "render/EncoderRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

WorkFolder::WorkFolder(const QString &executableFolder, const QString &dataHome)
    : m_executableFolder(QDir::cleanPath(executableFolder)), m_path(m_executableFolder)
{
    // A build folder has its settings beside the executable; an installed program has them only
    // among the shared starter files.
    const QString starters = QDir::cleanPath(m_executableFolder + QStringLiteral("/../../share/sigilora"));
    if (!QFileInfo::exists(m_executableFolder + QLatin1Char('/') + ProgramFiles::settingsFileName())
        && QFileInfo::exists(starters + QLatin1Char('/') + ProgramFiles::settingsFileName())) {
        m_starterFolder = starters;
        m_path = QDir::cleanPath(dataHome + QStringLiteral("/sigilora"));
    }
}

QString WorkFolder::userDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void WorkFolder::prepare() const
{
    if (!isInstalled())
        return;
    if (!QFileInfo(m_path).isDir())
        create();
    addEncoder();
}

void WorkFolder::create() const
{
    // Filled beside its place and renamed into it: a start that fails half-way leaves no
    // half-made folder that later starts would take as the user's.
    const QString partial = m_path + QStringLiteral(".new-%1").arg(QCoreApplication::applicationPid());
    QDir(partial).removeRecursively();
    const QDir starters(m_starterFolder);
    bool made = QDir().mkpath(partial) && QDir(partial).mkdir(QStringLiteral("colimg"));
    for (const QString &name : starters.entryList(QDir::Files))
        made = made && QFile::copy(starters.filePath(name), partial + QLatin1Char('/') + name);
    made = made && QDir().rename(partial, m_path);
    if (!made) {
        QDir(partial).removeRecursively();
        if (!QFileInfo(m_path).isDir()) // another copy starting at the same time may have made it
            throw AppError(Msg::programFolderNotMade(m_path));
    }
}

void WorkFolder::addEncoder() const
{
    const QString link = m_path + QLatin1Char('/') + EncoderRunner::encoderFileName();
    // A link whose target is gone still counts: it is the user's to mend.
    if (QFileInfo(link).exists() || QFileInfo(link).isSymLink())
        return;
    QFile::link(m_executableFolder + QLatin1Char('/') + EncoderRunner::encoderFileName(), link);
}
