#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The printing system's queues (CUPS where there is CUPS): handing files to a queue and asking
// what a queue says of itself. Qt's printer knows neither.
namespace PrintQueue {

// Whether files can go straight to the printing system's queue (CUPS).
bool canSpoolFiles();
// Hands a PDF file to a printer's queue with options of the printing system ("PageSize",
// "copies", ...) and returns the job's number. Throws AppError when the queue refuses it.
int spoolFile(const QString &printer, const QString &path, const QString &title,
              const QList<QPair<QByteArray, QByteArray>> &options);

// What the printing system says of a printer's queue just now.
enum class QueueState {
    Ready, // takes jobs and prints them
    Paused, // takes jobs and keeps them until it is started again
    Rejecting, // refuses new jobs
    Missing, // the printing system has no such queue (any more)
    ServiceDown, // the printing system itself cannot be reached
    Unknown, // this platform cannot be asked; Qt says what it knows
};
// Asks the printing system, waiting a few seconds at most.
QueueState queueState(const QString &printer);
// The resolution the printing system prints at on this printer by default, in dots per inch: 0
// when it does not say, nullopt where it cannot be asked (Qt's printer then knows the device's).
std::optional<int> printerResolution(const QString &printer);

} // namespace PrintQueue
