/*
 * Checks the program's user-facing behaviour, from plain text functions up to a real main window
 * driven with faked dialogs. The text and settings tests call the functions directly on rows of
 * data. The window tests build a MainWindowFixture, which enters a fresh folder and writes
 * param.txt there; most then call start(), which runs FormCreate and shows the window. Dialog
 * answers must be queued before the click or close that asks for them, and afterwards the fake's
 * recorded questions and messages are compared.
 */
#include "app/AboutBox.h"
#include "app/RecordNavigator.h"
#include "core/AppError.h"
#include "jobs/SettingsText.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/ErrorReport.h"
#include "ui/PictureBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sqlite3.h>

using namespace TestFiles;

// Qt Test runs each private slot as a test. A slot whose name ends in _data is no test itself: it
// runs first and fills the table from which its namesake fetches one row per run.
class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void errorReportText_data();
    void errorReportText();
    void errorReportDismissedWithoutCancelGoesOn_data();
    void errorReportDismissedWithoutCancelGoesOn();
    void settingsLines_data();
    void settingsLines();
    void settingsErrors();
    void aboutYear_data();
    void aboutYear();
    void printerSelectionIgnoresCase();
    void menuBarCaptionsAndOrder();
    void layoutAtDesignSize();
    void layoutFollowsTheWindow();
    void closedListLeavesTheGrid();
    void showWithoutUsableSettingsStillOpensTheLabels_data();
    void showWithoutUsableSettingsStillOpensTheLabels();
    void printerFromSettingsAndChoice();
    void closeAsksFirst();
    void closeDuringABackgroundStepWaitsForIt();
};

// The report adds a full stop only where the message lacks one, so the second row guards against
// "Done..".
void TestApp::errorReportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("adds full stop") << "Unable to open file \"param.txt\""
                                    << "Unable to open file \"param.txt\".";
    QTest::newRow("keeps full stop") << "Done."
                                     << "Done.";
}

void TestApp::errorReportText()
{
    QFETCH(QString, message);
    QFETCH(QString, firstLine);
    QCOMPARE(ErrorReport::text(message),
             firstLine + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
    QCOMPARE(ErrorReport::title(), QStringLiteral("Sigilora 24.0"));
}

void TestApp::errorReportDismissedWithoutCancelGoesOn_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

void TestApp::errorReportDismissedWithoutCancelGoesOn()
{
    QFETCH(bool, escape);
    bool dismissed = false;
    // The zero timer cannot fire until an event loop runs, which is the one inside
    // ErrorReport::show, so the modal box exists by then. It has to be set up before show, because
    // show blocks until the box is gone.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        if (escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        // A failed QVERIFY in the lambda leaves just the lambda, so this flag is what tells the
        // test itself that the box was found and dismissed.
        dismissed = true;
    });
    ErrorReport::show(QStringLiteral("Some error")); // Cancel would end this test program here
    QVERIFY(dismissed);
}

void TestApp::settingsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("line2");
    QTest::addColumn<QByteArray>("afterChoosingB");
    QTest::newRow("CR LF, three lines") << QByteArray("x\r\nA\r\nz\r\n") << 3 << QByteArray("A")
                                        << QByteArray("x\r\nPrinter B\r\nz\r\n");
    QTest::newRow("LF") << QByteArray("x\nA\n") << 2 << QByteArray("A") << QByteArray("x\nPrinter B\n");
    // A last line without an end still counts as a line, and replacing it must not add an end to
    // the file.
    QTest::newRow("no end after line 2") << QByteArray("x\r\nA") << 2 << QByteArray("A") << QByteArray("x\r\nPrinter B");
    QTest::newRow("empty line 2") << QByteArray("x\r\n\r\n") << 2 << QByteArray() << QByteArray("x\r\nPrinter B\r\n");
    // CR and LF next to each other form one end in either order, while the same character twice is
    // two ends, as the next two rows show.
    QTest::newRow("LF CR is one end") << QByteArray("x\n\rA\n\r") << 2 << QByteArray("A") << QByteArray("x\n\rPrinter B\n\r");
    // Splits into "x", an empty line and "A", so the count is 3 and the new name lands between the
    // two CRs.
    QTest::newRow("CR CR is two ends") << QByteArray("x\r\rA") << 3 << QByteArray() << QByteArray("x\rPrinter B\rA");
    QTest::newRow("LF LF is two ends") << QByteArray("x\n\nA") << 3 << QByteArray() << QByteArray("x\nPrinter B\nA");
    QTest::newRow("CR alone") << QByteArray("x\rA\rrest") << 3 << QByteArray("A") << QByteArray("x\rPrinter B\rrest");
}

