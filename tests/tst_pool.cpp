#include "core/Messages.h"
#include "render/EncoderPool.h"
#include "tests/support/QrDecode.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace TestFiles;

namespace {

// A stand-in encoder: a shell script under the encoder's name that may hand over to zint.
void addFakeEncoder(const QString &folder, const QString &body)
{
    const QString path = QDir(folder).filePath(EncoderRunner::encoderFileName());
    write(path, ("#!/bin/sh\nzint=" + QStandardPaths::findExecutable("zint") + "\n" + body).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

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
    void encoderThatCannotStart();
    void runFromInsideAProgress();
    void stoppingEndsTheRuns_data();
    void stoppingEndsTheRuns();
    void timeLimitEndsTheWholeGroup();
};

void TestPool::sameAsOneRunAfterAnother_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("codes");
    // NONE makes the encoder write nothing; HANG makes it exceed the time limit.
    const QStringList mixed{"A-1", "", "dup", "B 2", "dup", "NONE", "C\"3", "HANG", "D4", "E5", "F6", "G7"};
    QTest::newRow("2 runs, failure in the middle") << 2 << mixed;
    QTest::newRow("4 runs, failure in the middle") << 4 << mixed;
    QStringList whole = mixed;
    whole.removeAll("HANG");
    QTest::newRow("2 runs, no failure") << 2 << whole;
    QTest::newRow("empty codes only") << 2 << QStringList{"", ""};
}

void TestPool::sameAsOneRunAfterAnother()
{
    QFETCH(int, runs);
    QFETCH(QStringList, codes);
    WorkingFolder program;
    addFakeEncoder(program.path(), "case \"$6\" in NONE) exit 0;; HANG) exec sleep 30;; esac\nexec \"$zint\" \"$@\"\n");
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
    addFakeEncoder(program.path(), "exec \"$zint\" \"$@\"\n");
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

QTEST_GUILESS_MAIN(TestPool)
#include "tst_pool.moc"
