/*
 * Runs the label store against a real database, a SQLite file or a server as TestDatabase decides,
 * and checks both what the list shows and what is stored. The usual order is connect, write
 * records, Commit, OpenTable, because Commit closes the open queries. The list takes its keys when
 * it is opened and reads the rows later, so several tests use a second store or a raw SQLite
 * connection to change records in between. Printing, CSV import and picture rendering work on the
 * same store, with a fake renderer where the number of renderings matters. Failures come as
 * exceptions, whose text errorOf returns for comparison.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/KeyList.h"
#include "store/KeywordFilter.h"
#include "store/LabelListModel.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"
#include "store/SqliteBackend.h"
#include "store/StoredPicture.h"
#include "tests/support/Errors.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <thread>

using namespace TestFiles;

namespace {

// Builds the prefix of a stored picture: the length of the format name as four bytes, lowest
// first, and then the name. For "png" that is 03 00 00 00 followed by the three letters, 7 bytes
// in all.
QByteArray header(const QByteArray &name)
{
    QByteArray h(4, '\0');
    qToLittleEndian<qint32>(qint32(name.size()), h.data());
    return h + name;
}

// Adds one record with quantity 1 and leaves the transaction open, so the callers commit
// afterwards. A null info1 means that no texts are given; an empty but non-null one would be
// passed on as a text.
void insertRecord(Database &db, const QString &code, const QString &info1 = {}, const std::optional<QByteArray> &picture = {})
{
    TestRecords::add(db, {TestRecords::make(code, info1.isNull() ? QStringList() : QStringList{info1}, "1", picture)});
}

// Draws "picture of CODE" and counts its calls, so a table can tell which writes rendered.
class FakeRenderer : public PictureRenderer
{
public:
    std::optional<QByteArray> render(const QString &code) override
    {
        ++calls;
        return ("picture of " + code).toUtf8();
    }
    int calls = 0;
};

// Every stored row by its code: the seven texts ("<null>" for none) and the picture as text.
QMap<QString, QStringList> storedRowsOf(Database &db)
{
    QMap<QString, QStringList> rows;
    Statement st(db, "select QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from datalist");
    while (st.step()) {
        QStringList row;
        // Columns 0 to 6 are the texts and column 7 is the picture. The code stands first in the
        // row and is also the key of the map.
        for (int i = 0; i < 7; ++i)
            row << (st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
        row << QString::fromUtf8(st.blob(7));
        rows.insert(row.first(), row);
    }
    return rows;
}

// Asks the list for row after row, so it gives what a user would see, fetched through the list's
// own paging, and not what the table holds at this moment.
QStringList codesShown(const LabelList &list)
{
    QStringList codes;
    for (int row = 0; row < list.rowCount(); ++row)
        codes << list.rowAt(row).code();
    return codes;
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each row of a data table, so
    // the macro has run before any store in a test connects.
    void init() { SIGILORA_FRESH_DATABASE(); }
    void pictureWriteKeepsPngThroughIend();
    void pictureRead_data();
    void pictureRead();
    void missingFileAndTablesAreCreated();
    void listIsInByteOrderWithAllColumns();
    void textIsCutTo255Bytes();
    void pagesAndFilterFetchTheRightRows();
    void movesSetTheBeginAndEndFlags();
    void commitClosesBothQueriesAndExecStaysUncommitted();
    void aPrintJobHasEachLabelOnceWhateverTheCodeOrBatch();
    void twoStoresShareOneFileAndWaitForALock();
    void anotherWritersRowsNeverShiftAPage();
    void anEditAndADeleteAreBuiltOnWhatWasShown();
    void codesThatAreNotUtf8CanBeEditedAndDeleted();
    void recordStates_data();
    void recordStates();
    void keyListEditsKeepOrderAndLeaveCopiesAlone();
    void importKeepsEveryRowBeforeTheOneThatStops_data();
    void importKeepsEveryRowBeforeTheOneThatStops();
};

void TestStore::pictureWriteKeepsPngThroughIend()
{
    const QByteArray file = png();
    // Bytes behind the end of the PNG are dropped, so the value below is as long as the clean file
    // and its prefix.
    const auto value = StoredPicture::fromPngFile(file + QByteArray("trailing bytes"));
    QVERIFY(value);
    // The 7 extra bytes are the four of the length and the three of the name "png".
    QCOMPARE(value->size(), file.size() + 7);
    // The length must be given, since the prefix contains zero bytes and a QByteArray made from a
    // plain literal ends at the first of them.
    QCOMPARE(value->left(7), QByteArray("\x03\x00\x00\x00png", 7));
    QCOMPARE(value->mid(7), file);
    QVERIFY(!StoredPicture::fromPngFile(QByteArray()));
}

// There are three outcomes: an image, no image and no word about it, or an AppError. The error is
// expected only where the prefix names a known format and the data behind it cannot be read.
void TestStore::pictureRead_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("reported");
    const QByteArray file = png();
    QTest::newRow("png header") << header("png") + file << true << false;
    QTest::newRow("PNG upper case") << header("PNG") + file << true << false;
    QTest::newRow("dotted name") << header(".png") + file << true << false;
    QTest::newRow("bare png") << file << true << false;
    QTest::newRow("zero bytes") << QByteArray() << false << false;
    // The prefix announces a name of 0x40 = 64 bytes, but the whole value has 11, so the length
    // must be checked before the name is read.
    QTest::newRow("length beyond value, not a picture") << QByteArray("\x40\x00\x00\x00pngjunk", 11) << false << false;
    QTest::newRow("zero length, not a picture") << header("") + file << false << false;
    QTest::newRow("unknown format") << header("xyz") + file << false << false;
    QTest::newRow("known format, broken data") << header("png") + QByteArray("not a png") << false << true;
}

void TestStore::pictureRead()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, shown);
    QFETCH(bool, reported);
    bool threw = false;
    // The image stays null if read throws, so the last comparison holds for the reported case too.
    QImage image;
    try {
        image = StoredPicture::read(value);
    } catch (const AppError &) {
        threw = true;
    }
    QCOMPARE(threw, reported);
    QCOMPARE(!image.isNull(), shown);
}

void TestStore::missingFileAndTablesAreCreated()
{
    WorkingFolder folder;
    write(folder.file(QStringLiteral("tagsdb.sdb")), QByteArray()); // an empty file: no tables
    LabelStore store;
    store.connect(TestDatabase::place());
    store.OpenTable();
    QVERIFY(store.quDataList.isOpen());
    QVERIFY(store.quDataList.isEmpty());

    const bool server = TestDatabase::onServer();
    Statement info(
        store.SQLCon,
        server ? QStringLiteral("select a.attname::text, 0, 0, 0, 0, "
                                "(select count(*) from pg_index i where i.indrelid = a.attrelid and i.indisprimary "
                                "and a.attnum = any(i.indkey)) from pg_attribute a where a.attrelid = 'datalist'::regclass "
                                "and a.attnum > 0 and not a.attisdropped order by a.attnum")
               : QStringLiteral("pragma table_info(datalist)"));
    QStringList columns;
    bool codeIsKey = false;
    while (info.step()) {
        const QString column = info.text(1 - int(server)).toUpper();
        columns << column;
        codeIsKey |= column == QLatin1String("QRCODE") && info.integer(5) == 1;
    }
    QCOMPARE(columns.join(QLatin1Char(',')), QStringLiteral("QRCODE,JML,INFO1,INFO2,INFO3,INFO4,INFO5,QRIMAGE"));
    QVERIFY(codeIsKey);
    // A count returns one row even for an empty table, so a successful step shows that the table
    // exists.
    Statement printTable(store.SQLCon, QStringLiteral("select count(*) from datalistprn"));
    QVERIFY(printTable.step());
}

void TestStore::listIsInByteOrderWithAllColumns()
{
    WorkingFolder folder;
    LabelStore store;
    store.connect(TestDatabase::place());
    const QByteArray picture = *StoredPicture::fromPngFile(png());
    // The codes separate byte order from other orders: A10 comes before A9 because '1' is less
    // than '9', capitals come before small letters, and Ä comes last because its UTF-8 form starts
    // with a byte above the ASCII range.
    for (const QString &code : {QStringLiteral("b"), QStringLiteral("A9"), QStringLiteral("B"), QStringLiteral("A10"),
                                QStringLiteral("a"), QStringLiteral("Ä")})
        insertRecord(store.SQLCon, code, QStringLiteral("info ") + code, picture);
    store.Commit();
    store.OpenTable();
    QCOMPARE(codesShown(store.quDataList), QStringList({"A10", "A9", "B", "a", "b", "Ä"}));
    QCOMPARE(store.quDataList.currentRow(), 0);
    const LabelRecord first = store.quDataList.currentRecord();
    QCOMPARE(first.textOf(LabelColumn::Info1), QStringLiteral("info A10"));
    QCOMPARE(first.picture, std::optional<QByteArray>(picture));

    LabelListModel model(store.quDataList);
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("QRIMAGE"));
    // Model column 2 is INFO1, after the code and the quantity, and row 1 is A9, the second code
    // in byte order.
    QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("info A9"));
}

void TestStore::textIsCutTo255Bytes()
{
    LabelRecord record;
    record.setValue(LabelColumn::Info1, QString(300, QLatin1Char('x')));
    QCOMPARE(record.textOf(LabelColumn::Info1).toUtf8().size(), 255);
    // Two-byte letters: the cut never splits one.
    record.setValue(LabelColumn::Info2, QString(200, QChar(0xE9)));
    // 127 letters of two bytes make 254 bytes. One more would need 256, so the text ends one byte
    // below the limit.
    QCOMPARE(record.textOf(LabelColumn::Info2), QString(127, QChar(0xE9)));
    // No value is kept apart from an empty text: after nullopt the column has no value at all.
    record.setValue(LabelColumn::Info3, std::nullopt);
    QVERIFY(!record.value(LabelColumn::Info3));
}

void TestStore::pagesAndFilterFetchTheRightRows()
{
    WorkingFolder folder;
    LabelStore store;
    store.connect(TestDatabase::place());
    // The padded numbers make the byte order of the codes equal to their count. INFO1 is "three"
    // for 0, 3, 6 and so on up to 297, which makes 100 of the 300 records.
    for (int i = 0; i < 300; ++i)
        insertRecord(store.SQLCon, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                     i % 3 == 0 ? QStringLiteral("three") : QString());
    store.Commit();
    store.OpenTable();
    LabelList &list = store.quDataList;
    QCOMPARE(list.rowCount(), 300);
    // The rows lie on both sides of 128 and 256 and at the two ends, where a slip by one between
    // pages would show.
    for (int row : {0, 127, 128, 255, 256, 299})
        QCOMPARE(list.rowAt(row).code(), QStringLiteral("C%1").arg(row, 4, 10, QLatin1Char('0')));

    // The keyword is in capitals while the stored text is not, so this also shows that the filter
    // ignores case.
    store.OpenTable(KeywordFilter::condition(store.SQLCon.dialect()), KeywordFilter::params(QStringLiteral("THREE")));
    QCOMPARE(list.rowCount(), 100);
    // The hundredth match is number 99 * 3 = 297.
    QCOMPARE(list.rowAt(99).code(), QStringLiteral("C0297"));
    QCOMPARE(list.rowAt(50).textOf(LabelColumn::Info1), QStringLiteral("three"));
    list.reopen(); // the filter stays
    QCOMPARE(list.rowCount(), 100);

    // Writes under the filter: a record that leaves it goes from the list, a new one that
    // does not match it is stored but not shown, one that matches is shown in its place.
    list.locate(QStringLiteral("C0003"));
    list.edit();
    list.setValue(LabelColumn::Info1, QStringLiteral("no longer"));
    list.post();
    // C0001x does not contain the keyword and stays hidden. C0002x does, and its place is after
    // C0002 and before C0003.
    for (const auto &[code, info] : {std::pair{"C0001x", "hidden"}, std::pair{"C0002x", "three again"}}) {
        list.append();
        list.setValue(LabelColumn::Code, QString::fromLatin1(code));
        list.setValue(LabelColumn::Info1, QString::fromLatin1(info));
        list.post();
    }
    // One record left the filter and one came in, so the count is 100 again. C0006 comes third
    // because C0003 no longer matches.
    QCOMPARE(list.rowCount(), 100);
    QCOMPARE(codesShown(list).mid(0, 3), (QStringList{"C0000", "C0002x", "C0006"}));
}

void TestStore::movesSetTheBeginAndEndFlags()
{
    WorkingFolder folder;
    LabelStore store;
    store.connect(TestDatabase::place());
    LabelList &list = store.quDataList;
    store.OpenTable();
    // An empty list is at its beginning and at its end at once.
    QVERIFY(list.bof() && list.eof() && list.isEmpty());

    for (const char *code : {"A", "B", "C"})
        insertRecord(store.SQLCon, QString::fromLatin1(code));
    store.Commit();
    store.OpenTable();
    struct Step
    {
        void (LabelList::*move)();
        int row;
        bool bof, eof;
    };
    // Arriving on the last row with next does not set eof; it takes one more next that finds no
    // row. The jumps differ: last sets eof and first sets bof at once.
    const Step steps[] = {
        {&LabelList::prior, 0, true, false}, {&LabelList::next, 1, false, false},  {&LabelList::next, 2, false, false},
        {&LabelList::next, 2, false, true},  {&LabelList::prior, 1, false, false}, {&LabelList::last, 2, false, true},
        {&LabelList::first, 0, true, false},
    };
    QCOMPARE(list.currentRow(), 0);
    // Opening a list puts it on its first row with bof set, although no move has been made.
    QVERIFY(list.bof() && !list.eof());
    int i = 0;
    for (const Step &step : steps) {
        (list.*step.move)();
        QVERIFY2(list.currentRow() == step.row && list.bof() == step.bof && list.eof() == step.eof,
                 qPrintable(QStringLiteral("step %1").arg(i)));
        ++i;
    }
    QVERIFY(!list.isEmpty());
}

void TestStore::commitClosesBothQueriesAndExecStaysUncommitted()
{
    // The folder is declared outside the block so that it outlives the first store, and the second
    // store finds the same database.
    WorkingFolder folder;
    {
        LabelStore store;
        store.connect(TestDatabase::place());
        insertRecord(store.SQLCon, QStringLiteral("KEEP"));
        store.Commit();
        store.OpenTable();
        QVERIFY(PrintJob(store).run(PrintJob::AllRecords));
        QVERIFY(store.quDataList.isOpen() && store.quDataListPrn.isOpen());
        // A list that was open must be opened again after Commit before its rows can be used,
        // which is why the tests call OpenTable afterwards.
        store.Commit();
        QVERIFY(!store.quDataList.isOpen() && !store.quDataListPrn.isOpen());

        // The delete runs in a transaction that nobody commits. The same connection sees its
        // effect at once, but the record is back for the next store.
        store.ExecQuery(store.quDataList, {QStringLiteral("delete from datalist "), {}});
        store.OpenTable();
        QVERIFY(store.quDataList.isEmpty()); // gone for the program's own queries
    } // ends without a commit: the open transaction is rolled back
    LabelStore store;
    store.connect(TestDatabase::place());
    store.OpenTable();
    QCOMPARE(codesShown(store.quDataList), QStringList{QStringLiteral("KEEP")});
}

void TestStore::aPrintJobHasEachLabelOnceWhateverTheCodeOrBatch()
{
    WorkingFolder folder;
    LabelStore store;
    store.connect(TestDatabase::place());
    // Codes that would end, split or empty a list of keys written out as text; some left out by
    // the filter, some of no label.
    const QList<std::pair<QString, QString>> records = {
        {"a\"b", "2"},   {"a\\b", "1"}, {"{x,y}", "3"}, {" lead", "1"}, {"NULL", "2"},
        {"kopi é", "1"}, {"out", "5"},  {"q,\"}", "1"}, {"zero", "0"},  {"minus", "-4"},
        {"z1", "1"},     {"z2", "2"},   {"z3", "1"},    {"z4", "3"},    {"z5", "1"},
    };
    QList<LabelRecord> made;
    QStringList expected;
    for (const auto &[code, quantity] : records) {
        // The text in INFO1 is what the filter below selects by, so "out" gets no label in spite
        // of its quantity of 5.
        made << TestRecords::make(code, {code == "out" ? "hidden" : "shown"}, quantity);
        // A quantity of 0 or -4 does not enter the loop, so those records add no label. The others
        // add their code once for each piece, 19 labels in all.
        if (code != "out")
            for (int i = 0; i < quantity.toInt(); ++i)
                expected << code;
    }
    TestRecords::add(store.SQLCon, made);
    store.Commit();
    // Sorted by the UTF-8 bytes, the order in which the lists give their rows, and not by
    // QString's own comparison of UTF-16 units.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    const auto printed = [](const PrintList &list) {
        QStringList codes;
        // A label reads one, whatever its record's quantity.
        for (const LabelRecord &r : list.readRows(0, list.rowCount() + 1))
            codes << (r.textOf(LabelColumn::Quantity) == QLatin1String("1") ? r.code()
                                                                            : r.code() + " x" + r.textOf(LabelColumn::Quantity));
        return codes;
    };

    store.OpenTable(QStringLiteral("INFO1 = 'shown'"));
    QVERIFY(PrintJob(store).run(PrintJob::AllRecords));
    QCOMPARE(printed(store.quDataListPrn), expected);

    // Filled a few records a statement: no label lost or doubled where one batch meets the next.
    for (const int batch : {1, 3, 4}) {
        std::unique_ptr<Database> job = PrintList::newJob(store.SQLCon);
        PrintList::Filler filler(*job, batch);
        for (const QString &code : expected)
            filler.add(code.toUtf8(), 1);
        filler.finish();
        PrintList list(store.SQLCon);
        // The list takes over the job's database, so the filler must have finished with it before
        // this move.
        list.open(std::move(job));
        QCOMPARE(printed(list), expected);
        QCOMPARE(list.recordCount(), expected.size());
    }

    // A record that is gone is named, whichever batch it falls in.
    const std::unique_ptr<Database> job = PrintList::newJob(store.SQLCon);
    PrintList::Filler filler(*job, 3);
    // With a batch of 3, z1 to z3 fill the first statement, and "gone" waits with z4 in the
    // second, which is not full. That is why the error is expected from finish and not from add.
    for (const char *code : {"z1", "z2", "z3", "gone", "z4"})
        filler.add(code, 1);
    QCOMPARE(errorOf([&] { filler.finish(); }), Msg::printedRecordGone(QStringLiteral("gone")));
}

void TestStore::twoStoresShareOneFileAndWaitForALock()
{
    WorkingFolder folder;
    // Two running copies on one file, each idle with its list open between writes.
    LabelStore first, second;
    for (LabelStore *store : {&first, &second}) {
        store->connect(TestDatabase::place());
        store->OpenTable();
    }
    for (int round = 0; round < 2; ++round) {
        for (LabelStore *store : {&first, &second}) {
            store->quDataList.append();
            store->quDataList.setValue(LabelColumn::Code, QStringLiteral("%1-%2").arg(store == &first ? "A" : "B").arg(round));
            store->quDataList.post(); // rereads the list: the other copy's records appear
        }
    }
    // The first store posted A-1 before the second one posted B-1 and has not reread its list
    // since, so B-1 is missing here.
    QCOMPARE(codesShown(first.quDataList), (QStringList{"A-0", "A-1", "B-0"}));
    QCOMPARE(codesShown(second.quDataList), (QStringList{"A-0", "A-1", "B-0", "B-1"}));

    if (TestDatabase::onServer())
        return; // a server has no lock on the whole list to wait for
    // Another program holds the write lock for 2 s while this copy is idle; its write waits.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(folder.file(QStringLiteral("tagsdb.sdb")).toUtf8().constData(), &other), SQLITE_OK);
    // An immediate transaction takes SQLite's write lock at its start; the insert shows later that
    // the waiting copy also gets to see this program's record.
    QCOMPARE(sqlite3_exec(other, "begin immediate; insert into datalist (QRCODE) values ('OTHER')", nullptr, nullptr, nullptr),
             SQLITE_OK);
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    first.quDataList.append();
    first.quDataList.setValue(LabelColumn::Code, QStringLiteral("AFTER-LOCK"));
    // The error is kept and compared after the thread is joined: a failing QCOMPARE returns from
    // the test at once, and destroying a thread that is still joinable ends the program.
    const QString error = errorOf([&] { first.quDataList.post(); });
    holder.join();
    sqlite3_close(other);
    QCOMPARE(error, QString());
    // The post rereads the list after its wait, so OTHER and the second store's B-1 appear along
    // with the new record.
    QCOMPARE(codesShown(first.quDataList), (QStringList{"A-0", "A-1", "AFTER-LOCK", "B-0", "B-1", "OTHER"}));
    QVERIFY(!first.SQLCon.inTransaction() && !second.SQLCon.inTransaction()); // idle means no lock held
}

void TestStore::anotherWritersRowsNeverShiftAPage()
{
    WorkingFolder folder;
    LabelStore mine, other;
    for (LabelStore *store : {&mine, &other})
        store->connect(TestDatabase::place());
    // Three padded digits make the code's number equal to its row, so the loops below can compare
    // the two directly.
    const auto code = [](int i) { return QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')); };
    QList<LabelRecord> records;
    for (int i = 0; i < 300; ++i)
        records << TestRecords::make(code(i), {QStringLiteral("info %1").arg(i), QStringLiteral("two")}, QStringLiteral("1"));
    TestRecords::store(mine.SQLCon, records);
    mine.OpenTable();
    LabelList &list = mine.quDataList;
    QCOMPARE(list.rowAt(0).code(), code(0)); // the first page is read, the others not yet

    // The other copy inserts inside an unread page and deletes from another.
    other.SQLCon.commitOrRollBack([&] {
        TestRecords::add(other.SQLCon,
                         {TestRecords::make(QStringLiteral("R200a"), {QStringLiteral("new")}, QStringLiteral("1"))});
        other.SQLCon.exec(QStringLiteral("delete from datalist where QRCODE = 'R150'"));
    });
    QCOMPARE(list.rowCount(), 300); // the keys read at open
    for (int row = 128; row < 300; ++row) {
        const LabelRecord shown = list.rowAt(row);
        QCOMPARE(shown.code(), code(row));
        if (row == 150) { // gone: its code only
            // The row is not dropped from the open list, since that would shift the rows behind
            // it; its other columns simply have no value.
            QCOMPARE(shown.value(LabelColumn::Info1), TextValue());
            continue;
        }
        QCOMPARE(shown.textOf(LabelColumn::Info1), QStringLiteral("info %1").arg(row));
        QCOMPARE(shown.textOf(LabelColumn::Quantity), QStringLiteral("1"));
    }

    // A record is edited from its stored row; the one that is gone is not written at all.
    list.moveTo(201);
    list.edit();
    list.setValue(LabelColumn::Quantity, QStringLiteral("5"));
    list.post();
    // Read through the other connection, so the change is shown to be committed. The texts that
    // were not edited must still be there as well.
    const std::optional<LabelRecord> r201 = LabelRecordSql::read(other.SQLCon, "R201");
    QVERIFY(r201);
    QCOMPARE(r201->textOf(LabelColumn::Quantity), QStringLiteral("5"));
    QCOMPARE(r201->textOf(LabelColumn::Info1), QStringLiteral("info 201"));
    QCOMPARE(r201->textOf(LabelColumn::Info2), QStringLiteral("two"));
    QVERIFY(list.locate(QStringLiteral("R200a"))); // the write reread the list
    // R151 stood right behind the deleted record and must still be found after the reread.
    QVERIFY(list.locate(QStringLiteral("R151")));

    mine.OpenTable();
    // The list has been opened while R160 was still stored; the delete comes only afterwards, so
    // the list offers a record that no longer exists.
    QVERIFY(list.locate(QStringLiteral("R160")));
    other.SQLCon.commitOrRollBack([&] { other.SQLCon.exec(QStringLiteral("delete from datalist where QRCODE = 'R160'")); });
    QCOMPARE(errorOf([&] { list.edit(); }), Msg::recordNoLongerStored());
    QVERIFY(!list.isEditing());
    // The refused edit must not bring the deleted record back into the table.
    QVERIFY(!LabelRecordSql::read(other.SQLCon, "R160"));
}

void TestStore::anEditAndADeleteAreBuiltOnWhatWasShown()
{
    WorkingFolder folder;
    LabelStore mine, other;
    for (LabelStore *store : {&mine, &other})
        store->connect(TestDatabase::place());
    TestRecords::store(other.SQLCon, {TestRecords::make("BOX-4", {"Box 4"}), TestRecords::make("BOX-5", {"Box 5"})});
    for (LabelStore *store : {&mine, &other})
        store->OpenTable();
    LabelList &list = mine.quDataList;
    // A complete change by the other store: find, edit, set and post, which also commits it. The
    // list of the first store is not told about it.
    const auto otherSaves = [&](const QString &code, const QString &info1) {
        QVERIFY(other.quDataList.locate(code));
        other.quDataList.edit();
        other.quDataList.setValue(LabelColumn::Info1, info1);
        other.quDataList.post();
    };

    // The fields show BOX-4; the other copy saves a change of it before the first key is typed.
    const QString shown = list.rowAt(list.currentRow()).textOf(LabelColumn::Info1);
    otherSaves(QStringLiteral("BOX-4"), QStringLiteral("Box 4+A"));
    list.edit();
    list.setValue(LabelColumn::Info1, shown + QStringLiteral("+B"));
    // The text typed here was built on "Box 4", while "Box 4+A" is stored by now. Writing it would
    // silently undo the other change, so post refuses and names the stored value.
    QCOMPARE(errorOf([&] { list.post(); }),
             Msg::recordChangedElsewhere(QStringLiteral("BOX-4"), QStringLiteral("Informasi 1: \"Box 4+A\"")));
    // The refusal leaves the edit open and the typed text in place, so the user loses nothing and
    // can decide; only cancel drops it.
    QVERIFY(list.isEditing());
    QCOMPARE(list.currentRecord().textOf(LabelColumn::Info1), QStringLiteral("Box 4+B"));
    list.cancel();
    // After cancel the row shows the value stored by the other copy and not the older one from
    // before the edit.
    QCOMPARE(list.rowAt(list.currentRow()).textOf(LabelColumn::Info1), QStringLiteral("Box 4+A"));

    // A delete is of the record shown: changed since, it stays; shown as it is now, it goes.
    list.next();
    // The comparison also reads the row, so BOX-5 counts as shown in its old state before the
    // other store changes it.
    QCOMPARE(list.rowAt(list.currentRow()).code(), QStringLiteral("BOX-5"));
    otherSaves(QStringLiteral("BOX-5"), QStringLiteral("Box 5+A"));
    QCOMPARE(errorOf([&] { list.deleteCurrent(); }),
             Msg::deleteRefusedChanged(QStringLiteral("BOX-5"), QStringLiteral("Informasi 1: \"Box 5+A\"")));
    // The refused delete also brings the row up to date. The record now shown is the one stored,
    // and the same call succeeds on the second attempt.
    QCOMPARE(list.rowAt(list.currentRow()).textOf(LabelColumn::Info1), QStringLiteral("Box 5+A"));
    list.deleteCurrent();
    QCOMPARE(codesShown(list), QStringList{"BOX-4"});
    QCOMPARE(LabelRecordSql::read(other.SQLCon, "BOX-4")->textOf(LabelColumn::Info1), QStringLiteral("Box 4+A"));
}

void TestStore::codesThatAreNotUtf8CanBeEditedAndDeleted()
{
    if (TestDatabase::onServer())
        QSKIP("a server keeps only UTF-8 text");
    WorkingFolder folder;
    LabelStore store;
    store.connect(TestDatabase::place());
    // Written by another program in a legacy encoding.
    // Its other text is not UTF-8 either: the check that nobody changed the record meanwhile
    // compares what is stored, byte for byte.
    store.SQLCon.exec(QStringLiteral("insert into datalist (QRCODE, JML, INFO2) values (:c, '1', :i), ('Z', '1', null)"),
                      {{QStringLiteral(":c"), textBytes("Caf\xe9")}, {QStringLiteral(":i"), textBytes("Gr\xfcn")}});
    store.Commit();
    store.OpenTable();
    LabelList &list = store.quDataList;
    // The list is on its first row, which is the legacy record, since "C" sorts before "Z".
    list.edit();
    list.setValue(LabelColumn::Info1, QStringLiteral("edited"));
    list.post();
    // Reads the columns as bytes, because a conversion to QString would replace what is not UTF-8
    // and hide a changed key.
    const auto storedCodes = [&] {
        QList<QByteArray> codes;
        Statement st(store.SQLCon, QStringLiteral("select QRCODE, INFO1 from datalist order by QRCODE"));
        while (st.step())
            codes << st.textBytes(0).toByteArray() + "=" + st.textBytes(1).toByteArray();
        return codes;
    };
    // The update must find its record by the original bytes of the key. A key turned into text and
    // back would match no row or would store another code.
    QCOMPARE(storedCodes(), (QList<QByteArray>{"Caf\xe9=edited", "Z="})); // the key's bytes kept
    QCOMPARE(list.currentPicture(), std::nullopt);
    list.first();
    list.deleteCurrent();
    QCOMPARE(storedCodes(), QList<QByteArray>{"Z="});
}

// Each row of the table is a small script for a list that holds A with a picture and B without
// one. It gives the state, the current code, the stored rows and the number of renderings expected
// at the end.
void TestStore::recordStates_data()
{
    QTest::addColumn<QStringList>("steps"); // a list command, "Code=x" or "Info1=x" to set a value
    QTest::addColumn<QString>("error"); // of the last step
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("stored"); // code:INFO1:picture
    QTest::addColumn<int>("renders");
    const QStringList seed{"A::picture of A", "B::<none>"};
    // After a post the list is read again and stands on its first row, which is why the current
    // code is A here and not the new N.
    QTest::newRow("append and post renders the new code")
        << QStringList{"append", "Code=N", "Info1=box", "post"} << ""
        << "browse"
        << "A" << QStringList{"A::picture of A", "B::<none>", "N:box:picture of N"} << 1;
    QTest::newRow("a changed text renders the code again") << QStringList{"next", "edit", "Info1=x", "post"} << ""
                                                           << "browse"
                                                           << "A" << QStringList{"A::picture of A", "B:x:picture of B"} << 1;
    // The picture belongs to the code, so a rename must render it again. A is gone afterwards and
    // B is the first row.
    QTest::newRow("a renamed record's picture shows the new code") << QStringList{"edit", "Code=Z", "post"} << ""
                                                                   << "browse"
                                                                   << "B" << QStringList{"B::<none>", "Z::picture of Z"} << 1;
    // The empty code is refused before any picture is drawn, so the renderer is not called. The
    // current code is the empty one being entered.
    QTest::newRow("empty code: refused before rendering") << QStringList{"append", "Info1=x", "post"} << "Kode tidak boleh kosong"
                                                          << "insert"
                                                          << "" << seed << 0;
    // A duplicate is found by the database when the record is written, and the picture has been
    // rendered by then, hence one call although nothing is stored.
    QTest::newRow("duplicate: refused after rendering, still in insert")
        << QStringList{"append", "Code=A", "post"} << "Kode \"A\" sudah ada.\nUNIQUE constraint failed: datalist.QRCODE"
        << "insert"
        << "A" << seed << 1;
    QTest::newRow("renamed onto a stored code: refused, still in edit")
        << QStringList{"edit", "Code=B", "post"} << "Kode \"B\" sudah ada.\nUNIQUE constraint failed: datalist.QRCODE"
        << "edit"
        << "B" << seed << 1;
    // The lock stops the write but not the reading, so edit still works and only post fails. The
    // rendering has been done before the write is tried.
    QTest::newRow("another program holds the lock: refused, still in edit")
        << QStringList{"lock", "edit", "Info1=y", "post"}
        << "Database sedang dipakai program lain; coba lagi.\ndatabase is locked"
        << "edit"
        << "A" << seed << 1;
    // Moving away ends an edit. Without a changed value there is nothing to write, and B keeps
    // having no picture.
    QTest::newRow("unchanged edit moved away from: not written") << QStringList{"edit", "next"} << ""
                                                                 << "browse"
                                                                 << "B" << seed << 0;
    // Moving away posts the change first, and the move then counts from the first row of the
    // reread list, which leads to B.
    QTest::newRow("changed edit moved away from: written") << QStringList{"edit", "Info1=y", "next"} << ""
                                                           << "browse"
                                                           << "B" << QStringList{"A:y:picture of A", "B::<none>"} << 1;
    QTest::newRow("cancel drops the change") << QStringList{"edit", "Info1=y", "cancel"} << ""
                                             << "browse"
                                             << "A" << seed << 0;
    QTest::newRow("delete") << QStringList{"next", "delete"} << ""
                            << "browse"
                            << "A" << QStringList{"A::picture of A"} << 0;
}

void TestStore::recordStates()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, error);
    QFETCH(QString, state);
    QFETCH(QString, current);
    QFETCH(QStringList, stored);
    QFETCH(int, renders);
    if (TestDatabase::onServer() && steps.contains(QStringLiteral("lock")))
        QSKIP("a server has no lock on the whole list");
    WorkingFolder folder;
    FakeRenderer renderer;
    LabelStore store(&renderer);
    store.connect(TestDatabase::place());
    // Stored straight through the connection and not by the list, so the renderer is not asked and
    // its count starts at 0.
    insertRecord(store.SQLCon, "A", {}, QByteArray("picture of A"));
    insertRecord(store.SQLCon, "B");
    store.Commit();
    store.OpenTable();
    LabelList &list = store.quDataList;
    // Another program holding the write lock, which this copy gives up on at once.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> other(nullptr, sqlite3_close);
    const auto lock = [&] {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(folder.file(QStringLiteral("tagsdb.sdb")).toUtf8().constData(), &db), SQLITE_OK);
        other.reset(db);
        QCOMPARE(sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
        // The timeout of this store's own connection is set to 0, so the post fails at once and
        // the test need not sit through the usual wait.
        sqlite3_busy_timeout(dynamic_cast<SqliteBackend &>(store.SQLCon.backend()).handle(), 0);
    };
    const QMap<QString, std::function<void()>> commands{
        {"append", [&] { list.append(); }},
        {"edit", [&] { list.edit(); }},
        {"post", [&] { list.post(); }},
        {"cancel", [&] { list.cancel(); }},
        {"next", [&] { list.next(); }},
        {"delete", [&] { list.deleteCurrent(); }},
        {"lock", lock},
    };
    QString lastError;
    for (const QString &step : steps) {
        // A step with an equals sign sets a value: "Info1=box" puts "box" into INFO1. Taking the
        // part from the first sign onward keeps any further equals signs in the value.
        if (step.contains('='))
            list.setValue(step.startsWith("Code") ? LabelColumn::Code : LabelColumn::Info1, step.section('=', 1));
        else
            lastError = errorOf(commands[step]);
    }
    // The server words its own refusal differently; the program's sentence comes first on both.
    QCOMPARE(TestDatabase::onServer() ? lastError.section('\n', 0, 0) : lastError,
             TestDatabase::onServer() ? error.section('\n', 0, 0) : error);
    other.reset();
    const QMap<ListState, QString> states{
        {ListState::Browse, "browse"}, {ListState::Edit, "edit"}, {ListState::Insert, "insert"}, {ListState::Closed, "closed"}};
    QCOMPARE(states[list.state()], state);
    // During an insert or an edit the current record is the one being typed, so this may be a code
    // that is not stored.
    QCOMPARE(list.currentRecord().code(), current);
    QStringList rows;
    Statement st(store.SQLCon, "select QRCODE, INFO1, QRIMAGE from datalist order by QRCODE");
    while (st.step())
        rows << st.text(0) + ":" + st.text(1) + ":" + (st.isNull(2) ? QString("<none>") : QString::fromUtf8(st.blob(2)));
    QCOMPARE(rows, stored);
    QCOMPARE(renderer.calls, renders);
    if (list.state() == ListState::Browse) { // the list shows exactly what is stored
        QStringList codes;
        for (const QString &row : rows)
            codes << row.section(':', 0, 0);
        QCOMPARE(codesShown(list), codes);
    }
}

// Enough codes that chunks split, and empty at the end; every state is checked against a sorted vector,
// and a copy taken midway must not see the edits made after it.
void TestStore::keyListEditsKeepOrderAndLeaveCopiesAlone()
{
    // The fixed seed gives the same run of codes each time, so a failure can be repeated.
    std::mt19937 random(19);
    // Pads numbers below 30000 to 5, 6 or 7 digits, so that codes of different lengths mix: 12 may
    // come as 00012, 000012 or 0000012, which are three different keys.
    const auto code = [&] { return QByteArray::number(random() % 30000).rightJustified(int(random() % 3) + 5, '0'); };
    // Compares each key by its position and looks up every 97th one by its value. The "x" is not
    // among the keys and sorts behind all digits, so it must give -1.
    const auto check = [](const KeyList &keys, const std::vector<QByteArray> &expected) {
        QCOMPARE(keys.size(), int(expected.size()));
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(keys.bytesAt(i), expected[size_t(i)]);
        for (size_t i = 0; i < expected.size(); i += 97)
            QCOMPARE(keys.indexOf(QByteArrayView(expected[i])), int(i));
        QCOMPARE(keys.indexOf(QByteArrayView("x")), -1);
    };
    std::vector<QByteArray> expected;
    // 9,000 keys from 000000 to 026997 in steps of three. They are made in ascending order,
    // because append puts a key at the end and does not look for its place.
    for (int i = 0; i < 9000; ++i)
        expected.push_back(QByteArray::number(i * 3).rightJustified(6, '0'));
    KeyList keys;
    for (const QByteArray &k : expected)
        keys.append(k.constData(), k.size());
    KeyList copy;
    std::vector<QByteArray> copyExpected;
    for (int step = 0; step < 30000; ++step) {
        if (step == 15000) {
            // From here on the copy must stay as it is while the original goes through the other
            // half of the steps; it is compared with its own expected vector at the end.
            copy = keys;
            copyExpected = expected;
        }
        // Every third step removes a code held, every seventh one that may be absent.
        const bool removing = step % 3 == 0 || step % 7 == 0;
        // A step that is a multiple of 3 and of 7, such as 21, takes a code that is held. Step 7
        // draws one at random, which may be missing.
        const QByteArray k = step % 3 == 0 && !expected.empty() ? expected[random() % expected.size()] : code();
        const auto at = std::lower_bound(expected.begin(), expected.end(), k);
        const bool held = at != expected.end() && *at == k;
        if (removing) {
            if (held)
                expected.erase(at);
            // Called even when the key is not held, so removing an absent key must change nothing.
            keys.remove(k);
        } else if (!held) {
            expected.insert(at, k);
            keys.insertInOrder(k);
        }
        if (step % 5000 == 0)
            check(keys, expected);
    }
    check(keys, expected);
    check(copy, copyExpected);
    while (!expected.empty()) {
        // Empties the list from its end, and the check then covers the size 0 and a lookup with
        // nothing to find.
        keys.remove(expected.back());
        expected.pop_back();
    }
    check(keys, expected);
    // A list that has been emptied must take a first key again.
    keys.insertInOrder("a");
    check(keys, {"a"});
}

void TestStore::importKeepsEveryRowBeforeTheOneThatStops_data()
{
    QTest::addColumn<QByteArray>("line301"); // row 300 of the file
    QTest::addColumn<QString>("reason"); // empty: every row is stored
    QTest::newRow("every row") << QByteArray("300,R300,1,first,,,") << QString();
    // The length is given because the row contains a NUL, at which a QByteArray made from a plain
    // literal would end.
    QTest::newRow("NUL in INFO2") << QByteArray("300,R300,1,first,a\0b,,", 23) << Msg::valueHasNul("INFO2");
    // The space behind the NUL ends the escape: with the digits directly after it, "\001" would be
    // read as one octal character.
    QTest::newRow("NUL in the code") << QByteArray("300,N0\0 01,1,first,,,", 21) << Msg::codeHasControlCharacter(QChar(0));
    QTest::newRow("tab in the code") << QByteArray("300,R\t300,1,first,,,") << Msg::codeHasControlCharacter(QChar('\t'));
    QTest::newRow("empty code") << QByteArray("300,,1,first,,,") << Msg::codeMustNotBeEmpty();
    // The row itself is valid, the same as in the first case; it is a trigger set up in the test
    // that refuses it.
    QTest::newRow("refused by the database") << QByteArray("300,R300,1,first,,,") << "refused R300";
}

// 1,000 rows whose rows 600 to 699 give codes of earlier rows again (the last row wins); a row
// that stops the import keeps every row before it, on the file as on a server, and is named.
void TestStore::importKeepsEveryRowBeforeTheOneThatStops()
{
    QFETCH(QByteArray, line301);
    QFETCH(QString, reason);
    WorkingFolder folder;
    FakeRenderer renderer;
    LabelStore store(&renderer);
    store.connect(TestDatabase::place());
    // R5 is already stored, with a text in INFO5, a column the file does not have, and with an old
    // picture. The import must replace both, so nothing of the old record may shine through.
    TestRecords::store(store.SQLCon, {TestRecords::make("R5", {"old", "", "", "", "five"}, "9", QByteArray("old picture"))});
    // The trigger lets the database refuse R300 in the middle of the import, on both kinds of
    // database and with the same words, which the expected reason starts with.
    if (reason.startsWith("refused")) {
        store.SQLCon.execDirect(
            TestDatabase::onServer()
                ? "create or replace function refuse_r300() returns trigger language plpgsql as $$begin "
                  "if new.QRCODE = 'R300' then raise exception 'refused R300'; end if; return new; end$$; "
                  "create trigger refuse_r300 before insert on datalist for each row execute function refuse_r300()"
                : "create trigger refuse_r300 before insert on datalist when new.QRCODE = 'R300' "
                  "begin select raise(abort, 'refused R300'); end");
    }
    store.OpenTable();
    QByteArray csv = "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n";
    for (int row = 1; row <= 1000; ++row) {
        // Row 600 gives code 600 - 599 = 1 and row 699 gives 100, so R1 to R100 occur twice and
        // R600 to R699 not at all.
        const int code = row >= 600 && row < 700 ? row - 599 : row;
        csv += row == 300 ? line301 + "\r\n"
                          : QStringLiteral("%1,R%2,%1,%3,,,\r\n").arg(row).arg(code).arg(row >= 600 ? "again" : "first").toUtf8();
    }
    CsvImport import(store);
    const QString error = errorOf([&] { import.run(CsvReader::parse(csv)); });
    const auto rows = storedRowsOf(store.SQLCon);
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
        // The import counts rows and not records: 1,000 rows are stored, but the 100 repeated
        // codes leave 900 records in the table.
        QCOMPARE(import.stored(), 1000);
        QCOMPARE(rows.size(), 900);
        // Row 600 came last for R1, so its quantity 600 and its text "again" replace those of row
        // 1.
        QCOMPARE(rows.value("R1"), QStringList({"R1", "600", "again", "", "", "", "", "picture of R1"}));
        // A stored record takes every column of its row: INFO5 empty, the picture of its code.
        QCOMPARE(rows.value("R5"), QStringList({"R5", "604", "again", "", "", "", "", "picture of R5"}));
    } else {
        const QString code = QString::fromUtf8(line301.split(',').value(1));
        // The message gives the reason first, and then the line, the code found there and the 299
        // rows that were kept.
        QCOMPARE(error, reason + "\n" + Msg::importStoppedAt(301, code, 299));
        QCOMPARE(import.stored(), 299);
        QCOMPARE(rows.size(), 299);
        QVERIFY(rows.contains("R299") && !rows.contains("R300"));
        // The import stopped long before row 600, so R1 still has the values of its first row.
        QCOMPARE(rows.value("R1"), QStringList({"R1", "1", "first", "", "", "", "", "picture of R1"}));
        QCOMPARE(rows.value("R5"), QStringList({"R5", "5", "first", "", "", "", "", "picture of R5"}));
    }
    // The list must be open again for the user whether the import went through or was stopped.
    QVERIFY(store.quDataList.isOpen());
}

// No widgets are used here, so a QCoreApplication is enough and the tests run without a display;
// QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
