#include "core/AppError.h"
#include "core/Messages.h"
#include "designer/DesignCanvas.h"
#include "designer/LabelDesigner.h"
#include "label/DesignEditor.h"
#include "label/DesignFile.h"
#include "label/PreparedReport.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "output/ReportOutput.h"
#include "output/SystemPrinter.h"
#include "preview/ReportPreview.h"
#include "store/IntegerText.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"
#include "tests/support/Errors.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/PrintFixtures.h"
#include "tests/support/QrLabels.h"
#include "tests/support/TestFiles.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace TestFiles;

namespace {

const QString starterDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf");
const QString rollDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf");

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void quantityParsing_data();
    void quantityParsing();
    void printListRepeatsEachRecordByItsQuantity_data();
    void printListRepeatsEachRecordByItsQuantity();
    void allRecordsFollowTheFilterAndComeOutInCodeOrder();
    void badQuantityRollsBackAndStaysOnTheRecord();
    void changedRecordIsWrittenBeforeTheJob();
    void emptyListDoesNothing();
    void codeThatIsNotUtf8PrintsItsLabels();

    void loadErrors_data();
    void loadErrors();
    void designFileRoundTrip();
    void textThatDoesNotFitIsMarkedOnScreen_data();
    void textThatDoesNotFitIsMarkedOnScreen();

    void pdfHoldsEveryLabelInGridOrder_data();
    void pdfHoldsEveryLabelInGridOrder();
    void pageImagesHoldEachPictureOnce();
    void showReportNeedsPagesAndReportsBrokenPictures();
    void printingRefusesUnknownPrinters();
    void printsThroughCupsQueuesAndSwitchesBetweenThem();

    void editorStepsUndoAndRedo();
    void previewPagesZoomsPrintsAndSaves();
    void designerEditsAndSavesTheDesign();
};

void TestPrint::quantityParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "3" << 3 << true;
    QTest::newRow("zero") << "0" << 0 << true;
    QTest::newRow("negative") << "-1" << -1 << true;
    QTest::newRow("plus sign") << "+7" << 7 << true;
    QTest::newRow("leading zeros") << "007" << 7 << true;
    QTest::newRow("largest") << "2147483647" << 2147483647 << true;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL) << true;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("letters") << "abc" << 0 << false;
    QTest::newRow("one past the largest") << "2147483648" << 0 << false;
    QTest::newRow("one below the smallest") << "-2147483649" << 0 << false;
    QTest::newRow("huge") << "99999999999999999999" << 0 << false;
    QTest::newRow("fraction") << "1.5" << 0 << false;
    QTest::newRow("sign alone") << "-" << 0 << false;
    QTest::newRow("blank around") << " 3" << 0 << false;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << 0 << false;
}

void TestPrint::quantityParsing()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, valid);
    try {
        QCOMPARE(integerFromText(text), value);
        QVERIFY(valid);
    } catch (const AppError &e) {
        QVERIFY(!valid);
        QCOMPARE(e.message(), QStringLiteral("\"%1\" is an invalid integer").arg(text));
    }
}

void TestPrint::printListRepeatsEachRecordByItsQuantity_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("rows");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("abc") << "abc" << -1;
    QTest::newRow("2147483648") << "2147483648" << -1;
}

void TestPrint::printListRepeatsEachRecordByItsQuantity()
{
    QFETCH(QString, quantity);
    QFETCH(int, rows);
    LabelDb db({{QStringLiteral("A"), QStringLiteral("2")}, {QStringLiteral("B'\"; drop"), quantity}});
    LabelList &list = db.store.quDataList;
    // An earlier job left two labels of A.
    PrintJob(db.store).run(PrintJob::CurrentRecord);
    QCOMPARE(db.printListCodes(), QStringList({"A", "A"}));

    list.next();
    try {
        QVERIFY(PrintJob(db.store).run(PrintJob::CurrentRecord));
        QVERIFY(rows >= 0);
    } catch (const AppError &e) {
        QCOMPARE(rows, -1);
        // The record at fault is named before the library's text.
        QCOMPARE(e.message(),
                 QStringLiteral("Jumlah \"%1\" pada kode \"B'\"; drop\" bukan bilangan bulat.\n"
                                "\"%1\" is an invalid integer")
                     .arg(quantity));
        QCOMPARE(db.printListCodes(), QStringList({"A", "A"})); // rolled back
        QVERIFY(!db.store.SQLCon.inTransaction());
        return;
    }
    QCOMPARE(db.printListCodes(), QStringList(rows, QStringLiteral("B'\"; drop")));
    const QVector<LabelRecord> printed = printedRows(db.store);
    QCOMPARE(printed.size(), rows);
    for (const LabelRecord &r : printed) {
        QCOMPARE(r.textOf(LabelColumn::Quantity), QStringLiteral("1"));
        QCOMPARE(r.textOf(LabelColumn::Info1), QStringLiteral("Box B'\"; drop"));
        QCOMPARE(r.picture, std::optional(QrLabels::storedPicture(QStringLiteral("B'\"; drop"))));
    }
    QCOMPARE(db.currentCode(), QStringLiteral("B'\"; drop"));
}

