// The longest block of the window's event loop for each user action, on a label database of
// 100,000 records (or the count given; a database file may be given instead, copied for each
// round). A timer probe ticks every millisecond inside the event loop; the longest gap between
// two ticks from the action's start to the first tick after it returned, whatever its length,
// is how long the window could not answer. "Cetak Semua" also reports its time until the
// preview has painted its first page. Each action runs several times; the median and the range
// are printed. With SIGILORA_BENCH_SERVER (a connection string) the list lives on that server.
// With --print-pairs, only "Cetak Semua" until the preview shows, on the file against the server.
// Runs offscreen: QT_QPA_PLATFORM=offscreen ./bench_stalls [records|FILE] [repeats]
//                 SIGILORA_BENCH_SERVER=... ./bench_stalls --print-pairs records [pairs]
#include "app/TFormMain.h"
#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
#include "bench/LabelDbGenerator.h"
#include "jobs/ProgramFiles.h"
#include "preview/PreviewWindow.h"
#include "preview/PrintDialog.h"
#include "render/EncoderRenderer.h"
#include "store/DatabaseCopy.h"
#include "store/LabelStore.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class AnsweringDialogs : public Dialogs
{
public:
    bool confirm(QWidget *, const QString &) override { return true; }
    void inform(QWidget *, const QString &) override {}
    void warn(QWidget *, const QString &message) override { std::fprintf(stderr, "warning: %s\n", qPrintable(message)); }
    std::optional<QString> inputText(QWidget *, const QString &, const QString &) override { return keyword; }
    QString openFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    QString saveFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    SaveChangesAnswer askSaveChanges(QWidget *) override { return SaveChangesAnswer::Cancel; }
    std::optional<QString> choosePrinter(QWidget *, const QString &) override { return std::nullopt; }
    void reportError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
    Progress progress(QWidget *parent, const QString &text) override { return progressWindow(text, parent); }
    std::optional<PrintChoice> askPrint(QWidget *, const PrintSetup &, const TestPrint &) override { return std::nullopt; }
    bool askPrintAnyway(QWidget *, const ScanResult &) override { return false; }
    std::optional<LabelDesign> chooseStock(QWidget *, const LabelStock &, const SaveCustomStock &) override
    {
        return std::nullopt;
    }

    std::optional<QString> keyword;
};

