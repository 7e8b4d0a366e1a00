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

// Work that reports how far it has come; false when it was stopped. The progress handed to it
// may be called from any thread.
using ProgressWork = std::function<bool(const Progress &)>;