void TestPrint::allRecordsFollowTheFilterAndComeOutInCodeOrder()
{
    LabelDb db({{QStringLiteral("b2"), QStringLiteral("2")},
                {QStringLiteral("B1"), QStringLiteral("1")},
                {QStringLiteral("a3"), QStringLiteral("3")},
                {QStringLiteral("C0"), QStringLiteral("0")},
                {QStringLiteral("x9"), QStringLiteral("5")}});
    // The filter leaves x9 out; the list is in byte order, B1 C0 a3 b2.
    db.store.OpenTable(QStringLiteral("QRCODE <> :hidden"), {{QStringLiteral(":hidden"), QStringLiteral("x9")}});
    LabelList &list = db.store.quDataList;
    list.moveTo(2);
    QCOMPARE(db.currentCode(), QStringLiteral("a3"));

    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));

    QStringList printed;
    for (const LabelRecord &r : printedRows(db.store))
        printed << r.code();
    QCOMPARE(printed, repeated({{"B1", 1}, {"a3", 3}, {"b2", 2}}));
    QVERIFY(db.store.quDataListPrn.isOpen());
    QCOMPARE(list.rowCount(), 4); // the filter is still in force
    QCOMPARE(db.currentCode(), QStringLiteral("a3"));
}

void TestPrint::badQuantityRollsBackAndStaysOnTheRecord()
{
    LabelDb db({{QStringLiteral("A"), QStringLiteral("1")},
                {QStringLiteral("B"), QStringLiteral("1")},
                {QStringLiteral("C"), QStringLiteral("x")},
                {QStringLiteral("D"), QStringLiteral("1")}});
    LabelList &list = db.store.quDataList;
    // The previous job survives a failed job.
    QVERIFY(PrintJob(db.store).run(PrintJob::CurrentRecord));
    list.moveTo(3);

    QVERIFY_THROWS_EXCEPTION(AppError, PrintJob(db.store).run(PrintJob::AllRecords));
    QCOMPARE(db.currentCode(), QStringLiteral("C"));
    QCOMPARE(db.printListCodes(), QStringList{QStringLiteral("A")});
    QVERIFY(list.isOpen());
}

void TestPrint::changedRecordIsWrittenBeforeTheJob()
{
    for (const auto mode : {PrintJob::CurrentRecord, PrintJob::AllRecords}) {
        LabelDb db({{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("M"), QStringLiteral("1")}});
        LabelList &list = db.store.quDataList;
        list.last();
        list.edit();
        list.setValue(LabelColumn::Code, QStringLiteral("N"));
        list.setValue(LabelColumn::Quantity, QStringLiteral("2"));

        QVERIFY(PrintJob(db.store).run(mode));

        const QStringList expected = mode == PrintJob::CurrentRecord ? repeated({{"N", 2}}) : repeated({{"A", 1}, {"N", 2}});
        QCOMPARE(db.printListCodes(), expected);
        QCOMPARE(db.currentCode(), QStringLiteral("N"));
        QCOMPARE(list.state(), ListState::Browse);
    }
}

void TestPrint::emptyListDoesNothing()
{
    LabelDb db;
    QVERIFY(!PrintJob(db.store).run(PrintJob::AllRecords));
    QVERIFY(!PrintJob(db.store).run(PrintJob::CurrentRecord));
    QVERIFY(!db.store.quDataListPrn.isOpen());
}

void TestPrint::codeThatIsNotUtf8PrintsItsLabels()
{
    LabelDb db({{QStringLiteral("Z"), QStringLiteral("1")}});
    // Written by another program in a legacy encoding; its key goes through the job as stored.
    db.store.SQLCon.exec(QStringLiteral("insert into datalist (QRCODE, JML, INFO1) values (:c, '3', 'legacy')"),
                         {{QStringLiteral(":c"), textBytes("Caf\xe9")}});
    db.store.Commit();
    db.store.OpenTable();
    const QString shown = QString::fromUtf8("Caf\xe9");
    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));
    QCOMPARE(db.printListCodes(), QStringList({shown, shown, shown, "Z"}));
    QCOMPARE(printedRows(db.store).value(2).textOf(LabelColumn::Info1), QStringLiteral("legacy"));
    db.store.quDataList.first();
    QVERIFY(PrintJob(db.store).run(PrintJob::CurrentRecord));
    QCOMPARE(db.printListCodes(), QStringList({shown, shown, shown}));

    // A step that would copy fewer labels than it was asked for is refused, not skipped.
    const std::unique_ptr<Database> job = PrintList::newJob(db.store.SQLCon);
    PrintList::Filler filler(*job);
    filler.add("Caf\xe9", 3);
    filler.add("Cafe", 2);
    QCOMPARE(errorOf([&] { filler.finish(); }), Msg::printedRecordGone(QStringLiteral("Cafe")));
}

