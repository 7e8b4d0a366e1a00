/*
 * Exercises the label store, the main window, printing, CSV import and database copy against a
 * live PostgreSQL server shared by several stations. A station is either a LabelStore connected
 * straight to the test database or a WindowStation whose connection runs through a ServerProxy, so
 * a fault in the proxy reaches the window alone. Faults are made by ending server processes or by
 * switching the proxy between up, down and silent. Outcomes are then read back from the stations
 * and, where the stored rows matter, from the database itself. The tests are skipped without a
 * test server, and each test or data row begins on a fresh database.
 */
#include "app/ServerConnection.h"
#include "core/Messages.h"
#include "jobs/ProgramFiles.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/DatabaseCopy.h"
#include "store/KeywordFilter.h"
#include "store/LabelRecordSql.h"
#include "store/LabelStore.h"
#include "store/PgBackend.h"
#include "store/PictureRenderer.h"
#include "store/PrintJob.h"
#include "tests/support/Errors.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ServerProxy.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace TestFiles;

namespace {

// Reads through the list's own rows, so it tells what a station shows under its filter, which can
// differ from what the server holds.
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
    // Two databases compared through this function must sort their codes alike, or equal contents
    // would come out in a different order.
    Statement st(db, QStringLiteral("select ") + labelColumnList() + QStringLiteral(" from datalist order by QRCODE"));
    while (st.step()) {
        QByteArrayList row;
        // A null gets a text of its own, so that a null and an empty value do not compare equal.
        for (int c = 0; c < LabelColumnCount; ++c)
            row << (st.isNull(c) ? QByteArray("<null>") : st.blob(c));
        rows << row;
    }
    return rows;
}

// Ends every connection to the test database but the one asking, as a restart would.
void dropEveryConnection()
{
    // Opened first, because the query spares just the connection that runs it.
    Database admin;
    admin.open(TestDatabase::place());
    // The count folds all calls into one result row, so the single step() below ends every
    // matching process.
    Statement end(admin,
                  QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                 "where datname = current_database() and pid <> pg_backend_pid()"));
    QVERIFY(end.step());
}

// Gives each record as CODE=INFO1, for example "R-1=one", the form in which the tests write their
// expected rows.
QStringList storedCodesAndInfo1(Database &db)
{
    QStringList rows;
    Statement st(db, QStringLiteral("select QRCODE, INFO1 from datalist order by QRCODE"));
    while (st.step())
        rows << st.text(0) + QLatin1Char('=') + st.text(1);
    return rows;
}

// The test server's own address, which a proxy stands in for.
std::unique_ptr<ServerProxy> makeProxy(ServerProxy::Mode mode)
{
    // A PGHOST that begins with a slash is a Unix socket directory. The proxy needs a host name,
    // so that case and an unset host both become localhost.
    const QString host = qEnvironmentVariable("PGHOST");
    // An unset PGPORT reads as 0, which is replaced below by PostgreSQL's usual port 5432.
    const int port = qEnvironmentVariableIntValue("PGPORT");
    return std::make_unique<ServerProxy>(host.isEmpty() || host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : host,
                                         quint16(port ? port : 5432), mode);
}

// A station with a window, on the test database through a proxy.
struct WindowStation
{
    explicit WindowStation(const ServerProxy &proxy)
    {
        // The setting must be in the folder before window.start() is called. The line gives no
        // user or password, so libpq takes them from its environment or defaults. The race with
        // the silent server relies on connect_timeout=3 when it measures how soon the wait ends.
        TestFiles::write(window.folder.file(QStringLiteral("server.txt")),
                         QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 connect_timeout=3\n")
                             .arg(proxy.port())
                             .arg(TestDatabase::databaseName(TestDatabase::serverConnection()))
                             .toUtf8());
    }
    TFormMain &w() { return *window.window; }
    // The item is used unchecked, so the name must be that of an existing QAction in the window.
    void trigger(const char *item) { w().findChild<QAction *>(QString::fromLatin1(item))->trigger(); }
    void typeInto(QLineEdit *field, const QString &text)
    {
        // Moves to the end so the text is appended: typing "+B" into "Box 4" gives "Box 4+B".
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, text);
    }
    // Uses the same CODE=INFO1 form as the stored rows; a window with both fields empty gives "=".
    QString shown() { return w().dledCode->text() + QLatin1Char('=') + w().dledInfo1->text(); }
    int rowsShown() { return w().DBGrid1->model()->rowCount(); }
    // QMainWindow::statusBar() creates a bar when there is none, so the child is looked up first
    // to keep this check from changing the window.
    QString state() { return w().findChild<QStatusBar *>() ? w().statusBar()->currentMessage() : QString(); }

    MainWindowFixture window;
};