// Ticks every millisecond and keeps the longest gap between two ticks.
class BlockProbe
{
public:
    BlockProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    qint64 lastTick() const { return m_last; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Lets the event loop run for a while, so that deferred work of an action runs too.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The program, started in a folder on a copy of the generated database.
struct Program
{
    explicit Program(const QString &folder) : renderer(folder), store(&renderer)
    {
        window = std::make_unique<TFormMain>(FormMainContext{folder, &store, &renderer, &dialogs, {}, {}});
        window->FormCreate();
    }
    EncoderRenderer renderer;
    LabelStore store;
    AnsweringDialogs dialogs;
    std::unique_ptr<TFormMain> window;
};

struct Figures
{
    std::vector<double> blocks;
    void print(const char *action) const
    {
        std::vector<double> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-26s %8.1f ms   (%.1f to %.1f, %zu runs)\n", action, sorted[sorted.size() / 2], sorted.front(),
                    sorted.back(), sorted.size());
    }
};

// A program folder with the starter design, which "Cetak Semua" prints with.
void addProgramFiles(const Bench::EncoderFolder &folder)
{
    folder.addSettingsFile();
    QFile::copy(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf"), folder.filePath(QStringLiteral("pre2print.lrf")));
}

// "Cetak Semua" until the preview has painted its first page, on the file against the server
// (SIGILORA_BENCH_SERVER), one window each on the same records, in alternating pairs.
int printPairs(int records, int pairs)
{
    const QString server = qEnvironmentVariable("SIGILORA_BENCH_SERVER");
    if (server.isEmpty()) {
        std::fprintf(stderr, "--print-pairs needs SIGILORA_BENCH_SERVER\n");
        return 2;
    }
    const Bench::EncoderFolder onFile, onServer;
    for (const Bench::EncoderFolder *folder : {&onFile, &onServer})
        addProgramFiles(*folder);
    QDir::setCurrent(onFile.path());
    const QString database = onFile.filePath(LabelStore::databaseFileName());
    std::fprintf(stderr, "generating %d records...\n", records);
    LabelDbGenerator generator;
    generator.records = records;
    generator.pictureForEachCode = false; // the job copies no picture: one shared keeps it quick
    generator.write(database);
    {
        Database from, to;
        from.open(database);
        to.open(DatabasePlace::server(server));
        DatabaseCopy(from, to).run(true);
    }
    QFile setting(onServer.filePath(ProgramFiles::serverSettingName()));
    if (setting.open(QIODevice::WriteOnly))
        setting.write(server.toUtf8() + '\n');
    setting.close();

    Program fileProgram(onFile.path()), serverProgram(onServer.path());
    const auto untilPreview = [](Program &program) {
        QElapsedTimer since;
        double shownMs = -1;
        program.window->frPreview.setRunner([&](PreviewWindow &preview) {
            preview.show();
            preview.grab();
            shownMs = double(since.nsecsElapsed()) / 1e6;
        });
        settle(20);
        since.start();
        program.window->MenuItem2Click();
        settle(20);
        return shownMs;
    };
    for (Program *program : {&fileProgram, &serverProgram}) {
        program->window->show();
        settle(200);
        untilPreview(*program); // warms both up
    }
    std::vector<double> ratios, file, onServerMs;
    for (int p = 0; p < pairs; ++p) {
        // Each pair in turn starts with the other one.
        double f = 0, s = 0;
        if (p % 2) {
            s = untilPreview(serverProgram);
            f = untilPreview(fileProgram);
        } else {
            f = untilPreview(fileProgram);
            s = untilPreview(serverProgram);
        }
        file.push_back(f);
        onServerMs.push_back(s);
        ratios.push_back(s / f);
    }
    const Bench::Summary r = Bench::summarize(ratios), rf = Bench::summarize(file), rs = Bench::summarize(onServerMs);
    std::printf("\"Cetak Semua\" until the preview shows, %d records, %d pairs\n", records, pairs);
    std::printf("  file %.1f ms (%.1f to %.1f), server %.1f ms (%.1f to %.1f)\n", rf.median, rf.min, rf.max, rs.median, rs.min,
                rs.max);
    std::printf("  server / file  median %.2f  (min %.2f, max %.2f)  goal <= 2\n", r.median, r.min, r.max);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--print-pairs")
        return printPairs(QByteArray(argv[2]).toInt(), argc > 3 ? QByteArray(argv[3]).toInt() : 7);
    bool counted = true;
    const QByteArray size = argc > 1 ? QByteArray(argv[1]) : QByteArray("100000");
    int records = size.toInt(&counted);
    const QString given = counted ? QString() : QFileInfo(QString::fromLocal8Bit(size)).absoluteFilePath();
    const int repeats = argc > 2 ? QByteArray(argv[2]).toInt() : 7;

    const Bench::EncoderFolder folder;
    addProgramFiles(folder);
    QDir::setCurrent(folder.path());
    const QString database = folder.filePath(LabelStore::databaseFileName());
    const QString pristine = folder.filePath(QStringLiteral("pristine.sdb"));
    if (given.isEmpty()) {
        std::fprintf(stderr, "generating %d records...\n", records);
        LabelDbGenerator generator;
        generator.records = records;
        generator.write(pristine);
    } else {
        LabelStore counter;
        counter.connect(given);
        Statement count(counter.SQLCon, QStringLiteral("select count(*) from datalist"));
        count.step();
        records = int(count.integer(0));
    }
    const QString source = given.isEmpty() ? pristine : given;
    // With SIGILORA_BENCH_SERVER the window opens the list on that server, copied afresh.
    const QString server = qEnvironmentVariable("SIGILORA_BENCH_SERVER");
    if (!server.isEmpty()) {
        QFile setting(folder.filePath(ProgramFiles::serverSettingName()));
        if (setting.open(QIODevice::WriteOnly))
            setting.write(server.toUtf8() + '\n');
    }
    const auto freshDatabase = [&] {
        QFile::remove(database);
        QFile::copy(source, database);
        if (!server.isEmpty()) {
            Database from, to;
            from.open(database);
            to.open(DatabasePlace::server(server));
            DatabaseCopy(from, to).run(true);
        }
    };

    BlockProbe probe;
    std::printf("%d records, longest block of the event loop per action (median of %d)\n", records, repeats);
    // From the action's start to the first tick after it returned, then a while for what it left
    // to run later.
    const auto measure = [&](const std::function<void()> &action) {
        settle(20);
        probe.reset();
        qint64 returned = -1;
        QTimer::singleShot(0, [&] {
            action();
            returned = probe.now();
        });
        QElapsedTimer clock;
        clock.start();
        while (returned < 0 || probe.lastTick() <= returned || clock.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return probe.longestMs();
    };

    Figures start, first, last, grid, filter, unfilter, write, printAll, untilPreview, remove, clear;
    for (int round = 0; round < repeats; ++round) {
        freshDatabase();
        std::unique_ptr<Program> program;
        start.blocks.push_back(measure([&] {
            program = std::make_unique<Program>(folder.path());
            program->window->show();
        }));
        TFormMain &w = *program->window;
        last.blocks.push_back(measure([&] { w.MenuItem10Click(); }));
        first.blocks.push_back(measure([&] { w.menuTambahClick(); }));
        grid.blocks.push_back(measure([&] {
            QTableView *view = w.DBGrid1;
            const int row = 3 + round % 3;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              QPoint(view->columnViewportPosition(2) + 5, view->rowViewportPosition(row) + 5));
        }));
        program->dialogs.keyword = QStringLiteral("LBL-0%1").arg(round + 1);
        filter.blocks.push_back(measure([&] { w.MenuItem26Click(); }));
        program->dialogs.keyword.reset();
        unfilter.blocks.push_back(measure([&] { w.MenuItem26Click(); }));
        write.blocks.push_back(measure([&] {
            w.MenuItem17Click();
            QTest::keyClicks(w.dledInfo1, QStringLiteral("!"));
            w.MenuItem19Click();
        }));
        // The preview is shown and painted, then closed instead of waiting for the user.
        QElapsedTimer sincePrint;
        double previewShownMs = -1;
        w.frPreview.setRunner([&](PreviewWindow &preview) {
            preview.show();
            preview.grab();
            previewShownMs = double(sincePrint.nsecsElapsed()) / 1e6;
        });
        printAll.blocks.push_back(measure([&] {
            sincePrint.start();
            w.MenuItem2Click();
        }));
        untilPreview.blocks.push_back(previewShownMs);
        remove.blocks.push_back(measure([&] { w.MenuItem15Click(); }));
        clear.blocks.push_back(measure([&] { w.MenuKosongkanClick(); }));
        program.reset();
        settle(20);
    }
    start.print("start to window shown");
    first.print("Awal");
    last.print("Akhir");
    grid.print("grid click");
    filter.print("filter");
    unfilter.print("filter cleared");
    write.print("record write (Simpan)");
    printAll.print("Cetak Semua (block)");
    untilPreview.print("Cetak Semua until preview");
    remove.print("Hapus");
    clear.print("Kosongkan");
    return 0;
}