void TestApp::settingsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(int, lines);
    QFETCH(QByteArray, line2);
    QFETCH(QByteArray, afterChoosingB);
    WorkingFolder folder;
    write(folder.file("param.txt"), file);
    // The bare name resolves against the current directory, which the WorkingFolder above has set
    // to the temporary folder.
    SettingsText text = SettingsText::load("param.txt");
    QCOMPARE(text.lineCount(), lines);
    // Line numbers are zero-based here, so index 1 is the second line of the file, where the
    // printer's name is kept.
    QCOMPARE(text.line(1), line2);
    text.replaceLine(1, "Printer B");
    text.save("param.txt");
    QCOMPARE(read(folder.file("param.txt")), afterChoosingB);
}

void TestApp::settingsErrors()
{
    WorkingFolder folder;
    try {
        SettingsText::load("param.txt");
        // Reached only when load returns normally; a throw jumps past it to the handler, which
        // checks the wording.
        QFAIL("a missing file must be reported");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to open file \"param.txt\""));
    }
    SettingsText oneLine(QByteArray("only\r\n"));
    // One line with its end is one line, whereas no bytes at all are zero lines.
    QCOMPARE(oneLine.lineCount(), 1);
    QVERIFY(SettingsText(QByteArray()).lineCount() == 0);
    try {
        oneLine.replaceLine(1, "B");
        QFAIL("line 2 of a one-line file must be refused");
    } catch (const AppError &e) {
        // The number in the message is the zero-based index that was asked for, not the line
        // count.
        QCOMPARE(e.message(), QStringLiteral("List index exceeds bounds (1)"));
    }
    try {
        // The parent folder does not exist, so the file cannot be created. The full path varies
        // from run to run, hence the check of just the start of the message.
        SettingsText(QByteArray("a\nb\n")).save(folder.file("missing-folder/param.txt"));
        QFAIL("an unwritable file must be reported");
    } catch (const AppError &e) {
        QVERIFY(e.message().startsWith("Unable to create file \""));
    }
}

// A year equal to 2021 stands alone; a different one makes a range. An earlier year is not treated
// specially, so 2019 gives the reversed "2021 - 2019".
void TestApp::aboutYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("makerLineEnd");
    QTest::newRow("2021") << 2021 << "2021";
    QTest::newRow("later") << 2026 << "2021 - 2026";
    QTest::newRow("earlier") << 2019 << "2021 - 2019";
}

void TestApp::aboutYear()
{
    QFETCH(int, year);
    QFETCH(QString, makerLineEnd);
    // The date is passed in, so the result does not depend on the day the test runs.
    const QStringList lines = AboutBox::text(QDate(year, 6, 1)).split("\r\n");
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("Sigilora 24.0"));
    QCOMPARE(lines[1], QStringLiteral("Mencetak QRCode dengan cepat, mudah, dan murah."));
    QVERIFY(lines[2].isEmpty() && lines[4].isEmpty());
    QVERIFY(lines[3].endsWith(" " + makerLineEnd));
    QVERIFY(lines[6].startsWith("Website: ") && lines[7].startsWith("Email: "));
}

// The first match in list order wins, even over an exact one: "label" finds "LABEL" at 1, not the
// identical name at 2. A name without a match, and the empty name, give -1.
void TestApp::printerSelectionIgnoresCase()
{
    const QStringList printers{"Office", "LABEL", "label"};
    QCOMPARE(SystemPrinter::indexIgnoringCase(printers, "label"), 1);
    QCOMPARE(SystemPrinter::indexIgnoringCase(printers, "office"), 0);
    QCOMPARE(SystemPrinter::indexIgnoringCase(printers, "Garage"), -1);
    QCOMPARE(SystemPrinter::indexIgnoringCase(printers, ""), -1);
}