// Ends a station's connection on the server, as a dropped network or a restart would.
void dropConnection(Database &station)
{
    // The process number has to be asked on the station's own connection, since pg_backend_pid()
    // names the process serving the caller.
    Statement pid(station, QStringLiteral("select pg_backend_pid()"));
    QVERIFY(pid.step());
    const qint64 process = pid.integer(0);
    // A second connection does the ending, and the station's own Database object is not told.
    Database admin;
    admin.open(TestDatabase::place());
    // The number is bound as a 64-bit value while pg_terminate_backend takes an integer, hence the
    // cast.
    Statement end(admin, QStringLiteral("select pg_terminate_backend(cast(:pid as integer))"));
    end.bind(QStringLiteral(":pid"), process);
    QVERIFY(end.step());
}

// Lets a test compare the leading sentence of an error and ignore lines of detail after it. Text
// without a newline comes back whole.
QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Draws "picture of CODE"; one row may drop the import's connection while it is written.
class DroppingRenderer : public PictureRenderer
{
public:
    // The drop happens inside the call, and the picture is still returned as usual, so the caller
    // meets the fault only when it next uses the connection. As long as station is set, each
    // drawing of dropAt ends the connection again.
    std::optional<QByteArray> render(const QString &code) override
    {
        if (code == dropAt && station)
            dropConnection(*station);
        return ("picture of " + code).toUtf8();
    }
    QString dropAt;
    // Not owned. Null turns the dropping off, which the tests do as soon as the faulty step is
    // over.
    Database *station = nullptr;
};

} // namespace

// Several stations on one label list on the server.
class TestServer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so records, triggers and
    // tables made by one row are gone for the next.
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
    void racesAndFaultsBetweenStations_data();
    void racesAndFaultsBetweenStations();
    void refusalsAreSaidInPlainWords_data();
    void refusalsAreSaidInPlainWords();
    void aRoleWithoutRightsIsToldWhatItMayNotDo();
    void tablesMadeByOthersAreRefused();
    void serverTxtSaysWhyItCannotBeUsed_data();
    void serverTxtSaysWhyItCannotBeUsed();
    void aPasswordIsAskedOnceAndKeptInMemory();
    void copyThereAndBackByteForByte();
};

// Two stations save in turn, and the filtered one has to pick up the other's rows without losing
// its filter or its current record.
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
    // This save is the second station's own. FROM-0 and OTHER come from the first station
    // afterwards and are what the second has to learn of.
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
    // followOthers() reports a change once, and QTRY_VERIFY evaluates its expression again after
    // it first succeeds. The flag remembers the success, and once it is set the short circuit
    // keeps followOthers() from being called again.
    bool followed = false;
    QTRY_VERIFY_WITH_TIMEOUT(followed = followed || second.quDataList.followOthers(), 2000);
    // OTHER was saved too but does not match the keyword "from", so following must apply the
    // filter again and not simply add new rows.
    QCOMPARE(codesShown(second.quDataList), (QStringList{"FROM-0", "FROM-1", "FROM-2"}));
    // FROM-0 sorts ahead of FROM-2 and moves it down a row, so the current record has to be kept
    // by its code, not by its row number.
    QCOMPARE(second.quDataList.currentRecord().code(), QStringLiteral("FROM-2"));
    QVERIFY(!second.quDataList.followOthers()); // nothing new since
    QCOMPARE(codesShown(first.quDataList), (QStringList{"FROM-0", "FROM-1", "FROM-2", "OTHER"}));
}

// Covers both ways a record can change under an open edit: saved by another station, and deleted
// by it. In both, the late save is refused with a message that names the record.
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
    // Both edits must begin before either save. Were the second to begin after the first post, it
    // could start from the new value and there would be no conflict.
    first.quDataList.edit();
    second.quDataList.edit();
    first.quDataList.setValue(LabelColumn::Info1, QStringLiteral("first"));
    first.quDataList.post();
    second.quDataList.setValue(LabelColumn::Info1, QStringLiteral("second"));
    // The message carries the field and the value the other station stored, so the user can see
    // what would have been lost.
    QCOMPARE(errorOf([&] { second.quDataList.post(); }),
             Msg::recordChangedElsewhere(QStringLiteral("KEEP"), QStringLiteral("Informasi 1: \"first\"")));
    // A refused save leaves the edit open with the typed text in it; the cancel() below ends it
    // before the list moves to another record.
    QVERIFY(second.quDataList.isEditing());
    QCOMPARE(second.quDataList.currentRecord().textOf(LabelColumn::Info1), QStringLiteral("second"));
    QCOMPARE(LabelRecordSql::read(first.SQLCon, "KEEP")->textOf(LabelColumn::Info1), QStringLiteral("first"));
    second.quDataList.cancel();

    // A record deleted elsewhere while edited.
    QVERIFY(second.quDataList.locate(QStringLiteral("GONE")));
    // The edit begins while GONE still exists; the first station deletes it afterwards.
    second.quDataList.edit();
    QVERIFY(first.quDataList.locate(QStringLiteral("GONE")));
    first.quDataList.deleteCurrent();
    second.quDataList.setValue(LabelColumn::Info1, QStringLiteral("late"));
    QCOMPARE(errorOf([&] { second.quDataList.post(); }), Msg::recordDeletedElsewhere(QStringLiteral("GONE")));
    // The late save must not bring the deleted record back.
    QVERIFY(!LabelRecordSql::read(first.SQLCon, "GONE"));
}

