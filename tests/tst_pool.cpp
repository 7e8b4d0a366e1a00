#include "core/Messages.h"
#include "render/EncoderPool.h"
#include "tests/support/QrDecode.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace TestFiles;

namespace {

// A stand-in encoder: a shell script under the encoder's name that may hand over to zint. Unless
// it is to answer batches itself, it refuses the option as an encoder without it would.
void addFakeEncoder(const QString &folder, const QString &body, bool answersBatches = false)
{
    const QString path = QDir(folder).filePath(EncoderRunner::encoderFileName());
    const QString refuse =
        answersBatches ? QString() : "case \" $* \" in *\" --batch \"*) echo 'unknown option' >&2; exit 1;; esac\n";
    write(path, ("#!/bin/sh\nzint=" + QStandardPaths::findExecutable("zint") + "\n" + refuse + body).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// zint under the encoder's name, noting each run's arguments in `log` (fields \x1f, runs \x1e).
void addLoggingEncoder(const QString &folder, const QString &log, bool answersBatches)
{
    const QString refuse = answersBatches ? QString() : "case \" $* \" in *\" --batch \"*) exit 1;; esac\n";
    addFakeEncoder(
        folder,
        "printf '%s\\037' \"$@\" >> '" + log + "'\nprintf '\\036' >> '" + log + "'\n" + refuse + "exec \"$zint\" \"$@\"\n", true);
}

QList<QStringList> runsIn(const QString &log)
{
    QList<QStringList> runs;
    for (const QByteArray &run : read(log).split('\x1e')) {
        if (run.isEmpty())
            continue;
        QStringList arguments;
        for (const QByteArray &argument : run.split('\x1f'))
            arguments << QString::fromUtf8(argument);
        arguments.removeLast(); // after the last separator
        runs << arguments;
    }
    return runs;
}

bool isBatch(const QStringList &run)
{
    return run.contains("--batch");
}

// The picture one run of zint itself makes of the code with these options.
std::optional<QByteArray> singleRun(const QStringList &options, const QString &code)
{
    QTemporaryDir folder;
    QProcess zint;
    zint.setWorkingDirectory(folder.path());
    zint.start(QStandardPaths::findExecutable("zint"), QStringList(options) << "-d" << code);
    zint.waitForFinished();
    const QString output = folder.filePath("out.png");
    return QFile::exists(output) ? std::optional(read(output)) : std::nullopt;
}

// Collects the log lines of the encoder's category while it lives.
class EncoderLogLines
{
public:
    EncoderLogLines()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (qstrcmp(context.category, "sigilora.encoder") == 0)
                s_lines->append(text);
        });
    }
    ~EncoderLogLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }

private:
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous;
};

// What one run after another leaves: the pictures up to the first failing run, and its error.
struct Outcome
{
    QList<EncodedCode> results;
    QString failure;
    int failureAt = -1;
};

Outcome serially(const EncoderRunner &runner, const QStringList &codes)
{
    Outcome outcome;
    for (int i = 0; i < codes.size(); ++i) {
        EncodedCode result{i, codes[i], std::nullopt, {}};
        if (!codes[i].isEmpty()) {
            try {
                runner.run(codes[i]);
            } catch (const AppError &e) {
                outcome.failure = e.message();
                outcome.failureAt = i;
                return outcome;
            }
            if (QFile::exists(runner.outputPath()))
                result.png = read(runner.outputPath());
        }
        outcome.results.append(result);
    }
    return outcome;
}

void compareResults(const QList<EncodedCode> &actual, const QList<EncodedCode> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].index, expected[i].index);
        QCOMPARE(actual[i].code, expected[i].code);
        QCOMPARE(actual[i].png.has_value(), expected[i].png.has_value());
        if (actual[i].png)
            QVERIFY2(*actual[i].png == *expected[i].png, qPrintable("picture of " + actual[i].code));
    }
}

// Gone, or only waiting to be reaped by whoever inherited it.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

QList<qint64> pidsIn(const QString &path)
{
    QList<qint64> pids;
    for (const QByteArray &line : read(path).split('\n'))
        if (!line.isEmpty())
            pids.append(line.toLongLong());
    return pids;
}

} // namespace

class TestPool : public QObject
{
    Q_OBJECT
private slots:
    void sameAsOneRunAfterAnother_data();
    void sameAsOneRunAfterAnother();
    void batchesGiveSingleRunPictures_data();
    void batchesGiveSingleRunPictures();
    void encoderWithoutBatchesIsFoundOutOnce();
    void stoppingEndsABatch();
    void slowCallerStillGetsWholeBatches();
    void encoderKeepsTheUsersEnvironment();
    void encoderThatCannotStart();
    void runFromInsideAProgress();
    void stoppingEndsTheRuns_data();
    void stoppingEndsTheRuns();
    void timeLimitEndsTheWholeGroup();
};

