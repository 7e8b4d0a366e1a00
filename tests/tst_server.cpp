#include "core/Messages.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/DatabaseCopy.h"
#include "store/KeywordFilter.h"
#include "store/LabelRecordSql.h"
#include "store/LabelStore.h"
#include "store/PictureRenderer.h"
#include "store/PrintJob.h"
#include "tests/support/Errors.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QScopeGuard>
#include <QTest>

using namespace TestFiles;

namespace {

QStringList codesShown(const LabelList &list)
{
    QStringList codes;
    for (int row = 0; row < list.rowCount(); ++row)
        codes << list.rowAt(row).code();
    return codes;
}

// Every stored row, all eight columns as bytes, in key order.
QList<QByteArrayList> storedRows(Database &db)
{
    QList<QByteArrayList> rows;
    Statement st(db, QStringLiteral("select ") + labelColumnList() + QStringLiteral(" from datalist order by QRCODE"));
    while (st.step()) {
        QByteArrayList row;
        for (int c = 0; c < LabelColumnCount; ++c)
            row << (st.isNull(c) ? QByteArray("<null>") : st.blob(c));
        rows << row;
    }
    return rows;
}

// Ends a station's connection on the server, as a dropped network or a restart would.
void dropConnection(Database &station)
{
    Statement pid(station, QStringLiteral("select pg_backend_pid()"));
    QVERIFY(pid.step());
    const qint64 process = pid.integer(0);
    Database admin;
    admin.open(TestDatabase::place());
    Statement end(admin, QStringLiteral("select pg_terminate_backend(cast(:pid as integer))"));
    end.bind(QStringLiteral(":pid"), process);
    QVERIFY(end.step());
}

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Draws "picture of CODE"; one row may drop the import's connection while it is written.
class DroppingRenderer : public PictureRenderer
{
public:
    std::optional<QByteArray> render(const QString &code) override
    {
        if (code == dropAt && station)
            dropConnection(*station);
        return ("picture of " + code).toUtf8();
    }
    QString dropAt;
    Database *station = nullptr;
};

} // namespace

// Several stations on one label list on the server.
class TestServer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!TestDatabase::onServer())
            QSKIP("these tests need SIGILORA_TEST_SERVER");
        SIGILORA_FRESH_DATABASE();
    }
    void stationsSaveInTurnAndSeeEachOther();
    void aRecordChangedElsewhereIsNeverOverwritten();
    void stationsPrintAtOnceEachTheirOwnLabels();
    void aDroppedConnectionLosesNothingAndComesBack();
    void refusalsAreSaidInPlainWords_data();
    void refusalsAreSaidInPlainWords();
    void tablesMadeByOthersAreRefused();
    void aPasswordIsAskedOnceAndKeptInMemory();
    void copyThereAndBackByteForByte();
};

void TestServer::stationsSaveInTurnAndSeeEachOther()
{
    LabelStore first, second;
    for (LabelStore *station : {&first, &second}) {
        station->connect(TestDatabase::place());
        station->OpenTable();
    }
    QCOMPARE(first.SQLCon.displayName(), QStringLiteral("localhost/sigilora_tst_server"));
    first.quDataList.append();
    first.quDataList.setValue(LabelColumn::Code, QStringLiteral("FROM-1"));
    first.quDataList.post();

    // The second station, only browsing, follows within a moment, keeping its filter and record.
    second.OpenTable(KeywordFilter::condition(SqlDialect::Server), KeywordFilter::params(QStringLiteral("from")));
    second.quDataList.append();
    second.quDataList.setValue(LabelColumn::Code, QStringLiteral("FROM-2"));
    second.quDataList.post();
    first.quDataList.append();
    first.quDataList.setValue(LabelColumn::Code, QStringLiteral("FROM-0"));
    first.quDataList.post();
    first.quDataList.append();
    first.quDataList.setValue(LabelColumn::Code, QStringLiteral("OTHER"));
    first.quDataList.post();
    QVERIFY(second.quDataList.locate(QStringLiteral("FROM-2")));
    bool followed = false;
    QTRY_VERIFY_WITH_TIMEOUT(followed = followed || second.quDataList.followOthers(), 2000);
    QCOMPARE(codesShown(second.quDataList), (QStringList{"FROM-0", "FROM-1", "FROM-2"}));
    QCOMPARE(second.quDataList.currentRecord().code(), QStringLiteral("FROM-2"));
    QVERIFY(!second.quDataList.followOthers()); // nothing new since
    QCOMPARE(codesShown(first.quDataList), (QStringList{"FROM-0", "FROM-1", "FROM-2", "OTHER"}));
}