// A print job holds one row for each label, so a record with quantity 2 appears twice. The two
// stations' jobs must not mix, although both use the same database.
void TestServer::stationsPrintAtOnceEachTheirOwnLabels()
{
    LabelStore first, second;
    for (LabelStore *station : {&first, &second})
        station->connect(TestDatabase::place());
    TestRecords::store(first.SQLCon,
                       {TestRecords::make("A1", {"a"}, "2"), TestRecords::make("A2", {"a"}, "1"),
                        TestRecords::make("B1", {"b"}, "3"), TestRecords::make("Z0", {"z"}, "0")});
    // The filters split the records: A1 and A2 go to the first station, B1 and Z0 to the second.
    first.OpenTable(QStringLiteral("INFO1 = 'a'"));
    second.OpenTable(QStringLiteral("INFO1 <> 'a'"));
    // Both jobs are made before either is read, each on a connection of its own.
    QVERIFY(PrintJob(first).run(PrintJob::AllRecords));
    QVERIFY(PrintJob(second).run(PrintJob::AllRecords));
    // Reads up to 100 rows of a station's job as CODE:quantity. Each row stands for one label, so
    // its quantity is 1 whatever the record's was.
    const auto labels = [](LabelStore &station) {
        QStringList codes;
        for (const LabelRecord &r : station.quDataListPrn.readRows(0, 100))
            codes << r.code() + QLatin1Char(':') + r.textOf(LabelColumn::Quantity);
        return codes;
    };
    // A1 with quantity 2 gives two rows and A2 with quantity 1 gives one.
    QCOMPARE(labels(first), (QStringList{"A1:1", "A1:1", "A2:1"}));
    // B1 gives three rows; Z0 matches the filter too, but its quantity 0 gives none.
    QCOMPARE(labels(second), (QStringList{"B1:1", "B1:1", "B1:1"}));
    // A job of more records than one batch of the copy, with a record deleted meanwhile.
    QList<LabelRecord> many;
    // The numbers are padded to four digits, M0000 to M0599, so that order by text is also order
    // by number.
    for (int i = 0; i < 600; ++i)
        many << TestRecords::make(QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), {"m"}, "2");
    TestRecords::store(first.SQLCon, many);
    first.OpenTable(QStringLiteral("INFO1 = 'm'"));
    QVERIFY(PrintJob(first).run(PrintJob::AllRecords));
    // 600 records of quantity 2 make 1,200 rows. Row 1199, counted from 0, is therefore the second
    // label of the last record.
    QCOMPARE(first.quDataListPrn.rowCount(), 1200);
    QCOMPARE(first.quDataListPrn.readRows(1199, 1).first().code(), QStringLiteral("M0599"));
}

// The renderer is the hook for the fault: the store draws a picture while it saves or imports, and
// the connection is ended at that moment.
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
    // Set just before post(), so the connection ends while this save is drawing its picture.
    renderer.dropAt = QStringLiteral("TYPED");
    renderer.station = &station.SQLCon;
    list.post();
    renderer.station = nullptr;
    // The code is listed once, so sending the save again has not doubled it.
    QCOMPARE(codesShown(list), QStringList{"TYPED"});

    // In the middle of an import, while its rows wait to be sent: they go on a new connection.
    const CsvGrid grid =
        CsvReader::parse("No,Kode,Jumlah,Info1,Info2,Info3,Info4\n1,I1,1,x,,,\n2,I2,1,x,,,\n3,I3,1,x,,,\n4,I4,1,x,,,\n");
    // The third of four rows triggers the drop, so there are rows both before and after it.
    renderer.dropAt = QStringLiteral("I3");
    renderer.station = &station.SQLCon;
    // An empty text means that nothing was thrown: the import has to get over the drop by itself.
    QCOMPARE(errorOf([&] { CsvImport(station).run(grid); }), QString());
    renderer.station = nullptr;
    // A connection of its own shows what the server really holds, apart from anything the station
    // keeps in memory.
    Database check;
    check.open(TestDatabase::place());
    // Column 0 is the code and column 7 the picture. An imported row whose picture does not belong
    // to its code fails here.
    for (const QByteArrayList &row : storedRows(check)) {
        QVERIFY(row[0] == "TYPED" || row[7] == "picture of " + row[0]); // no row half-written
    }
    // Importing the same codes a second time must leave each of them in the list once.
    CsvImport(station).run(grid);
    QCOMPARE(codesShown(list), (QStringList{"I1", "I2", "I3", "I4", "TYPED"}));
}

