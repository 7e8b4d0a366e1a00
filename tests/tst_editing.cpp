/*
 * Drives the main window as a user would, through menu handlers, navigator buttons, keys and focus
 * events, then compares the edit fields, the list state and the rows in the database. Sessions are
 * written as short step strings, which run() turns into calls on the window. A test builds its own
 * MainWindowFixture, seeds records before start() opens the list, and queues dialog answers before
 * the command that asks for them. Stored rows are read from the database rather than from the
 * list, so an edit that is still pending does not count as written.
 */
#include "app/RecordNavigator.h"
#include "core/AppError.h"
#include "store/LabelList.h"
#include "tests/support/Errors.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QrDecode.h"
#include "tests/support/StoredRows.h"
#include "ui/PictureBox.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace TestFiles;

namespace {

// Gives the state as text so that it can stand in a data row and a failed comparison prints a
// word. A value outside the four cases gives a null string, which equals none of the expected
// names.
QString stateName(ListState state)
{
    switch (state) {
    case ListState::Closed:
        return "closed";
    case ListState::Browse:
        return "browse";
    case ListState::Edit:
        return "edit";
    case ListState::Insert:
        return "insert";
    }
    return {};
}

// Runs one user step on the window: a Data menu caption, "nav:Hint" for a navigator button,
// "type:Field=text" for keys typed into an edit field, "a11y:Field=text" for text set by an assistive tool, "esc:Field", "grid:Escape" or "grid:leave".
void run(MainWindowFixture &f, const QString &step)
{
    TFormMain &w = *f.window;
    // The handler names do not follow the captions: menuTambahClick is behind Awal, while Tambah
    // is MenuItem13Click. Pick a step by its caption here. The handlers are called directly, so an
    // exception reaches the test instead of passing through Qt's event code.
    const QMap<QString, void (TFormMain::*)()> menu{
        {"Awal", &TFormMain::menuTambahClick},    {"Sebelum", &TFormMain::MenuItem6Click},
        {"Lanjut", &TFormMain::MenuItem8Click},   {"Akhir", &TFormMain::MenuItem10Click},
        {"Tambah", &TFormMain::MenuItem13Click},  {"Hapus", &TFormMain::MenuItem15Click},
        {"Koreksi", &TFormMain::MenuItem17Click}, {"Simpan", &TFormMain::MenuItem19Click},
        {"Batal", &TFormMain::MenuItem20Click},   {"Kosongkan", &TFormMain::MenuKosongkanClick},
        {"Filter", &TFormMain::MenuItem26Click}};
    // Field names a step may use. Looking up another name in this const map gives a null pointer,
    // so a new field has to be added here before a step can name it.
    const QMap<QString, QLineEdit *> fields{
        {"Kode", w.dledCode}, {"Jumlah", w.dledJumlah}, {"Info1", w.dledInfo1}, {"Info2", w.dledinfo2}};
    if (menu.contains(step)) {
        (w.*menu[step])();
    } else if (step.startsWith("nav:")) {
        // The text after "nav:" is looked up as the button's object name, so "nav:Simpan" finds
        // the child named Simpan.
        QToolButton *button = w.DBNavigator1->findChild<QToolButton *>(step.mid(4));
        // A click on a disabled button would be ignored without a word, so the step fails instead.
        // The check macros return from run() only: the failure is recorded, but the caller goes on
        // with its next step.
        QVERIFY2(button && button->isEnabled(), qPrintable(step));
        button->click();
    } else if (step.startsWith("type:")) {
        // For "type:Info1=x", mid(5) leaves "Info1=x" and the part before the first equals sign is
        // the field. The text is everything after that sign, so it may itself contain more of
        // them.
        const QString field = step.mid(5).section('=', 0, 0);
        // Keys add to what the field already holds and do not replace it: typing 2 into a field
        // showing B gives B2, as the renaming row expects.
        QTest::keyClicks(fields[field], step.section('=', 1));
    } else if (step.startsWith("a11y:")) {
        // The call a screen reader makes: the text is replaced without a key.
        QLineEdit *edit = fields[step.mid(5).section('=', 0, 0)];
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible && accessible->editableTextInterface());
        // The range from 0 to the current length covers the whole text, so unlike "type:" this
        // step replaces the old value. No key event is sent, so code that listens only for keys
        // would miss the change.
        accessible->editableTextInterface()->replaceText(0, int(edit->text().size()), step.section('=', 1));
    } else if (step.startsWith("esc:")) {
        QTest::keyClick(fields[step.mid(4)], Qt::Key_Escape);
    } else if (step == "grid:Escape") {
        QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    } else if (step == "grid:leave") {
        // The event is delivered directly and synchronously, so the grid handles a loss of focus
        // even when the test window is not active and no other widget takes the focus.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w.DBGrid1, &out);
    } else {
        // A misspelt step must fail, or a row that expects nothing to happen would pass without
        // testing its command.
        QFAIL(qPrintable("unknown step " + step));
    }
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data, once per row. The tests share no members, so they do not depend on
// that order.
class TestEditing : public QObject
{
    Q_OBJECT
private slots:
    void commandSequences_data();
    void commandSequences();
    void writtenRecordCarriesThePictureOfItsCode();
    void navigatorFollowsTheList();
    void escapePutsTheFieldBack();
    void textSetByAssistiveToolsIsStored();
    void newRecordTakesTheFocus();
    void refusedWritesKeepWhatWasTyped();
    void commandsDoNothingWhileTheListIsClosed();
    void keyReleaseShowsTheTypedCode();
    void savingThePicture();
    void filter_data();
    void filter();
    void clearingDeletesHiddenRecordsToo();
    void failedClearingShowsTheRecordsStillStored();
    void windowClosedDuringANewRecordLeavesTheListWhole();
    void errorsAreReportedWhereHandlersStart_data();
    void errorsAreReportedWhereHandlersStart();
};

// Each row gives the seeded codes, the steps, the text expected in the code field, the list state
// and the codes expected in the database. The expected codes stand in sorted order, not in the
// order of entry.
void TestEditing::commandSequences_data()
{
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("stored");

    const QStringList abc{"A", "B", "C"};
    QTest::newRow("open: Awal and Sebelum do nothing") << abc << QStringList{"Awal", "Sebelum"} << "A"
                                                       << "browse" << abc;
    QTest::newRow("open: Lanjut goes to the second") << abc << QStringList{"Lanjut"} << "B"
                                                     << "browse" << abc;
    QTest::newRow("Akhir then Sebelum") << abc << QStringList{"Akhir", "Sebelum"} << "B"
                                        << "browse" << abc;
    QTest::newRow("Lanjut on the last stays") << abc << QStringList{"Akhir", "Lanjut", "Akhir"} << "C"
                                              << "browse" << abc;
    // A write puts the list back on its first record. The last Lanjut first writes the edit of C,
    // which leads back to A, and then moves on one, so it ends on B and not on C.
    QTest::newRow("Lanjut after an edit lands on the second")
        << abc << QStringList{"Lanjut", "Lanjut", "Koreksi", "type:Info1=x", "Lanjut"} << "B"
        << "browse" << abc;
    // No Koreksi comes first: the key itself puts the list into edit. The stored codes stay as
    // they were, because nothing has been written yet.
    QTest::newRow("typing starts an edit") << abc << QStringList{"type:Info1=new"} << "A"
                                           << "edit" << abc;
    QTest::newRow("Batal puts the values back") << abc << QStringList{"type:Kode=Z", "Batal"} << "A"
                                                << "browse" << abc;
    // The list starts on A but ends on C: cancelling a new record leaves the last record current,
    // not the one that was current before Tambah.
    QTest::newRow("Tambah then Batal writes nothing") << abc << QStringList{"Tambah", "Batal"} << "C"
                                                      << "browse" << abc;
    // AA is stored between A and B by its code, yet A becomes current after Simpan, because the
    // list returns to the first record and does not follow the new one.
    QTest::newRow("Tambah, a code, Simpan") << abc << QStringList{"Akhir", "Tambah", "type:Kode=AA", "Simpan"} << "A"
                                            << "browse" << QStringList{"A", "AA", "B", "C"};
    QTest::newRow("navigator Insert before the current")
        << abc << QStringList{"Lanjut", "nav:Tambah", "type:Kode=AB", "nav:Simpan"} << "A"
        << "browse" << QStringList{"A", "AB", "B", "C"};
    // The typed 2 makes B into B2. B must be gone from the stored codes, which shows that the
    // record was updated under its old key and not added a second time.
    QTest::newRow("a changed code renames the record") << abc << QStringList{"Lanjut", "Koreksi", "type:Kode=2", "Simpan"} << "A"
                                                       << "browse" << QStringList{"A", "B2", "C"};
    // Awal has to write the pending record before it moves. Code 0 sorts ahead of A, so the new
    // record is itself the first one and becomes current.
    QTest::newRow("moving away writes a new record") << abc << QStringList{"Tambah", "type:Kode=0", "Awal"} << "0"
                                                     << "browse" << QStringList{"0", "A", "B", "C"};
    // With no record to edit, Koreksi falls back to a new one. The database stays empty until that
    // record is written.
    QTest::newRow("Koreksi on an empty list makes a new record") << QStringList() << QStringList{"Koreksi"} << ""
                                                                 << "insert" << QStringList();
    QTest::newRow("typing into an empty list makes a new record")
        << QStringList() << QStringList{"type:Kode=K1", "Simpan"} << "K1"
        << "browse" << QStringList{"K1"};
    // After B is deleted the current record is A, the first one, and not the neighbour C that
    // takes its place.
    QTest::newRow("Hapus deletes the current") << abc << QStringList{"Lanjut", "Hapus"} << "A"
                                               << "browse" << QStringList{"A", "C"};
    QTest::newRow("Hapus on a new record cancels it") << abc << QStringList{"Tambah", "type:Kode=N", "Hapus"} << "C"
                                                      << "browse" << abc;
    QTest::newRow("Escape in the grid cancels the edit") << abc << QStringList{"type:Info1=x", "grid:Escape"} << "A"
                                                         << "browse" << abc;
    // This row and the next differ only in typing. An untouched new record is cancelled when the
    // grid loses focus, while one with a typed code stays pending: still in insert, and still
    // absent from the database.
    QTest::newRow("leaving the grid drops an untouched new record") << abc << QStringList{"Tambah", "grid:leave"} << "C"
                                                                    << "browse" << abc;
    QTest::newRow("leaving the grid keeps a typed new record") << abc << QStringList{"Tambah", "type:Kode=D", "grid:leave"} << "D"
                                                               << "insert" << abc;
    QTest::newRow("Simpan in browse does nothing") << abc << QStringList{"Lanjut", "Simpan"} << "B"
                                                   << "browse" << abc;
}

void TestEditing::commandSequences()
{
    QFETCH(QStringList, seed);
    QFETCH(QStringList, steps);
    QFETCH(QString, current);
    QFETCH(QString, state);
    QFETCH(QStringList, stored);
    MainWindowFixture f;
    QList<QStringList> records;
    // Each seeded record gets a code and nothing else, since the rows are concerned with position
    // and state only.
    for (const QString &code : seed)
        records << QStringList{code};
    f.seed(records);
    f.start();
    for (const QString &step : steps)
        run(f, step);
    const LabelList &list = f.window->store.quDataList;
    QCOMPARE(f.window->dledCode->text(), current);
    QCOMPARE(stateName(list.state()), state);
    QCOMPARE(StoredRows::codes(f.database()), stored);
    // None of these sequences may raise an error dialog, including the commands that have nothing
    // to do.
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestEditing::writtenRecordCarriesThePictureOfItsCode()
{
    MainWindowFixture f;
    f.seed({{"OLD", "first info"}});
    f.start();
    for (const char *step : {"Tambah", "type:Kode=NEW 1", "type:Jumlah=3", "type:Info1=Box", "Simpan"})
        run(f, step);
    // Writing the record must not leave an out.png behind in the folder.
    QVERIFY(!QFile::exists(f.folder.file("out.png")));
    auto rows = StoredRows::read(f.database());
    const StoredRows::Row added = rows["NEW 1"];
    // The texts come in column order: code, JML, then INFO1 to INFO5. Fields that were never typed
    // into are stored as SQL null, shown here as "<null>", and not as empty text.
    QCOMPARE(added.text, QStringList({"NEW 1", "3", "Box", "<null>", "<null>", "<null>", "<null>"}));
    // The length 7 is given explicitly because the literal contains zero bytes, at the first of
    // which a plain C string would end.
    QCOMPARE(added.picture.left(7), QByteArray("\x03\x00\x00\x00png", 7));
    QCOMPARE(QrDecode::stored(added.picture), QStringLiteral("NEW 1"));

    // Changing only INFO1 of a record stored without a picture stores a fresh one for its code.
    QVERIFY(rows["OLD"].pictureIsNull);
    // NEW 1 sorts before OLD, so Awal lands on the new record and one Lanjut reaches OLD. The
    // typed exclamation mark is then added to "first info".
    run(f, "Awal");
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("NEW 1"));
    run(f, "Lanjut");
    run(f, "type:Info1=!");
    run(f, "Simpan");
    rows = StoredRows::read(f.database());
    QCOMPARE(rows["OLD"].text[2], QStringLiteral("first info!"));
    QCOMPARE(QrDecode::stored(rows["OLD"].picture), QStringLiteral("OLD"));
    QVERIFY(!f.window->DBImage1->image().isNull());
}

void TestEditing::navigatorFollowsTheList()
{
    MainWindowFixture f;
    f.seed({{"A"}, {"B"}});
    f.start();
    // Gives one digit per button in the order of the list, 1 for enabled. On the first of two
    // records, "00111100" means Awal and Sebelum are off, the next four are on, and Simpan and
    // Batal are off.
    auto enabled = [&] {
        QString buttons;
        for (const char *hint : {"Awal", "Sebelum", "Lanjut", "Akhir", "Tambah", "Koreksi", "Simpan", "Batal"})
            buttons += f.window->DBNavigator1->findChild<QToolButton *>(hint)->isEnabled() ? '1' : '0';
        return buttons;
    };
    QCOMPARE(enabled(), QStringLiteral("00111100"));
    run(f, "Akhir");
    QCOMPARE(enabled(), QStringLiteral("11001100"));
    run(f, "Awal");
    QCOMPARE(enabled(), QStringLiteral("00111100"));
    run(f, "Lanjut");
    run(f, "Lanjut"); // on the last record: only the end flag changes
    QCOMPARE(enabled(), QStringLiteral("11001100"));
    run(f, "Koreksi");
    // While editing, the last two digits turn to 1 for Simpan and Batal and Koreksi turns to 0.
    // The four move buttons keep the values they had on the last record.
    QCOMPARE(enabled(), QStringLiteral("11001011"));
}

void TestEditing::escapePutsTheFieldBack()
{
    MainWindowFixture f;
    f.seed({{"A", "orig"}});
    f.start();
    for (const char *step : {"type:Info1=xyz", "esc:Info1"})
        run(f, step);
    QCOMPARE(f.window->dledInfo1->text(), QStringLiteral("orig"));
    // Escape in a field undoes that field only. The record stays in edit, so the change to Jumlah
    // below still belongs to the same edit and is stored with it.
    QCOMPARE(f.window->store.quDataList.state(), ListState::Edit);
    for (const char *step : {"type:Jumlah=7", "Simpan"})
        run(f, step);
    const StoredRows::Row a = StoredRows::read(f.database())["A"];
    // The seeded record holds 1 in JML and the typed 7 is added behind it, giving 17.
    QCOMPARE(a.text[1], QStringLiteral("17"));
    QCOMPARE(a.text[2], QStringLiteral("orig"));
}

void TestEditing::textSetByAssistiveToolsIsStored()
{
    MainWindowFixture f;
    f.seed({{"A"}});
    f.start();
    // The first change is made in browse, so setting the text has to start the edit by itself. The
    // second part fills a new record entirely without keys, including the code its picture is made
    // from.
    for (const char *step : {"a11y:Info1=Rak 7", "Simpan", "Tambah", "a11y:Kode=ACC-1", "a11y:Jumlah=4", "Simpan"})
        run(f, step);
    QVERIFY(f.dialogs.errors.isEmpty());
    const auto rows = StoredRows::read(f.database());
    QCOMPARE(rows["A"].text[2], QStringLiteral("Rak 7"));
    QCOMPARE(rows["ACC-1"].text[1], QStringLiteral("4"));
    QCOMPARE(QrDecode::stored(rows["ACC-1"].picture), QStringLiteral("ACC-1"));
    QCOMPARE(stateName(f.window->store.quDataList.state()), QStringLiteral("browse"));
}

void TestEditing::newRecordTakesTheFocus()
{
    MainWindowFixture f;
    f.start();
    // A widget reports focus only while its window is active, so the focus checks below have to
    // wait for activation.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(f.window->DBGrid1->hasFocus());
    // Nothing was seeded, so Koreksi opens a new record, and the focus has to go from the grid to
    // the code field where entry begins.
    run(f, "Koreksi");
    QVERIFY(f.window->dledCode->hasFocus());
    QCOMPARE(f.window->store.quDataList.state(), ListState::Insert);
}

void TestEditing::refusedWritesKeepWhatWasTyped()
{
    MainWindowFixture f;
    f.seed({{"DUP"}});
    f.start();
    TFormMain &w = *f.window;
    const LabelList &list = w.store.quDataList;
    // Tries to write through the Simpan handler and expects an AppError. Only the start of the
    // message is compared, as the rest may carry details from the database or the system. The list
    // must still be in Insert afterwards, because the same record is corrected and tried again. A
    // failed check here leaves the lambda only, not the test.
    auto expectError = [&](const QString &startsWith) {
        try {
            w.MenuItem19Click();
            QFAIL("the write must be refused");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(startsWith), qPrintable(e.message()));
        }
        QCOMPARE(list.state(), ListState::Insert);
    };

