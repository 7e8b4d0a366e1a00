#pragma once

#include "output/PrintQueue.h"

#include <QString>

struct SheetLayout;

// What the state of a printer's queue means for a job sent to it now.
namespace PrinterState {

// Why no job can go to the printer now (gone, its print service unreachable, refusing jobs);
// empty when one can.
QString problem(PrintQueue::QueueState state, const QString &printer);
// What a job sent now does besides printing (it waits on a paused printer); empty otherwise.
QString note(PrintQueue::QueueState state, const QString &printer);

// Why the printer cannot print the sheet now, asked of the printing system: its state first,
// then its paper. Empty when it can.
QString problemFor(const SheetLayout &sheet, const QString &printer);

// The resolution the printer prints at by default, in dots per inch; 0 when it does not say.
int resolution(const QString &printer);

} // namespace PrinterState