// The test picks its branch by comparing the race column, not the row's title, so a text changed
// here has to be changed in the test as well.
void TestServer::racesAndFaultsBetweenStations_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QStringList>("stored"); // code=INFO1 of every record afterwards
    QTest::addColumn<QString>("shown"); // the window's code and first information field
    QTest::addColumn<QString>("said"); // the window's error, if any

    // The three records the test stores before each race, as they look when nothing has altered
    // them.
    const QStringList untouched{"BOX-4=Box 4", "LBL-12=box 12", "LBL-13=box 13"};
    // B is told that LBL-12 is already gone and moves on to the next record, LBL-13.
    QTest::newRow("delete under an open question")
        << "delete under an open question" << QStringList{"BOX-4=Box 4", "LBL-13=box 13"} << "LBL-13=box 13"
        << Msg::deleteRefusedGone(QStringLiteral("LBL-12"));
    // A's value stays on the server while B's window keeps its own typed text, so the stored and
    // the shown values differ on purpose.
    QTest::newRow("a save 10 ms after another station's")
        << "a save 10 ms after another station's" << QStringList{"BOX-4=Box 4+A", "LBL-12=box 12", "LBL-13=box 13"}
        << "BOX-4=Box 4+B" << Msg::recordChangedElsewhere(QStringLiteral("BOX-4"), QStringLiteral("Informasi 1: \"Box 4+A\""));
    // Nobody else changed the record, so the save must go through without an error.
    QTest::newRow("a save after pg_terminate_backend")
        << "a save after pg_terminate_backend" << QStringList{"BOX-4=Box 4+B", "LBL-12=box 12", "LBL-13=box 13"}
        << "BOX-4=Box 4+B" << QString();
    QTest::newRow("a save across a server restart, another station's save unheard")
        << "a save across a server restart" << QStringList{"BOX-4=Box 4+A", "LBL-12=box 12", "LBL-13=box 13"} << "BOX-4=Box 4+B"
        << Msg::recordChangedElsewhere(QStringLiteral("BOX-4"), QStringLiteral("Informasi 1: \"Box 4+A\""));
    QTest::newRow("start with the server down, then up")
        << "start with the server down, then up" << QStringList{"BOX-4=Box 4", "LBL-12=box 12", "LBL-13=box 13", "NEW-1=new"}
        << "BOX-4=Box 4" << QString();
    // The window never gets a record, so both fields are empty and shown() gives "=". Giving up
    // the wait is not reported as an error.
    QTest::newRow("a server that accepts and never answers")
        << "a server that accepts and never answers" << untouched << "=" << QString();
    // The server refuses row 300 of 1,000 in the middle of a batch of rows: every row before it
    // is kept, and the row is named by its line and code.
    QStringList imported = untouched;
    // Rows 1 to 299 are expected beside the three starting records, 302 in all.
    for (int i = 1; i < 300; ++i)
        imported << QStringLiteral("R%1=row %1").arg(i, 4, 10, QLatin1Char('0'));
    QTest::newRow("an import with a bad row 300 stopped by the server")
        << "an import stopped by the server" << imported << "BOX-4=Box 4"
        << QStringLiteral("refused R0300\n") + Msg::importStoppedAt(301, QStringLiteral("R0300"), 299);
}

