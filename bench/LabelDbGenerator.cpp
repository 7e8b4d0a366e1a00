#include "bench/LabelDbGenerator.h"

#include "tests/support/TestRecords.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelStore.h"
#include "store/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Codes rendered by one encoder run: ten million pictures never sit on the disk at once.
constexpr int batchSize = 10000;

// Runs the encoder once in batch mode on the codes first .. first + count - 1: one PNG per line,
// named by its line number within the batch.
void renderBatch(const QString &encoder, const QString &folder, int first, int count)
{
    QFile input(folder + QStringLiteral("/codes.txt"));
    if (!input.open(QIODevice::WriteOnly))
        throw AppError(Msg::unableToCreateFile(input.fileName()));
    for (int i = first; i < first + count; ++i)
        input.write(LabelDbGenerator::code(i).toUtf8() + '\n');
    input.close();
    QProcess zint;
    zint.setWorkingDirectory(folder);
    zint.start(encoder,
               {QStringLiteral("-b"), QStringLiteral("58"), QStringLiteral("--height=300"), QStringLiteral("--border=1"),
                QStringLiteral("--batch"), QStringLiteral("-o"), QStringLiteral("p~~~~~.png"), QStringLiteral("-i"),
                input.fileName()});
    if (!zint.waitForFinished(-1) || zint.exitCode() != 0)
        throw AppError(QStringLiteral("encoder batch failed: ") + QString::fromLocal8Bit(zint.readAllStandardError()));
}

// The picture of the n-th line (1-based) of the last batch; the file is removed once read.
QByteArray takePicture(const QString &folder, int n)
{
    QFile file(folder + QStringLiteral("/p%1.png").arg(n, 5, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(file.fileName()));
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

} // namespace

void LabelDbGenerator::write(const QString &databaseFile) const
{
    static_assert(batchSize < 100000, "the batch's picture names have five digits");
    QFile::remove(databaseFile);
    QTemporaryDir pictures;
    std::optional<QByteArray> shared;
    if (!pictureForEachCode) {
        renderBatch(encoder, pictures.path(), 1, 1);
        shared = StoredPicture::fromPngFile(takePicture(pictures.path(), 1));
    }

    LabelStore store;
    store.connect(databaseFile);
    store.SQLCon.execDirect(QStringLiteral("pragma journal_mode = off"));
    static const char shelves[] = "ABCDEFGH";
    // Stored a batch at a time, each committed: memory stays flat however many records are made.
    for (int first = 1; first <= records; first += batchSize) {
        const int count = std::min(batchSize, records - first + 1);
        if (pictureForEachCode)
            renderBatch(encoder, pictures.path(), first, count);
        QList<LabelRecord> made;
        made.reserve(count);
        for (int i = first; i < first + count; ++i) {
            const QString shelf = QStringLiteral("Shelf %1-%2")
                                      .arg(QLatin1Char(shelves[(i - 1) % 8]))
                                      .arg((i - 1) / 8 % 100, 2, 10, QLatin1Char('0'));
            made << TestRecords::make(
                code(i), {QStringLiteral("Box %1").arg(i), shelf}, QString::number(quantity ? quantity(i) : 1),
                pictureForEachCode ? StoredPicture::fromPngFile(takePicture(pictures.path(), i - first + 1)) : shared);
        }
        TestRecords::store(store.SQLCon, made);
        if (progress)
            progress(first + count - 1);
    }
    store.SQLCon.execDirect(QStringLiteral("pragma journal_mode = delete"));
}
