#pragma once

#include "core/Progress.h"

#include <QString>

// What a long job asks of whoever started it: the window answers with its boxes, its progress
// windows and a thread of its own; the command line with its terminal; tests as they like. The
// answers given here are those of a caller that asks nothing: a large job goes on, nothing shows
// progress, work runs at once.
class JobCaller
{
public:
    virtual ~JobCaller() = default;

    // A job of this many labels goes on only when the caller agrees.
    virtual bool confirmLargeJob(qint64 labels)
    {
        Q_UNUSED(labels);
        return true;
    }
    // Shows how far a long step has come until the progress is dropped; its answer false stops
    // the step.
    virtual Progress progress(const QString &text)
    {
        Q_UNUSED(text);
        return {};
    }
    // Runs work that touches no widget and no object of the caller's thread, perhaps on another
    // thread while the caller's window goes on; the progress is told on the caller's thread.
    virtual bool runInBackground(const ProgressWork &work, const Progress &progress) { return work(progress); }
};
