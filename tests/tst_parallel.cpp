// The CSV import and the HTML sheet render several pictures at once; what they store must be
// exactly what one encoder run after another stores, also when a row fails or the user cancels.
#include "core/Messages.h"
#include "render/EncoderRenderer.h"
#include "sheet/ImageFolder.h"
#include "sheet/SheetExport.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"
#include "store/LineBuffer.h"
#include "tests/support/Errors.h"
#include "tests/support/OneAtATimeRenderer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace TestFiles;

namespace {

// zint under the encoder's name, except that it writes nothing for the code NONE: in a batch
// its line becomes one zint cannot read, so that only a run of its own tells.
void addEncoder(const QString &folder)
{
    const QString path = QDir(folder).filePath(EncoderRunner::encoderFileName());
    // In a batch run, sed replaces a line NONE with the byte 0xFF, which is not valid UTF-8;
    // LC_ALL=C makes sed work on bytes. The empty loop leaves the last argument, the code, in
    // $last, and NONE then exits with success but without a picture. Everything else goes to zint
    // with its arguments unchanged.
    write(path,
          ("#!/bin/sh\ncase \" $* \" in *\" --batch \"*) LC_ALL=C sed -i \"s/^NONE\\$/$(printf '\\377')/\" batch.txt;; esac\n"
           "for last; do :; done\n[ \"$last\" = NONE ] && exit 0\nexec "
           + QStandardPaths::findExecutable("zint") + " \"$@\"\n")
              .toUtf8());
    // The file has to be executable to be started as the encoder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every stored row, all eight columns, as bytes.
QList<QByteArray> storedRows(Database &db)
{
    QList<QByteArray> rows;
    // Sorting by code makes two databases comparable row by row, whatever order their rows were
    // stored in. Columns 0 to 6 are joined as text, with NULL kept apart from an empty text, and
    // column 7, the picture, follows as hex.
    Statement st(db, "select QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from datalist order by QRCODE");
    while (st.step()) {
        QByteArray row;
        for (int i = 0; i < 7; ++i)
            row += (st.isNull(i) ? QByteArray("<null>") : st.textBytes(i).toByteArray()) + '|';
        rows << row + st.blob(7).toHex();
    }
    return rows;
}

// What one import leaves behind. `finished` stays false when the import throws, because the
// assignment is then never reached.
struct Import
{
    QString error;
    bool finished = false;
    QString lastStored;
    QList<QByteArray> rows;
};

// Runs one import into a database of its own. The same code with two renderers gives two results
// that can be compared field by field.
Import importWith(PictureRenderer &renderer, const QString &database, const QByteArray &csv, int cancelAfter)
{
    LabelStore store(&renderer);
    store.connect(database);
    // The code "dup" is stored before the import, so the file's rows with that code meet an
    // existing record, and each expected row count includes it.
    TestRecords::store(store.SQLCon, {TestRecords::make("dup", {"stored before"})});
    store.OpenTable();
    Import result;
    CsvImport import(store);
    // Returning false from the progress cancels the import. A cancelAfter of -1 never equals a
    // count of rows, so such an import runs to its end.
    result.error =
        errorOf([&] { result.finished = import.run(CsvReader::parse(csv), [&](int done, int) { return done != cancelAfter; }); });
    result.lastStored = import.lastStored();
    result.rows = storedRows(store.SQLCon);
    return result;
}

} // namespace

class TestParallel : public QObject
{
    Q_OBJECT
private slots:
    void importStoresWhatOneAtATimeStores_data();
    void importStoresWhatOneAtATimeStores();
    void sheetStoresWhatOneAtATimeStores_data();
    void sheetStoresWhatOneAtATimeStores();
};

void TestParallel::importStoresWhatOneAtATimeStores_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastStored"); // where a finished or cancelled import stopped
    const QByteArray head = "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n";
    QByteArray whole = head;
    for (int i = 1; i <= 30; ++i)
        whole += QByteArray::number(i) + ",C" + QByteArray::number(i) + "," + QByteArray::number(i) + ",Box,,,\r\n";
    whole += "31,dup,7,again,,,\r\n32,dup,8,last wins,,,\r\n";
    QTest::newRow("every row, a duplicate") << whole << -1 << "" << 31 << Msg::recordAtLine(33, "dup");
    // The error names the row by its line in the file and says how many rows were stored.
    QTest::newRow("an empty code in the middle")
        << QByteArray(whole).replace(",C17,", ",,") << -1 << "Kode tidak boleh kosong\n" + Msg::importStoppedAt(18, QString(), 16)
        << 17 << Msg::recordAtLine(17, "C16");
    QTest::newRow("a picture that fails in the middle")
        << QByteArray(whole).replace(",C12,", ",NONE,") << -1
        << "Unable to open file \"%1/out.png\"\n" + Msg::importStoppedAt(13, "NONE", 11) << 12 << "";
    QTest::newRow("cancel after row 9") << whole << 9 << "" << 10 << Msg::recordAtLine(10, "C9");
}

