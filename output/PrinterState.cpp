/*
 * Turns the state of a print queue into a message for the user, or an empty string when there is
 * nothing to say, and finds the resolution a printer prints at. A problem with the queue decides
 * first: the paper is compared with the sheet only when the queue itself takes jobs.
 */
#include "output/PrinterState.h"

#include "core/Messages.h"
#include "output/PrinterPaper.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace PrinterState {

QString problem(PrintQueue::QueueState state, const QString &printer)
{
    switch (state) {
    case PrintQueue::QueueState::Missing:
        return Msg::printerGone(printer);
    case PrintQueue::QueueState::ServiceDown:
        return Msg::printServiceUnreachable(printer);
    case PrintQueue::QueueState::Rejecting:
        return Msg::printerRejectsJobs(printer);
    // Paused and Unknown do not stop a job; for a paused printer note() adds a remark instead.
    case PrintQueue::QueueState::Ready:
    case PrintQueue::QueueState::Paused:
    case PrintQueue::QueueState::Unknown:
        break;
    }
    return {};
}

QString note(PrintQueue::QueueState state, const QString &printer)
{
    return state == PrintQueue::QueueState::Paused ? Msg::printerPaused(printer) : QString();
}

QString problemFor(const SheetLayout &sheet, const QString &printer)
{
    if (QString stateProblem = problem(PrintQueue::queueState(printer), printer); !stateProblem.isEmpty())
        return stateProblem;
    return matchPaper(sheet, PrinterPapers::of(QPrinterInfo::printerInfo(printer)), printer).problem;
}

int resolution(const QString &printer)
{
    // Qt's printer on CUPS says the highest resolution it could ask for, not what the queue prints at.
    if (const std::optional<int> dpi = PrintQueue::printerResolution(printer))
        return *dpi;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // A name Qt does not know gives a null info, answered with 0.
    if (info.isNull())
        return 0;
    return QPrinter(info, QPrinter::HighResolution).resolution();
}

} // namespace PrinterState
