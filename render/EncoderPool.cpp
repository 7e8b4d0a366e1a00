#include "render/EncoderPool.h"

#include "core/EncoderLog.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "render/EncoderWorkFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <QtEndian>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace {

// A line longer than this goes to a run of its own: the encoder's batch reader has a fixed
// buffer, and no symbol the program makes holds this much.
constexpr int MaxBatchLineBytes = 1000;
// The code a first batch is checked with: every symbology the program uses encodes it.
const QString probeCode = QStringLiteral("590123412345");
const QString batchInput = QStringLiteral("batch.txt");
const QString batchOutput = QStringLiteral("pictures.out"); // every line's PNG file, one after another
const QString singleOutput = QStringLiteral("out.png");
const QString encoderSaid = QStringLiteral("said.txt");

// The encoder hands its memory back to the system after every picture and asks for it again for
// the next (several brk calls a code, each page faulted in afresh): told to keep it, a batch
// takes about a fifth less time. Its pictures are the same. Tunables of the user's come after,
// and win.
QStringList encoderEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString name = QStringLiteral("GLIBC_TUNABLES");
    const QString keepMemory = QStringLiteral("glibc.malloc.trim_threshold=16777216");
    const QString own = environment.value(name);
    environment.insert(name, own.isEmpty() ? keepMemory : keepMemory + QLatin1Char(':') + own);
    return environment.toStringList();
}

} // namespace

// Outside the unnamed namespace: a member of EncoderPool::Shared has this type.
enum class BatchSupport { Unknown, Yes, No };

// What the copies of a pool share: working folders not in use by a run() call (a call that
// finds none makes new ones, so that a call made from inside another one's callback never
// shares a folder with it), and what the encoder answered to batches, per set of options.
class EncoderPool::Shared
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

    // Forgets the answers when the encoder file is another one than they were given by.
    void checkEncoder(const QString &path)
    {
        const QFileInfo info(path);
        const QString identity = QStringLiteral("%1|%2|%3")
                                     .arg(info.canonicalFilePath())
                                     .arg(info.size())
                                     .arg(info.lastModified().toMSecsSinceEpoch());
        if (identity != m_encoder) {
            m_encoder = identity;
            m_support.clear();
        }
    }
    BatchSupport support(const QStringList &options) const
    {
        return m_support.value(options.join(QChar(0)), BatchSupport::Unknown);
    }
    void setSupport(const QStringList &options, BatchSupport support) { m_support[options.join(QChar(0))] = support; }

private:
    std::vector<std::unique_ptr<EncoderWorkFolder>> m_free;
    QString m_encoder;
    QHash<QString, BatchSupport> m_support;
};

bool EncoderPool::fitsBatchLine(const QString &code)
{
    if (code.isEmpty() || code.size() > MaxBatchLineBytes)
        return false;
    int bytes = 0;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (u == 0 || u == '\n' || u == '\r' || (u >= 0x80 && u < 0xA0) || u > 0xFF)
            return false;
        bytes += u < 0x80 ? 1 : 2;
    }
    return bytes <= MaxBatchLineBytes;
}

namespace {

// What one process is for: one code, a batch of codes, or one half of the check whether
// batches give what single runs give.
struct Task
{
    enum class Kind { Single, Batch, CheckSingle, CheckBatch };
    Kind kind = Kind::Single;
    std::vector<int> indices; // the codes, in line order for a batch; none for a check
    QStringList options;

    int first() const { return indices.empty() ? -1 : indices.front(); }
};

// One concurrent run: its working folder and its process, both reused from task to task.
struct Slot
{
    enum class State { Idle, Running, Finished, FailedToStart };

    std::unique_ptr<EncoderWorkFolder> folder;
    std::unique_ptr<Platform::ChildProcess> process;
    std::unique_ptr<QSocketNotifier> ended; // tells when the process ends, where the platform can
    State state = State::Idle;
    Task task;
    QElapsedTimer clock;
};

struct Result
{
    std::optional<QByteArray> png;
    QString encoderLines;
};

// Takes a file's bytes and removes the file; none when there is no file.
std::optional<QByteArray> takeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    return bytes;
}

QString takeText(const QString &path)
{
    return QString::fromLocal8Bit(takeFile(path).value_or(QByteArray())).trimmed();
}

// What the encoder said about a batch, line by line: it names the line a message is about ("On
// line 12: Error ..."); lines that name none (the PNG library's) belong to the next one that
// does, else to the last. A line with an error gave no picture.
struct BatchSaid
{
    std::map<int, QString> lines;
    std::set<int> failed;
};