    run(f, "Tambah");
    run(f, "type:Info1=kept");
    expectError("Kode tidak boleh kosong");
    QCOMPARE(w.dledInfo1->text(), QStringLiteral("kept"));

    // The code now repeats the seeded record, so the refusal comes from the database's unique
    // constraint and no longer from the check for an empty code.
    run(f, "type:Kode=DUP");
    expectError("Kode \"DUP\" sudah ada.\nUNIQUE constraint failed");
    QCOMPARE(w.dledCode->text(), QStringLiteral("DUP"));
    QCOMPARE(w.dledInfo1->text(), QStringLiteral("kept"));

    // Without the encoder no picture can be made for the code, so the write has to fail before a
    // row is stored.
    QFile::remove(f.folder.file(EncoderRunner::encoderFileName()));
    w.dledCode->setText("FIXED");
    // setText() clears the modified flag, so it is set by hand to make the text count as entered.
    // Real keys would not do here: each key release renders the code and would already fail on the
    // missing encoder.
    w.dledCode->setModified(true);
    expectError("Failed to execute ");
    QCOMPARE(StoredRows::codes(f.database()), QStringList{"DUP"});

    // Corrected and with its encoder back, the same record goes in; the refused change blocks nothing.
    ProgramFolder::addEncoder(f.folder.path());
    w.MenuItem19Click();
    QCOMPARE(StoredRows::codes(f.database()), QStringList({"DUP", "FIXED"}));
    QCOMPARE(StoredRows::read(f.database())["FIXED"].text[2], QStringLiteral("kept"));
}

