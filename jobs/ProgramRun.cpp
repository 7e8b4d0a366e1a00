#include "jobs/ProgramRun.h"

#include "core/RunningCopy.h"
#include "jobs/Leftovers.h"
#include "jobs/WorkFolder.h"
#include "label/UserTemplates.h"

#include <QDir>

ProgramRun::ProgramRun(const QString &executableFolder)
{
    const WorkFolder folder(executableFolder, WorkFolder::userDataHome());
    folder.prepare();
    m_folder = folder.path();
    // Started from the menu the current folder is the home folder; the program's files are here.
    QDir::setCurrent(m_folder);
    m_running = std::make_unique<RunningCopy>(m_folder);
    Leftovers::removeAtStart(m_folder, m_running->othersRunning(), UserTemplates::folder());
}

ProgramRun::~ProgramRun() = default;