BatchSaid whatTheBatchSaid(const QString &said, int lastLine)
{
    BatchSaid result;
    QStringList pending;
    static const QString prefix = QStringLiteral("On line ");
    const auto attach = [&](int line) {
        QString &lines = result.lines[line];
        lines += (lines.isEmpty() ? QString() : QStringLiteral("\n")) + pending.join(QLatin1Char('\n'));
        pending.clear();
    };
    for (const QString &line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString text = line.trimmed();
        int number = 0;
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        bool named = text.startsWith(prefix) && colon > prefix.size();
        if (named)
            number = text.mid(prefix.size(), colon - prefix.size()).toInt(&named);
        if (!named || number < 1 || number > lastLine) {
            pending << text;
            continue;
        }
        const QString message = text.mid(colon + 1).trimmed();
        if (message.startsWith(QLatin1String("Error")))
            result.failed.insert(number);
        pending << message;
        attach(number);
    }
    if (!pending.isEmpty())
        attach(lastLine);
    return result;
}

// PNG files written one after another, each through its IEND chunk; none when the bytes are not
// that.
std::optional<std::vector<QByteArray>> pngFilesIn(const QByteArray &stream)
{
    static const QByteArrayView signature("\x89PNG\r\n\x1A\n", 8);
    const QByteArrayView bytes(stream); // views: slicing the array itself would copy the rest of it
    std::vector<QByteArray> files;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (!bytes.sliced(at).startsWith(signature))
            return std::nullopt;
        qsizetype chunk = at + signature.size();
        for (;;) {
            if (chunk + 12 > bytes.size())
                return std::nullopt;
            const quint32 length = qFromBigEndian<quint32>(bytes.data() + chunk);
            if (length > quint32(bytes.size() - chunk - 12))
                return std::nullopt;
            const bool end = bytes.sliced(chunk + 4, 4) == QByteArrayView("IEND");
            chunk += 12 + qsizetype(length);
            if (end)
                break;
        }
        files.push_back(stream.sliced(at, chunk - at));
        at = chunk;
    }
    return files;
}

// Each line's picture from a batch's output: the pictures come in line order, none for a line
// with an error. When they do not add up, no line's picture is taken.
std::vector<std::optional<QByteArray>> batchPictures(const QByteArray &stream, const BatchSaid &said, int lines)
{
    std::vector<std::optional<QByteArray>> byLine(static_cast<size_t>(lines));
    const std::optional<std::vector<QByteArray>> files = pngFilesIn(stream);
    if (!files || files->size() + said.failed.size() != size_t(lines))
        return byLine;
    size_t next = 0;
    for (int line = 1; line <= lines; ++line)
        if (!said.failed.count(line))
            byLine[size_t(line - 1)] = (*files)[next++];
    return byLine;
}

// The state of one EncoderPool::run() call. The process signals and the timer only note what
// happened; starting, collecting and every callback happen in execute(), outside any signal.
class PoolRun
{
public:
    PoolRun(EncoderRunner runner, int runs, bool batches, QStringList codes, EncoderPool::Options options,
            std::shared_ptr<EncoderPool::Shared> shared)
        : m_runner(std::move(runner)),
          m_codes(std::move(codes)),
          m_options(std::move(options)),
          m_shared(std::move(shared)),
          m_slots(size_t(runs)),
          m_batches(batches),
          // Runs may go this far ahead of the next result to deliver: enough to keep every core
          // busy past one slow run, little enough that a failure wastes little work.
          m_lookAhead(batches ? runs * 2 * EncoderPool::MaxBatchCodes : runs * 8),
          m_environment(encoderEnvironment())
    {
        // Wakes the wait for the time limit and for the heartbeat.
        m_timer.setInterval(std::clamp(m_runner.timeLimitMs() / 4, 1, EncoderPool::HeartbeatMs));
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_changed = true; });
        m_shared->checkEncoder(m_runner.encoderPath());
    }
    ~PoolRun()
    {
        for (Slot &slot : m_slots) {
            end(slot);
            m_shared->giveBack(std::move(slot.folder));
        }
    }
    PoolRun(const PoolRun &) = delete;
    PoolRun &operator=(const PoolRun &) = delete;

    bool execute(const EncoderPool::Deliver &deliver, const Progress &progress);