// Another station (A, without a window) and a window (B) on one label list, in a race or a fault.
void TestServer::racesAndFaultsBetweenStations()
{
    QFETCH(QString, race);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QFETCH(QString, said);

    // A connects straight to the server, not through the proxy, so it can go on saving while B is
    // cut off.
    LabelStore a;
    a.connect(TestDatabase::place());
    TestRecords::store(a.SQLCon,
                       {TestRecords::make("BOX-4", {"Box 4"}), TestRecords::make("LBL-12", {"box 12"}),
                        TestRecords::make("LBL-13", {"box 13"})});
    a.OpenTable();
    // Edits the record when the code exists and appends it when it does not, so one helper serves
    // both for changing BOX-4 and for adding NEW-1.
    const auto aSaves = [&](const QString &code, const QString &info1) {
        if (!a.quDataList.locate(code))
            a.quDataList.append();
        else
            a.quDataList.edit();
        a.quDataList.setValue(LabelColumn::Code, code);
        a.quDataList.setValue(LabelColumn::Info1, info1);
        a.quDataList.post();
    };
    const bool startsDown = race == QLatin1String("start with the server down, then up");
    const bool silent = race == QLatin1String("a server that accepts and never answers");
    // The mode is fixed before the window starts, because two of the races need the very first
    // connection attempt to fail or hang.
    const auto proxy = makeProxy(startsDown   ? ServerProxy::Mode::Down
                                     : silent ? ServerProxy::Mode::Silent
                                              : ServerProxy::Mode::Up);
    WindowStation b(*proxy);
    TFormMain &w = b.w();

    if (race == QLatin1String("delete under an open question")) {
        b.window.start();
        QVERIFY(w.store.quDataList.locate(QStringLiteral("LBL-12")));
        // Runs while B's question is open. A deletes the record B is being asked about, then
        // events are handled for three follow intervals, long enough for B to move off LBL-12 if
        // it wrongly followed now.
        b.window.dialogs.whileConfirming = [&] {
            a.quDataList.locate(QStringLiteral("LBL-12"));
            a.quDataList.deleteCurrent();
            QTest::qWait(3 * ServerConnection::FollowEveryMs); // B would follow while browsing
        };
        b.trigger("MenuItem15");
    } else if (race == QLatin1String("a save 10 ms after another station's")) {
        b.window.start();
        aSaves(QStringLiteral("BOX-4"), QStringLiteral("Box 4+A"));
        // Sleeps without running the event loop, so the window handles no events meanwhile and B
        // starts typing on the old value "Box 4".
        QThread::msleep(10);
        b.typeInto(w.dledInfo1, QStringLiteral("+B"));
        b.trigger("MenuItem19");
    } else if (race == QLatin1String("a save after pg_terminate_backend")) {
        b.window.start();
        // Ends A's connection as well as B's; A is not used again in this race.
        dropEveryConnection();
        b.typeInto(w.dledInfo1, QStringLiteral("+B"));
        b.trigger("MenuItem19");
    } else if (race == QLatin1String("a save across a server restart")) {
        b.window.start();
        proxy->setMode(ServerProxy::Mode::Down);
        // Gives the window time to notice the loss by itself, which the status text on the next
        // line confirms.
        QTest::qWait(3 * ServerConnection::FollowEveryMs);
        QCOMPARE(b.state(), Msg::serverConnectionDropped(w.store.SQLCon.displayName()));
        aSaves(QStringLiteral("BOX-4"), QStringLiteral("Box 4+A")); // B hears nothing of it
        // The server is reachable again before B types, so the save is what meets A's unheard
        // change. It has to be checked against the stored record and not against what B last read.
        proxy->setMode(ServerProxy::Mode::Up);
        b.typeInto(w.dledInfo1, QStringLiteral("+B"));
        b.trigger("MenuItem19");
        // The status text clears once the connection is back; the wait allows up to 5 seconds for
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(b.state(), QString(), 5000);
    } else if (startsDown) {
        b.window.start();
        QVERIFY(b.state().startsWith(Msg::waitingForServer(QStringLiteral("127.0.0.1/sigilora_tst_server"))));
        QCOMPARE(b.rowsShown(), 0);
        // Nothing is clicked after this: the window has to connect and load its three records on
        // its own.
        proxy->setMode(ServerProxy::Mode::Up);
        QTRY_COMPARE_WITH_TIMEOUT(b.rowsShown(), 3, 5000);
        QCOMPARE(b.state(), QString());
        aSaves(QStringLiteral("NEW-1"), QStringLiteral("new"));
        QTRY_COMPARE_WITH_TIMEOUT(b.rowsShown(), 4, 3000); // others' changes followed
    } else if (race == QLatin1String("an import stopped by the server")) {
        // Makes the server itself refuse one row. The trigger lives in this row's fresh database,
        // so no other test meets it.
        a.SQLCon.execDirect(
            QStringLiteral("create or replace function refuse_r0300() returns trigger language plpgsql as $$begin "
                           "if new.QRCODE = 'R0300' then raise exception 'refused R0300'; end if; return new; end$$; "
                           "create trigger refuse_r0300 before insert on datalist for each row execute function refuse_r0300()"));
        // The file has 1,000 rows below one header line, and the codes run from R0001 to R1000.
        QByteArray csv = "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n";
        for (int i = 1; i <= 1000; ++i)
            csv += QStringLiteral("%1,R%2,1,row %2,,,\r\n").arg(i).arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        const QString file = b.window.folder.file(QStringLiteral("stock.csv"));
        TestFiles::write(file, csv);
        b.window.start();
        // The answer to the file dialog must be ready before the menu item opens it.
        b.window.dialogs.fileAnswers = {file};
        b.trigger("MenuImporCSV");
    } else if (silent) {
        QString waitingFor;
        // Set up before start(), which does not return while the wait window is open; the timer
        // fires in that window's event loop. 1,500 ms falls well inside the 3-second connect
        // timeout. If another window or none is active, the function leaves waitingFor empty and
        // the check below fails.
        QTimer::singleShot(1500, [&] {
            auto *wait = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!wait || wait->objectName() != QLatin1String("WaitWindow"))
                return;
            waitingFor = wait->findChild<QLabel *>()->text();
            wait->findChild<QPushButton *>(QStringLiteral("Batal"))->click();
        });
        // Measures start() as a whole: the click comes at about 1.5 seconds, so ending under 3
        // shows that the button stopped the wait and not the timeout.
        QElapsedTimer started;
        started.start();
        b.window.start();
        QCOMPARE(waitingFor, Msg::connectingTo(QStringLiteral("127.0.0.1/sigilora_tst_server")));
        QVERIFY2(started.elapsed() < 3000, "Batal ends the wait before the connect timeout");
        QVERIFY(b.state().startsWith(Msg::waitingForServer(QStringLiteral("127.0.0.1/sigilora_tst_server"))));
    }
    // A failed check inside a helper such as dropEveryConnection() leaves only the helper. Without
    // this the test would go on and report misleading follow-up errors.
    if (QTest::currentTestFailed())
        return;

    Database check;
    check.open(TestDatabase::place());
    QCOMPARE(storedCodesAndInfo1(check), stored);
    QCOMPARE(b.shown(), shown);
    // Compares as many lines as the expected text has. With one newline in it, sections 0 to 1 are
    // taken, which is two lines; for an empty text it is the first line, which is also empty when
    // no error was shown.
    QCOMPARE(b.window.dialogs.errors.value(0).section(QLatin1Char('\n'), 0, said.count(QLatin1Char('\n'))), said);
    if (!silent)
        QCOMPARE(b.rowsShown(), int(stored.size())); // the window never empties
}