void TestPrint::loadErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // empty: loads; a leading '=' asks for the exact text
    const QByteArray good = read(starterDesign);
    QTest::newRow("missing file") << "none.lrf" << QByteArray() << "=Error while loading report: File not found (none.lrf)";
    QTest::newRow("capital extension") << "DESIGN.LRF" << good << "";
    QTest::newRow("other extension read as XML") << "design.txt" << good << "";
    QTest::newRow("broken XML") << "broken.lrf" << good.left(good.size() / 2) << "broken.lrf is not a valid label design (line";
    QTest::newRow("not a design") << "other.lrf" << QByteArray("<html/>") << "<html> is not a label design";
    QTest::newRow("empty file") << "empty.lrf" << QByteArray() << "empty.lrf is not a valid label design";
    QTest::newRow("newer version") << "new.lrf" << QByteArray(good).replace("version=\"1\"", "version=\"4\"")
                                   << "version 4 is newer";
    QTest::newRow("bad number") << "num.lrf" << QByteArray(good).replace("width=\"70\"", "width=\"seventy\"")
                                << "width=\"seventy\" is not a number";
    const auto objects = [&](int n) {
        QByteArray many;
        for (int i = 0; i < n; ++i)
            many += "<frame x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
        return QByteArray(good).replace("</page>", many + "</page>");
    };
    QTest::newRow("huge font") << "font.lrf" << QByteArray(good).replace(R"(size="10")", R"(size="1e300")")
                               << "size=\"1e300\" must be from 1 to 1000";
    QTest::newRow("tiny font") << "font.lrf" << QByteArray(good).replace(R"(size="10")", R"(size="0.5")")
                               << "size=\"0.5\" must be from 1 to 1000";
    QTest::newRow("huge size") << "size.lrf" << QByteArray(good).replace("width=\"70\"", "width=\"2000.5\"")
                               << "width=\"2000.5\" must be from -2000 to 2000";
    QTest::newRow("long text") << "text.lrf" << QByteArray(good).replace("[QRCODE]", QByteArray(10001, 'x'))
                               << "a text may hold at most 10000 characters";
    QTest::newRow("1000 objects") << "many.lrf" << objects(1000 - 4) << "";
    QTest::newRow("1001 objects") << "many.lrf" << objects(1001 - 4) << "a label may hold at most 1000 objects";
    QTest::newRow("no columns") << "grid.lrf" << QByteArray(good).replace("columns=\"3\"", "columns=\"0\"")
                                << "columns must be a whole number";
    // Further grids, one a line: the error names the line of the grid that goes past the bound.
    const auto grids = [&](int n, const QByteArray &size) {
        QByteArray more;
        for (int i = 0; i < n; ++i)
            more += "<grid left=\"0\" top=\"0\" " + size + "/>\n";
        return QByteArray(good).replace("version=\"1\"", "version=\"2\"").replace("</page>", more + "</page>");
    };
    QTest::newRow("labels past the bound") << "many.lrf"
                                           << QByteArray(good).replace(R"(columns="3" rows="8")", R"(columns="11" rows="1000")")
                                           << "(line 5: a page may hold at most 10000 labels)";
    QTest::newRow("grids past the label bound")
        << "many.lrf" << grids(100, R"(columns="50" rows="50")") << "(line 13: a page may hold at most 10000 labels)";
    QTest::newRow("100 grids of a million") << "many.lrf" << grids(100, R"(columns="1000" rows="1000")")
                                            << "(line 10: a page may hold at most 10000 labels)";
    QTest::newRow("too many grids") << "many.lrf" << grids(100, R"(columns="1" rows="1")")
                                    << "(line 109: a page may hold at most 100 grids)";
}

void TestPrint::loadErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    WorkingFolder folder;
    if (name != QLatin1String("none.lrf"))
        write(folder.file(name), content);
    Database noDatabase; // loading needs no data
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    report.LoadFromFile(rollDesign);
    const LabelDesign before = report.design();
    try {
        report.LoadFromFile(name);
        QVERIFY2(error.isEmpty(), qPrintable(name));
        QCOMPARE(report.fileName(), name);
        QCOMPARE(report.design().page->sheet.labelsPerPage(), 24);
    } catch (const AppError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        if (error.startsWith(QLatin1Char('=')))
            QCOMPARE(e.message(), error.mid(1));
        else
            QVERIFY2(e.message().startsWith(QLatin1String("Error while loading report: ")) && e.message().contains(error),
                     qPrintable(e.message()));
        QCOMPARE(report.design(), before); // a failed load keeps what was there
        QCOMPARE(report.fileName(), rollDesign);
    }
}

