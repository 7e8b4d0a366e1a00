#pragma once

#include "jobs/Job.h"

#include <QString>
#include <QStringList>

// What the command line asks for: the window, a text about the program, or one job. Files are
// absolute: the job runs in the program folder, not where it was started.
struct CommandLineRequest
{
    enum Kind { Window, Help, Version, RunJob };
    Kind kind = Window;
    Job job;
};

// The program without its window: turns the arguments into a job, runs it in the program folder
// as the window's commands run theirs, says how it went on standard error (what --check found on
// standard output) and ends with an exit code.
namespace CommandLine {

enum ExitCode { Done = 0, Failed = 1, BadUsage = 2, NothingToDo = 3, QrUnreadable = 4 };

// The arguments after the program name; relative paths are taken from the folder given.
// Throws AppError for a command line that asks for nothing sensible.
CommandLineRequest parse(const QStringList &arguments, const QString &currentFolder);

// The executable's entry when it is given arguments: no display is needed or used.
int main(int argc, char **argv);

} // namespace CommandLine