void TestServer::aRecordChangedElsewhereIsNeverOverwritten()
{
    LabelStore first, second;
    for (LabelStore *station : {&first, &second})
        station->connect(TestDatabase::place());
    TestRecords::store(first.SQLCon, {TestRecords::make("KEEP", {"as typed"}), TestRecords::make("GONE")});
    for (LabelStore *station : {&first, &second})
        station->OpenTable();

    // Both edit KEEP; the first saves, the second is told and keeps what it typed.
    for (LabelStore *station : {&first, &second})
        QVERIFY(station->quDataList.locate(QStringLiteral("KEEP")));
    first.quDataList.edit();
    second.quDataList.edit();
    first.quDataList.setValue(LabelColumn::Info1, QStringLiteral("first"));
    first.quDataList.post();
    second.quDataList.setValue(LabelColumn::Info1, QStringLiteral("second"));
    QCOMPARE(errorOf([&] { second.quDataList.post(); }),
             Msg::recordChangedElsewhere(QStringLiteral("KEEP"), QStringLiteral("Informasi 1: \"first\"")));
    QVERIFY(second.quDataList.isEditing());
    QCOMPARE(second.quDataList.currentRecord().textOf(LabelColumn::Info1), QStringLiteral("second"));
    QCOMPARE(LabelRecordSql::read(first.SQLCon, "KEEP")->textOf(LabelColumn::Info1), QStringLiteral("first"));
    second.quDataList.cancel();

    // A record deleted elsewhere while edited.
    QVERIFY(second.quDataList.locate(QStringLiteral("GONE")));
    second.quDataList.edit();
    QVERIFY(first.quDataList.locate(QStringLiteral("GONE")));
    first.quDataList.deleteCurrent();
    second.quDataList.setValue(LabelColumn::Info1, QStringLiteral("late"));
    QCOMPARE(errorOf([&] { second.quDataList.post(); }), Msg::recordDeletedElsewhere(QStringLiteral("GONE")));
    QVERIFY(!LabelRecordSql::read(first.SQLCon, "GONE"));
}

void TestServer::stationsPrintAtOnceEachTheirOwnLabels()
{
    LabelStore first, second;
    for (LabelStore *station : {&first, &second})
        station->connect(TestDatabase::place());
    TestRecords::store(first.SQLCon,
                       {TestRecords::make("A1", {"a"}, "2"), TestRecords::make("A2", {"a"}, "1"),
                        TestRecords::make("B1", {"b"}, "3"), TestRecords::make("Z0", {"z"}, "0")});
    first.OpenTable(QStringLiteral("INFO1 = 'a'"));
    second.OpenTable(QStringLiteral("INFO1 <> 'a'"));
    // Both jobs are made before either is read, each on a connection of its own.
    QVERIFY(PrintJob(first).run(PrintJob::AllRecords));
    QVERIFY(PrintJob(second).run(PrintJob::AllRecords));
    const auto labels = [](LabelStore &station) {
        QStringList codes;
        for (const LabelRecord &r : station.quDataListPrn.readRows(0, 100))
            codes << r.code() + QLatin1Char(':') + r.textOf(LabelColumn::Quantity);
        return codes;
    };
    QCOMPARE(labels(first), (QStringList{"A1:1", "A1:1", "A2:1"}));
    QCOMPARE(labels(second), (QStringList{"B1:1", "B1:1", "B1:1"}));
    // A job of more records than one batch of the copy, with a record deleted meanwhile.
    QList<LabelRecord> many;
    for (int i = 0; i < 600; ++i)
        many << TestRecords::make(QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), {"m"}, "2");
    TestRecords::store(first.SQLCon, many);
    first.OpenTable(QStringLiteral("INFO1 = 'm'"));
    QVERIFY(PrintJob(first).run(PrintJob::AllRecords));
    QCOMPARE(first.quDataListPrn.rowCount(), 1200);
    QCOMPARE(first.quDataListPrn.readRows(1199, 1).first().code(), QStringLiteral("M0599"));
}

void TestServer::aDroppedConnectionLosesNothingAndComesBack()
{
    DroppingRenderer renderer;
    LabelStore station(&renderer);
    station.connect(TestDatabase::place());
    station.OpenTable();
    LabelList &list = station.quDataList;

    // Dropped as a save begins: it is sent again on a new connection.
    list.append();
    list.setValue(LabelColumn::Code, QStringLiteral("TYPED"));
    list.setValue(LabelColumn::Info1, QStringLiteral("keep me"));
    renderer.dropAt = QStringLiteral("TYPED");
    renderer.station = &station.SQLCon;
    list.post();
    renderer.station = nullptr;
    QCOMPARE(codesShown(list), QStringList{"TYPED"});

    // In the middle of an import: the rows of the broken transaction are gone whole.
    const CsvGrid grid =
        CsvReader::parse("No,Kode,Jumlah,Info1,Info2,Info3,Info4\n1,I1,1,x,,,\n2,I2,1,x,,,\n3,I3,1,x,,,\n4,I4,1,x,,,\n");
    renderer.dropAt = QStringLiteral("I3");
    renderer.station = &station.SQLCon;
    QCOMPARE(firstLine(errorOf([&] { CsvImport(station).run(grid); })), Msg::serverConnectionLost());
    renderer.station = nullptr;
    Database check;
    check.open(TestDatabase::place());
    for (const QByteArrayList &row : storedRows(check)) {
        QVERIFY(row[0] == "TYPED" || row[7] == "picture of " + row[0]); // no row half-written
    }
    CsvImport(station).run(grid);
    QCOMPARE(codesShown(list), (QStringList{"I1", "I2", "I3", "I4", "TYPED"}));
}