void TestPrint::designFileRoundTrip()
{
    LabelDesign design;
    design.page = LabelPage();
    SheetLayout &sheet = design.page->sheet;
    sheet.pageSize = customPageSize(QSizeF(101.6, 152.4));
    sheet.orientation = QPageLayout::Landscape;
    sheet.margins = QMarginsF(1.25, 2.5, 0.1, 1.0 / 3);
    sheet.labelSize = QSizeF(49.7, 33.3);
    sheet.columns = 3;
    sheet.rows = 4;
    sheet.gap = QSizeF(0.7, 1.1);
    DesignObject text = DesignObject::makeText(QRectF(1.1, 2.2, 30.3, 4.4), QStringLiteral("Kode: [QRCODE] <&> \"é\"\nline 2"));
    text.fontFamily = QStringLiteral("DejaVu Serif");
    text.fontSize = 7.5;
    text.bold = true;
    text.italic = true;
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    DesignObject line = DesignObject::makeLine(QPointF(0, 30), QPointF(49.7, 30.000000000000004));
    line.lineWidth = 0.25;
    design.page->objects = {text, DesignObject::makePicture(QRectF(2, 2, 25, 25)), line,
                            DesignObject::makeFrame(QRectF(0, 0, 49.7, 33.3)),
                            DesignObject::makeText(QRectF(0, 0, 10, 10), QString())};

    WorkingFolder folder;
    DesignFile::write(design, folder.file(QStringLiteral("a.lrf")));
    QCOMPARE(DesignFile::read(folder.file(QStringLiteral("a.lrf"))), design);

    LabelDesign empty; // a design without a page stays without one
    DesignFile::write(empty, folder.file(QStringLiteral("empty.lrf")));
    QCOMPARE(DesignFile::read(folder.file(QStringLiteral("empty.lrf"))), empty);

    // The starter designs read and write back to themselves.
    for (const QString &path : {starterDesign, rollDesign}) {
        const LabelDesign starter = DesignFile::read(path);
        QCOMPARE(DesignFile::parse(DesignFile::serialize(starter), path), starter);
    }
    QCOMPARE(DesignFile::read(starterDesign).page->sheet.labelRect(23), QRectF(140, 0.5 + 7 * 37, 70, 37));
    QCOMPARE(DesignFile::read(rollDesign).page->sheet.paperSizeMm(), QSizeF(50, 30));
}

void TestPrint::textThatDoesNotFitIsMarkedOnScreen_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QStringList>("values"); // QRCODE, INFO1, INFO2
    QTest::addColumn<bool>("marked");
    const QStringList everyday{"A001", "Rak \"Promo\" depan", "Kopi 165 g"};
    QTest::newRow("A4 sheet: two-line information fits") << starterDesign << everyday << false;
    QTest::newRow("roll: descenders and a wrapped line fit") << rollDesign << everyday << false;
    QTest::newRow("A4 sheet: a third line does not")
        << starterDesign << QStringList{"A001", "Rak \"Promo\" depan dekat kasir utama lantai dua", ""} << true;
    QTest::newRow("roll: a code wider than its box") << rollDesign << QStringList{"KODE-PANJANG-SEKALI-0001", "", ""} << true;
}

