#pragma once

#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
#include "render/EncoderRunner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace Bench {

// The encoder runs the benchmarks compare against: the same program and arguments as the
// program's own runs, started with posix_spawn and reaped with waitpid, nothing else: no Qt, no
// output read. The time of these runs is the floor a runner can approach.
class BareRunner
{
public:
    // `encoder` is the program file; runs go `concurrent` at a time below `folder`.
    BareRunner(QString encoder, int concurrent, QString folder)
        : m_encoder(std::move(encoder)), m_concurrent(concurrent), m_folder(std::move(folder))
    {}

    // Untimed work before run(): a fresh folder for each of the next `count` concurrent runs.
    // (Removing folders costs a few milliseconds each on this machine's disk.)
    void prepare(int count)
    {
        if (m_concurrent == 1)
            return;
        m_fresh = std::make_unique<QTemporaryDir>(QDir(m_folder).filePath(QStringLiteral("fresh-XXXXXX")));
        m_freshFolders.clear();
        for (int i = 0; i < count; ++i) {
            m_freshFolders.append(m_fresh->filePath(QString::number(i)));
            QDir().mkdir(m_freshFolders.last());
        }
    }

    // One run after another in the one folder, with out.png removed before each run as every
    // runner of the program does (a file truncated and rewritten is flushed on close on ext4,
    // which costs more than the run); or `concurrent` at a time, each in a prepared folder.
    void run(const QStringList &codes) const
    {
        if (m_concurrent == 1) {
            const QByteArray output = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("out.png")));
            for (const QString &code : codes) {
                unlink(output.constData());
                waitFor(spawn(code, m_folder));
            }
            return;
        }
        if (codes.size() > m_freshFolders.size())
            qFatal("prepare() the folders first");
        int running = 0;
        for (int i = 0; i < codes.size(); ++i) {
            if (running == m_concurrent) {
                waitFor(-1);
                --running;
            }
            spawn(codes[i], m_freshFolders[i]);
            ++running;
        }
        for (; running > 0; --running)
            waitFor(-1);
    }

private:
    pid_t spawn(const QString &code, const QString &folder) const
    {
        std::vector<std::string> args{m_encoder.toStdString()};
        for (const QString &arg : EncoderRunner::arguments(code))
            args.push_back(arg.toStdString());
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const QByteArray cwd = QFile::encodeName(folder);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.constData());
        pid_t pid = 0;
        const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            std::fprintf(stderr, "cannot start %s: %d\n", argv[0], error);
            std::exit(1);
        }
        return pid;
    }

    static void waitFor(pid_t pid)
    {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }

    QString m_encoder;
    int m_concurrent;
    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_fresh;
    QStringList m_freshFolders;
};

// The two baselines of every encoder benchmark: the bare runs one after another, and the
// machine's parallel floor, `concurrent` at a time, each in a fresh folder.
class EncoderBaselines
{
public:
    EncoderBaselines(const EncoderFolder &folder, int concurrent)
        : m_serial(folder.encoder(), 1, folder.path()), m_floor(folder.encoder(), concurrent, folder.path())
    {}

    // Adds both to a benchmark over the codes; returns their variant numbers.
    std::pair<int, int> addTo(Interleaved &bench, const QStringList &codes)
    {
        const int serial = bench.add(QStringLiteral("serial bare runs"),
                                     [this, &codes](int first, int count) { m_serial.run(codes.mid(first, count)); });
        const int floor = bench.add(
            QStringLiteral("parallel floor"), [this, &codes](int first, int count) { m_floor.run(codes.mid(first, count)); },
            [this](int, int count) { m_floor.prepare(count); });
        return {serial, floor};
    }

    // Prints the subject's figures against both baselines after measure().
    void print(const Interleaved &bench, int subject, std::pair<int, int> baselines, const char *items, int count,
               int concurrent) const
    {
        std::printf("%d %s, %d blocks of %d, %d concurrent runs\n", count, items, bench.blockCount(), bench.blockSize(),
                    concurrent);
        bench.printTimes();
        bench.printRatio(subject, baselines.second, "  goal <= 1.15");
        bench.printRatio(subject, baselines.first);
    }

private:
    BareRunner m_serial;
    BareRunner m_floor;
};

} // namespace Bench
