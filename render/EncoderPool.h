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
    // What the encoder said about this code (its warnings and errors), for the caller to log or
    // report with the record.
    QString encoderLines;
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
// store. Codes go to the encoder in batches where they can (its --batch option: one code a line,
// one picture a line, the same options), otherwise one run per code; every run, batch or single,
// has a private working folder of its own, so that no two runs share a file. The folders are
// temporary ones, made when first needed and kept for later calls (and the copies of the pool)
// until the last copy goes: removing a folder costs milliseconds on some disks.
//
// A batch is used only where its pictures are byte for byte those of single runs: for codes a
// line carries whole and that the encoder reads the same way whatever came before them in the
// batch (see fitsBatchLine), and once a first batch has shown that this encoder, with these
// options, answers the option with the picture a single run makes (asked once for the life of
// the pool, again when the encoder file changes). A code whose line gives no picture is run on
// its own, so its outcome and message are a single run's.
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
    // Codes of one batch at most: enough that starting the process is a small part of it, few
    // enough that a batch takes a fraction of a second.
    static constexpr int MaxBatchCodes = 1000;

    explicit EncoderPool(QString programFolder, int concurrentRuns = defaultConcurrentRuns(),
                         int timeLimitMs = EncoderRunner::DefaultTimeLimitMs);

    // One run per core, at least two.
    static int defaultConcurrentRuns();
    int concurrentRuns() const { return m_runs; }
    const EncoderRunner &runner() const { return m_runner; }

    // With batches off every code gets a run of its own (what the benchmarks compare with).
    void setBatches(bool on) { m_batches = on; }
    bool batches() const { return m_batches; }

    // Whether the code may be a line of a batch: no line end or NUL, at most a few hundred bytes,
    // and only characters of ISO 8859-1 without its C1 controls. Any other character makes the
    // encoder pick a character set (ECI) for the symbol, which its batch reader then keeps for
    // every later line.
    static bool fitsBatchLine(const QString &code);

    // Delivers every code in order, telling progress after each, and returns true; or returns
    // false, before the next result, once progress answers false. A failing run throws
    // EncoderFailure after the results before it (a run over the time limit is ended, with its
    // process group, within HeartbeatMs of it). Whatever ends the call, an exception from a
    // callback too, ends the runs still going. Makes the program folder the working directory
    // with its first run, as EncoderRunner does.
    bool run(const QStringList &codes, const Deliver &deliver, const Progress &progress = {}) const;

    // The same with the encoder's options chosen for each code (another symbology); a run
    // passes them and then the code. The QR options of EncoderRunner when none are given.
    using Options = std::function<QStringList(int index)>;
    bool run(const QStringList &codes, const Options &options, const Deliver &deliver, const Progress &progress = {}) const;

    class Shared;

private:
    EncoderRunner m_runner;
    int m_runs;
    bool m_batches = true;
    std::shared_ptr<Shared> m_shared;
};