void TestPrint::textThatDoesNotFitIsMarkedOnScreen()
{
    QFETCH(QString, design);
    QFETCH(QStringList, values);
    QFETCH(bool, marked);
    const LabelPage page = *DesignFile::read(design).page;
    LabelRecord row;
    for (int i = 0; i < values.size(); ++i)
        row.setValue(i == 0 ? LabelColumn::Code : LabelColumn(int(LabelColumn::Info1) + i - 1), values[i]);
    // The mark is red; labels are black and white.
    const auto redPixels = [&](bool onScreen) {
        const double pxPerMm = 300 / 25.4;
        QImage image((page.sheet.labelSize * pxPerMm).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintLabel(painter, page, QRectF(QPointF(), page.sheet.labelSize), row, QImage(), {pxPerMm, 300 / 72.0, onScreen});
        painter.end();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
        return red;
    };
    QCOMPARE(redPixels(true) > 0, marked);
    QCOMPARE(redPixels(false), 0); // paper never shows it
}

void TestPrint::pdfHoldsEveryLabelInGridOrder_data()
{
    QTest::addColumn<QString>("designPath");
    QTest::newRow("A4 sheet of 3 x 8") << starterDesign;
    QTest::newRow("roll of single labels") << rollDesign;
}

void TestPrint::pdfHoldsEveryLabelInGridOrder()
{
    QFETCH(QString, designPath);
    if (!QrLabels::haveTool(QStringLiteral("pdftoppm")) || !QrLabels::haveTool(QStringLiteral("zbarimg")))
        QSKIP("needs pdftoppm and zbarimg (scripts/test installs them)");
    QList<Label> labels;
    QList<QPair<QString, int>> expected;
    for (int i = 1; i <= 9; ++i) {
        const QString code = QStringLiteral("LBL-%1").arg(i, 6, 10, QLatin1Char('0'));
        const int quantity = designPath == rollDesign ? i % 2 : (i % 4) + 1; // 26 labels on the sheet
        labels.append({code, QString::number(quantity)});
        expected.append({code, quantity});
    }
    LabelDb db(labels);
    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));

    PrintListDataSet data(db.store.quDataListPrn);
    LabelReport report(data);
    report.LoadFromFile(designPath);
    const PreparedReport prepared = report.PrepareReport();
    const int perPage = report.design().page->sheet.labelsPerPage();
    QCOMPARE(prepared.labelCount(), repeated(expected).size());
    QCOMPARE(prepared.pageCount(), (prepared.labelCount() + perPage - 1) / perPage);

    const QString pdf = db.folder.file(QStringLiteral("labels.pdf"));
    ReportOutput::savePdf(prepared, pdf, QStringLiteral("labels"));
    // Each distinct picture decoded once for the job; the PDF holds one image per page.
    const int distinct = designPath == rollDesign ? 5 : 9;
    QCOMPARE(prepared.distinctPictureCount(), distinct);
    QCOMPARE(TestFiles::read(pdf).count("/Subtype /Image"), prepared.pageCount());
    QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(report.design().page->sheet)), filledPages(repeated(expected), perPage));
}

// A picture already in a recent page's image is drawn from there; one that is not 1-bit is
// drawn on its own; every part shows its picture's pixels.
void TestPrint::pageImagesHoldEachPictureOnce()
{
    const auto mono = [](int size, int seed) {
        QImage image(size, size + 3, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, (x * seed + y * 7 + x * y) % 5 < 2 ? 0xff000000 : 0xffffffff);
        return printablePicture(image);
    };
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const QImage a = mono(21, 3), b = mono(29, 5), c = mono(13, 11);
    PictureAtlas atlas(2);
    atlas.addPage({{"a", a}, {"b", b}, {"a", a}, {"grey", grey}});
    const auto first = atlas.part("a");
    QVERIFY(first);
    atlas.addPage({{"b", b}, {"c", c}});
    QCOMPARE(atlas.part("b")->image.cacheKey(), first->image.cacheKey());
    QVERIFY(atlas.part("c")->image.cacheKey() != first->image.cacheKey());
    QVERIFY(!atlas.part("grey"));
    for (const auto &[value, picture] : {std::pair{"a", a}, {"b", b}, {"c", c}}) {
        const auto part = atlas.part(value);
        QCOMPARE(part->area.size(), picture.size());
        QCOMPARE(part->image.copy(part->area).convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));
    }
    // Beyond its capacity the least recently used page image is let go.
    atlas.addPage({{"d", mono(9, 2)}});
    atlas.addPage({{"e", mono(9, 4)}});
    QVERIFY(!atlas.part("a"));
}

void TestPrint::showReportNeedsPagesAndReportsBrokenPictures()
{
    LabelDb db({{QStringLiteral("A"), QStringLiteral("0")}, {QStringLiteral("B"), QStringLiteral("2")}});
    PrintListDataSet data(db.store.quDataListPrn);
    LabelReport report(data);
    // The preview counts the labels it is shown; the engine's messages are warnings.
    struct Previews : LabelReport::Preview
    {
        void show(const PreparedReport &r, QWidget *) override { labels.append(r.labelCount()); }
        QList<int> labels;
    } preview;
    const QList<int> &previews = preview.labels;
    FakeDialogs dialogs;
    const QStringList &messages = dialogs.warnings;
    report.attach(&preview, nullptr, &dialogs);
    report.LoadFromFile(starterDesign);

    PrintJob(db.store).run(PrintJob::CurrentRecord); // A: no labels, no page, no preview
    report.ShowReport();
    QVERIFY(previews.isEmpty());

    db.store.quDataList.next();
    PrintJob(db.store).run(PrintJob::CurrentRecord);
    report.ShowReport();
    QCOMPARE(previews, QList<int>{2});

    // A picture that claims to be PNG but is not: the engine says which and why, and shows nothing.
    db.store.SQLCon.exec(QStringLiteral("update datalist set QRIMAGE = :p where QRCODE = 'B'"),
                         {{QStringLiteral(":p"), QByteArray("\x03\x00\x00\x00pngjunk", 11)}});
    db.store.Commit();
    db.store.OpenTable();
    db.store.quDataList.next();
    PrintJob(db.store).run(PrintJob::CurrentRecord);
    report.ShowReport();
    QCOMPARE(previews.size(), 1);
    QCOMPARE(messages.size(), 1);
    const QString namesTheRecord = Msg::recordPictureNotReadable(QStringLiteral("B"), QString()).chopped(2); // "... ("
    QVERIFY2(messages.first().startsWith(namesTheRecord), qPrintable(messages.first()));

    // A design without a page prints nothing.
    report.design() = LabelDesign();
    report.ShowReport();
    QCOMPARE(previews.size(), 1);
}

