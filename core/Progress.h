#pragma once

#include <QtGlobal>
#include <functional>

// How far a long step has come: a progress window with "Batal" in the program, nothing in tests.
// The answer is false when the user asked to stop.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Reports to a progress that may be empty; true to go on.
inline bool goOn(const Progress &progress, qint64 done, qint64 total)
{
    return !progress || progress(done, total);
}

// Work that reports how far it has come; false when it was stopped.
using ProgressWork = std::function<bool(const Progress &)>;
// Runs such work, perhaps on another thread while this one's event loop turns. The progress it
// is given is called on the caller's thread; the one handed to the work may be called from any.
using ProgressRunner = std::function<bool(const ProgressWork &work, const Progress &progress)>;

inline bool runWithProgress(const ProgressRunner &runner, const ProgressWork &work, const Progress &progress)
{
    return runner ? runner(work, progress) : work(progress);
}