void TestApp::menuBarCaptionsAndOrder()
{
    // start() is not called, so these are the captions the constructor sets. That is why the
    // printer item reads "Printer = " with spaces here, but "Printer=label" in the tests that
    // start the window.
    MainWindowFixture f;
    QStringList seen;
    for (QAction *top : f.window->menuBar()->actions()) {
        seen << top->objectName() + "=" + top->text();
        // Visibility of an action is a flag of its own, so it can be read although the window is
        // never shown. Recording it keeps a hidden item in the expected list instead of letting it
        // drop out unnoticed.
        for (QAction *item : top->menu()->actions())
            seen << "  " + item->objectName() + "=" + (item->isSeparator() ? "-" : item->text())
                    + (item->isVisible() ? "" : " (hidden)");
    }
    const QStringList expected{"MenuItem1=File",
                               "  MenuSiakanBaru=Siapkan Baru (hidden)",
                               "  MenuImporCSV=Impor dari File CSV",
                               "  MenuEksporCSV=Ekspor ke file CSV",
                               "  MenuItem23=Simpan Sebagai Gambar",
                               "  MenuItem24=Desain Label",
                               "  MenuDesainBaru=Desain baru",
                               "  MenuItem28=File Desain=pre2print.lrf",
                               "  MenuItem21=-",
                               "  MenuCetak=Cetak Terpilih",
                               "  MenuItem2=Cetak Semua",
                               "  MenuPrinter=Printer = ",
                               "  MenuItem30=-",
                               "  MenuCetakWeb=Cetak versi Web/HTML",
                               "  MenuWebParam=Paramater..",
                               "  MenuItem7=-",
                               "  MenuKeluar=Keluar",
                               "MenuItem22=Data",
                               "  MenuItem26=Filter",
                               "  MenuItem27=-",
                               "  menuTambah=Awal",
                               "  MenuItem6=Sebelum",
                               "  MenuItem8=Lanjut",
                               "  MenuItem10=Akhir",
                               "  MenuItem12=-",
                               "  MenuItem13=Tambah",
                               "  MenuItem15=Hapus",
                               "  MenuItem17=Koreksi",
                               "  MenuItem19=Simpan",
                               "  MenuItem20=Batal",
                               "  MenuItem25=-",
                               "  MenuKosongkan=Kosongkan",
                               "MenuItem9=Bantuan",
                               "  MenuTentangProgram=Tentang Program"};
    QCOMPARE(seen, expected);

    QStringList hints;
    for (QToolButton *b : f.window->DBNavigator1->findChildren<QToolButton *>())
        hints << b->toolTip();
    QCOMPARE(hints, QStringList({"Awal", "Sebelum", "Lanjut", "Akhir", "Tambah", "Koreksi", "Simpan", "Batal"}));
    // Refresh has a hint although no button in the list above shows it.
    QCOMPARE(RecordNavigator::hint(RecordNavigator::Button::Refresh), QStringLiteral("Refresh"));
}

namespace {

// Adds up the grid's eight columns except column 5, which takes the width the others leave. With a
// grid 800 wide and the others summing to S, the layout tests expect column 5 to be 800 - S - 34,
// that is 766 - S.
int sumOtherColumns(QTableView *grid)
{
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += i == 5 ? 0 : grid->horizontalHeader()->sectionSize(i);
    return sum;
}

} // namespace

void TestApp::layoutAtDesignSize()
{
    MainWindowFixture f;
    f.start();
    TFormMain &w = *f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Sigilora")); // the file's path is no part of it
    QCOMPARE(w.size(), QSize(829, 473));
    QCOMPARE(w.dledJumlah->x(), 731);
    QCOMPARE(w.Label3->x(), 731);
    QCOMPARE(w.dledCode->width(), 494);
    for (QLineEdit *info : {w.dledInfo1, w.dledinfo2, w.dledinfo3, w.dledinfo4})
        QCOMPARE(info->width(), 579);
    QCOMPARE(w.DBGrid1->size(), QSize(800, 165));
    // Column widths are given in characters, so the expected pixels are worked out from the
    // window's own font and hold on machines with other fonts.
    const int a = w.fontMetrics().horizontalAdvance('A');
    QHeaderView *header = w.DBGrid1->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 20 * a);
    QCOMPARE(header->sectionSize(1), 5 * w.fontMetrics().horizontalAdvance('0'));
    // Columns 6 and 7 have no width, so they add nothing to the sum used for column 5.
    QCOMPARE(header->sectionSize(6), 0);
    QCOMPARE(header->sectionSize(7), 0);
    QCOMPARE(header->sectionSize(5), 800 - sumOtherColumns(w.DBGrid1) - 34);
    QCOMPARE(w.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("QRCODE"));
    QVERIFY(w.DBGrid1->verticalHeader()->isHidden());
}