// "no password" and "silent" are not connection lines but marks, which the test replaces with a
// line it can only build at run time.
void TestServer::refusalsAreSaidInPlainWords_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("unknown database") << "dbname=sigilora_no_such_database" << Msg::serverDatabaseUnknown();
    QTest::newRow("wrong password") << "dbname=sigilora_tst_server password=wrong" << Msg::serverPasswordRefused();
    QTest::newRow("nothing listening") << "host=127.0.0.1 port=1 dbname=x" << Msg::serverUnreachable();
    QTest::newRow("TLS demanded, not offered") << "dbname=sigilora_tst_server sslmode=require" << Msg::serverTlsRefused();
    QTest::newRow("not a connection") << "host=localhost dbname"
                                      << Msg::connectionSyntax(PgBackend::settingFault("host=localhost dbname"));
    QTest::newRow("no password anywhere") << "no password" << Msg::serverPasswordMissing();
    QTest::newRow("accepts and never answers") << "silent" << Msg::serverUnreachable();
}

void TestServer::refusalsAreSaidInPlainWords()
{
    QFETCH(QString, connection);
    QFETCH(QString, sentence);
    // A server that takes connections and never answers is given up within the connect timeout.
    std::unique_ptr<ServerProxy> silent;
    // The proxy's port is known only once it exists, so the line is made here. Its 2-second
    // timeout must stay below the 5-second limit checked at the end.
    if (connection == QLatin1String("silent")) {
        silent = makeProxy(ServerProxy::Mode::Silent);
        connection = QStringLiteral("host=127.0.0.1 port=%1 dbname=x connect_timeout=2").arg(silent->port());
    }
    const QByteArray password = qgetenv("PGPASSWORD");
    // A failing check returns early, so a guard puts the variable back on every way out; later
    // tests need it to connect.
    const auto restore = qScopeGuard([&] { qputenv("PGPASSWORD", password); });
    if (connection == QLatin1String("no password")) {
        qunsetenv("PGPASSWORD");
        // Without this libpq could still find a password in the user's password file, and the
        // refusal under test would not occur.
        connection = TestDatabase::serverConnection() + QStringLiteral(" passfile=/nonexistent");
    }
    LabelStore station;
    QElapsedTimer waited;
    waited.start();
    // Only the first line is compared, as further detail may follow the sentence.
    QCOMPARE(firstLine(errorOf([&] { station.connect(DatabasePlace::server(connection)); })), sentence);
    QVERIFY(!station.isConnected());
    QVERIFY(waited.elapsed() < 5000);
}

