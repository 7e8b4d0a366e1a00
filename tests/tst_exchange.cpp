/*
 * Exports and imports CSV files through the main window's menu handlers, with file names and
 * answers queued in the fixture's dialogs. Exported files are compared as bytes, while imports are
 * judged by the rows left in the database, the state of the list and the closing message. Import
 * tests pass their bytes to importing(), which returns the error text, or an empty string on
 * success, so success and failure are checked in the same way.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelList.h"
#include "tests/support/Errors.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QrDecode.h"
#include "tests/support/StoredRows.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace TestFiles;

namespace {

// Writes the bytes to in.csv, queues that path as the dialog's answer and starts the import. The
// file is replaced on each call, so a test can import several times in a row.
QString importing(MainWindowFixture &f, const QByteArray &csv)
{
    const QString path = f.folder.file("in.csv");
    write(path, csv);
    f.dialogs.fileAnswers = {path};
    return errorOf([&] { f.window->MenuImporCSVClick(); });
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesNumberedLines();
    void exportThenImportChangesNothing();
    void importMergesByCode_data();
    void importMergesByCode();
    void importFindsCodesOutsideTheFilter();
    void failingRowKeepsEarlierRows_data();
    void failingRowKeepsEarlierRows();
    void longCodeIsCutBeforeItIsRendered();
    void windows1252FileIsReadAndSaidSo();
};

void TestExchange::exportWritesNumberedLines()
{
    MainWindowFixture f;
    f.seed({{"A002"}, {"A001", "Box 1"}, {"B001", "other"}});
    f.start();
    f.window->store.SQLCon.exec("update datalist set JML = '2' where QRCODE = 'A001'");
    f.window->store.Commit();
    // The update above went straight to the database, so the table is opened again to bring the
    // new JML into the list that is exported.
    f.window->OpenTable();
    f.dialogs.inputAnswers = {QStringLiteral("A0")};
    f.window->MenuItem26Click(); // only the filtered records, numbered from 1
    const QString target = f.folder.file("out.csv");
    f.dialogs.fileAnswers = {target};
    f.window->MenuEksporCSVClick();
    // A001 comes first although A002 was seeded first, because export follows the list's order by
    // code. Null fields become empty, INFO5 has no column, and lines end in CR LF.
    QCOMPARE(read(target), QByteArray("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n1,A001,2,Box 1,,,\r\n2,A002,1,,,,\r\n"));
    QCOMPARE(f.dialogs.fileDialogs.last(), QStringLiteral("CSV File (*.csv)"));
    QCOMPARE(f.dialogs.informations, QStringList{"Proses ekspor data selesai"});
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("A002")); // on the last record

    f.dialogs.fileAnswers = {target};
    f.dialogs.confirmAnswers = {false};
    // The file gets known content first, so that a refused overwrite can be told from one that
    // wrote the same data again.
    write(target, "keep");
    f.window->MenuEksporCSVClick();
    QCOMPARE(f.dialogs.confirmations.last(), QStringLiteral("Tindih file yang sudah ada?"));
    QCOMPARE(read(target), QByteArray("keep"));
}

void TestExchange::exportThenImportChangesNothing()
{
    MainWindowFixture f;
    f.seed({{"PLAIN", "Box 1"},
            {"COMMA", "Jl. Merdeka, 5"},
            {"QUOTE", "\"quoted\" start", "say \"hi\""},
            {"BREAK", "two\r\nlines"}});
    f.start();
    const QString file = f.folder.file("round.csv");
    f.dialogs.fileAnswers = {file};
    f.window->MenuEksporCSVClick();
    // BREAK sorts first and so gets number 1. Its line break stays inside quotes, so one record
    // takes up two lines of the file.
    QVERIFY(read(file).contains("\r\n1,BREAK,1,\"two\r\nlines\",,,\r\n"));
    auto before = StoredRows::read(f.database());

    f.dialogs.fileAnswers = {file};
    // Starting at -1 makes the test fail if the message never appears, since a hidden column
    // reports 0.
    int info5Width = -1; // the grid behind the closing message has its widths back: INFO5 hidden
    f.dialogs.whileInforming = [&] { info5Width = f.window->DBGrid1->horizontalHeader()->sectionSize(6); };
    f.window->MenuImporCSVClick();
    QCOMPARE(info5Width, 0);
    QCOMPARE(f.dialogs.confirmations.last(), "Pastikan file sumber " + file + " sudah benar, melakukan impor data sekarang?");
    QCOMPARE(f.dialogs.informations.last(), Msg::importFinished(4, 0));
    const auto after = StoredRows::read(f.database());
    QCOMPARE(after.keys(), before.keys());
    for (const QString &code : after.keys()) {
        // Empty fields come back as empty text, INFO5 too.
        before[code].text.replaceInStrings(QRegularExpression("^<null>$"), QString());
        QCOMPARE(after[code].text, before[code].text);
        QCOMPARE(QrDecode::stored(after[code].picture), code); // each written again with its picture
    }
    QCOMPARE(f.window->store.quDataList.state(), ListState::Browse);
}

void TestExchange::importMergesByCode_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("stored"); // code=JML/INFO1/INFO2
    // Only A0011 is seeded, so A001 is added. The lookup must compare whole codes: a match on the
    // beginning would overwrite A0011. The first line is skipped whatever it holds, even with
    // fewer columns than the data.
    QTest::newRow("update A001, leave A0011")
        << QByteArray("NO.,KODE\n7,A001,5,Red,,,\n") << "" << QStringList{"A001=5/Red/", "A0011=1/keep/<null>"};
    // The second A002 line updates the record the first one made. The blank line between them is
    // passed over and gives neither a record nor an error.
    QTest::newRow("last row wins") << QByteArray("h\n1,A002,1,first,,,\n\n2,A002,4,second,x,,\n") << ""
                                   << QStringList{"A0011=1/keep/<null>", "A002=4/second/x"};
    // C2 has only three fields and gets empty texts for the others. It follows a line with all
    // seven; as the only data line, in the last row here, three fields are an error.
    QTest::newRow("short later line") << QByteArray("h\n1,C1,1,a,b,c,d\n2,C2,3\n") << ""
                                      << QStringList{"A0011=1/keep/<null>", "C1=1/a/b", "C2=3//"};
    // With semicolons as the separator, the comma in "1,5 kg" is plain text. Quotes protect the
    // semicolon before "depan", and doubled quotes inside them become single ones.
    QTest::newRow("semicolons from a spreadsheet with a decimal comma")
        << QByteArray("NO.;KODE;JML;INFO1;INFO2;INFO3;INFO4\r\n1;A001;5;\"Rak \"\"Promo\"\"; depan\";1,5 kg;;\r\n") << ""
        << QStringList{"A001=5/Rak \"Promo\"; depan/1,5 kg", "A0011=1/keep/<null>"};
    QTest::newRow("header only") << QByteArray("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n") << ""
                                 << QStringList{"A0011=1/keep/<null>"};
    // Columns and rows are counted from 0, so Col=3 is INFO1 and Row=1 is the line after the
    // header. JML stays 1 and not 9: the failing line changes nothing.
    QTest::newRow("three fields") << QByteArray("h\n1,A0011,9\n") << "Index Out of range Cell[Col=3 Row=1]"
                                  << QStringList{"A0011=1/keep/<null>"};
}

void TestExchange::importMergesByCode()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    MainWindowFixture f;
    f.seed({{"A0011", "keep"}});
    f.start();
    QCOMPARE(importing(f, csv), error);
    QStringList seen;
    const auto rows = StoredRows::read(f.database());
    for (const auto &row : rows)
        seen << row.text[0] + "=" + row.text[1] + "/" + row.text[2] + "/" + row.text[3];
    QCOMPARE(seen, stored);
    QCOMPARE(f.window->store.quDataList.state(), ListState::Browse);
    // Only the header-only file has fewer than two line ends, so this picks out that row.
    if (csv.count('\n') < 2) // nothing imported: nothing said
        QVERIFY(f.dialogs.informations.isEmpty());
}

void TestExchange::importFindsCodesOutsideTheFilter()
{
    MainWindowFixture f;
    f.seed({{"HIDDEN", "old"}, {"SHOWN"}});
    f.start();
    f.dialogs.inputAnswers = {QStringLiteral("SHOWN")};
    f.window->MenuItem26Click();
    // The import has to find HIDDEN although the filter keeps it out of the list. Taking it for a
    // new record would break the unique constraint on the code.
    QCOMPARE(importing(f, "h\n1,HIDDEN,2,new,,,\n"), QString());
    QCOMPARE(StoredRows::read(f.database())["HIDDEN"].text[2], QStringLiteral("new"));
    QCOMPARE(f.window->store.quDataList.rowCount(), 2); // reopened without the filter
}

void TestExchange::failingRowKeepsEarlierRows_data()
{
    QTest::addColumn<bool>("encoderMissing");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty code") << false << "Kode tidak boleh kosong";
    QTest::newRow("encoder missing") << true << "Failed to execute ";
}

void TestExchange::failingRowKeepsEarlierRows()
{
    QFETCH(bool, encoderMissing);
    QFETCH(QString, error);
    MainWindowFixture f;
    f.start();
    const QByteArray csv = encoderMissing ? "h\n1,R1,1,,,,\n" : "h\n1,R1,1,,,,\n2,,1,,,,\n3,R3,1,,,,\n";
    if (encoderMissing)
        QFile::remove(f.folder.file(EncoderRunner::encoderFileName()));
    QVERIFY(importing(f, csv).startsWith(error));
    QCOMPARE(StoredRows::codes(f.database()), encoderMissing ? QStringList() : QStringList{"R1"});
    // Unlike a refused entry by hand, which stays in insert for correction, a failed import
    // cancels its pending record.
    QCOMPARE(f.window->store.quDataList.state(), ListState::Browse);
    QVERIFY(f.dialogs.informations.isEmpty());
}

void TestExchange::longCodeIsCutBeforeItIsRendered()
{
    MainWindowFixture f;
    f.start();
    const QByteArray code(300, 'L');
    const QByteArray csv = "h\n1," + code + ",1,first,,,\n";
    QCOMPARE(importing(f, csv), QString());
    // Cut, and said so: the code and a 256-byte INFO2 of line 3.
    QCOMPARE(importing(f, QByteArray(csv).replace("first", "again") + "2,M,1,," + QByteArray(256, 'i') + ",,\n"), QString());
    // Both imports cut the 300-letter code to the same 255 letters, so the second finds the stored
    // record and updates it. A lookup by the full code would miss it and then collide on writing.
    QCOMPARE(f.dialogs.informations.last(), Msg::importFinished(2, 0, 2, 2));
    const auto rows = StoredRows::read(f.database());
    QCOMPARE(rows.size(), 2);
    // The code of Ls sorts before M, so the first key is the shortened one.
    const QString stored = rows.firstKey();
    QCOMPARE(stored, QString::fromLatin1(code.left(255)));
    QCOMPARE(rows[stored].text[2], QStringLiteral("again"));
    QCOMPARE(QrDecode::stored(rows[stored].picture), stored); // the picture shows the stored code
}

// A file saved by a Windows spreadsheet is read as Windows-1252, and the end message says so.
void TestExchange::windows1252FileIsReadAndSaidSo()
{
    MainWindowFixture f;
    f.start();
    // Byte E9 followed by a hyphen or a space is not valid UTF-8, which is what calls for the
    // other encoding. When changing these literals, note that a hex escape swallows any hex digits
    // that follow it.
    QCOMPARE(importing(f, "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n1,Caf\xE9-1,2,Caf\xE9 cr\xE8me,,,\r\n"), QString());
    const auto rows = StoredRows::read(f.database());
    const QString code = QStringLiteral("Caf\u00E9-1");
    QCOMPARE(rows.keys(), QStringList{code});
    QCOMPARE(rows[code].text[2], QStringLiteral("Caf\u00E9 cr\u00E8me"));
    QCOMPARE(QrDecode::stored(rows[code].picture), code);
    QCOMPARE(f.dialogs.informations.last(), Msg::importFinished(1, 2));
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