void TestEditing::commandsDoNothingWhileTheListIsClosed()
{
    MainWindowFixture f;
    TFormMain &w = *f.window; // not shown: the list is closed
    // These handlers include moves, edits, deletion and saving the picture. Each must return
    // without an exception and without opening a dialog, as there is no current record to act on.
    for (auto handler :
         {&TFormMain::MenuItem19Click, &TFormMain::MenuItem20Click, &TFormMain::MenuItem17Click, &TFormMain::MenuItem13Click,
          &TFormMain::MenuItem15Click, &TFormMain::menuTambahClick, &TFormMain::MenuItem8Click, &TFormMain::MenuItem23Click})
        (w.*handler)();
    QVERIFY(!w.store.quDataList.isOpen());
    QVERIFY(f.dialogs.confirmations.isEmpty() && f.dialogs.fileDialogs.isEmpty());
    QVERIFY(!w.DBNavigator1->findChild<QToolButton *>("Tambah")->isEnabled());
}

void TestEditing::keyReleaseShowsTheTypedCode()
{
    MainWindowFixture f;
    f.start();
    TFormMain &w = *f.window;
    const QString before = w.EdProcess->text();
    // Shift sends a press and a release but enters no text, so the field is still empty when the
    // release is handled.
    QTest::keyClick(w.dledCode, Qt::Key_Shift); // an empty field runs nothing
    QCOMPARE(w.EdProcess->text(), before);
    QTest::keyClicks(w.dledCode, "Q-7");
    // The code is rendered again on each release, so the last command shown is the one for the
    // complete code and not for Q or Q-.
    QVERIFY(w.EdProcess->text().endsWith("-d Q-7"));
    QVERIFY(!w.DBImage1->image().isNull());
    QByteArray png;
    // The decoder takes PNG bytes, so the displayed image is written to memory first. This checks
    // the picture on screen, not the stored one: the record has not been saved.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    w.DBImage1->image().save(&buffer, "PNG");
    QCOMPARE(QrDecode::png(png), QStringLiteral("Q-7"));
    QCOMPARE(w.store.quDataList.state(), ListState::Insert); // typing into the empty list made a record
}