private:
    int total() const { return int(m_codes.size()); }
    QStringList optionsOf(int index) const { return m_options ? m_options(index) : EncoderRunner::options(); }
    void collect();
    void collectFinished(Slot &slot);
    void collectBatch(Slot &slot, const Task &task);
    void fill();
    std::optional<Task> nextTask();
    std::optional<Task> batchFrom(int index, const QStringList &options);
    bool start(Slot &slot, Task task);
    bool prepare(Slot &slot);
    void wait();
    void fail(int index, const QString &message);
    void runAlone(const std::vector<int> &indices);
    void checked(const QStringList &options, bool batchesWork);
    void end(Slot &slot);
    bool wanted(int index) const { return m_failureAt < 0 || index < m_failureAt; }

    const EncoderRunner m_runner; // copies: a callback may end the pool or the caller's list
    const QStringList m_codes;
    const EncoderPool::Options m_options;
    const std::shared_ptr<EncoderPool::Shared> m_shared;
    std::vector<Slot> m_slots;
    const bool m_batches;
    const int m_lookAhead;
    const QStringList m_environment;
    std::map<int, Result> m_ready;
    std::deque<Task> m_queue; // taken before new codes: checks, and codes a batch gave no picture
    // The checks this call runs, per set of options: the picture of each half once it is in.
    QHash<QString, std::pair<std::optional<QByteArray>, std::optional<QByteArray>>> m_checks;
    int m_nextStart = 0;
    int m_nextDeliver = 0;
    int m_batchSize = 16; // the first batch is small, so that the first pictures come at once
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
                                     std::move(ready->second.encoderLines)};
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
        case Slot::State::Finished:
            collectFinished(slot);
            break;
        case Slot::State::FailedToStart: {
            const Task task = slot.task;
            end(slot);
            if (task.kind == Task::Kind::Single)
                fail(task.first(), m_runner.startFailureMessage(m_codes[task.first()]));
            else if (task.kind == Task::Kind::Batch)
                runAlone(task.indices); // each then fails with the message of its own run
            else
                checked(task.options, false);
            break;
        }
        case Slot::State::Running:
            if (slot.process->hasEnded()) {
                slot.state = Slot::State::Finished;
                m_changed = true; // collected on the next round
            } else if (slot.clock.hasExpired(m_runner.timeLimitMs())) {
                const Task task = slot.task;
                end(slot);
                if (task.kind == Task::Kind::Single)
                    fail(task.first(), m_runner.timeLimitMessage(m_codes[task.first()]));
                else if (task.kind == Task::Kind::Batch)
                    runAlone(task.indices); // the code that hangs is found, and named, on its own
                else
                    checked(task.options, false);
            }
            break;
        }
    }
}

void PoolRun::collectFinished(Slot &slot)
{
    const Task task = std::move(slot.task);
    slot.state = Slot::State::Idle;
    slot.task = {};
    switch (task.kind) {
    case Task::Kind::Single: {
        const QString said = takeText(slot.folder->filePath(encoderSaid));
        std::optional<QByteArray> png = takeFile(slot.folder->filePath(singleOutput));
        if (wanted(task.first()))
            m_ready[task.first()] = {std::move(png), said};
        break;
    }
    case Task::Kind::Batch:
        collectBatch(slot, task);
        break;
    case Task::Kind::CheckSingle:
    case Task::Kind::CheckBatch: {
        const bool single = task.kind == Task::Kind::CheckSingle;
        const QString said = takeText(slot.folder->filePath(encoderSaid));
        const QByteArray picture = single
            ? takeFile(slot.folder->filePath(singleOutput)).value_or(QByteArray())
            : batchPictures(takeFile(slot.folder->filePath(batchOutput)).value_or(QByteArray()), whatTheBatchSaid(said, 1), 1)
                  .front()
                  .value_or(QByteArray());
        const auto halves = m_checks.find(task.options.join(QChar(0)));
        if (halves == m_checks.end())
            break; // already answered
        (single ? halves->first : halves->second) = picture;
        if (halves->first && halves->second)
            checked(task.options, !halves->first->isEmpty() && *halves->first == *halves->second);
        break;
    }
    }
}

