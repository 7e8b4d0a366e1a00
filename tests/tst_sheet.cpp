/*
 * Checks the printed web sheet from three sides: the HTML that SheetWriter builds from plain
 * values, the picture files that ImageFolder keeps, and whole runs started by a menu click. A
 * whole run seeds records into a SheetFixture, calls start, sets the dialog's fields, clicks, and
 * then reads tagsheet.html and the colimg folder back from disk. A refused setting arrives as an
 * AppError, and those tests also look at the disk to see that the run left it as it was. A
 * function whose name ends in _data fills the table that the test of the same name fetches its
 * values from.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "sheet/FontList.h"
#include "sheet/ImageFolder.h"
#include "sheet/PictureNames.h"
#include "sheet/SheetWriter.h"
#include "sheet/TFormWebParam.h"
#include "store/LineBuffer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QrDecode.h"
#include "tests/support/TestRecords.h"
#include "ui/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace TestFiles;

namespace {

// A main window with its parameters dialog, the image folder and a font list holding "Arial".
struct SheetFixture : MainWindowFixture
{
    // Both the folder and the font list must be in place before the dialog is set up: FormCreate
    // throws when font.txt cannot be opened, and a missing colimg is not made by the code that
    // stores pictures.
    SheetFixture()
    {
        QDir(folder.path()).mkdir("colimg");
        write(folder.file("font.txt"), "Arial\r\nCourier New\r\n");
        dialog.FormCreate();
        window->setWebParam(&dialog);
    }
    // Gives the page as raw bytes, so that a comparison also covers the line ends and the text
    // encoding.
    QByteArray page() const { return read(folder.file("tagsheet.html")); }
    TFormWebParam dialog;
};

QStringList pageLines(const LineBuffer &page)
{
    return page.lines();
}

} // namespace

// Qt Test runs the private slots as tests, and runs a test that has a _data partner once for each
// row of its table.
class TestHtmlSheet : public QObject
{
    Q_OBJECT
private slots:
    void exampleSheetByteForByte();
    void rowsAndFillers_data();
    void rowsAndFillers();
    void cellContent_data();
    void cellContent();
    void controlCharactersBecomeReplacementCharacters();
    void unsafeCodesStayInTheImageFolder();
    void columnCountIsCheckedFirst_data();
    void columnCountIsCheckedFirst();
    void filterAndEmptyList();
    void imageFolderIsNeverCreated();
    void storedPictureReplacesOnlyWhatDiffers_data();
    void storedPictureReplacesOnlyWhatDiffers();
    void fontList_data();
    void fontList();
    void dialogDefaultsAndUpDowns();
};

void TestHtmlSheet::exampleSheetByteForByte()
{
    SheetFixture f;
    // Seeded out of order, so the page below shows that the cells follow the order of the codes
    // and not the order of storing.
    f.seed({{"A003", "Box 3"}, {"A001", "Box 1"}, {"A004", "Box 4"}, {"A002", "Box 2"}});
    f.start();
    f.window->MenuCetakWebClick();
    // With the dialog's default of three columns, four records give one full row and a second row
    // of one record and two fillers. The doubled spaces inside the tags are part of the expected
    // bytes.
    const QStringList lines{"<HTML><HEADER><META charset=\"utf-8\"><TITLE>SIGILORA</TITLE></HEADER><BODY>",
                            "<TABLE  border=\"1\"  cellspacing=\"0\"  cellpadding=\"5\" >",
                            "<TR>",
                            "<TD align=\"center\">",
                            "<font size=\"1\" face=\"Arial\">A001<BR><BR><img src=\"colimg/A001.png\" ><BR>Box 1</font>",
                            "</TD>",
                            "<TD align=\"center\">",
                            "<font size=\"1\" face=\"Arial\">A002<BR><BR><img src=\"colimg/A002.png\" ><BR>Box 2</font>",
                            "</TD>",
                            "<TD align=\"center\">",
                            "<font size=\"1\" face=\"Arial\">A003<BR><BR><img src=\"colimg/A003.png\" ><BR>Box 3</font>",
                            "</TD>",
                            "</TR>",
                            "<TR>",
                            "<TD align=\"center\">",
                            "<font size=\"1\" face=\"Arial\">A004<BR><BR><img src=\"colimg/A004.png\" ><BR>Box 4</font>",
                            "</TD>",
                            "<TD>&nbsp;</TD>",
                            "<TD>&nbsp;</TD>",
                            "</TR>",
                            "</TABLE>",
                            "</HTML>"};
    // Guards the list itself: a comma lost between two literals would join them into one string
    // without any complaint from the compiler.
    QCOMPARE(lines.size(), 22);
    // The last line carries a CR LF too, which join alone does not add.
    QCOMPARE(f.page(), (lines.join("\r\n") + "\r\n").toUtf8());
    QCOMPARE(f.openedDocuments, QStringList{f.folder.file("tagsheet.html")});
    // Each picture is decoded back to its code, so the test holds whatever bytes the PNG encoder
    // chooses.
    for (const char *code : {"A001", "A002", "A003", "A004"})
        QCOMPARE(QrDecode::png(read(f.folder.file(QStringLiteral("colimg/%1.png").arg(code)))), QString::fromLatin1(code));
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("A004")); // the list ends on its last record

    // The default height "0" leaves the height attribute out, as the page above shows; any other
    // number is written into the tag. The second click also replaces the page of the first.
    f.dialog.ledTinggiQR->setText("120");
    f.window->MenuCetakWebClick();
    QVERIFY(f.page().contains("<img src=\"colimg/A001.png\" height=\"120\" ><BR>Box 1</font>\r\n"));
}

// The rows are the records divided by the columns, rounded up, and the fillers are the cells left
// over. For 9 records in 8 columns that is 2 rows, and 2 * 8 - 9 = 7 fillers.
void TestHtmlSheet::rowsAndFillers_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fillers");
    QTest::newRow("4 x 3") << 4 << "3" << 2 << 2;
    QTest::newRow("6 x 3") << 6 << "3" << 2 << 0;
    QTest::newRow("1 x 5") << 1 << "5" << 1 << 4;
    QTest::newRow("one column") << 3 << "1" << 3 << 0;
    QTest::newRow("typed 8, beyond the up-down") << 9 << "8" << 2 << 7;
}

void TestHtmlSheet::rowsAndFillers()
{
    QFETCH(int, records);
    QFETCH(QString, columns);
    QFETCH(int, rows);
    QFETCH(int, fillers);
    SheetSettings settings;
    settings.columns = columns;
    LineBuffer page;
    // The writer asks a callback for each record by its index, so the table can be tested here
    // without a database, a dialog or pictures.
    SheetWriter::write(
        settings, records,
        [](int i) {
            return SheetRecord{QString::number(i), {}};
        },
        page);
    const QStringList lines = pageLines(page);
    QCOMPARE(lines.count("<TR>"), rows);
    QCOMPARE(lines.count("<TD>&nbsp;</TD>"), fillers);
    // A picture tag shares its line with the font tag and the texts, so it is found as a part of a
    // line, while the rows and fillers above must match a whole line.
    QCOMPARE(lines.filter("<img src=").size(), records);
    // Fillers stand only in the last row, after its record cells.
    const int lastRow = int(lines.lastIndexOf("<TR>"));
    QCOMPARE(int(lines.indexOf("<TD>&nbsp;</TD>")) == -1 || lines.indexOf("<TD>&nbsp;</TD>") > lastRow, true);
    QCOMPARE(lines.last(), QStringLiteral("</HTML>"));
    QVERIFY(!lines.contains("</BODY>"));
}

// Each ticked text adds a line break and then itself, even when it is empty. With "one", "",
// "three" and "four" all ticked, the empty second text therefore shows as two breaks in a row.
void TestHtmlSheet::cellContent_data()
{
    QTest::addColumn<QVector<bool>>("ticked");
    QTest::addColumn<QString>("ending");
    QTest::newRow("none ticked") << QVector<bool>{false, false, false, false} << "X.png\" ></font>";
    QTest::newRow("empty INFO2 still gets its line") << QVector<bool>{false, true, false, false} << "X.png\" ><BR></font>";
    QTest::newRow("all") << QVector<bool>{true, true, true, true} << "X.png\" ><BR>one<BR><BR>three<BR>four</font>";
}

void TestHtmlSheet::cellContent()
{
    QFETCH(QVector<bool>, ticked);
    QFETCH(QString, ending);
    SheetSettings settings;
    settings.fontFace = "Sans";
    settings.info = {ticked[0], ticked[1], ticked[2], ticked[3]};
    QVERIFY(SheetWriter::cellContent(settings, {"X", {"one", "", "three", "four"}}).endsWith(ending));
}

void TestHtmlSheet::controlCharactersBecomeReplacementCharacters()
{
    SheetSettings settings;
    settings.info = {true, false, false, false};
    // The literal is split because a hex escape takes as many hex digits as follow it: "\x01B"
    // would be one character, not the control character and a B.
    const QString code = QStringLiteral("A\x01"
                                        "B");
    // The text mixes what stays (tab, CR and LF), what is replaced (the control character 1F) and
    // what is escaped (the less-than sign).
    const QString cell = SheetWriter::cellContent(settings, {code, {QStringLiteral("t\tl\r\nx\x1f<")}});
    QVERIFY2(cell.contains(QStringLiteral("A\uFFFDB<BR><BR>")), qPrintable(cell));
    QVERIFY2(cell.contains(QStringLiteral("<BR>t\tl\r\nx\uFFFD&lt;</font>")), qPrintable(cell));
    // The link must be made from the code itself and not from the text shown, or it would no
    // longer name the picture stored for that code.
    QVERIFY(cell.contains(QStringLiteral("src=\"") + PictureNames::sourceFor(code) + "\"")); // the link as it was
}

void TestHtmlSheet::unsafeCodesStayInTheImageFolder()
{
    SheetFixture f;
    // One code needs escaping in HTML, two hold a path separator, and the last has a space that
    // must be percent-encoded in a link.
    f.seed({{"a<b&c", "1 < 2 & \"q\""}, {"../x"}, {"dir/name"}, {"Box 1"}});
    f.start();
    f.window->MenuCetakWebClick();
    const QString page = QString::fromUtf8(f.page());
    QVERIFY(page.contains("a&lt;b&amp;c<BR><BR>"));
    QVERIFY(page.contains("<BR>1 &lt; 2 &amp; &quot;q&quot;</font>"));
    QVERIFY(page.contains("src=\"colimg/Box%201.png\""));
    const QString colimg = f.folder.file("colimg");
    for (const QString code : {"a<b&c", "../x", "dir/name", "Box 1"}) {
        const QString src = PictureNames::sourceFor(code);
        QVERIFY2(page.contains("src=\"" + src + "\""), qPrintable(src));
        // The link, decoded as a browser does, names the copied picture inside colimg.
        const QString file = QDir(f.folder.path()).filePath(QUrl::fromPercentEncoding(src.toUtf8()));
        // Comparing the parent folder catches a code that climbs out as well as one that leads
        // into a subfolder: joined to the path as it is, "../x" would land beside colimg and
        // "dir/name" one level below it.
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(colimg).absoluteFilePath());
        QCOMPARE(QrDecode::png(read(file)), code);
    }
    // Four files for four codes: no two of them ended up under one picture name.
    QCOMPARE(QDir(colimg).entryList(QDir::Files).size(), 4);
    QVERIFY(!QFile::exists(f.folder.file("x.png")));
}

// Two kinds of refusal: text that is no integer is quoted back in the message, and an integer
// outside 1 to 255 gets the range message. 0 and 256 are the nearest values outside that range.
void TestHtmlSheet::columnCountIsCheckedFirst_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "abc"
                                  << "\"abc\" is an invalid integer";
    QTest::newRow("empty") << ""
                           << "\"\" is an invalid integer";
    QTest::newRow("zero") << "0"
                          << "Jumlah Kolom harus antara 1 dan 255";
    QTest::newRow("negative") << "-2"
                              << "Jumlah Kolom harus antara 1 dan 255";
    QTest::newRow("too many") << "256"
                              << "Jumlah Kolom harus antara 1 dan 255";
}

void TestHtmlSheet::columnCountIsCheckedFirst()
{
    QFETCH(QString, columns);
    QFETCH(QString, message);
    SheetFixture f;
    f.seed({{"A"}});
    f.start();
    // A page from before the click shows whether a refused run has touched the file; the empty
    // colimg checked at the end shows the same for the pictures.
    write(f.folder.file("tagsheet.html"), "earlier page");
    f.dialog.ledJmlKolom->setText(columns);
    try {
        f.window->MenuCetakWebClick();
        // QFAIL returns from the test function, so the checks after the try block are reached only
        // when the exception was caught.
        QFAIL("the column count must be refused");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(f.page(), QByteArray("earlier page"));
    QVERIFY(QDir(f.folder.file("colimg")).isEmpty());
}

void TestHtmlSheet::filterAndEmptyList()
{
    SheetFixture f;
    f.start();
    f.window->MenuCetakWebClick(); // empty list: nothing at all
    QVERIFY(!QFile::exists(f.folder.file("tagsheet.html")));
    QVERIFY(f.openedDocuments.isEmpty());

    // Stored behind the window's back, straight through its connection; the menu click for the
    // filter below is what brings the records into the list.
    TestRecords::store(f.store.SQLCon, {TestRecords::make("IN-1"), TestRecords::make("OUT-1"), TestRecords::make("IN-2")});
    // The answer must be waiting before the click, because the click is what asks for the keyword.
    // "IN-" is found in two of the three codes.
    f.dialogs.inputAnswers = {QStringLiteral("IN-")};
    f.window->MenuItem26Click();
    // The height is refused before the page is written, just like the column count, so there is
    // still no tagsheet.html after this attempt.
    f.dialog.ledTinggiQR->setText("x");
    try {
        f.window->MenuCetakWebClick();
        QFAIL("a picture height that is not a number must be refused");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("\"x\" is an invalid integer"));
    }
    QVERIFY(!QFile::exists(f.folder.file("tagsheet.html")));
    f.dialog.ledTinggiQR->setText("0");
    f.window->MenuCetakWebClick();
    const QByteArray page = f.page();
    // The sheet takes its records from the filtered list and not from the whole table, so the
    // record outside the filter is missing from the page.
    QVERIFY(page.contains(">IN-1<") && page.contains(">IN-2<") && !page.contains("OUT-1"));
    QVERIFY(f.dialogs.informations.isEmpty());

    f.opensDocuments = false; // no browser: the user is told where the page is
    f.window->MenuCetakWebClick();
    QCOMPARE(f.dialogs.informations, QStringList{Msg::sheetNotOpened(QDir::toNativeSeparators(f.folder.file("tagsheet.html")))});
}

void TestHtmlSheet::imageFolderIsNeverCreated()
{
    WorkingFolder folder;
    // The same object is used before and after the folder is made, so it has to look for the
    // folder at each call and may not remember the first answer.
    const ImageFolder images(folder.path());
    QVERIFY(!images.storePicture(png(), "C1")); // no colimg folder: not created
    QVERIFY(!QFile::exists(images.path()));
    QDir(folder.path()).mkdir("colimg");
    QVERIFY(images.storePicture(png(), "C1"));
    QCOMPARE(read(images.pictureFile("C1")), png());
    // A run that writes nothing gives no picture (the pool's tests), so nothing is stored then.
}

// What the folder holds for a code before a sheet stores its picture: the same picture is left
// alone (its time stays), anything else ends up as the new picture, with no file left beside it.
void TestHtmlSheet::storedPictureReplacesOnlyWhatDiffers_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("leftAlone");
    QTest::newRow("the same picture") << png() << true;
    QTest::newRow("another picture") << png(16) << false;
    QTest::newRow("cut by a killed run") << png().left(20) << false;
    // Same length but other content: comparing sizes alone would take this file for the right
    // picture and leave it.
    QTest::newRow("same size, other bytes") << QByteArray(png().size(), 'x') << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestHtmlSheet::storedPictureReplacesOnlyWhatDiffers()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, leftAlone);
    WorkingFolder folder;
    QDir(folder.path()).mkdir("colimg");
    const ImageFolder images(folder.path());
    const QString file = images.pictureFile("C1");
    write(file, before);
    // Three days back is far more than the step of a file system's clock, so a rewritten file
    // cannot carry the old time by chance.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // The inner block closes the file before storePicture runs, so an open handle can neither
        // block the replacement nor touch the time afterwards.
        QFile stamped(file);
        QVERIFY(stamped.open(QIODevice::ReadWrite) && stamped.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(images.storePicture(png(), "C1"));
    QCOMPARE(read(file), png());
    QCOMPARE(QFileInfo(file).lastModified() == old, leftAlone);
    // Hidden files are listed as well, so that a temporary file left under a dotted name would be
    // noticed.
    QCOMPARE(QDir(images.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
}

// CR LF, LF and CR each end a name. An end after the last name adds no empty name behind it, but
// an empty line between two names is kept as a name of its own.
void TestHtmlSheet::fontList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty line kept") << QByteArray("Arial\r\n\r\nCourier New\r\n") << QStringList{"Arial", "", "Courier New"};
    QTest::newRow("LF and no last end") << QByteArray("A\nB") << QStringList{"A", "B"};
    QTest::newRow("CR") << QByteArray("A\rB\r") << QStringList{"A", "B"};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestHtmlSheet::fontList()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QCOMPARE(FontList::parse(file), names);
    WorkingFolder folder;
    write(folder.file("font.txt"), file);
    TFormWebParam dialog;
    dialog.FormCreate();
    QCOMPARE(dialog.cmbhuruf->count(), names.size());
    // With an empty font file the combo box has no entries and keeps showing its initial text,
    // which then also serves as the font face.
    QCOMPARE(dialog.cmbhuruf->currentText(), names.isEmpty() ? QStringLiteral("cmbhuruf") : names.first());
}

void TestHtmlSheet::dialogDefaultsAndUpDowns()
{
    WorkingFolder folder; // no font.txt
    TFormWebParam dialog;
    // FormCreate throws here, yet the title, the size, the defaults and the up-downs checked below
    // must work on this same dialog in spite of the failure.
    try {
        dialog.FormCreate();
        QFAIL("a missing font list must be reported");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to open file \"font.txt\""));
    }
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Paramater Cetak Web"));
    QCOMPARE(dialog.size(), QSize(415, 284));
    const SheetSettings s = dialog.settings();
    // The settings are the texts of the fields, not numbers, which is why a wrong entry is not
    // noticed until a sheet is made.
    QCOMPARE(QStringList({s.columns, s.border, s.spacing, s.padding, s.pictureHeight, s.fontSize, s.fontFace}),
             QStringList({"3", "1", "0", "5", "0", "1", "cmbhuruf"}));
    QVERIFY(s.info[0] && !s.info[1] && !s.info[2] && !s.info[3] && dialog.cbxCode->isChecked());
    QCOMPARE(dialog.ledJmlKolom->geometry(), QRect(163, 32, 40, 23));
    QCOMPARE(dialog.UpDown6->geometry(), QRect(203, 155, 17, 23));

    // The count starts at 3, so two steps reach 5, the upper end of the up-down. Typing may go
    // further, as the row with 8 columns shows.
    dialog.UpDown1->step(1);
    dialog.UpDown1->step(1);
    QCOMPARE(dialog.ledJmlKolom->text(), QStringLiteral("5"));
    dialog.UpDown1->step(1); // stops at the end
    QCOMPARE(dialog.ledJmlKolom->text(), QStringLiteral("5"));
    // The arrow keys pressed in the field move the up-down too, and 1 is its lower end, so Down
    // changes nothing there.
    dialog.ledJmlKolom->setText("1");
    QTest::keyClick(dialog.ledJmlKolom, Qt::Key_Down);
    QCOMPARE(dialog.ledJmlKolom->text(), QStringLiteral("1"));
    QTest::keyClick(dialog.ledJmlKolom, Qt::Key_Up);
    QCOMPARE(dialog.ledJmlKolom->text(), QStringLiteral("2"));
    // Taking one from 250 would give 249; the result is the end of the range, 99, and not 98.
    dialog.ledSpasiKolom->setText("250"); // typed beyond the range: the up-down starts from its end
    dialog.UpDown3->step(-1);
    QCOMPARE(dialog.ledSpasiKolom->text(), QStringLiteral("99"));

    dialog.show();
    // The button only hides the dialog: the 2 set by the Up key is still read from its fields
    // afterwards.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.settings().columns, QStringLiteral("2")); // kept after closing
}

// The dialog and the main window are widgets and need the QApplication made by this macro. The moc
// file is included because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestHtmlSheet)
#include "tst_sheet.moc"