void TestEditing::savingThePicture()
{
    MainWindowFixture f;
    f.seed({{"NOPIC"}});
    f.start();
    TFormMain &w = *f.window;
    const QString target = f.folder.file("saved.png");
    // An answer is queued although no file is expected. The missing file is then due to the
    // missing picture and not to a cancelled dialog.
    f.dialogs.fileAnswers = {target};
    w.MenuItem23Click(); // the record has no picture: no file
    QVERIFY(!QFile::exists(target));
    // End changes no text, so the release renders NOPIC without altering the code. The saved file
    // is therefore the picture on screen, which the database does not hold.
    QTest::keyClick(w.dledCode, Qt::Key_End); // a key release renders the code shown
    f.dialogs.fileAnswers = {target};
    w.MenuItem23Click();
    QCOMPARE(QrDecode::png(read(target)), QStringLiteral("NOPIC"));
    QCOMPARE(f.dialogs.fileDialogs.last(), QStringLiteral("Portable Network Graphic (*.png)"));
}

void TestEditing::filter_data()
{
    // An empty optional stands for a cancelled dialog, which differs from confirming an empty
    // keyword.
    QTest::addColumn<std::optional<QString>>("keyword");
    QTest::addColumn<QStringList>("listed");
    // With "ab", K1 matches in INFO1, K2 in INFO2 and the two lower-case records in their code. K3
    // has it only in INFO3 and is left out. Matching ignores case, but the order does not:
    // capitals come first, so aB-code stands before abc.
    QTest::newRow("any case, code or first two lines")
        << std::optional<QString>("ab") << QStringList{"K1", "K2", "aB-code", "abc"};
    // The underscore keeps its meaning from SQL LIKE: "a_c" finds abc, but not aB-code, where a
    // hyphen follows the B.
    QTest::newRow("underscore is any character") << std::optional<QString>("a_c") << QStringList{"abc"};
    // A quote in the keyword must reach the query as data, or it would end the SQL string early.
    QTest::newRow("single quote") << std::optional<QString>("'") << QStringList{"it's"};
    QTest::newRow("cancelled lists every record")
        << std::optional<QString>() << QStringList{"K1", "K2", "K3", "aB-code", "abc", "it's"};
}