void TestPool::sameAsOneRunAfterAnother_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("batches");
    QTest::addColumn<QStringList>("codes");
    // NONE makes the encoder write nothing; HANG makes it exceed the time limit, in a batch too.
    const QStringList mixed{"A-1", "", "dup", "B 2", "dup", "NONE", "C\"3", "HANG", "D4", "E5", "F6", "G7"};
    QStringList whole = mixed;
    whole.removeAll("HANG");
    for (const bool batches : {false, true}) {
        const char *kind = batches ? "batches, " : "one run a code, ";
        QTest::addRow("%s2 runs, failure in the middle", kind) << 2 << batches << mixed;
        QTest::addRow("%s4 runs, failure in the middle", kind) << 4 << batches << mixed;
        QTest::addRow("%s2 runs, no failure", kind) << 2 << batches << whole;
        QTest::addRow("%sempty codes only", kind) << 2 << batches << QStringList{"", ""};
    }
}

void TestPool::sameAsOneRunAfterAnother()
{
    QFETCH(int, runs);
    QFETCH(bool, batches);
    QFETCH(QStringList, codes);
    WorkingFolder program;
    // In a batch, NONE becomes a line the encoder cannot read, so that only its own run tells.
    addFakeEncoder(program.path(),
                   "case \" $* \" in *\" --batch \"*)\n"
                   "  grep -qx HANG batch.txt && exec sleep 30\n"
                   "  LC_ALL=C sed -i \"s/^NONE\\$/$(printf '\\377')/\" batch.txt\n"
                   "  exec \"$zint\" \"$@\";;\n"
                   "esac\n"
                   "case \"$6\" in NONE) exit 0;; HANG) exec sleep 30;; esac\nexec \"$zint\" \"$@\"\n",
                   batches);
    const int timeLimitMs = 2000;
    const Outcome expected = serially(EncoderRunner(program.path(), timeLimitMs), codes);

    QDir::setCurrent(QDir::tempPath());
    Outcome actual;
    QList<int> progress;
    bool finished = false;
    try {
        finished = EncoderPool(program.path(), runs, timeLimitMs)
                       .run(
                           codes, [&](const EncodedCode &result) { actual.results.append(result); },
                           [&](qint64 done, qint64 total) {
                               if (total != codes.size())
                                   return false;
                               // A slow machine may repeat the count before the first result.
                               if (done > 0 && (progress.isEmpty() || progress.last() != done))
                                   progress.append(int(done));
                               return true;
                           });
    } catch (const EncoderFailure &e) {
        actual.failure = e.message();
        actual.failureAt = e.index();
    }
    compareResults(actual.results, expected.results);
    QCOMPARE(actual.failure, expected.failure);
    QCOMPARE(actual.failureAt, expected.failureAt);
    QCOMPARE(finished, expected.failureAt < 0);
    QCOMPARE(progress.size(), actual.results.size());
    if (!progress.isEmpty())
        QCOMPARE(progress.last(), actual.results.size());
    if (codes.first() == "A-1") {
        QCOMPARE(QrDecode::png(*actual.results.first().png), QString("A-1"));
        QCOMPARE(QDir::currentPath(), QDir(program.path()).canonicalPath());
    }
}

void TestPool::encoderThatCannotStart()
{
    WorkingFolder program;
    const EncoderRunner runner(program.path());
    QList<EncodedCode> delivered;
    try {
        EncoderPool(program.path()).run({"", "X", "Y"}, [&](const EncodedCode &r) { delivered.append(r); });
        QFAIL("a missing encoder must be reported");
    } catch (const EncoderFailure &e) {
        QCOMPARE(e.index(), 1);
        QCOMPARE(e.message(), "Failed to execute " + runner.encoderPath() + " -b 58 --height=300 --border=1 -d X : 2");
    }
    QCOMPARE(delivered.size(), 1);
    QVERIFY(!delivered.first().png);
}