void TestPrint::printingRefusesUnknownPrinters()
{
    WorkingFolder folder;
    const LabelDesign design = DesignFile::read(starterDesign);
    const PreparedReport prepared(*design.page, std::make_shared<LabelRows>(QVector<LabelRecord>{LabelRecord()}));
    for (const QString &name : {QString(), QStringLiteral("no-such-printer-here")}) {
        try {
            ReportOutput::print(prepared, {name, QStringLiteral("labels")});
            QFAIL("printed on a printer that does not exist");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Selected printer is not valid"));
        }
    }
    QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());

    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    FakeDialogs dialogs;
    const QStringList &messages = dialogs.warnings;
    report.attach(nullptr, nullptr, &dialogs);
    SystemPrinter printers({QStringLiteral("listed-but-not-installed")}, -1);
    QVERIFY(!report.ChangePrinter(-1, 0, printers));
    QVERIFY(!report.ChangePrinter(-1, 5, printers));
    QCOMPARE(messages, QStringList(2, QStringLiteral("Selected printer is not valid")));
    QCOMPARE(printers.PrinterIndex(), -1);
}

void TestPrint::printsThroughCupsQueuesAndSwitchesBetweenThem()
{
    const auto queues = PdfQueues::fromEnvironment();
    if (!queues)
        QSKIP("needs the CUPS PDF queues that scripts/test sets up");
    QVERIFY2(QrLabels::haveTool(QStringLiteral("lpstat")), "scripts/test promised CUPS but lpstat is missing");

    LabelDb db({{QStringLiteral("LBL-000001"), QStringLiteral("2")},
                {QStringLiteral("LBL-000002"), QStringLiteral("0")},
                {QStringLiteral("LBL-000003"), QStringLiteral("25")},
                {QStringLiteral("LBL-000004"), QStringLiteral("1")}});
    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));
    PrintListDataSet data(db.store.quDataListPrn);
    LabelReport report(data);
    FakeDialogs dialogs;
    const QStringList &messages = dialogs.warnings;
    report.attach(nullptr, nullptr, &dialogs);
    report.LoadFromFile(starterDesign);
    const PreparedReport prepared = report.PrepareReport();
    const QStringList expected = filledPages(repeated({{"LBL-000001", 2}, {"LBL-000003", 25}, {"LBL-000004", 1}}), 24);

    SystemPrinter printers = SystemPrinter::fromSystem();
    const QString a = queues->names[0], b = queues->names[1];
    const int ia = int(printers.printers().indexOf(a)), ib = int(printers.printers().indexOf(b));
    QVERIFY2(ia >= 0 && ib >= 0, qPrintable(printers.printers().join(QLatin1Char(','))));
    printers.setPrinterIndex(ia);

    for (const auto &[from, to, queue] : {std::tuple{ia, ia, a}, std::tuple{ia, ib, b}, std::tuple{ib, ia, a}}) {
        if (from != to)
            QVERIFY(report.ChangePrinter(from, to, printers));
        QCOMPARE(printers.currentName(), queue);
        queues->clear(a);
        queues->clear(b);
        ReportOutput::print(prepared, {printers.currentName(), QStringLiteral("sigilora-labels")});
        const QString pdf = queues->waitForPdf(queue);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF from %1").arg(queue)));
        QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(report.design().page->sheet)), expected);
        QVERIFY(QDir(queues->outputDir(queue == a ? b : a)).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }
    // A printer that cannot be selected leaves the one chosen before.
    QVERIFY(!report.ChangePrinter(ia, int(printers.printers().size()), printers));
    QCOMPARE(printers.currentName(), a);
    QCOMPARE(messages, QStringList{QStringLiteral("Selected printer is not valid")});
}

