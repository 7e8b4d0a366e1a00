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

// Runs the encoder once in batch mode: one PNG per input line.
QString renderAll(const QString &encoder, const QString &folder, int records, bool each)
{
    QFile input(folder + QStringLiteral("/codes.txt"));
    if (!input.open(QIODevice::WriteOnly))
        throw AppError(Msg::unableToCreateFile(input.fileName()));
    for (int i = 1; i <= (each ? records : 1); ++i)
        input.write(LabelDbGenerator::code(i).toUtf8() + '\n');
    input.close();
    QProcess zint;
    zint.setWorkingDirectory(folder);
    zint.start(encoder,
               {QStringLiteral("-b"), QStringLiteral("58"), QStringLiteral("--height=300"), QStringLiteral("--border=1"),
                QStringLiteral("--batch"), QStringLiteral("-o"), QStringLiteral("p~~~~~~.png"), QStringLiteral("-i"),
                input.fileName()});
    if (!zint.waitForFinished(-1) || zint.exitCode() != 0)
        throw AppError(QStringLiteral("encoder batch failed: ") + QString::fromLocal8Bit(zint.readAllStandardError()));
    return folder;
}

QByteArray pictureFile(const QString &folder, int i)
{
    QFile file(folder + QStringLiteral("/p%1.png").arg(i, 6, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(file.fileName()));
    return file.readAll();
}

} // namespace

void LabelDbGenerator::write(const QString &databaseFile) const
{
    QFile::remove(databaseFile);
    QTemporaryDir pictures;
    renderAll(encoder, pictures.path(), records, pictureForEachCode);
    const QByteArray shared = *StoredPicture::fromPngFile(pictureFile(pictures.path(), 1));

    LabelStore store;
    store.connect(databaseFile);
    static const char shelves[] = "ABCDEFGH";
    QList<LabelRecord> made;
    made.reserve(records);
    for (int i = 1; i <= records; ++i) {
        const QString shelf =
            QStringLiteral("Shelf %1-%2").arg(QLatin1Char(shelves[(i - 1) % 8])).arg((i - 1) / 8 % 100, 2, 10, QLatin1Char('0'));
        made << TestRecords::make(code(i), {QStringLiteral("Box %1").arg(i), shelf}, QStringLiteral("1"),
                                  pictureForEachCode ? StoredPicture::fromPngFile(pictureFile(pictures.path(), i)) : shared);
    }
    TestRecords::store(store.SQLCon, made);
}
