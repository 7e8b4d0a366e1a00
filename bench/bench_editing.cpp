// One keystroke preview against one bare encoder run, and one record write at 1,000 to
// 100,000 records. Runs offscreen: QT_QPA_PLATFORM=offscreen ./bench_editing
#include "app/Dialogs.h"
#include "app/TFormMain.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class SilentDialogs : public Dialogs
{
public:
    bool confirm(QWidget *, const QString &) override { return true; }
    void inform(QWidget *, const QString &) override {}
    void warn(QWidget *, const QString &message) override { std::fprintf(stderr, "warning: %s\n", qPrintable(message)); }
    std::optional<QString> inputText(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    QString saveFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    SaveChangesAnswer askSaveChanges(QWidget *) override { return SaveChangesAnswer::Cancel; }
    std::optional<QString> choosePrinter(QWidget *, const QString &) override { return std::nullopt; }
    void reportError(const QString &message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    QTemporaryDir folder;
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("zint")), folder.filePath(EncoderRunner::encoderFileName()));
    QFile param(folder.filePath(QStringLiteral("param.txt")));
    param.open(QIODevice::WriteOnly);
    param.write("settings\n\n");
    param.close();
    QDir::setCurrent(folder.path());

    EncoderRenderer renderer(folder.path());
    const EncoderRunner &runner = renderer.runner();
    for (int n : {1000, 10000, 100000}) {
        LabelDbGenerator generator;
        generator.records = n;
        generator.pictureForEachCode = false;
        generator.write(folder.filePath(QStringLiteral("tagsdb.sdb")));
        QDir::setCurrent(folder.path());

        LabelStore store(&renderer);
        TFormMain window({folder.path(), &store, &renderer, &dialogs, {}, {}});
        window.FormCreate();
        window.show();

        if (n == 1000) {
            const double bare = Bench::medianMs(31, [&] { runner.run(QStringLiteral("LBL-TYPED-1")); });
            window.dledCode->setText(QStringLiteral("LBL-TYPED-1"));
            const double keystroke = Bench::medianMs(31, [&] { window.dledCodeKeyUp(); });
            std::printf("keystroke preview %.2f ms, bare encoder run %.2f ms, ratio %.2f\n", keystroke, bare, keystroke / bare);
        }
        int i = 0;
        const double write = Bench::medianMs(9, [&] {
            window.MenuItem17Click(); // Koreksi on the first record
            window.dledInfo1->setText(QStringLiteral("changed %1").arg(++i));
            window.dledInfo1->setModified(true);
            window.MenuItem19Click(); // Simpan
        });
        const double bare = Bench::medianMs(9, [&] { runner.run(LabelDbGenerator::code(1)); });
        std::printf("%6d records: record write %.2f ms, bare encoder run %.2f ms, ratio %.2f\n", n, write, bare, write / bare);
    }
    return 0;
}