void TestPrint::editorStepsUndoAndRedo()
{
    LabelPage page;
    DesignEditor editor(page);
    int changes = 0;
    connect(&editor, &DesignEditor::changed, this, [&] { ++changes; });

    const int text = editor.addObject(DesignObject::makeText(QRectF(1, 1, 20, 5), QStringLiteral("[QRCODE]")));
    const int picture = editor.addObject(DesignObject::makePicture(QRectF(30, 1, 20, 20)));
    QCOMPARE(page.objects.size(), 2);
    // One drag of many small moves is one step; the next drag is another.
    for (int x = 2; x <= 10; ++x)
        editor.setObjectRect(text, QRectF(x, 1, 20, 5), 1);
    editor.setObjectRect(text, QRectF(10, 1, 25, 8), 2); // resize
    editor.removeObject(picture);
    SheetLayout sheet = page.sheet;
    sheet.columns = 3;
    editor.changeSheet(sheet);
    QCOMPARE(page.objects.size(), 1);
    QCOMPARE(page.objects[0].rect, QRectF(10, 1, 25, 8));
    QCOMPARE(editor.undoStack().count(), 6);
    QVERIFY(editor.isModified());

    const LabelPage end = page;
    editor.undo(); // sheet
    QCOMPARE(page.sheet.columns, 1);
    editor.undo(); // delete
    QCOMPARE(page.objects.size(), 2);
    editor.undo(); // resize
    QCOMPARE(page.objects[0].rect, QRectF(10, 1, 20, 5));
    editor.undo(); // the whole drag
    QCOMPARE(page.objects[0].rect, QRectF(1, 1, 20, 5));
    for (int i = 0; i < 4; ++i)
        editor.redo();
    QCOMPARE(page, end);
    QVERIFY(changes > 0);

    // What the design file would refuse, or takes long to draw on every label, is not made.
    sheet.rows = 0;
    QVERIFY_THROWS_EXCEPTION(InputRefused, editor.changeSheet(sheet));
    const QString long10k(LabelPage::MaxTextChars, QLatin1Char('w'));
    QVERIFY_THROWS_EXCEPTION(InputRefused, editor.changeObject(0, DesignObject::makeText(QRectF(), long10k + QLatin1Char('w'))));
    editor.changeObject(0, DesignObject::makeText(QRectF(), long10k));
    QVERIFY_THROWS_EXCEPTION(InputRefused, editor.paste(QVector<DesignObject>(2, page.objects[0])));
    editor.undo();
    QCOMPARE(page, end);
    editor.markSaved();
    QVERIFY(!editor.isModified());
}

void TestPrint::previewPagesZoomsPrintsAndSaves()
{
    QList<Label> labels;
    for (int i = 1; i <= 5; ++i)
        labels.append({QStringLiteral("P%1").arg(i), QStringLiteral("6")}); // 30 labels: 2 pages
    LabelDb db(labels);
    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));
    PrintListDataSet data(db.store.quDataListPrn);
    LabelReport report(data);
    report.LoadFromFile(starterDesign);

    ReportPreview preview(report, {[] { return QStringList(); }, [] { return QString(); }, {}}); // no printer installed
    FakeDialogs dialogs;
    report.attach(&preview, nullptr, &dialogs);
    dialogs.fileAnswers = {QString(), db.folder.file(QStringLiteral("saved.pdf"))};
    preview.setDialogs(&dialogs);
    int shown = 0;
    preview.setRunner([&](PreviewWindow &window) {
        ++shown;
        QCOMPARE(window.pageCount(), 2);
        QCOMPARE(window.pageText(), QStringLiteral("Halaman 1 dari 2  (100%)"));
        window.previousPage();
        QCOMPARE(window.currentPage(), 0);
        window.lastPage();
        window.nextPage();
        QCOMPARE(window.currentPage(), 1);
        for (int i = 0; i < 20; ++i)
            window.zoomIn();
        QCOMPARE(window.zoom(), PreviewWindow::MaxZoom);
        for (int i = 0; i < 20; ++i)
            window.zoomOut();
        QCOMPARE(window.zoom(), PreviewWindow::MinZoom);

        // The second page holds 6 labels; the preview shows them where the paper has them.
        const QImage page = window.renderPage(1, 1.0);
        QCOMPARE(page.size(), QSize(794, 1123)); // A4 at 96 dpi
        if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty()) {
            window.renderPage(0, 1.0).save(dir + QStringLiteral("/preview-page1.png"));
            window.setZoom(0.6);
            window.resize(800, 700);
            window.grab().save(dir + QStringLiteral("/preview-window.png"));
        }

        // Without a printer the dialog opens all the same, to add one on the network; cancelled,
        // nothing is printed.
        window.printReport();
        QCOMPARE(window.statusText(), QString());
        QVERIFY(window.savePdf().isEmpty()); // cancelled
        QCOMPARE(window.savePdf(), db.folder.file(QStringLiteral("saved.pdf")));
    });
    report.ShowReport();
    QCOMPARE(shown, 1);
    QCOMPARE(QDir(db.folder.path()).entryList({QStringLiteral("*.pdf")}), QStringList{QStringLiteral("saved.pdf")});
    if (QrLabels::haveTool(QStringLiteral("pdfinfo")))
        QCOMPARE(QrLabels::pdfPageCount(db.folder.file(QStringLiteral("saved.pdf"))), 2);
}