// A progress that processes events may start another run of the same pool: the two share no
// folder, so each gets its own pictures.
void TestPool::runFromInsideAProgress()
{
    WorkingFolder program;
    addFakeEncoder(program.path(), "exec \"$zint\" \"$@\"\n", true);
    const QStringList outer{"o1", "o2", "o3", "o4", "o5", "o6"}, inner{"i1", "i2", "i3", "i4", "i5"};
    const EncoderRunner runner(program.path());
    const Outcome expectedOuter = serially(runner, outer), expectedInner = serially(runner, inner);

    const EncoderPool pool(program.path(), 2);
    QList<EncodedCode> outerResults, innerResults;
    for (int round = 0; round < 2; ++round) { // the second round reuses the folders of the first
        outerResults.clear();
        innerResults.clear();
        pool.run(
            outer, [&](const EncodedCode &r) { outerResults.append(r); },
            [&](qint64 done, qint64) {
                if (done == 2)
                    pool.run(inner, [&](const EncodedCode &r) { innerResults.append(r); });
                return true;
            });
        compareResults(outerResults, expectedOuter.results);
        compareResults(innerResults, expectedInner.results);
    }
}

void TestPool::stoppingEndsTheRuns_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("stopAfter");
    // c0 to c3 are quick; the later codes hang, with a child, until they are ended.
    QTest::newRow("cancel while pictures are coming") << "cancel" << 2;
    // Only the repeated progress of a wait can see this cancel, long before the time limit.
    QTest::newRow("cancel while only hanging runs are left") << "cancel on repeated progress" << 4;
    QTest::newRow("the caller throws") << "throw" << 2;
}

void TestPool::stoppingEndsTheRuns()
{
    QFETCH(QString, how);
    QFETCH(int, stopAfter);
    WorkingFolder program;
    const QString pids = program.file("pids");
    addFakeEncoder(program.path(),
                   "echo $$ >> '" + pids
                       + "'\ncase \"$6\" in c[0-3]) exec \"$zint\" \"$@\";; esac\n"
                         "sleep 30 &\necho $! >> '"
                       + pids + "'\nwait\n");
    const QStringList codes{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
    const Outcome expected = serially(EncoderRunner(program.path()), codes.mid(0, stopAfter));
    QFile::remove(pids);

    QList<EncodedCode> delivered;
    QList<int> progress;
    // Runs that were started may not have written their pid yet on a busy machine: the stop
    // waits for a hanging run and its child, so that ending them is what is tested.
    const auto stopping = [&] {
        for (int i = 0; i < 500 && pidsIn(pids).size() <= stopAfter + 1; ++i)
            QThread::msleep(10);
    };
    bool finished = true;
    try {
        finished = EncoderPool(program.path(), 3, 5000)
                       .run(
                           codes,
                           [&](const EncodedCode &result) {
                               if (how == "throw" && delivered.size() == stopAfter) {
                                   stopping();
                                   throw AppError("stop");
                               }
                               delivered.append(result);
                           },
                           [&](qint64 done, qint64) {
                               progress.append(int(done));
                               const bool stop = how == "cancel"
                                   ? delivered.size() == stopAfter
                                   : how == "cancel on repeated progress" && progress.count(stopAfter) > 1;
                               if (stop)
                                   stopping();
                               return !stop;
                           });
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QString(how == "throw" ? "stop" : "no error"));
        finished = false;
    }
    QVERIFY(!finished);
    compareResults(delivered, expected.results);
    if (how == "cancel on repeated progress")
        QCOMPARE(progress.count(stopAfter), 2); // the first repeat stops it
    const QList<qint64> started = pidsIn(pids);
    QVERIFY(started.size() > stopAfter + 1); // a hanging run and its child among them
    for (qint64 pid : started)
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), 2000);
}

