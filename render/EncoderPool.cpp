#include "render/EncoderPool.h"

#include "core/Messages.h"
#include "core/Platform.h"
#include "render/EncoderWorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <vector>

// Working folders not in use by a run() call; a call that finds none makes new ones, so that a
// call made from inside another one's callback never shares a folder with it.
class EncoderPool::Folders
{
public:
    std::unique_ptr<EncoderWorkFolder> take()
    {
        if (m_free.empty())
            return std::make_unique<EncoderWorkFolder>();
        std::unique_ptr<EncoderWorkFolder> folder = std::move(m_free.back());
        m_free.pop_back();
        return folder;
    }
    void giveBack(std::unique_ptr<EncoderWorkFolder> folder)
    {
        if (folder && folder->isValid())
            m_free.push_back(std::move(folder));
    }

private:
    std::vector<std::unique_ptr<EncoderWorkFolder>> m_free;
};

namespace {

// Runs may go this far ahead of the next result to deliver (per concurrent run): enough to keep
// every core busy past one slow run, little enough that a failure wastes few runs.
constexpr int LookAheadPerRun = 8;

// One concurrent run: its working folder and its process, both reused from code to code.
struct Slot
{
    enum class State { Idle, Running, Finished, FailedToStart };

    std::unique_ptr<EncoderWorkFolder> folder;
    QString output; // out.png in the folder
    std::unique_ptr<Platform::ChildProcess> process;
    std::unique_ptr<QSocketNotifier> ended; // tells when the process ends, where the platform can
    State state = State::Idle;
    int index = -1;
    QElapsedTimer clock;
};

// The state of one EncoderPool::run() call. The process signals and the timer only note what
// happened; starting, collecting and every callback happen in execute(), outside any signal.
class PoolRun
{
public:
    PoolRun(EncoderRunner runner, int runs, QStringList codes, EncoderPool::Arguments arguments,
            std::shared_ptr<EncoderPool::Folders> folders)
        : m_runner(std::move(runner)),
          m_codes(std::move(codes)),
          m_arguments(std::move(arguments)),
          m_folders(std::move(folders)),
          m_slots(size_t(runs)),
          m_lookAhead(runs * LookAheadPerRun)
    {
        // Wakes the wait for the time limit and for the heartbeat.
        m_timer.setInterval(std::clamp(m_runner.timeLimitMs() / 4, 1, EncoderPool::HeartbeatMs));
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_changed = true; });
    }
    ~PoolRun()
    {
        for (Slot &slot : m_slots) {
            end(slot);
            m_folders->giveBack(std::move(slot.folder));
        }
    }
    PoolRun(const PoolRun &) = delete;
    PoolRun &operator=(const PoolRun &) = delete;

    bool execute(const EncoderPool::Deliver &deliver, const Progress &progress);

private:
    int total() const { return int(m_codes.size()); }
    void collect();
    void fill();
    bool start(Slot &slot, int index);
    bool prepare(Slot &slot, int index);
    void wait();
    void fail(int index, const QString &message);
    void end(Slot &slot);

    const EncoderRunner m_runner; // copies: a callback may end the pool or the caller's list
    const QStringList m_codes;
    const EncoderPool::Arguments m_arguments;
    const std::shared_ptr<EncoderPool::Folders> m_folders;
    std::vector<Slot> m_slots;
    const int m_lookAhead;
    struct Result
    {
        std::optional<QByteArray> png;
        QByteArray output;
    };
    std::map<int, Result> m_ready;
    int m_nextStart = 0;
    int m_nextDeliver = 0;
    int m_failureAt = -1;
    QString m_failure;
    bool m_changed = false;
    bool m_inProgramFolder = false;
    QTimer m_timer;
};

bool PoolRun::execute(const EncoderPool::Deliver &deliver, const Progress &progress)
{
    m_timer.start();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    bool stop = false;
    for (;;) {
        collect();
        fill();
        if (m_nextDeliver == total())
            return true;
        const auto ready = m_ready.find(m_nextDeliver);
        if (ready != m_ready.end() || m_nextDeliver == m_failureAt) {
            if (stop)
                return false;
            if (m_nextDeliver == m_failureAt)
                throw EncoderFailure(m_failure, m_failureAt);
            const EncodedCode result{m_nextDeliver, m_codes[m_nextDeliver], std::move(ready->second.png),
                                     std::move(ready->second.output)};
            m_ready.erase(ready);
            ++m_nextDeliver;
            deliver(result);
            stop = !goOn(progress, m_nextDeliver, total());
            sinceProgress.restart();
            continue;
        }
        wait();
        if (sinceProgress.hasExpired(EncoderPool::HeartbeatMs)) {
            if (stop || !goOn(progress, m_nextDeliver, total()))
                return false;
            sinceProgress.restart();
        }
    }
}