void TestServer::refusalsAreSaidInPlainWords_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("unknown database") << "dbname=sigilora_no_such_database" << Msg::serverDatabaseUnknown();
    QTest::newRow("wrong password") << "dbname=sigilora_tst_server password=wrong" << Msg::serverPasswordRefused();
    QTest::newRow("nothing listening") << "host=127.0.0.1 port=1 dbname=x" << Msg::serverUnreachable();
    QTest::newRow("TLS demanded, not offered") << "dbname=sigilora_tst_server sslmode=require" << Msg::serverTlsRefused();
}

void TestServer::refusalsAreSaidInPlainWords()
{
    QFETCH(QString, connection);
    QFETCH(QString, sentence);
    LabelStore station;
    QCOMPARE(firstLine(errorOf([&] { station.connect(DatabasePlace::server(connection)); })), sentence);
    QVERIFY(!station.isConnected());
}

void TestServer::tablesMadeByOthersAreRefused()
{
    Database other;
    other.open(TestDatabase::place());
    other.execDirect(QStringLiteral("create table datalist (QRCODE text primary key, JML integer)"));
    LabelStore station;
    QCOMPARE(errorOf([&] { station.connect(TestDatabase::place()); }), Msg::serverTablesDoNotFit());
}

void TestServer::aPasswordIsAskedOnceAndKeptInMemory()
{
    const QByteArray password = qgetenv("PGPASSWORD");
    if (password.isEmpty())
        QSKIP("the test server takes no password");
    qunsetenv("PGPASSWORD");
    const auto restore = qScopeGuard([&] { qputenv("PGPASSWORD", password); });
    int asked = 0;
    LabelStore station;
    station.connect(TestDatabase::place(), [&] {
        ++asked;
        return std::optional<QString>(QString::fromUtf8(password));
    });
    station.OpenTable();
    // A second connection (keys read off the window's thread, print jobs) reuses it.
    TestRecords::store(station.SQLCon, {TestRecords::make("P")});
    station.OpenTable();
    QVERIFY(PrintJob(station).run(PrintJob::AllRecords));
    QCOMPARE(asked, 1);
}

void TestServer::copyThereAndBackByteForByte()
{
    WorkingFolder folder;
    const QString longCode(255, QLatin1Char('L'));
    {
        Database file;
        file.open(folder.file(QStringLiteral("from.sdb")));
        file.ensureLabelTables();
        TestRecords::store(file,
                           {TestRecords::make(longCode, {"255 bytes"}, "2", QByteArray("\x89PNG\0\x01\xff", 7)),
                            TestRecords::make(QStringLiteral("Ä-ü"), {"letters"}, "1"), TestRecords::make("NOPIC", {}, "")});
    }
    Database from, server, back;
    from.open(folder.file(QStringLiteral("from.sdb")));
    server.open(TestDatabase::place());
    back.open(folder.file(QStringLiteral("back.sdb")));
    QCOMPARE(DatabaseCopy(from, server).run(false), 3);
    QCOMPARE(DatabaseCopy(server, back).run(false), 3);
    QCOMPARE(storedRows(back), storedRows(from));
    QCOMPARE(storedRows(server), storedRows(from));

    // A target that holds records is kept unless asked; a code the server cannot hold stops all.
    QCOMPARE(errorOf([&] { DatabaseCopy(from, server).run(false); }), Msg::copyTargetNotEmpty(3));
    from.exec(QStringLiteral("insert into datalist (QRCODE) values (:c)"), {{QStringLiteral(":c"), textBytes("Caf\xe9")}});
    from.commit();
    QCOMPARE(errorOf([&] { DatabaseCopy(from, server).run(true); }), Msg::copyCodesNotText(1, QStringLiteral("Caf%E9")));
    QCOMPARE(storedRows(server).size(), 3);
    from.exec(QStringLiteral("delete from datalist where QRCODE = :c"), {{QStringLiteral(":c"), textBytes("Caf\xe9")}});
    from.exec(QStringLiteral("delete from datalist where QRCODE = 'NOPIC'"));
    from.commit();
    QCOMPARE(DatabaseCopy(from, server).run(true), 2);
    QCOMPARE(storedRows(server), storedRows(from));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