void TestEditing::filter()
{
    QFETCH(std::optional<QString>, keyword);
    QFETCH(QStringList, listed);
    MainWindowFixture f;
    f.seed({{"K1", "Box ab"}, {"K2", "", "xAbx"}, {"K3", "", "", "ab only in INFO3"}, {"aB-code"}, {"abc"}, {"it's"}});
    f.start();
    f.dialogs.inputAnswers = {keyword};
    run(f, "Filter");
    QCOMPARE(f.dialogs.inputs, QStringList{"Filter..|Masukkan kata kunci.."});
    const LabelList &list = f.window->store.quDataList;
    QStringList shown;
    for (int row = 0; row < list.rowCount(); ++row)
        shown << list.rowAt(row).code();
    QCOMPARE(shown, listed);
}

void TestEditing::clearingDeletesHiddenRecordsToo()
{
    MainWindowFixture f;
    f.seed({{"KEEP-1"}, {"HIDE-1"}, {"KEEP-2"}});
    f.start();
    TFormMain &w = *f.window;
    // This row belongs to another table. It is there to show that clearing empties datalist only.
    w.store.SQLCon.exec("insert into datalistprn (QRCODE, JML) values ('P', 1)");
    w.store.Commit();
    f.dialogs.inputAnswers = {QStringLiteral("keep")};
    run(f, "Filter");
    run(f, "Lanjut");
    run(f, "type:Info2=z");
    run(f, "Simpan"); // the filter stays in force after a write
    QCOMPARE(w.store.quDataList.rowCount(), 2);

    f.dialogs.confirmAnswers = {false};
    run(f, "Kosongkan");
    QCOMPARE(StoredRows::codes(f.database()).size(), 3);
    // The single queued refusal is used up, so this time the question is accepted. HIDE-1 must go
    // as well, although the filter keeps it out of the list.
    run(f, "Kosongkan");
    QVERIFY(StoredRows::codes(f.database()).isEmpty());
    QVERIFY(w.store.quDataList.isOpen() && w.store.quDataList.isEmpty());
    QCOMPARE(StoredRows::read(f.database(), "datalistprn").size(), 1);
    run(f, "Kosongkan"); // an empty database still says so
    QCOMPARE(f.dialogs.informations, QStringList({"Database sudah dikosongkan", "Database sudah dikosongkan"}));
}

