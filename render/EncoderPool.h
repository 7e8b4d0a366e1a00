#pragma once

#include "core/Progress.h"

#include "core/AppError.h"
#include "render/EncoderRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// One code's outcome, as one run after another would have left it.
struct EncodedCode
{
    int index = 0;
    QString code;
    // The bytes of the out.png the run wrote; none when the run wrote nothing, and none for an
    // empty code, which gets no run (what that means is the caller's to decide).
    std::optional<QByteArray> png;
    // What the encoder wrote on its standard output and error; the caller says it of its record.
    QByteArray output;
};

// The run that stopped a sequence: it could not be started or exceeded the time limit. Every
// code before `index` was delivered, none after it.
class EncoderFailure : public AppError
{
public:
    EncoderFailure(const QString &message, int index) : AppError(message), m_index(index) {}
    int index() const { return m_index; }

private:
    int m_index;
};

// Runs the encoder for a sequence of codes, several runs at once, and hands the results over
// strictly in input order, so that a caller stores exactly what one run after another would
// store. The contract of EncoderRunner holds for each run, except that every concurrent run has
// a private working folder of its own, so that no two runs share an out.png. The folders are
// temporary ones, made when first needed and kept for later calls (and the copies of the pool)
// until the last copy goes: removing a folder costs milliseconds on some disks.
//
// While it waits for the processes, the pool processes events other than user input (that is
// left for the caller's progress), so timers and repaints go on while the runs do. Callbacks are
// made only from run() itself, never from inside a process signal, so a progress that processes
// events, or even starts another run(), is safe. Needs a QCoreApplication.
class EncoderPool
{
public:
    using Deliver = std::function<void(const EncodedCode &result)>;

    // While the next result is awaited, progress is told the same count again this often, so
    // that a caller can keep its window answering and can stop during a slow run
    // (QProgressDialog::setValue ignores an unchanged value: process events there yourself).
    static constexpr int HeartbeatMs = 100;

    explicit EncoderPool(QString programFolder, int concurrentRuns = defaultConcurrentRuns(),
                         int timeLimitMs = EncoderRunner::DefaultTimeLimitMs);

    // One run per core, at least two.
    static int defaultConcurrentRuns();
    int concurrentRuns() const { return m_runs; }
    const EncoderRunner &runner() const { return m_runner; }

    // Delivers every code in order, telling progress after each, and returns true; or returns
    // false, before the next result, once progress answers false. A failing run throws
    // EncoderFailure after the results before it (a run over the time limit is ended, with its
    // process group, within HeartbeatMs of it). Whatever ends the call, an exception from a
    // callback too, ends the runs still going. Makes the program folder the working directory
    // with its first run, as EncoderRunner does.
    bool run(const QStringList &codes, const Deliver &deliver, const Progress &progress = {}) const;

    // The same with the encoder's arguments made for each code (another symbology); the QR
    // arguments of EncoderRunner when none are given.
    using Arguments = std::function<QStringList(int index, const QString &code)>;
    bool run(const QStringList &codes, const Arguments &arguments, const Deliver &deliver, const Progress &progress = {}) const;

    class Folders;

private:
    EncoderRunner m_runner;
    int m_runs;
    std::shared_ptr<Folders> m_folders;
};