// A role that may only read tries to save, delete, print and clear; each attempt must give its own
// sentence and leave the data alone.
void TestServer::aRoleWithoutRightsIsToldWhatItMayNotDo()
{
    LabelStore owner;
    owner.connect(TestDatabase::place());
    TestRecords::store(owner.SQLCon, {TestRecords::make("R-1", {"one"})});
    const QString database = TestDatabase::databaseName(TestDatabase::serverConnection());
    // Roles belong to the whole server and outlive a fresh database, so one left by an earlier run
    // is accepted. PostgreSQL lets everyone create temporary tables by default, so that right is
    // withdrawn from public too.
    owner.SQLCon.execDirect(QStringLiteral("do $$ begin create role sigilora_reader login password 'reader'; "
                                           "exception when duplicate_object then null; end $$; "
                                           "grant select on datalist, datalistprn, sigilora_schema to sigilora_reader; "
                                           "revoke temporary on database %1 from public")
                                .arg(database));
    // Gives the right back on every way out. The guard is declared after owner and so runs before
    // that connection is closed.
    const auto restore =
        qScopeGuard([&] { owner.SQLCon.execDirect(QStringLiteral("grant temporary on database %1 to public").arg(database)); });

    LabelStore reader;
    reader.connect(
        DatabasePlace::server(TestDatabase::serverConnection() + QStringLiteral(" user=sigilora_reader password=reader")));
    reader.OpenTable();
    LabelList &list = reader.quDataList;
    // Beginning an edit is allowed; the missing right shows only when post() writes.
    list.edit();
    list.setValue(LabelColumn::Info1, QStringLiteral("changed"));
    QCOMPARE(firstLine(errorOf([&] { list.post(); })), Msg::noRightToSave(QStringLiteral("R-1")));
    // The refused save leaves the record in edit, which is ended before the delete is tried.
    list.cancel();
    QCOMPARE(firstLine(errorOf([&] { list.deleteCurrent(); })), Msg::noRightToDelete(QStringLiteral("R-1")));
    QCOMPARE(firstLine(errorOf([&] { PrintJob(reader).run(PrintJob::AllRecords); })), Msg::noRightToPrint());
    QCOMPARE(firstLine(errorOf([&] { reader.clearAll(); })), Msg::noRightToClear());
    // Read through the owner's connection, to show that none of the four attempts changed the
    // stored record.
    QCOMPARE(storedCodesAndInfo1(owner.SQLCon), QStringList{"R-1=one"});
    QCOMPARE(codesShown(list), QStringList{"R-1"});
}

// A datalist table with other columns is there before the station first connects. connect() has to
// refuse it with a message of its own.
void TestServer::tablesMadeByOthersAreRefused()
{
    Database other;
    other.open(TestDatabase::place());
    other.execDirect(QStringLiteral("create table datalist (QRCODE text primary key, JML integer)"));
    LabelStore station;
    QCOMPARE(errorOf([&] { station.connect(TestDatabase::place()); }), Msg::serverTablesDoNotFit());
}

// The folder's path is not known yet, so the messages are built with the text %1 as file name and
// the test fills in the real path.
void TestServer::serverTxtSaysWhyItCannotBeUsed_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("othersMayRead");
    QTest::addColumn<QString>("error"); // %1 the file; empty when the server is used
    QTest::newRow("empty") << QByteArray("\r\n") << false << Msg::serverSettingEmpty("%1");
    // The length is given because the constructor would otherwise stop at the zero byte and drop
    // the part that matters.
    QTest::newRow("NUL byte") << QByteArray("host=a\0b\n", 9) << false << Msg::serverSettingHasNul("%1");
    QTest::newRow("not a connection") << QByteArray("host=localhost dbname\n") << false
                                      << Msg::serverSettingSyntax("%1", PgBackend::settingFault("host=localhost dbname"));
    QTest::newRow("a password others may read")
        << QByteArray("dbname=x password=secret\n") << true << Msg::serverSettingPasswordOpen("%1");
    // The same line as in the row before, readable by its owner alone: the permissions decide, not
    // the password itself.
    QTest::newRow("a password kept to its owner") << QByteArray("dbname=x password=secret\n") << false << QString();
    // A bare word without "=" is accepted as a service name. It holds no password, so others may
    // read the file.
    QTest::newRow("a service") << QByteArray("labels\n") << true << QString();
}