void TestPrint::designerEditsAndSavesTheDesign()
{
    WorkingFolder folder;
    write(folder.file(QStringLiteral("mine.lrf")), read(rollDesign));
    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    QVERIFY_THROWS_EXCEPTION(AppError, report.DesignReport()); // no designer component yet

    LabelDesigner designer(report);
    const QString saveAsAnswer = folder.file(QStringLiteral("copy.lrf"));
    FakeDialogs dialogs;
    report.attach(nullptr, &designer, &dialogs);
    dialogs.fileAnswers = {saveAsAnswer};
    designer.setDialogs(&dialogs);
    LabelDesign saved;
    designer.setRunner([&](DesignerWindow &window) {
        DesignEditor &editor = window.editor();
        const int before = int(editor.page().objects.size());
        const int field = window.addField(QStringLiteral("INFO3"));
        QCOMPARE(editor.page().objects[field].text, QStringLiteral("[INFO3]"));
        QCOMPARE(window.canvas().selected(), field);

        // Drag the new object 5 mm right and 2 mm down with the mouse, then its corner handle.
        DesignCanvas &canvas = window.canvas();
        canvas.resize(700, 500);
        const auto mouse = [&](QEvent::Type type, const QPointF &mm) {
            QMouseEvent event(type, canvas.toPx(mm), canvas.mapToGlobal(canvas.toPx(mm)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &event);
        };
        const QRectF start = editor.page().objects[field].rect;
        mouse(QEvent::MouseButtonPress, start.center());
        mouse(QEvent::MouseMove, start.center() + QPointF(2, 1));
        mouse(QEvent::MouseMove, start.center() + QPointF(5, 2));
        mouse(QEvent::MouseButtonRelease, start.center() + QPointF(5, 2));
        QCOMPARE(editor.page().objects[field].rect, start.translated(5, 2));
        mouse(QEvent::MouseButtonPress, editor.page().objects[field].rect.bottomRight());
        mouse(QEvent::MouseMove, editor.page().objects[field].rect.bottomRight() + QPointF(3, 1));
        mouse(QEvent::MouseButtonRelease, editor.page().objects[field].rect.bottomRight() + QPointF(3, 1));
        QCOMPARE(editor.page().objects[field].rect.size(), start.size() + QSizeF(3, 1));
        editor.undo(); // the resize
        editor.undo(); // the whole drag
        QCOMPARE(editor.page().objects[field].rect, start);
        editor.redo();

        window.addFrame();
        window.deleteSelected();
        const int picture = window.addPicture();
        canvas.select(picture);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &del);
        QCOMPARE(editor.page().objects.size(), before + 1);

        SheetLayout sheet = editor.page().sheet;
        sheet.columns = 2;
        sheet.gap = QSizeF(3, 0);
        editor.changeSheet(sheet);
        if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty()) {
            window.resize(1100, 650);
            window.grab().save(dir + QStringLiteral("/designer-window.png"));
        }
        window.save();
        saved = report.design();
        window.addText(QStringLiteral("after saving"));
        QVERIFY(window.saveAs());
    });

    report.LoadFromFile(QStringLiteral("mine.lrf"));
    report.DesignReport();
    QCOMPARE(DesignFile::read(folder.file(QStringLiteral("mine.lrf"))), saved);
    QCOMPARE(report.fileName(), saveAsAnswer);
    QCOMPARE(DesignFile::read(saveAsAnswer), report.design());
    QCOMPARE(dialogs.fileDialogs, QStringList{"Report and Desain Files (*.lrf)"});
    QCOMPARE(report.design().page->objects.last().text, QStringLiteral("after saving"));

    // A design without a page gets an empty one before the designer opens.
    write(folder.file(QStringLiteral("blank.lrf")), DesignFile::serialize(LabelDesign()));
    report.LoadFromFile(QStringLiteral("blank.lrf"));
    designer.setRunner([&](DesignerWindow &window) { QVERIFY(window.editor().page().objects.isEmpty()); });
    report.DesignReport();
    QCOMPARE(report.design().page, std::optional(LabelPage()));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