// Takes the results of finished runs and ends the runs that are over the time limit.
void PoolRun::collect()
{
    m_changed = false;
    for (Slot &slot : m_slots) {
        switch (slot.state) {
        case Slot::State::Idle:
            break;
        case Slot::State::Finished: {
            std::optional<QByteArray> png;
            QFile output(slot.output);
            if (output.open(QIODevice::ReadOnly)) {
                png = output.readAll();
                output.close();
                output.remove();
            }
            m_ready.emplace(slot.index, Result{std::move(png), slot.process->takeOutput()});
            slot.state = Slot::State::Idle;
            slot.index = -1;
            break;
        }
        case Slot::State::FailedToStart: {
            const int index = slot.index;
            end(slot);
            fail(index, m_runner.startFailureMessage(m_codes[index]));
            break;
        }
        case Slot::State::Running:
            if (slot.process->hasEnded()) {
                slot.state = Slot::State::Finished;
                m_changed = true; // collected on the next round
            } else if (slot.clock.hasExpired(m_runner.timeLimitMs())) {
                const int index = slot.index;
                end(slot);
                fail(index, m_runner.timeLimitMessage(m_codes[index]));
            }
            break;
        }
    }
}

// Starts runs, in input order, while a slot is free.
void PoolRun::fill()
{
    int limit = std::min(total(), m_nextDeliver + m_lookAhead);
    if (m_failureAt >= 0)
        limit = std::min(limit, m_failureAt);
    while (m_nextStart < limit) {
        if (m_codes[m_nextStart].isEmpty()) {
            m_ready.emplace(m_nextStart++, Result{});
            continue;
        }
        const auto idle =
            std::find_if(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.state == Slot::State::Idle; });
        if (idle == m_slots.end() || !start(*idle, m_nextStart))
            return;
        ++m_nextStart;
    }
}

bool PoolRun::start(Slot &slot, int index)
{
    if (!slot.folder && !prepare(slot, index))
        return false;
    if (!m_inProgramFolder) {
        QDir::setCurrent(m_runner.programFolder()); // later bare file names are found here, as after a single run
        m_inProgramFolder = true;
    }
    QFile::remove(slot.output); // a run that writes nothing must give no picture
    slot.index = index;
    slot.clock.start();
    slot.ended.reset();
    if (!slot.process->start(m_runner.encoderPath(),
                             m_arguments ? m_arguments(index, m_codes[index]) : EncoderRunner::arguments(m_codes[index]),
                             slot.folder->path())) {
        slot.state = Slot::State::FailedToStart;
        m_changed = true;
        return true;
    }
    slot.state = Slot::State::Running;
    if (const int fd = slot.process->endNotifier(); fd >= 0) {
        slot.ended = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QSocketNotifier *notifier = slot.ended.get();
        QObject::connect(notifier, &QSocketNotifier::activated, [this, notifier] {
            notifier->setEnabled(false); // it stays readable once the process has ended
            m_changed = true;
        });
    } else {
        m_timer.setInterval(1); // nothing tells when it ends: ask often
    }
    return true;
}

// A slot's first run: its folder and its process, both kept for its later runs.
bool PoolRun::prepare(Slot &slot, int index)
{
    slot.folder = m_folders->take();
    if (!slot.folder->isValid()) {
        fail(index, Msg::unableToCreateFile(slot.folder->path()));
        slot.folder.reset();
        return false;
    }
    slot.output = slot.folder->filePath(QStringLiteral("out.png"));
    slot.process = std::make_unique<Platform::ChildProcess>();
    return true;
}

// Until a process or the timer has news. User input waits for the caller's progress, which may
// process it; the encoder runs are too short for it to be felt.
void PoolRun::wait()
{
    while (!m_changed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

// The earliest failure stops the sequence; the runs after it are of no use any more.
void PoolRun::fail(int index, const QString &message)
{
    if (m_failureAt >= 0 && m_failureAt <= index)
        return;
    m_failureAt = index;
    m_failure = message;
    for (Slot &slot : m_slots)
        if (slot.index > index)
            end(slot);
    m_ready.erase(m_ready.upper_bound(index), m_ready.end());
}

void PoolRun::end(Slot &slot)
{
    slot.state = Slot::State::Idle; // the signals of the killed run are not news
    slot.index = -1;
    slot.ended.reset();
    if (slot.process)
        slot.process->killTree();
    if (slot.folder)
        QFile::remove(slot.output); // a killed run may have left part of a picture
}

} // namespace

EncoderPool::EncoderPool(QString programFolder, int concurrentRuns, int timeLimitMs)
    : m_runner(std::move(programFolder), timeLimitMs), m_runs(std::max(concurrentRuns, 1)), m_folders(std::make_shared<Folders>())
{}

int EncoderPool::defaultConcurrentRuns()
{
    return std::max(QThread::idealThreadCount(), 2);
}

bool EncoderPool::run(const QStringList &codes, const Deliver &deliver, const Progress &progress) const
{
    return run(codes, Arguments(), deliver, progress);
}

bool EncoderPool::run(const QStringList &codes, const Arguments &arguments, const Deliver &deliver,
                      const Progress &progress) const
{
    PoolRun run(m_runner, m_runs, codes, arguments, m_folders);
    return run.execute(deliver, progress);
}