void TestPool::timeLimitEndsTheWholeGroup()
{
    WorkingFolder program;
    const QString child = program.file("child");
    addFakeEncoder(program.path(), "sleep 30 &\necho $! > '" + child + "'\nwait\n");
    QList<EncodedCode> delivered;
    try {
        EncoderPool(program.path(), 2, 1000).run({"X"}, [&](const EncodedCode &r) { delivered.append(r); });
        QFAIL("a hanging encoder must be ended and reported");
    } catch (const EncoderFailure &e) {
        QCOMPARE(e.index(), 0);
        QCOMPARE(e.message(), EncoderRunner(program.path(), 1000).timeLimitMessage("X"));
        QCOMPARE(e.message(), Msg::encoderTimeLimit(1, EncoderRunner(program.path(), 1000).command("X")));
    }
    QVERIFY(delivered.isEmpty());
    const QList<qint64> childPid = pidsIn(child);
    QCOMPARE(childPid.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(processEnded(childPid.first()), 2000);
}

void TestPool::batchesGiveSingleRunPictures_data()
{
    QTest::addColumn<QList<QStringList>>("options"); // taken in turn, code by code
    QTest::addColumn<QStringList>("codes");
    // In the order of a list, so that what one line leaves behind in a batch would show in the
    // next: the euro sign, for one, makes the encoder pick a character set for its symbol.
    const QStringList codes{"A-1",
                            "Kopi Gayo \"Aceh\" 250 g",
                            "Jl. Merdeka No. 5, Bandung",
                            "Rp 15.000,00 – Toko Sinar Jaya", // en dash: outside ISO 8859-1
                            "café crème",
                            "Ærø ÿ ß",
                            "x",
                            QString(255, 'Z'),
                            "-d",
                            "--batch",
                            "-",
                            "   ",
                            " lead",
                            "trail ",
                            "'single' \"double\"",
                            "a\\b",
                            "~~~",
                            "%s%d",
                            "€uro",
                            "A-1",
                            "😀",
                            "ü",
                            QString(QChar(0x85)) + "C1",
                            "line\nbreak",
                            "carriage\rreturn",
                            "tab\there",
                            QString(QChar(1)),
                            "日本",
                            "Z"};
    const QStringList qr = EncoderRunner::options();
    QTest::newRow("QR") << QList<QStringList>{qr} << codes;
    const QStringList code128{"-b", "20", "--quietzones", "--notext"}, dataMatrix{"-b", "71", "--quietzones"};
    QTest::newRow("symbologies in turn") << QList<QStringList>{code128, qr, dataMatrix} << codes;
}

// The same pictures as single runs, byte for byte, and the codes a line carries go in batches.
void TestPool::batchesGiveSingleRunPictures()
{
    QFETCH(QList<QStringList>, options);
    QFETCH(QStringList, codes);
    WorkingFolder program;
    const QString log = program.file("runs.log");
    addLoggingEncoder(program.path(), log, true);
    const auto optionsOf = [&](int index) { return options[index % options.size()]; };

    QList<EncodedCode> results;
    QVERIFY(EncoderPool(program.path(), 2).run(codes, optionsOf, [&](const EncodedCode &r) { results.append(r); }));
    QCOMPARE(results.size(), codes.size());
    QStringList singles;
    for (const QStringList &run : runsIn(log))
        if (!isBatch(run))
            singles << run.last();
    for (int i = 0; i < codes.size(); ++i) {
        const std::optional<QByteArray> expected = singleRun(optionsOf(i), codes[i]);
        QCOMPARE(results[i].code, codes[i]);
        QVERIFY2(results[i].png == expected, qPrintable(QStringLiteral("picture of code %1").arg(i)));
        // A code a batch line carries and that has a picture needs no run of its own.
        if (EncoderPool::fitsBatchLine(codes[i]) && expected)
            QVERIFY2(!singles.contains(codes[i]), qPrintable(QStringLiteral("code %1 was run alone").arg(i)));
    }
    QVERIFY(!EncoderPool::fitsBatchLine("€uro") && !EncoderPool::fitsBatchLine("line\nbreak"));
    QVERIFY(EncoderPool::fitsBatchLine("café crème"));
}

// An encoder that refuses the option: one run per code, found out once for the pool and said in
// a log line only; a changed encoder file is asked again.
void TestPool::encoderWithoutBatchesIsFoundOutOnce()
{
    WorkingFolder program;
    const QString log = program.file("runs.log");
    addLoggingEncoder(program.path(), log, false);
    const QStringList codes{"A", "B", "C", "D"};
    const EncoderPool pool(program.path(), 2);
    EncoderLogLines said;
    for (int round = 0; round < 2; ++round) {
        QList<EncodedCode> results;
        QVERIFY(pool.run(codes, [&](const EncodedCode &r) { results.append(r); }));
        compareResults(results, serially(pool.runner(), codes).results);
    }
    const QList<QStringList> runs = runsIn(log);
    QCOMPARE(std::count_if(runs.begin(), runs.end(), isBatch), 1);
    QCOMPARE(said.lines(), QStringList{Msg::encoderWithoutBatches(pool.runner().encoderPath())});

    QFile::remove(log);
    QThread::msleep(20); // another modification time
    addLoggingEncoder(program.path(), log, true);
    QList<EncodedCode> results;
    QVERIFY(pool.run(codes, [&](const EncodedCode &r) { results.append(r); }));
    compareResults(results, serially(pool.runner(), codes).results);
    const QList<QStringList> runsNow = runsIn(log);
    QCOMPARE(std::count_if(runsNow.begin(), runsNow.end(), isBatch), 2); // the check and one batch of all
}

// Stopping while a batch hangs ends it, with its process group, at once.
void TestPool::stoppingEndsABatch()
{
    WorkingFolder program;
    const QString pids = program.file("pids");
    addFakeEncoder(program.path(),
                   "case \" $* \" in *\" --batch \"*) grep -q slow batch.txt || exec \"$zint\" \"$@\"\n"
                   "  sleep 30 &\n  echo $! >> '"
                       + pids + "'\n  wait;;\nesac\nexec \"$zint\" \"$@\"\n",
                   true);
    QStringList codes;
    for (int i = 0; i < 40; ++i)
        codes << (i == 30 ? QStringLiteral("slow") : QStringLiteral("c%1").arg(i));
    // The first batch takes 16 codes, the second the next 16 with the slow one.
    const int before = 16;
    QList<EncodedCode> delivered;
    QElapsedTimer sinceStop;
    const bool finished = EncoderPool(program.path(), 2, 20000)
                              .run(
                                  codes, [&](const EncodedCode &r) { delivered.append(r); },
                                  [&](qint64 done, qint64) {
                                      if (done < before || pidsIn(pids).isEmpty())
                                          return true;
                                      sinceStop.start();
                                      return false;
                                  });
    QVERIFY(!finished);
    QVERIFY2(sinceStop.isValid() && sinceStop.elapsed() < 1000, qPrintable(QString::number(sinceStop.elapsed())));
    compareResults(delivered, serially(EncoderRunner(program.path()), codes.mid(0, before)).results);
    for (qint64 pid : pidsIn(pids))
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), 2000);
}