void TestServer::serverTxtSaysWhyItCannotBeUsed()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, othersMayRead);
    QFETCH(QString, error);
    const QTemporaryDir folder;
    const QString setting = ProgramFiles(folder.path()).filePath(ProgramFiles::serverSettingName());
    TestFiles::write(setting, line);
    // Set after writing, since the file must exist first. Group and others get read access only in
    // the rows that ask for it.
    QFile::setPermissions(setting,
                          QFile::ReadOwner | QFile::WriteOwner
                              | (othersMayRead ? QFile::ReadGroup | QFile::ReadOther : QFile::Permissions()));
    DatabasePlace place;
    // An empty expected error is passed as it is, since QString::arg() warns when there is no
    // place to fill in.
    QCOMPARE(errorOf([&] { place = ProgramFiles(folder.path()).databasePlace(); }), error.isEmpty() ? error : error.arg(setting));
    // The line end is not part of the address: "labels\r\n" would have to give "labels".
    if (error.isEmpty())
        QCOMPARE(place.address, QString::fromUtf8(line.trimmed()));
}

// With the password taken out of the environment, the store has to call the function it was given,
// which counts its calls.
void TestServer::aPasswordIsAskedOnceAndKeptInMemory()
{
    const QByteArray password = qgetenv("PGPASSWORD");
    // Without a password in the environment there is nothing for the function to answer, so the
    // test cannot run.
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
    // One question has to serve the connect, both openings of the table and the print job.
    QCOMPARE(asked, 1);
}

// Copies a file database to the server and on to a second file, then compares all three column by
// column as bytes. After that come the cases in which a copy must stop and leave the target as it
// was.
void TestServer::copyThereAndBackByteForByte()
{
    WorkingFolder folder;
    // 255 characters in the key, a long value that both copies must carry whole.
    const QString longCode(255, QLatin1Char('L'));
    {
        // The inner block closes this connection before the file is opened again below. The
        // picture contains a zero byte and is given with its length 7, so a copy that treated it
        // as text would cut it short.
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
    // run() returns the number of records copied. Its argument says whether a target that already
    // holds records may be replaced.
    QCOMPARE(DatabaseCopy(from, server).run(false), 3);
    QCOMPARE(DatabaseCopy(server, back).run(false), 3);
    QCOMPARE(storedRows(back), storedRows(from));
    QCOMPARE(storedRows(server), storedRows(from));

    // A target that holds records is kept unless asked; a code the server cannot hold stops all.
    QCOMPARE(errorOf([&] { DatabaseCopy(from, server).run(false); }), Msg::copyTargetNotEmpty(3));
    // The single byte E9 is not valid UTF-8, so this code cannot be stored as text on the server.
    // The message writes it as Caf%E9.
    from.exec(QStringLiteral("insert into datalist (QRCODE) values (:c)"), {{QStringLiteral(":c"), textBytes("Caf\xe9")}});
    from.commit();
    QCOMPARE(errorOf([&] { DatabaseCopy(from, server).run(true); }), Msg::copyCodesNotText(1, QStringLiteral("Caf%E9")));
    // Replacing was allowed in that run, yet the three records are still there: the refusal must
    // come without losing the old contents.
    QCOMPARE(storedRows(server).size(), 3);
    // A value longer than the server's column (written by another program) names its record.
    from.exec(QStringLiteral("delete from datalist where QRCODE = :c"), {{QStringLiteral(":c"), textBytes("Caf\xe9")}});
    // 256 times é is 512 bytes in UTF-8, while the expected message says 256, so the length is
    // counted in characters.
    from.exec(QStringLiteral("update datalist set INFO2 = :long where QRCODE = 'NOPIC'"),
              {{QStringLiteral(":long"), QString(256, QChar(0x00e9))}});
    from.commit();
    QCOMPARE(errorOf([&] { DatabaseCopy(from, server).run(true); }),
             Msg::copyValuesTooLong(1, QStringLiteral("NOPIC, INFO2, 256")));
    QCOMPARE(storedRows(server).size(), 3);
    // Removing the record that is too long leaves two. The copy then succeeds and replaces the
    // server's three, so NOPIC must be gone there too.
    from.exec(QStringLiteral("delete from datalist where QRCODE = 'NOPIC'"));
    from.commit();
    QCOMPARE(DatabaseCopy(from, server).run(true), 2);
    QCOMPARE(storedRows(server), storedRows(from));
}

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included after it.
QTEST_MAIN(TestServer)
#include "tst_server.moc"