// Each line's picture; a line that gave none is run on its own, so that what it gives and says
// is a single run's.
void PoolRun::collectBatch(Slot &slot, const Task &task)
{
    const std::vector<int> &indices = task.indices;
    const int lines = int(indices.size());
    BatchSaid said = whatTheBatchSaid(takeText(slot.folder->filePath(encoderSaid)), lines);
    std::vector<std::optional<QByteArray>> pictures =
        batchPictures(takeFile(slot.folder->filePath(batchOutput)).value_or(QByteArray()), said, lines);
    std::vector<int> alone;
    for (int line = 1; line <= lines; ++line) {
        const int index = indices[size_t(line - 1)];
        std::optional<QByteArray> &png = pictures[size_t(line - 1)];
        if (!wanted(index))
            continue;
        if (png)
            m_ready[index] = {std::move(png), said.lines[line]};
        else
            alone.push_back(index);
    }
    runAlone(alone);
}

// Starts tasks while a slot is free: queued ones first, then the next codes in input order.
void PoolRun::fill()
{
    for (;;) {
        const auto idle =
            std::find_if(m_slots.begin(), m_slots.end(), [](const Slot &s) { return s.state == Slot::State::Idle; });
        if (idle == m_slots.end())
            return;
        std::optional<Task> task = nextTask();
        if (!task)
            return;
        if (!start(*idle, std::move(*task)))
            return;
    }
}

std::optional<Task> PoolRun::nextTask()
{
    while (!m_queue.empty()) {
        Task task = std::move(m_queue.front());
        m_queue.pop_front();
        if (task.indices.empty() || wanted(task.first()))
            return task;
    }
    int limit = std::min(total(), m_nextDeliver + m_lookAhead);
    if (m_failureAt >= 0)
        limit = std::min(limit, m_failureAt);
    while (m_nextStart < limit) {
        const int index = m_nextStart;
        const QString &code = m_codes[index];
        if (code.isEmpty()) {
            m_ready[m_nextStart++] = {};
            continue;
        }
        if (m_batches && EncoderPool::fitsBatchLine(code)) {
            const QStringList options = optionsOf(index);
            switch (m_shared->support(options)) {
            case BatchSupport::Unknown:
                // Both halves of the check go first; the codes wait for its answer. Each call
                // checks on its own, so that one made from a callback never waits for another.
                if (m_checks.contains(options.join(QChar(0))))
                    return std::nullopt;
                m_checks.insert(options.join(QChar(0)), {});
                m_queue.push_back({Task::Kind::CheckBatch, {}, options});
                m_queue.push_back({Task::Kind::CheckSingle, {}, options});
                return nextTask();
            case BatchSupport::Yes:
                return batchFrom(index, options);
            case BatchSupport::No:
                break;
            }
        }
        ++m_nextStart;
        return Task{Task::Kind::Single, {index}, {}};
    }
    return std::nullopt;
}

// The codes from `index` on that go into one batch with it: those with the same options that
// a line carries, up to the batch size, which grows from batch to batch and near the end is
// shared out among the runs. None while the look-ahead would cut it short: the runs then wait
// for the results before them to be delivered, rather than start a process for a few codes
// each time one is (when the encoder outruns the caller, that made most batches tiny).
std::optional<Task> PoolRun::batchFrom(int index, const QStringList &options)
{
    const int end = m_failureAt >= 0 ? std::min(total(), m_failureAt) : total();
    const int limit = std::min(end, m_nextDeliver + m_lookAhead);
    // Below a few codes a batch costs little more than starting its process.
    constexpr int fewCodes = 16;
    const int share = (total() - index + int(m_slots.size()) - 1) / int(m_slots.size());
    const int size = std::min(std::max(share, fewCodes), m_batchSize);
    if (limit < end && limit - index < size)
        return std::nullopt;
    m_batchSize = std::min(m_batchSize * 2, EncoderPool::MaxBatchCodes);
    Task task{Task::Kind::Batch, {}, options};
    while (m_nextStart < limit && int(task.indices.size()) < size) {
        const QString &code = m_codes[m_nextStart];
        if (code.isEmpty()) {
            m_ready[m_nextStart++] = {};
            continue;
        }
        if (!EncoderPool::fitsBatchLine(code) || (m_nextStart != index && optionsOf(m_nextStart) != options))
            break;
        task.indices.push_back(m_nextStart++);
    }
    return task;
}