void TestApp::layoutFollowsTheWindow()
{
    MainWindowFixture f;
    f.start();
    TFormMain &w = *f.window;
    // The two growths differ, so a control that followed the wrong direction would fail the
    // checks.
    const int d = 57, h = 31;
    // Taken before the resize, since these three controls must stay where they are.
    const QPoint picture = w.DBImage1->pos(), navigator = w.DBNavigator1->pos(), editTop = w.dledCode->pos();
    // The user drags a column; the next layout puts it back.
    w.DBGrid1->horizontalHeader()->resizeSection(2, 13);
    // No event loop runs between this call and the checks, so the new layout has to be in place
    // when resize returns.
    w.resize(829 + d, 473 + h);
    // Controls at the right edge move by d, here from 731 to 788, while the edit fields keep their
    // place and grow by d instead.
    QCOMPARE(w.dledJumlah->x(), 731 + d);
    QCOMPARE(w.Label3->x(), 731 + d);
    QCOMPARE(w.dledCode->width(), 494 + d);
    QCOMPARE(w.dledinfo3->width(), 579 + d);
    // The grid is the control checked for growth in both directions: 857 by 196.
    QCOMPARE(w.DBGrid1->size(), QSize(800 + d, 165 + h));
    QCOMPARE(w.DBGrid1->horizontalHeader()->sectionSize(2), 20 * w.fontMetrics().horizontalAdvance('A'));
    QCOMPARE(w.DBGrid1->horizontalHeader()->sectionSize(5), 800 + d - sumOtherColumns(w.DBGrid1) - 34);
    QCOMPARE(w.DBImage1->pos(), picture);
    QCOMPARE(w.DBNavigator1->pos(), navigator);
    QCOMPARE(w.dledCode->pos(), editTop);
    // The expected position uses the design height 165, not the grid's new 196, so h is not part
    // of it.
    QCOMPARE(w.labelNamaFile->y(), w.DBGrid1->y() + 165 + w.fontMetrics().height());
}

void TestApp::closedListLeavesTheGrid()
{
    MainWindowFixture f;
    TFormMain &w = *f.window; // never shown: the list stays closed
    const QSize grid = w.DBGrid1->size();
    w.resize(900, 500);
    // Qt holds back the resize event of a window that has not been shown, so the handler is called
    // directly.
    w.FormResize();
    // The window is 900 wide instead of 829, and the field takes the extra 71. The grid keeps its
    // size because its layout depends on an open list.
    QCOMPARE(w.dledCode->width(), 494 + 71);
    QCOMPARE(w.DBGrid1->size(), grid);
}

void TestApp::showWithoutUsableSettingsStillOpensTheLabels_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("createErrors");
    QTest::addColumn<QStringList>("showErrors");
    // A null QByteArray makes the fixture write no param.txt, so FormCreate throws and start()
    // collects the message in createErrors.
    QTest::newRow("missing") << QByteArray()
                             << QStringList{"Unable to open file \"param.txt\". Program berjalan tanpa pilihan printer"}
                             << QStringList();
    // Here the file loads, so creation succeeds; the missing second line is noticed when the
    // window is shown and goes to the error dialog instead.
    QTest::newRow("one line") << QByteArray("only one line") << QStringList() << QStringList{"List index exceeds bounds (1)"};
}

void TestApp::showWithoutUsableSettingsStillOpensTheLabels()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, createErrors);
    QFETCH(QStringList, showErrors);
    MainWindowFixture f(settings, SystemPrinter({"Office"}, 0));
    f.start();
    QCOMPARE(f.createErrors, createErrors);
    QCOMPARE(f.dialogs.errors, showErrors);
    // Neither case names a printer in the menu, although Office is installed, and neither may keep
    // the label list from opening.
    QCOMPARE(f.window->MenuPrinter->text(), QStringLiteral("Printer="));
    QVERIFY(f.window->store.quDataList.isOpen());
    QVERIFY(QFile::exists(f.folder.file("tagsdb.sdb")));
}

