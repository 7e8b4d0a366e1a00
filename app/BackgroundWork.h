#pragma once

#include <functional>

// Runs work on a thread of its own while this thread's event loop goes on turning, so the
// window repaints and timers run; input waits until the work is done and is applied after it,
// under a busy cursor meanwhile. An error of the work is thrown here. The work must touch no
// widget and no object of this thread.
void runInBackground(const std::function<void()> &work);
