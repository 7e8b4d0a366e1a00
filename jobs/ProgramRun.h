#pragma once

#include <QString>
#include <memory>

class RunningCopy;

// One run of the program, the window or a job of the command line, in its program folder: the
// user's folder made on the first start, the working folder set there so that bare file names
// are the folder's, this run marked as running (a lock that other runs see and share), and what
// killed runs left removed, sparing what a running copy may still be writing.
class ProgramRun
{
public:
    // Throws AppError when the user's folder cannot be made.
    explicit ProgramRun(const QString &executableFolder);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    std::unique_ptr<RunningCopy> m_running;
};