void TestApp::printerFromSettingsAndChoice()
{
    // The settings name "label", which differs from two installed printers by letter case alone.
    // The first of them, at index 1, is selected, and the menu shows the name as the file spells
    // it.
    MainWindowFixture f(QByteArray("Sigilora\r\nlabel\r\nkeep me\r\n"), SystemPrinter({"Office", "Label", "LABEL"}, 0));
    f.start();
    TFormMain &w = *f.window;
    QCOMPARE(w.MenuPrinter->text(), QStringLiteral("Printer=label"));
    QCOMPARE(w.cbxprinter->currentIndex(), 1);

    // Answers are used in order: the empty one stands for a cancelled dialog, the second for a
    // choice.
    f.dialogs.printerAnswers = {std::nullopt, QStringLiteral("LABEL")};
    w.MenuPrinterClick(); // cancelled: nothing changes
    QCOMPARE(read(f.folder.file("param.txt")), QByteArray("Sigilora\r\nlabel\r\nkeep me\r\n"));
    w.MenuPrinterClick();
    // Both dialogs record "Office", not the printer named in the settings; cancelling the first
    // changes nothing for the second.
    QCOMPARE(f.dialogs.printerDialogs, QStringList({"Office", "Office"}));
    QCOMPARE(read(f.folder.file("param.txt")), QByteArray("Sigilora\r\nLABEL\r\nkeep me\r\n"));
    QCOMPARE(w.MenuPrinter->text(), QStringLiteral("Printer=LABEL"));
    QCOMPARE(w.cbxprinter->currentIndex(), 1); // the first match, letter case ignored
    // The printer itself is the exact choice "LABEL" at 2, even though the combo box, which
    // ignores case, stops at "Label" at 1.
    QCOMPARE(w.printers().PrinterIndex(), 2);

    // A name that is not installed shows in the menu and selects nothing.
    MainWindowFixture g(QByteArray("x\nGarage\n"), SystemPrinter({"Office"}, 0));
    // g is created while f is still alive and destroyed before it, so each puts back the working
    // directory it found.
    g.start();
    QCOMPARE(g.window->MenuPrinter->text(), QStringLiteral("Printer=Garage"));
    QCOMPARE(g.window->cbxprinter->currentIndex(), -1);
}

void TestApp::closeAsksFirst()
{
    MainWindowFixture f;
    f.start();
    // The first close is refused and the second accepted; QWidget::close returns false when the
    // window declines to close.
    f.dialogs.confirmAnswers = {false, true};
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->close());
    QCOMPARE(f.dialogs.confirmations, QStringList({"Akan keluar dari aplikasi?", "Akan keluar dari aplikasi?"}));
}

void TestApp::closeDuringABackgroundStepWaitsForIt()
{
    MainWindowFixture f;
    // The records must be in the file before start(), which opens the database.
    f.seed({{"A"}, {"B"}});
    f.start();
    // Another program holds the write lock, so clearing runs in the background for a while.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(f.database().toUtf8().constData(), &other), SQLITE_OK);
    // An immediate transaction takes the write lock without writing anything, so the later commit
    // changes no data and merely lets the clearing go on.
    QCOMPARE(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
    // Both timers are set before the click because the click does not return until clearing is
    // done; they fire while it waits. The close comes at 100 ms and the lock is released at 600
    // ms, so the close falls well inside the wait.
    QTimer::singleShot(100, f.window.get(), [&] { f.window->close(); });
    QTimer::singleShot(600, f.window.get(), [&] { sqlite3_exec(other, "commit", nullptr, nullptr, nullptr); });
    // One answer is for the clearing question and one for the question on closing.
    f.dialogs.confirmAnswers = {true, true};
    f.window->MenuKosongkanClick();
    sqlite3_close(other);

    // Cleared and said so with the window still there; then the close is asked about.
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.dialogs.informations.size(), 1);
    QCOMPARE(f.window->store.quDataList.rowCount(), 0);
    // The postponed close needs the event loop, which this check keeps running until the window is
    // gone or the time limit is reached.
    QTRY_VERIFY(!f.window->isVisible());
    QCOMPARE(f.dialogs.confirmations.last(), QStringLiteral("Akan keluar dari aplikasi?"));
    // Two questions in total: the early close request was asked about once, and not lost or
    // repeated.
    QCOMPARE(f.dialogs.confirmations.size(), 2);
}

// Provides main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
