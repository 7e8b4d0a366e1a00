#pragma once

#include "core/Progress.h"

#include <functional>

class QString;
class QWidget;

// Runs work on a thread of its own while this thread's event loop goes on turning, so the
// window repaints and timers run; input waits until the work is done and is applied after it,
// under a busy cursor meanwhile. An error of the work is thrown here. The work must touch no
// widget and no object of this thread.
void runInBackground(const std::function<void()> &work);

// The same for work that reports progress: what the work reports is handed to the progress on
// this thread a few times a second, and a stop asked there is the work's next answer.
bool runInBackgroundWithProgress(const ProgressWork &work, const Progress &progress);

// The same for work that waits for something outside (a server): when it takes longer than half
// a second a window says what it waits for and offers "Batal", after which the work is asked to
// stop (its stopped() turns true) and must end soon. The window is modal: the rest of the
// program waits with it.
void runWaiting(const QString &text, QWidget *parent, const std::function<void(const std::function<bool()> &stopped)> &work);