// An encoder much faster than its caller fills the look-ahead; batches must then wait for room
// rather than start a process for each code the caller takes.
void TestPool::slowCallerStillGetsWholeBatches()
{
    WorkingFolder program;
    const int codeCount = 3 * EncoderPool::MaxBatchCodes;
    const QByteArray picture = png();
    write(program.file("one.png"), picture);
    write(program.file("many.png"), picture.repeated(codeCount));
    const QString sizes = program.file("sizes");
    // Every line the same picture, at once: no real encoding.
    addFakeEncoder(
        program.path(),
        "case \" $* \" in *\" --batch \"*) n=$(wc -l < batch.txt); echo $n >> '" + sizes + "'\n"
            + QStringLiteral("  head -c $((n * %1)) '%2'; exit 0;; esac\n").arg(picture.size()).arg(program.file("many.png"))
            + "cp '" + program.file("one.png") + "' out.png\n",
        true);
    QStringList codes;
    for (int i = 0; i < codeCount; ++i)
        codes << QStringLiteral("c%1").arg(i);
    int delivered = 0;
    QVERIFY(EncoderPool(program.path(), 1).run(codes, [&](const EncodedCode &r) {
        if (r.index % 10 == 0)
            QThread::msleep(1);
        delivered += r.png == picture ? 1 : 0;
    }));
    QCOMPARE(delivered, codeCount);
    QList<int> batches;
    for (const QByteArray &line : read(sizes).split('\n'))
        if (!line.trimmed().isEmpty())
            batches << line.trimmed().toInt();
    batches.removeFirst(); // the check
    batches.removeLast(); // the rest may be any size
    QVERIFY2(batches.size() < 12 && std::all_of(batches.begin(), batches.end(), [](int n) { return n >= 16; }),
             qPrintable(QString::number(batches.size()) + " batches"));
}

// The encoder's runs see this process's environment (with the memory tunable first).
void TestPool::encoderKeepsTheUsersEnvironment()
{
    WorkingFolder program;
    const QString seen = program.file("seen");
    addFakeEncoder(program.path(), "echo \"$SIGILORA_TEST_MARK|$GLIBC_TUNABLES\" >> '" + seen + "'\nexec \"$zint\" \"$@\"\n",
                   true);
    qputenv("SIGILORA_TEST_MARK", "marked");
    qputenv("GLIBC_TUNABLES", "glibc.malloc.top_pad=0");
    const auto restore = qScopeGuard([] {
        qunsetenv("SIGILORA_TEST_MARK");
        qunsetenv("GLIBC_TUNABLES");
    });
    QVERIFY(EncoderPool(program.path(), 2).run({"A", "B"}, [](const EncodedCode &r) { QVERIFY(r.png); }));
    const QList<QByteArray> lines = read(seen).trimmed().split('\n');
    QVERIFY(!lines.isEmpty());
    for (const QByteArray &line : lines)
        QCOMPARE(line, QByteArray("marked|glibc.malloc.trim_threshold=16777216:glibc.malloc.top_pad=0"));
}

QTEST_GUILESS_MAIN(TestPool)
#include "tst_pool.moc"
