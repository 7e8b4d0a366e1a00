// The keystroke preview and the record write, driven through the window as a user drives it:
// a real key event into the code field, timed until the picture has been repainted, and "Simpan"
// after a key typed into an information line, timed until the window has repainted. Each is
// measured against one bare encoder run in short blocks taken in turn (at least 7 pairs).
// Prints the keystroke as the median of the block-by-block ratios to a bare run, and the write
// as the median of the milliseconds it takes above one bare run (goal: at most 50 ms), each
// with its range, at 1,000, 10,000 and 100,000 records.
// Runs offscreen: QT_QPA_PLATFORM=offscreen ./bench_editing [records ...] [--pairs N]
#include "app/TFormMain.h"
#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRenderer.h"
#include "tests/support/FakeDialogs.h"
#include "ui/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the paint events of a widget, so a step can wait until what it changed is on screen.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs the event loop until the widget has painted once more.
void waitForPaint(const PaintCounter &counter, int before)
{
    QElapsedTimer limit;
    limit.start();
    while (counter.count == before && !limit.hasExpired(2000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    int pairs = 9;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pairs" && i + 1 < argc)
            pairs = std::max(7, QByteArray(argv[++i]).toInt());
        else
            sizes.append(QByteArray(argv[i]).toInt());
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    constexpr int stepsPerBlock = 5;

    FakeDialogs dialogs;
    const Bench::EncoderFolder folder;
    folder.addSettingsFile();
    EncoderRenderer renderer(folder.path());
    const EncoderRunner &bare = renderer.runner();

    for (const int n : sizes) {
        QDir::setCurrent(folder.path());
        LabelDbGenerator generator;
        generator.records = n;
        generator.pictureForEachCode = false;
        generator.write(folder.filePath(QStringLiteral("tagsdb.sdb")));

        LabelStore store(&renderer);
        TFormMain window({folder.path(), &store, &renderer, &dialogs, {}, {}});
        window.FormCreate();
        window.show();
        QApplication::setActiveWindow(&window);
        const PaintCounter picturePaints(window.DBImage1);
        const PaintCounter gridPaints(window.DBGrid1->viewport());
        QCoreApplication::processEvents();

        // Keystrokes: a key typed into the code of the record, then taken back, each shown.
        window.MenuItem17Click(); // Koreksi
        window.dledCode->setFocus();
        window.dledCode->end(false);
        std::vector<double> keyRatios;
        bool typed = false;
        for (int pair = 0; pair < pairs; ++pair) {
            const double keys = secondsOf([&] {
                for (int i = 0; i < stepsPerBlock; ++i) {
                    const int before = picturePaints.count;
                    QTest::keyClick(window.dledCode, typed ? Qt::Key_Backspace : Qt::Key_X);
                    typed = !typed;
                    waitForPaint(picturePaints, before);
                }
            });
            const double runs = secondsOf([&] {
                for (int i = 0; i < stepsPerBlock; ++i)
                    bare.run(window.dledCode->text());
            });
            keyRatios.push_back(keys / runs);
        }
        window.MenuItem20Click(); // Batal

        // Writes: a key typed into INFO1 of the record shown, then "Simpan", until repainted.
        QAction *simpan = window.findChild<QAction *>(QStringLiteral("MenuItem19"));
        std::vector<double> writeAbove;
        for (int pair = 0; pair < pairs; ++pair) {
            double writes = 0;
            for (int i = 0; i < stepsPerBlock; ++i) {
                QTest::keyClick(window.dledInfo1, Qt::Key_Y);
                QCoreApplication::processEvents();
                writes += secondsOf([&] {
                    const int before = gridPaints.count;
                    simpan->trigger();
                    waitForPaint(gridPaints, before);
                });
            }
            const double runs = secondsOf([&] {
                for (int i = 0; i < stepsPerBlock; ++i)
                    bare.run(LabelDbGenerator::code(1));
            });
            writeAbove.push_back((writes - runs) / stepsPerBlock * 1000);
        }
        if (!dialogs.errors.isEmpty())
            std::fprintf(stderr, "errors: %s\n", qPrintable(dialogs.errors.join(QStringLiteral("; "))));

        const Bench::Summary key = Bench::summarize(keyRatios);
        const Bench::Summary write = Bench::summarize(writeAbove);
        std::printf("%6d records, %d pairs of %d steps\n", n, pairs, stepsPerBlock);
        std::printf("  keystroke preview / bare run        median %.3f  (min %.3f, max %.3f)\n", key.median, key.min, key.max);
        std::printf("  record write above one bare run     median %.1f ms  (min %.1f, max %.1f)  goal <= 50 ms\n", write.median,
                    write.min, write.max);
        std::fflush(stdout);
    }
    return 0;
}