void TestEditing::failedClearingShowsTheRecordsStillStored()
{
    MainWindowFixture f;
    f.seed({{"A"}, {"B"}});
    {
        // The second store lives in its own block so that its connection is gone before the window
        // opens the database. The trigger is committed first and makes each delete on datalist
        // fail with the text "refused".
        LabelStore other;
        other.connect(f.database());
        other.SQLCon.exec("create trigger refuse before delete on datalist begin select raise(abort, 'refused'); end");
        other.Commit();
    }
    f.start();
    QCOMPARE(errorOf([&] { f.window->MenuKosongkanClick(); }), QStringLiteral("refused"));
    QCOMPARE(StoredRows::codes(f.database()), (QStringList{"A", "B"}));
    const LabelList &list = f.window->store.quDataList;
    // The failure must not leave the list closed or empty: it has to be open again with both
    // records and the first one current.
    QVERIFY(list.isOpen());
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("A"));
    const QHeaderView *header = f.window->DBGrid1->horizontalHeader();
    // A hidden or zero-width section reports size 0. Reopening the list must restore this, or the
    // columns would reappear after the error.
    QCOMPARE(header->sectionSize(6), 0); // INFO5 and QRIMAGE stay out of sight
    QCOMPARE(header->sectionSize(7), 0);
}

