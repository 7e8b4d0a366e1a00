// The label list on a PostgreSQL server against the label file, in alternating runs: reopening
// 100,000 records (goal: at most 2x the file) and a saved record above one bare encoder run
// (goal: at most 50 ms). The server is the connection string in SIGILORA_BENCH_SERVER; its
// database is emptied first. bench/bench_server.sh starts a throwaway server and runs this.
// usage: SIGILORA_BENCH_SERVER="dbname=bench" bench_server [records] [--pairs N]
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRenderer.h"
#include "store/DatabaseCopy.h"
#include "store/LabelStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Saves the current record with a changed information line, as "Simpan" does.
void saveOnce(LabelStore &store, int round)
{
    LabelList &list = store.quDataList;
    list.edit();
    list.setValue(LabelColumn::Info2, QStringLiteral("round %1").arg(round));
    list.post();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString server = qEnvironmentVariable("SIGILORA_BENCH_SERVER");
    if (server.isEmpty()) {
        std::fprintf(stderr, "SIGILORA_BENCH_SERVER names no server\n");
        return 2;
    }
    int records = 100000;
    int pairs = 7;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pairs" && i + 1 < argc)
            pairs = QByteArray(argv[++i]).toInt();
        else
            records = QByteArray(argv[i]).toInt();
    }
    const Bench::EncoderFolder folder;
    const QString file = folder.filePath(QStringLiteral("tagsdb.sdb"));
    LabelDbGenerator generator;
    generator.records = records;
    generator.pictureForEachCode = false;
    generator.write(file);
    {
        Database from, to;
        from.open(file);
        to.open(DatabasePlace::server(server));
        DatabaseCopy(from, to).run(true);
    }

    EncoderRenderer renderer(folder.path());
    LabelStore onFile(&renderer), onServer(&renderer);
    onFile.connect(file);
    onServer.connect(DatabasePlace::server(server));
    // As the window reads the codes: on a connection of its own.
    for (LabelStore *store : {&onFile, &onServer}) {
        store->quDataList.setRunner([](const std::function<void()> &work) { work(); });
        store->OpenTable();
    }
    const auto reopen = [](LabelStore &store) {
        store.Commit();
        store.quDataList.reopen();
        store.quDataList.currentRecord();
        for (int row = 0; row < 30; ++row)
            store.quDataList.rowAt(row);
    };
    std::vector<double> reopenRatios, fileReopen, serverReopen;
    for (int p = 0; p < pairs; ++p) {
        // Each pair in turn starts with the other one.
        double f = 0, s = 0;
        if (p % 2) {
            s = msOf([&] { reopen(onServer); });
            f = msOf([&] { reopen(onFile); });
        } else {
            f = msOf([&] { reopen(onFile); });
            s = msOf([&] { reopen(onServer); });
        }
        fileReopen.push_back(f);
        serverReopen.push_back(s);
        reopenRatios.push_back(s / f);
    }
    const Bench::Summary r = Bench::summarize(reopenRatios), rf = Bench::summarize(fileReopen),
                         rs = Bench::summarize(serverReopen);
    std::printf("reopen of %d records, %d pairs\n", records, pairs);
    std::printf("  file %.1f ms, server %.1f ms (medians)\n", rf.median, rs.median);
    std::printf("  server / file  median %.2f  (min %.2f, max %.2f)  goal <= 2\n", r.median, r.min, r.max);

    Bench::BareRunner bare(folder.encoder(), 1, folder.path());
    const QString code = LabelDbGenerator::code(1);
    std::vector<double> aboveFile, aboveServer;
    for (int p = 0; p < pairs * 3; ++p) {
        bare.prepare(1);
        const double b = msOf([&] { bare.run({code}); });
        const double f = msOf([&] { saveOnce(onFile, p); });
        const double s = msOf([&] { saveOnce(onServer, p); });
        aboveFile.push_back(f - b);
        aboveServer.push_back(s - b);
    }
    const Bench::Summary af = Bench::summarize(aboveFile), as = Bench::summarize(aboveServer);
    std::printf("a saved record above one bare encoder run, %d rounds\n", pairs * 3);
    std::printf("  file    median %+.1f ms  (min %+.1f, max %+.1f)\n", af.median, af.min, af.max);
    std::printf("  server  median %+.1f ms  (min %+.1f, max %+.1f)  goal <= 50\n", as.median, as.min, as.max);
    return 0;
}
