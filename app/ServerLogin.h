#pragma once

struct DatabasePlace;
class Dialogs;
class LabelStore;
class QWidget;
class WindowCaller;

// Connects the window's store to a server. Reaching a server takes longer than the window may
// stand still, so it connects off the window's thread. A password libpq found nowhere is asked
// on the window's thread and the connection tried once more; it stays in memory for later
// reconnections. Throws AppError.
void connectToServer(LabelStore &store, const DatabasePlace &place, WindowCaller &caller, Dialogs &dialogs, QWidget *window);