void TestEditing::windowClosedDuringANewRecordLeavesTheListWhole()
{
    MainWindowFixture f;
    f.seed({{"A"}});
    f.start();
    run(f, "Tambah");
    // The grid can take the focus only in an active window, and without focus there the loss of
    // focus tested below would not happen.
    QApplication::setActiveWindow(f.window.get());
    f.window->DBGrid1->setFocus(); // leaving the grid later drops the untouched new record
    QVERIFY(f.window->DBGrid1->hasFocus());
    f.window.reset(); // hiding it takes the focus from the grid while the window goes away
    // The window no longer exists, so the list is reached through the fixture's own store. Browse
    // and a single row mean that the new record was cancelled and A is still there.
    QCOMPARE(stateName(f.store.quDataList.state()), QStringLiteral("browse"));
    QCOMPARE(f.store.quDataList.rowCount(), 1);
}

void TestEditing::errorsAreReportedWhereHandlersStart_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("error");
    QTest::newRow("menu action") << "menu"
                                 << "Kode tidak boleh kosong";
    QTest::newRow("navigator button") << "button"
                                      << "Kode tidak boleh kosong";
    QTest::newRow("grid move") << "grid"
                               << "Kode tidak boleh kosong";
    QTest::newRow("key handler") << "key"
                                 << "Failed to execute ";
}

void TestEditing::errorsAreReportedWhereHandlersStart()
{
    QFETCH(QString, handler);
    QFETCH(QString, error);
    MainWindowFixture f;
    f.seed({{"A"}});
    f.start();
    TFormMain &w = *f.window;
    // A new record with text but no code cannot be written.
    run(f, "Tambah");
    // The typed text matters: an untouched new record could simply be dropped, while this one has
    // to be written and is refused for its missing code.
    run(f, "type:Info1=x");
    // Each goes through Qt's own frames; an error must not leave the handler.
    if (handler == "menu") {
        // trigger() calls the handler through a signal, unlike the direct calls in run(). The
        // error therefore has to be caught inside the handler and shown in a dialog.
        w.findChild<QAction *>("MenuItem19")->trigger();
    } else if (handler == "button") {
        w.DBNavigator1->findChild<QToolButton *>("Simpan")->click();
    } else if (handler == "grid") {
        // Row 0 is record A, so this leaves the new record and forces the write that is refused.
        w.DBGrid1->selectionModel()->setCurrentIndex(w.DBGrid1->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    } else {
        QFile::remove(f.folder.file(EncoderRunner::encoderFileName()));
        QTest::keyClicks(w.dledCode, "K");
    }
    // Exactly one message: the error is neither lost nor reported again by an outer handler.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors[0].startsWith(error), qPrintable(f.dialogs.errors[0]));
    QCOMPARE(stateName(f.store.quDataList.state()), QStringLiteral("insert")); // what was typed stays
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