void TestParallel::importStoresWhatOneAtATimeStores()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, cancelAfter);
    QFETCH(QString, error);
    QFETCH(int, rows);
    QFETCH(QString, lastStored);
    WorkingFolder folder;
    addEncoder(folder.path());
    // Both renderers use the same folder, so an error that names it reads the same for both, while
    // separate databases keep their rows apart.
    OneAtATimeRenderer serial(folder.path());
    EncoderRenderer parallel(folder.path(), 4);
    const Import expected = importWith(serial, folder.file("serial.sdb"), csv, cancelAfter);
    const Import actual = importWith(parallel, folder.file("parallel.sdb"), csv, cancelAfter);
    // The serial import is held against the fixed values of the table as well; comparing only the
    // two imports would pass if both went wrong alike.
    QCOMPARE(expected.error, error.arg(folder.path()));
    QCOMPARE(expected.rows.size(), rows);
    QCOMPARE(actual.error, expected.error);
    QCOMPARE(actual.finished, expected.finished);
    QCOMPARE(actual.rows, expected.rows);
    QCOMPARE(expected.lastStored, lastStored);
    QCOMPARE(actual.lastStored, lastStored);
}

void TestParallel::sheetStoresWhatOneAtATimeStores_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<QString>("error");
    QStringList codes;
    // Padded to two digits, S01 to S24, so that sorting by code keeps the order of the list.
    for (int i = 1; i <= 24; ++i)
        codes << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("every record") << codes << -1 << "";
    QStringList failing = codes;
    failing[9] = "NONE"; // writes nothing: no picture, no error, as one run after another
    QTest::newRow("a picture not written") << failing << -1 << "";
    QTest::newRow("cancel after 7") << codes << 7 << "";
}

void TestParallel::sheetStoresWhatOneAtATimeStores()
{
    QFETCH(QStringList, codes);
    QFETCH(int, cancelAfter);
    QFETCH(QString, error);
    // Makes a whole sheet in a fresh folder with the given number of runs at once. The results go
    // out through references because a failing QCOMPARE returns without a value, which a lambda
    // with a result could not do.
    const auto sheetWith = [&](int runs, QMap<QString, QByteArray> &pictures, QByteArray &page, QString &current) {
        WorkingFolder folder;
        addEncoder(folder.path());
        QDir(folder.path()).mkdir("colimg");
        LabelStore store;
        store.connect(folder.file("tagsdb.sdb"));
        QList<LabelRecord> records;
        for (const QString &code : codes)
            records << TestRecords::make(code, {"Box " + code});
        TestRecords::store(store.SQLCon, records);
        store.OpenTable();
        // The number of runs is the only thing that differs between the two calls.
        const EncoderPool pool(folder.path(), runs);
        LineBuffer buffer;
        const QString failure = errorOf([&] {
            SheetExport(store.quDataList, buffer).run(SheetSettings{}, pool, folder.path(), [&](int done, int) {
                return done != cancelAfter;
            });
        });
        QCOMPARE(failure, error);
        for (const QString &name : QDir(folder.file("colimg")).entryList(QDir::Files))
            pictures[name] = read(folder.file("colimg/" + name));
        page = read(folder.file(SheetExport::pageFileName()));
        // Where the export leaves the table is part of the result, also after a cancel.
        current = store.quDataList.currentRecord().code();
    };
    QMap<QString, QByteArray> expectedPictures, actualPictures;
    QByteArray expectedPage, actualPage;
    QString expectedCurrent, actualCurrent;
    sheetWith(1, expectedPictures, expectedPage, expectedCurrent);
    sheetWith(4, actualPictures, actualPage, actualCurrent);
    // Gives 24 pictures for the whole list, 23 when one code is NONE, and 7 when cancelled after
    // 7.
    QCOMPARE(expectedPictures.size(), cancelAfter > 0 ? cancelAfter : int(codes.size() - codes.count("NONE")));
    // Names are compared before contents, so a missing or extra picture is shown by its file name.
    QCOMPARE(actualPictures.keys(), expectedPictures.keys());
    QVERIFY(actualPictures == expectedPictures);
    QCOMPARE(actualPage, expectedPage);
    // A cancelled export leaves no page, though the pictures made until then stay in colimg.
    QCOMPARE(actualPage.isEmpty(), cancelAfter > 0);
    QCOMPARE(actualCurrent, expectedCurrent);
}

QTEST_MAIN(TestParallel)
#include "tst_parallel.moc"