bool PoolRun::start(Slot &slot, Task task)
{
    if (!slot.folder && !prepare(slot)) {
        if (!task.indices.empty())
            fail(task.first(), Msg::unableToCreateFile(slot.folder ? slot.folder->path() : QDir::tempPath()));
        else
            checked(task.options, false);
        return false;
    }
    if (!m_inProgramFolder) {
        QDir::setCurrent(m_runner.programFolder()); // later bare file names are found here, as after a single run
        m_inProgramFolder = true;
    }
    const bool batch = task.kind == Task::Kind::Batch || task.kind == Task::Kind::CheckBatch;
    const bool check = task.kind == Task::Kind::CheckSingle || task.kind == Task::Kind::CheckBatch;
    QStringList arguments = check || batch ? task.options : optionsOf(task.first());
    if (batch) {
        // Lines end in a line feed, the last one too: the encoder drops a last line without one.
        QByteArray lines;
        if (check) {
            lines = probeCode.toLocal8Bit() + '\n';
        } else {
            for (const int index : task.indices)
                lines += m_codes[index].toLocal8Bit() + '\n';
        }
        QFile input(slot.folder->filePath(batchInput));
        if (!input.open(QIODevice::WriteOnly) || input.write(lines) != lines.size()) {
            input.close();
            // As if the batch gave nothing: each code is run on its own.
            if (check)
                checked(task.options, false);
            else
                runAlone(task.indices);
            return true;
        }
        // The pictures come on standard output, one after another: no file per code to make,
        // read and remove.
        arguments << QStringLiteral("--batch") << QStringLiteral("--direct") << QStringLiteral("-i") << batchInput;
    } else {
        QFile::remove(slot.folder->filePath(singleOutput)); // a run that writes nothing must give no picture
        arguments << QStringLiteral("-d") << (check ? probeCode : m_codes[task.first()]);
    }
    slot.task = std::move(task);
    slot.clock.start();
    slot.ended.reset();
    const QString said = slot.folder->filePath(encoderSaid);
    const bool started = batch
        ? slot.process->start(m_runner.encoderPath(), arguments, slot.folder->path(), slot.folder->filePath(batchOutput), said)
        : slot.process->start(m_runner.encoderPath(), arguments, slot.folder->path(), said);
    if (!started) {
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
bool PoolRun::prepare(Slot &slot)
{
    slot.folder = m_shared->take();
    if (!slot.folder->isValid()) {
        m_shared->giveBack(std::move(slot.folder));
        return false;
    }
    slot.process = std::make_unique<Platform::ChildProcess>();
    slot.process->setEnvironment(m_environment);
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
        if (slot.state != Slot::State::Idle && !slot.task.indices.empty() && slot.task.first() > index)
            end(slot);
    m_ready.erase(m_ready.upper_bound(index), m_ready.end());
}

// Codes to run one at a time, ahead of new codes and in their order.
void PoolRun::runAlone(const std::vector<int> &indices)
{
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (wanted(*it))
            m_queue.push_front({Task::Kind::Single, {*it}, {}});
    std::stable_sort(m_queue.begin(), m_queue.end(), [](const Task &a, const Task &b) {
        // Checks stay first; then the codes in input order.
        const auto rank = [](const Task &t) { return t.indices.empty() ? -1 : t.first(); };
        return rank(a) < rank(b);
    });
}

void PoolRun::checked(const QStringList &options, bool batchesWork)
{
    if (!m_checks.remove(options.join(QChar(0))))
        return; // answered before
    m_shared->setSupport(options, batchesWork ? BatchSupport::Yes : BatchSupport::No);
    if (!batchesWork)
        qCInfo(encoderLog).noquote() << Msg::encoderWithoutBatches(m_runner.encoderPath());
    m_changed = true;
}

void PoolRun::end(Slot &slot)
{
    slot.state = Slot::State::Idle; // the signals of the killed run are not news
    slot.task = {};
    slot.ended.reset();
    if (slot.process)
        slot.process->killTree();
    if (slot.folder) {
        // A killed run may have left part of a picture.
        for (const QString &name : {singleOutput, batchOutput})
            QFile::remove(slot.folder->filePath(name));
    }
}

} // namespace

EncoderPool::EncoderPool(QString programFolder, int concurrentRuns, int timeLimitMs)
    : m_runner(std::move(programFolder), timeLimitMs), m_runs(std::max(concurrentRuns, 1)), m_shared(std::make_shared<Shared>())
{}

int EncoderPool::defaultConcurrentRuns()
{
    return std::max(QThread::idealThreadCount(), 2);
}

bool EncoderPool::run(const QStringList &codes, const Deliver &deliver, const Progress &progress) const
{
    return run(codes, Options(), deliver, progress);
}

bool EncoderPool::run(const QStringList &codes, const Options &options, const Deliver &deliver, const Progress &progress) const
{
    PoolRun run(m_runner, m_runs, m_batches, codes, options, m_shared);
    return run.execute(deliver, progress);
}
