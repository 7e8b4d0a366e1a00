// Printing to real sheets and printers: the print list read in pages, exact page sizes, the first
// label on a partly used sheet, copies and page ranges, calibration and its test print, papers
// a printer does not offer, and the print dialog.
#include "core/AppError.h"
#include "core/DecimalText.h"
#include "core/Messages.h"
#include "label/DesignFile.h"
#include "label/PictureCache.h"
#include "label/PrintListDataSet.h"
#include "output/EncoderSymbols.h"
#include "output/LabelReport.h"
#include "output/PdfMediaBox.h"
#include "output/PrinterCalibration.h"
#include "output/PrinterPaper.h"
#include "output/PrinterState.h"
#include "output/ReportOutput.h"
#include "output/TestSheet.h"
#include "preview/PreviewWindow.h"
#include "preview/PrintDialog.h"
#include "preview/ReportPreview.h"
#include "store/PrintJob.h"
#include "store/StoredPicture.h"
#include "tests/support/Errors.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/PrintFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "ui/LengthBox.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace TestFiles;

// Makes the enum a Qt meta type, so that the printer state table can hold it in a test column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(PrintQueue::QueueState)

namespace {

// The design paths are fixed at compile time from the source folder, so the tests find these files
// whatever the working directory is.
const QString starterDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf");
const QString rollDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf");

// Pads the number with zeros to six digits: code(7) gives LBL-000007. The fixed width keeps text
// order and number order the same.
QString code(int i)
{
    return QStringLiteral("LBL-%1").arg(i, 6, 10, QLatin1Char('0'));
}

// n labels LBL-000001... with quantity 1, printed, and the report over them.
struct Job
{
    // Goes the whole way from records to a loaded design. PrintJob takes the records of the opened
    // table, so the table is opened first, and the caller still has to call PrepareReport to get
    // pages.
    explicit Job(int n, const QString &design = starterDesign)
    {
        QList<Label> labels;
        for (int i = 1; i <= n; ++i)
            labels.append({code(i), QStringLiteral("1")});
        db.add(labels);
        db.store.OpenTable();
        // A failed QVERIFY would only leave this constructor and the test would go on without a
        // print list, so a job that was not made ends the whole run.
        if (!PrintJob(db.store).run(PrintJob::AllRecords))
            qFatal("no print job");
        report.LoadFromFile(design);
    }

    // Both ends are included: codes(25, 60) gives 36 codes, the labels of pages 2 and 3 when a
    // page holds 24.
    QStringList codes(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << code(i);
        return out;
    }

    // The order of these three members matters: data refers to the print list inside db, and
    // report refers to data. They are built in this order and destroyed in reverse, so nothing
    // outlives what it refers to.
    LabelDb db;
    PrintListDataSet data{db.store.quDataListPrn};
    LabelReport report{data};
};

// The 50 x 25 mm roll design: one label a page, the symbol at (2, 2) in a 21 mm box.
LabelDesign rollDesign50x25()
{
    // Starts from the shipped roll design and changes the copy in memory. Page and label get the
    // same size, so one label fills one page.
    LabelDesign design = DesignFile::read(rollDesign);
    SheetLayout &sheet = design.page->sheet;
    sheet.pageSize = customPageSize(QSizeF(50, 25));
    sheet.labelSize = QSizeF(50, 25);
    // Relies on the symbol being the first object of the roll design. The box ends at 23 mm both
    // ways, inside the label's height of 25 mm.
    design.page->objects[0].rect = QRectF(2, 2, 21, 21);
    return design;
}

// The symbol's dark modules on a rendered page, in page millimetres, searched in a part of it.
QRectF symbolMm(const QImage &page, int dpi, const QRectF &regionMm)
{
    // Pixels per millimetre: at 600 dpi this is 23.6, so one pixel is about 0.04 mm and the usual
    // tolerance of 0.1 mm is a little over two pixels.
    const double k = dpi / 25.4;
    const QRect px = QrLabels::darkBounds(page, QRectF(regionMm.topLeft() * k, regionMm.size() * k).toRect());
    // The size is converted on its own rather than the lower right corner, because QRect counts
    // that corner as the last pixel inside and the result would come out one pixel short.
    return QRectF(QPointF(px.topLeft()) / k, QSizeF(px.size()) / k);
}

// The default suits positions measured on rendered pages. Paper sizes need a tighter value,
// because rounding to whole points can shift them by less than 0.1 mm.
bool nearMm(double a, double b, double tolerance = 0.1)
{
    return std::abs(a - b) <= tolerance;
}

// Prints on a queue and returns its PDF.
QString printOn(const PdfQueues &queues, const PagedDocument &document, ReportOutput::PrintRequest request)
{
    // All queues are emptied, not just the one printed on, so that the PDF found afterwards can
    // only come from this print.
    for (const QString &q : queues.names)
        queues.clear(q);
    // print gives false when it was stopped, and nothing here stops it. Its errors are exceptions
    // and pass through to the test.
    if (!ReportOutput::print(document, request))
        qFatal("print stopped");
    return queues.waitForPdf(request.printer);
}

} // namespace

// QTest runs the slots in the order declared here. A slot ending in _data is not a test itself: it
// fills the table for the test of the same name, which then runs once for each row. The class has
// no fields. What the printing tests do share is the CUPS queues, so they empty a queue before
// they look for output in it.
class TestPrintOutput : public QObject
{
    Q_OBJECT
private slots:
    void eachConnectionPrintsItsOwnJob();
    void blackAndWhitePicturesBecomeBitMaps_data();
    void blackAndWhitePicturesBecomeBitMaps();
    void mediaBoxSurvivesAnyCutOfTheWrites_data();
    void mediaBoxSurvivesAnyCutOfTheWrites();
    void pdfPagesHaveTheDesignsPaperSize_data();
    void pdfPagesHaveTheDesignsPaperSize();
    void rollLabelsLandWhereTheDesignPutsThem();
    void pdfStaysSmallAndDecodes();
    void startLabelLeavesThePositionsBeforeItEmpty();
    void copiesAndPageRangeAtThePrinter();
    void calibrationMovesOnlyItsPrinter();
    void calibrationFileKeepsEachPrinter();
    void testPrintOutlinesEveryLabelAndNamesThePrinter();
    void paperThePrinterDoesNotOffer_data();
    void paperThePrinterDoesNotOffer();
    void stoppingLeavesNothingBehind();
    void printDialogChoosesPrinterRangeStartAndOffset();
    void lengthFieldsTakeADotOrAComma_data();
    void lengthFieldsTakeADotOrAComma();
    void calibrationFileThatCannotBeUsedDoesNotStopPrinting();
    void printerStatesAreNamed_data();
    void printerStatesAreNamed();
    void previewStartsOnThePage();
    void previewPrintsThroughTheDialogAndSaysWhatWentWhere();
    void previewCommandsReportTheirErrors();
    void previewPrintOfBarcodesKeepsEachPageItsOwnLabels();
    void symbolsOfAPageOutliveARepaintThatNeedsOthers();
};

void TestPrintOutput::eachConnectionPrintsItsOwnJob()
{
    // Two copies on one file, each with its connection, making and reading jobs in turn.
    LabelDb a({{QStringLiteral("AAA1"), QStringLiteral("2")},
               {QStringLiteral("AAA2"), QStringLiteral("1")},
               {QStringLiteral("AAA3"), QStringLiteral("3")},
               {QStringLiteral("BBB1"), QStringLiteral("4")},
               {QStringLiteral("BBB2"), QStringLiteral("1")}});
    // A second store on the same database file stands for the second copy of the program. Its
    // print list must stay apart from the first one's.
    LabelStore b;
    b.connect(LabelStore::databaseFileName());
    const auto codes = [](const QVector<LabelRecord> &rows) {
        QStringList out;
        for (const LabelRecord &r : rows)
            out << r.code();
        return out;
    };
    // Quantities 2, 1 and 3 spread out to six rows, one for each label to print, with the copies
    // of a record side by side.
    const QStringList jobA{"AAA1", "AAA1", "AAA2", "AAA3", "AAA3", "AAA3"};
    // The filter decides what AllRecords means: of the five records in the table only the three
    // AAA ones enter this job.
    a.store.OpenTable(QStringLiteral("QRCODE like 'AAA%'"));
    QVERIFY(PrintJob(a.store).run(PrintJob::AllRecords));
    // A reference, not a copy: the same list object serves the later jobs of this store, so the
    // checks further down see each new job through it.
    const PrintList &list = a.store.quDataListPrn;
    QCOMPARE(codes(list.readRows(0, 2)), jobA.mid(0, 2));
    b.OpenTable(QStringLiteral("QRCODE like 'BBB%'"));
    QVERIFY(PrintJob(b).run(PrintJob::AllRecords));
    // Asked again after the other connection has made its job. A list shared between connections
    // would now hold the BBB rows.
    QCOMPARE(list.rowCount(), 6);
    QCOMPARE(codes(list.readRows(0, 6)), jobA);
    // readRows takes a first row and a count. Rows 1 to 3 are the second AAA1, the only AAA2 and
    // the first AAA3.
    QCOMPARE(codes(list.readRows(1, 3)), jobA.mid(1, 3)); // from inside one record to inside another
    // A count that runs past the end is cut: of ten rows asked for from row 5, one is left.
    QCOMPARE(codes(list.readRows(5, 10)), jobA.mid(5));
    // Starting exactly at the row count is allowed and gives no rows.
    QVERIFY(list.readRows(6, 1).isEmpty());
    QCOMPARE(codes(b.quDataListPrn.readRows(0, 10)), QStringList({"BBB1", "BBB1", "BBB1", "BBB1", "BBB2"}));
    QVERIFY(PrintJob(a.store).run(PrintJob::CurrentRecord)); // a new job of A's leaves B's alone
    // The current record is the first one, AAA1 with quantity 2, so the new job has two rows where
    // the old one had six.
    QCOMPARE(codes(list.readRows(0, 10)), jobA.mid(0, 2));
    QCOMPARE(b.quDataListPrn.rowCount(), 5);

    // The job keeps the text it was made with; a record deleted since stops the pages that hold
    // it with a message rather than printing something else.
    QVERIFY(PrintJob(a.store).run(PrintJob::AllRecords));
    // The other connection changes the records after the job was made, both changes in one
    // transaction.
    b.SQLCon.commitOrRollBack([&] {
        b.SQLCon.exec(QStringLiteral("update datalist set INFO1 = 'changed' where QRCODE = 'AAA2'"));
        b.SQLCon.exec(QStringLiteral("delete from datalist where QRCODE = 'AAA3'"));
    });
    // Row 2 is the AAA2 label, after the two of AAA1. It still shows the text from when the job
    // was made, although the record now says otherwise.
    QCOMPARE(list.readRows(2, 1).value(0).textOf(LabelColumn::Info1), QStringLiteral("Box AAA2"));
    // Rows 0 to 2 hold no AAA3, so the deleted record does not get in their way.
    QCOMPARE(codes(list.readRows(0, 3)), jobA.mid(0, 3));
    // Rows 2 to 5 reach into the AAA3 labels, so the whole read fails and the message names the
    // missing record.
    QCOMPARE(errorOf([&] { list.readRows(2, 4); }), Msg::printedRecordGone(QStringLiteral("AAA3")));
    a.store.Commit(); // a commit closes it like every query
    QCOMPARE(list.rowCount(), 0);
}

void TestPrintOutput::blackAndWhitePicturesBecomeBitMaps_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("bitMap");
    // In a 1-bit image, fill and setPixel take indexes into the colour table. Index 0 is white
    // here, the reverse of the order the result must have, so the conversion has to turn the bits
    // along with the table.
    QImage whiteFirst(8, 8, QImage::Format_Mono);
    whiteFirst.setColorTable({0xffffffff, 0xff000000});
    whiteFirst.fill(0);
    whiteFirst.setPixel(2, 3, 1);
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    rgb.setPixel(2, 3, 0xff000000);
    // Differs from the picture before it by one pixel, which shows that a single grey pixel is
    // enough to keep a picture out of the 1-bit format.
    QImage grey = rgb;
    grey.setPixel(5, 5, 0xff808080);
    QTest::newRow("1-bit, white first (as the encoder writes)") << whiteFirst << true;
    QTest::newRow("RGB, only black and white") << rgb << true;
    QTest::newRow("a grey pixel") << grey << false;
}

void TestPrintOutput::blackAndWhitePicturesBecomeBitMaps()
{
    QFETCH(QImage, image);
    QFETCH(bool, bitMap);
    const QImage out = printablePicture(image);
    QCOMPARE(out.format() == QImage::Format_Mono, bitMap);
    if (bitMap) // black first is what the PDF writer stores as a bit map
        QCOMPARE(out.colorTable(), QList<QRgb>({0xff000000, 0xffffffff}));
    // Compares colours, not stored bits. A colour table turned round without its bits would pass
    // the check of the table above and fail here with black and white swapped.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(out.pixel(x, y), image.pixel(x, y));
}

void TestPrintOutput::mediaBoxSurvivesAnyCutOfTheWrites_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<int>("boxes");
    // The page box as written before the exact size replaces it: 50 x 25 mm is 141.73 x 70.87
    // points, rounded up here to 142 x 71.
    const QByteArray box = "/MediaBox [0 0 142.000000 71.000000]";
    // Two boxes belong to page objects and are replaced. The third piece of the same text lies
    // inside a stream, which is page data and must come through untouched.
    QTest::newRow("pages and a stream") << "1 0 obj\n<<\n/Type /Page\n" + box + "\n>>\nendobj\n2 0 obj\n<< " + box
            + " >>\nstream\n/MediaBox [0 0 1\nendstream\n"
                                        << 2;
    // The first opening is followed by 120 digits and no bracket within the limit, so it is given
    // up and left alone. The search must then still find the real box after it.
    QTest::newRow("no ] within 96 bytes, then a box") << "/MediaBox [0 0 " + QByteArray(120, '7') + "\n" + box + "\n" << 1;
    // When the first opening is given up, the search has to go on inside the text already looked
    // at. Jumping ahead to the far bracket would pass over the box that stands before it.
    QTest::newRow("a far ], a box inside") << "/MediaBox [xx " + QByteArray(100, ' ') + box + " ]\n" << 1;
    // The numbers "0 0 142 71" are 10 characters, so 86 spaces make exactly 96 bytes between the
    // brackets, the longest box that is still replaced.
    QTest::newRow("96 bytes of numbers") << "/MediaBox [0 0 142 71" + QByteArray(96 - 10, ' ') + "]\n" << 1;
    // One byte over the limit: this box stays as it is, and only the ordinary one after it counts.
    QTest::newRow("97 bytes of numbers") << "/MediaBox [0 0 142 71" + QByteArray(97 - 10, ' ') + "]\n" + box << 1;
}

void TestPrintOutput::mediaBoxSurvivesAnyCutOfTheWrites()
{
    QFETCH(QByteArray, pdf);
    QFETCH(int, boxes);
    // A point is 1/72 inch and an inch 25.4 mm, so this is 141.732283 x 70.866142 points, the
    // numbers looked for in the output below.
    const QSizeF exact = QSizeF(50, 25) * (72 / 25.4);
    // Sends the PDF through the filter in pieces of the given length, the last one possibly
    // shorter. Closing the filter comes before its output is read, so that bytes it may have held
    // back, waiting for the rest of a box, have been written.
    const auto filtered = [&](qsizetype cut) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        PdfMediaBox box(buffer, exact);
        box.open(QIODevice::WriteOnly);
        for (qsizetype i = 0; i < pdf.size(); i += cut)
            box.write(pdf.mid(i, cut));
        box.close();
        return std::make_pair(out, box.boxesWritten());
    };
    // The result of one single write is the standard that the cut writes are compared with.
    const auto [whole, wholeBoxes] = filtered(pdf.size()); // one single write
    QCOMPARE(wholeBoxes, boxes);
    QCOMPARE(whole.size(), pdf.size()); // offsets in the cross-reference table stay right
    // The closing bracket is left out of the search text, because a shorter number may need
    // filling with spaces before it to keep the length of the file.
    QCOMPARE(int(whole.count("/MediaBox [0 0 141.732283 70.866142")), boxes);
    // One byte splits at each possible place, 11 is the length of "/MediaBox [", 97 is one more
    // than the longest box, and 4096 is longer than these inputs and so comes down to a single
    // write again.
    for (const int cut : {1, 3, 7, 11, 64, 97, 4096}) {
        const auto [out, written] = filtered(cut);
        QVERIFY2(out == whole, qPrintable(QStringLiteral("%1-byte writes").arg(cut)));
        QCOMPARE(written, boxes);
    }
}

void TestPrintOutput::pdfPagesHaveTheDesignsPaperSize_data()
{
    QTest::addColumn<QPageSize>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::newRow("A4") << QPageSize(QPageSize::A4) << false << QSizeF(210, 297);
    // The size is given upright, as A5 is defined, and the orientation turns it: 148 x 210 becomes
    // 210 x 148.
    QTest::newRow("A5 landscape") << QPageSize(QPageSize::A5) << true << QSizeF(210, 148);
    QTest::newRow("roll 50 x 25") << customPageSize(QSizeF(50, 25)) << false << QSizeF(50, 25);
    QTest::newRow("4 x 6 inch landscape") << customPageSize(QSizeF(101.6, 152.4)) << true << QSizeF(152.4, 101.6);
    // 35.2 mm is 99.78 points, which rounds up to 100. The rounded number then has one digit more
    // than the exact one, and the replacement must still fill the same space.
    QTest::newRow("99.9 x 9.9 (rounds up a digit)") << customPageSize(QSizeF(99.9, 35.2)) << false << QSizeF(99.9, 35.2);
}

void TestPrintOutput::pdfPagesHaveTheDesignsPaperSize()
{
    QFETCH(QPageSize, size);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, paperMm);
    if (!QrLabels::haveTool(QStringLiteral("pdfinfo")))
        QSKIP("needs pdfinfo (scripts/test installs it)");
    Job job(3);
    // A reference into the report's own design. The changes made through it have to come before
    // PrepareReport, which lays out the pages.
    LabelPage &page = *job.report.design().page;
    page.sheet.pageSize = size;
    page.sheet.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // One label to a page, so the three labels give three pages and the size of each can be
    // checked.
    page.sheet.columns = page.sheet.rows = 1;
    const QString pdf = job.db.folder.file(QStringLiteral("size.pdf"));
    QVERIFY(ReportOutput::savePdf(job.report.PrepareReport(), pdf, QStringLiteral("t")));
    const QList<QSizeF> sizes = QrLabels::pageSizesPt(pdf);
    QCOMPARE(sizes.size(), 3);
    for (const QSizeF &pt : sizes) {
        const QSizeF mm = pt * (25.4 / 72);
        // The tolerance is tighter than usual on purpose. A 50 mm width rounded up to 142 points
        // would read 50.09 mm, which 0.1 mm would let through and 0.01 mm does not.
        QVERIFY2(nearMm(mm.width(), paperMm.width(), 0.01) && nearMm(mm.height(), paperMm.height(), 0.01),
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(mm.width()).arg(mm.height())));
    }
}

void TestPrintOutput::rollLabelsLandWhereTheDesignPutsThem()
{
    if (!QrLabels::haveTool(QStringLiteral("pdftoppm")))
        QSKIP("needs pdftoppm (scripts/test installs it)");
    Job job(2);
    job.report.design() = rollDesign50x25();
    const PreparedReport prepared = job.report.PrepareReport();
    QCOMPARE(prepared.pageCount(), 2);

    // Where the design puts the symbol's modules: the picture scaled into its 21 mm box.
    const QImage picture = StoredPicture::read(QrLabels::storedPicture(code(1)));
    const QRect modules = QrLabels::darkBounds(picture.convertToFormat(QImage::Format_RGB32), picture.rect());
    // One factor serves both directions, which holds for square pictures in the square box.
    const double mmPerPx = 21.0 / picture.width();
    // Box corner plus scaled pixel position. In a picture 210 pixels wide, for example, a pixel is
    // 0.1 mm, and a module edge at pixel 10 would lie at 2 + 1 = 3 mm.
    const QRectF expected(2 + modules.x() * mmPerPx, 2 + modules.y() * mmPerPx, modules.width() * mmPerPx,
                          modules.height() * mmPerPx);

    // Used for the saved file and again for the queue's output, so both are held to the same
    // position. A failed check inside it is recorded but leaves only this lambda, not the test.
    const auto check = [&](const QString &pdf) {
        const QList<QSizeF> sizes = QrLabels::pageSizesPt(pdf);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(nearMm(sizes[0].width() * 25.4 / 72, 50) && nearMm(sizes[0].height() * 25.4 / 72, 25));
        // The left 25 mm take in the whole symbol box, which ends at 23 mm. Dark parts further
        // right would widen the bounds and spoil the comparison.
        const QRectF found = symbolMm(QrLabels::renderPage(pdf, 1, 600), 600, QRectF(0, 0, 25, 25));
        QVERIFY2(nearMm(found.x(), expected.x()) && nearMm(found.y(), expected.y()) && nearMm(found.right(), expected.right())
                     && nearMm(found.bottom(), expected.bottom()),
                 qPrintable(QStringLiteral("symbol at %1,%2 - %3,%4 mm, design %5,%6 - %7,%8 mm")
                                .arg(found.x())
                                .arg(found.y())
                                .arg(found.right())
                                .arg(found.bottom())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.right())
                                .arg(expected.bottom())));
    };
    const QString pdf = job.db.folder.file(QStringLiteral("roll.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("roll")));
    check(pdf);

    // At the printer: the exact paper size goes to CUPS with the exact PDF.
    if (const auto queues = PdfQueues::fromEnvironment())
        check(printOn(*queues, prepared, {queues->names[0], QStringLiteral("roll"), 1, {}, {}}));
}

void TestPrintOutput::pdfStaysSmallAndDecodes()
{
    if (!QrLabels::haveTool(QStringLiteral("pdftoppm")) || !QrLabels::haveTool(QStringLiteral("zbarimg")))
        QSKIP("needs pdftoppm and zbarimg (scripts/test installs them)");
    Job job(48);
    const PreparedReport prepared = job.report.PrepareReport();
    const QString pdf = job.db.folder.file(QStringLiteral("labels.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("labels")));
    // Fonts and the file's frame are shared by the pages; each label adds its symbol and text.
    QVERIFY2(QFileInfo(pdf).size() < 48 * 1024 + 30 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
    // Being small is not enough: the symbols must still decode, and each must sit in its own cell,
    // in order over both pages.
    QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(prepared.sheet())), job.codes(1, 48));
}

void TestPrintOutput::startLabelLeavesThePositionsBeforeItEmpty()
{
    if (!QrLabels::haveTool(QStringLiteral("pdftoppm")) || !QrLabels::haveTool(QStringLiteral("zbarimg")))
        QSKIP("needs pdftoppm and zbarimg (scripts/test installs them)");
    Job job(22);
    PreparedReport prepared = job.report.PrepareReport();
    QCOMPARE(prepared.pageCount(), 1);
    // The start label counts from 1, so 5 leaves four positions free.
    prepared.setStartLabel(5); // 4 + 22 labels: a second page
    QCOMPARE(prepared.pageCount(), 2);
    // Page one has 24 - 4 = 20 labels, and the other 2 move to page two.
    QCOMPARE(prepared.labelsOnPage(0), 20);
    QCOMPARE(prepared.labelsOnPage(1), 2);
    // A start beyond the sheet is brought back to its last position, 24, rather than refused. The
    // value is set to 5 again afterwards because the prints below depend on it.
    prepared.setStartLabel(99);
    QCOMPARE(prepared.startLabel(), 24);
    prepared.setStartLabel(5);

    // Four empty cells, then the 22 codes, filled up with empty cells to two whole pages of 24.
    // Comparing all cells also proves that nothing was printed in the positions left free.
    const QStringList expected = filledPages(QStringList(4, QString()) + job.codes(1, 22), 24);
    const QString pdf = job.db.folder.file(QStringLiteral("from5.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("from 5")));
    QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(prepared.sheet())), expected);
    if (const auto queues = PdfQueues::fromEnvironment()) {
        const QString printed = printOn(*queues, prepared, {queues->names[0], QStringLiteral("from5"), 1, {}, {}});
        QCOMPARE(QrLabels::decodeCells(printed, cellsOf(prepared.sheet())), expected);
        // The output is copied for people to look at when this variable names a folder. Nothing in
        // the test depends on it.
        if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty())
            QFile::copy(printed, dir + QStringLiteral("/start-at-5.pdf"));
    }
}

void TestPrintOutput::copiesAndPageRangeAtThePrinter()
{
    const auto queues = PdfQueues::fromEnvironment();
    if (!queues)
        QSKIP("needs the CUPS PDF queues that scripts/test sets up");
    // 60 labels fill two pages of 24 and half of a third.
    Job job(60); // 3 pages
    const PreparedReport prepared = job.report.PrepareReport();
    // The page range counts from 1 with both ends included, so pages 2 and 3 are printed, in two
    // copies.
    const QString pdf = printOn(*queues, prepared, {queues->names[1], QStringLiteral("range"), 2, {2, 3}, {}});
    const QStringList pages23 = filledPages(job.codes(25, 60), 24);
    // The copies come out as whole sets, pages 2, 3, 2, 3. Pages repeated one by one would give 2,
    // 2, 3, 3 and fail here.
    QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(prepared.sheet())), pages23 + pages23);

    // A range that starts after the last page selects nothing and is an error, not an empty print.
    QVERIFY_THROWS_EXCEPTION(AppError, ReportOutput::print(prepared, {queues->names[1], QStringLiteral("x"), 1, {4, 0}, {}}));
    // Turns the range typed by people into page indexes from 0. A last page of 0 means up to the
    // end, so {2, 0} of 3 pages gives 1 to 2.
    QCOMPARE(ReportOutput::pagesOf({2, 0}, 3), std::make_pair(1, 2));
    // A last page beyond the document is cut to the document: 9 becomes index 2.
    QCOMPARE(ReportOutput::pagesOf({1, 9}, 3), std::make_pair(0, 2));
}

void TestPrintOutput::calibrationMovesOnlyItsPrinter()
{
    const auto queues = PdfQueues::fromEnvironment();
    if (!queues)
        QSKIP("needs the CUPS PDF queues that scripts/test sets up");
    Job job(24);
    const PreparedReport prepared = job.report.PrepareReport();
    const QString a = queues->names[0], b = queues->names[1];
    // To the right by 1.5 mm and up by 2 mm. Different amounts and signs show up an exchange of
    // the two directions or a wrong sign.
    const QPointF offset(1.5, -2.0);

    const QString pdf = job.db.folder.file(QStringLiteral("plain.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("plain")));
    // The saved PDF takes no part in any printer's calibration and gives the positions both prints
    // are measured against.
    const QImage plain = QrLabels::renderPage(pdf, 1, 600);
    QVERIFY(!plain.isNull());
    // The page is rendered at once, because the next print empties both queues and this file would
    // be gone.
    const QImage onB = QrLabels::renderPage(printOn(*queues, prepared, {b, QStringLiteral("b"), 1, {}, {}}), 1, 600);
    const QImage onA = QrLabels::renderPage(printOn(*queues, prepared, {a, QStringLiteral("a"), 1, {}, offset}), 1, 600);

    // Each symbol, searched in its label's left part (the text lies right of 35 mm).
    for (int cell = 0; cell < 24; ++cell) {
        const QRectF label = prepared.sheet().labelRect(cell);
        const QRectF area(label.x(), label.y() - 3, 35.5, label.height() + 3);
        const QRectF atDesign = symbolMm(plain, 600, area);
        const QRectF unmoved = symbolMm(onB, 600, area);
        // The search area moves along with the print. Left in place, it could cut off a part of
        // the moved symbol or take in something beside it.
        const QRectF moved = symbolMm(onA, 600, area.translated(offset));
        QVERIFY2(nearMm(unmoved.x(), atDesign.x()) && nearMm(unmoved.y(), atDesign.y()), qPrintable(QString::number(cell)));
        // symbolMm gives positions on the page, not within the search area, so the difference
        // between the two prints is the real movement.
        QVERIFY2(nearMm(moved.x() - atDesign.x(), offset.x()) && nearMm(moved.y() - atDesign.y(), offset.y()),
                 qPrintable(QStringLiteral("cell %1 moved by %2, %3 mm")
                                .arg(cell)
                                .arg(moved.x() - atDesign.x())
                                .arg(moved.y() - atDesign.y())));
    }
}

void TestPrintOutput::calibrationFileKeepsEachPrinter()
{
    WorkingFolder folder;
    const QString file = folder.file(PrinterOffsets::fileName());
    // A line holds the offset to the right, the offset down and the printer name, with tabs
    // between them. The first two lines are not offsets and have to survive later writes.
    write(file, "# notes\r\nnot a line of ours\r\n0.5\t0.5\tOld-One\r\n");
    PrinterCalibration calibration(file);
    calibration.keep(QStringLiteral("Label-Printer"), QPointF(1.5, -2));
    // Both values lie exactly on the limit of 20 mm, which is still allowed, and the name matches
    // the old entry although its case differs.
    calibration.keep(QStringLiteral("old-one"), QPointF(-20, 20)); // names compare like the printer choice
    // Just over the limit is refused with an error, and the offset kept before for this printer
    // stays, as the reload below shows.
    QVERIFY_THROWS_EXCEPTION(AppError, calibration.keep(QStringLiteral("Label-Printer"), QPointF(20.5, 0)));

    // Loaded anew from the file, so the checks see what was really written and not what the
    // calibration object remembers.
    const PrinterOffsets offsets = PrinterOffsets::load(file);
    QCOMPARE(offsets.offset(QStringLiteral("label-printer")), QPointF(1.5, -2));
    QCOMPARE(offsets.offset(QStringLiteral("Old-One")), QPointF(-20, 20));
    // A printer without an entry prints without an offset.
    QCOMPARE(offsets.offset(QStringLiteral("Other")), QPointF());
    QVERIFY(read(file).contains("# notes\r\nnot a line of ours\r\n")); // kept as they were
    // A missing calibration file is not an error: it counts as having no offsets.
    QCOMPARE(PrinterOffsets::load(folder.file(QStringLiteral("none.txt"))).offset(QStringLiteral("x")), QPointF());
}

void TestPrintOutput::testPrintOutlinesEveryLabelAndNamesThePrinter()
{
    const auto queues = PdfQueues::fromEnvironment();
    if (!queues)
        QSKIP("needs the CUPS PDF queues that scripts/test sets up");
    WorkingFolder folder;
    // The sheet is copied by value, because the design it comes from is a temporary that ends with
    // this statement.
    const SheetLayout sheet = DesignFile::read(starterDesign).page->sheet;
    const QString printer = queues->names[0];
    for (const QString &q : queues->names)
        queues->clear(q);
    PrinterCalibration::testPrint(sheet, printer, QPointF(0.5, 0.25));
    const QString pdf = queues->waitForPdf(printer);
    QVERIFY(!pdf.isEmpty());
    if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty())
        QFile::copy(pdf, dir + QStringLiteral("/test-print.pdf"));

    // The queue's PDF converter drops the map from glyphs to characters: the text is read from
    // the PDF that the program hands to the queue.
    const TestSheet sent(sheet, printer, QPointF(0.5, 0.25));
    const QString ours = folder.file(QStringLiteral("test.pdf"));
    QVERIFY(ReportOutput::savePdf(sent, ours, QStringLiteral("Cetak uji")));
    // Line breaks and runs of spaces from the text extraction become single spaces, so a phrase is
    // found however it was broken up.
    const QString text = QrLabels::pdfText(ours).simplified();
    QVERIFY2(text.contains(QStringLiteral("Cetak uji: ") + printer), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Geser ke kanan +0,5 mm, ke bawah +0,25 mm")), qPrintable(text));

    // Every label's outline, moved by the offset: dark in the middle of each edge.
    const QImage page = QrLabels::renderPage(pdf, 1, 200);
    const double k = 200 / 25.4;
    for (int cell = 0; cell < sheet.labelsPerPage(); ++cell) {
        // The outline must follow the offset like the labels do, so the expected place moves by
        // the same amount.
        const QRectF r = sheet.labelRect(cell).translated(0.5, 0.25);
        // Four points for each label: top, left, bottom and right. The last two are drawn in by
        // 0.05 mm to stay on the line.
        for (const QPointF &mm : {QPointF(r.center().x(), r.top()), QPointF(r.left(), r.center().y()),
                                  QPointF(r.center().x(), r.bottom() - 0.05), QPointF(r.right() - 0.05, r.center().y())}) {
            // The offset pushes outlines near the right and lower edge off the sheet. Points
            // there, or within 0.3 mm of these two edges, cannot be checked.
            if (!QRectF(QPointF(), sheet.paperSizeMm()).adjusted(0, 0, -0.3, -0.3).contains(mm))
                continue; // moved off the paper
            // A square of 5 x 5 pixels around the point, about 0.6 mm at 200 dpi, leaves room for
            // rounding and for a thin line beside the exact pixel.
            const QRect around = QRect((mm * k).toPoint() - QPoint(2, 2), QSize(5, 5));
            QVERIFY2(!QrLabels::darkBounds(page, around).isNull(),
                     qPrintable(QStringLiteral("cell %1 at %2,%3 mm").arg(cell).arg(mm.x()).arg(mm.y())));
        }
    }
}

void TestPrintOutput::paperThePrinterDoesNotOffer_data()
{
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("media"); // empty: not offered
    QTest::newRow("A4 by its name") << QSizeF(210, 297) << false << "A4";
    // Turning the sheet does not make it another paper: 297 x 210 is still offered as A4.
    QTest::newRow("A4 turned") << QSizeF(297, 210) << false << "A4";
    // CUPS names a custom size by its width and height in points: 50 mm is 141.732 and 25 mm is
    // 70.866.
    QTest::newRow("roll as a custom size") << QSizeF(50, 25) << true << "Custom.141.732x70.866";
    QTest::newRow("roll without custom sizes") << QSizeF(50, 25) << false << "";
    QTest::newRow("smaller than the smallest") << QSizeF(10, 10) << true << "";
    QTest::newRow("longer than the longest") << QSizeF(50, 3000) << true << "";
}

void TestPrintOutput::paperThePrinterDoesNotOffer()
{
    QFETCH(QSizeF, paperMm);
    QFETCH(bool, custom);
    QFETCH(QString, media);
    SheetLayout sheet;
    // Only the upright A4 row uses the named size. The turned one arrives as a custom size of 297
    // x 210, so it has to be recognised by its measurements.
    sheet.pageSize = paperMm == QSizeF(210, 297) ? QPageSize(QPageSize::A4) : customPageSize(paperMm);
    // A made-up printer with A4 and Letter, custom sizes as the row says, and limits of 12.7 x
    // 12.7 mm and 300 x 1000 mm. The last two rows fall outside them with 10 mm and 3000 mm.
    const PrinterPapers papers{
        {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}, custom, QSizeF(12.7, 12.7), QSizeF(300, 1000)};
    const PaperMatch match = matchPaper(sheet, papers, QStringLiteral("Label-Printer"));
    QCOMPARE(match.media, media);
    QCOMPARE(match.ok(), !media.isEmpty());
    if (!match.ok())
        QVERIFY2(match.problem.startsWith(QStringLiteral("Printer \"Label-Printer\" tidak menyediakan kertas ukuran khusus (")),
                 qPrintable(match.problem));

    // A real queue refuses before anything is sent.
    const auto queues = PdfQueues::fromEnvironment();
    // One row is enough for the real queue, and it is the one whose paper is too small even where
    // custom sizes are offered.
    if (!queues || QTest::currentDataTag() != QLatin1String("smaller than the smallest"))
        return;
    Job job(1);
    PreparedReport prepared = job.report.PrepareReport();
    job.report.design().page->sheet = sheet;
    // Prepared again after the sheet was changed, so that the report which goes to the printer has
    // the tiny paper.
    prepared = job.report.PrepareReport();
    queues->clear(queues->names[0]);
    try {
        ReportOutput::print(prepared, {queues->names[0], QStringLiteral("tiny"), 1, {}, {}});
        QFAIL("printed on a paper the printer does not offer");
    } catch (const AppError &e) {
        QVERIFY(e.message().contains(QStringLiteral("tidak menyediakan kertas")));
    }
    // That nothing arrives can only be seen after a wait: a job sent by mistake needs a moment
    // before its PDF shows up.
    QThread::msleep(500);
    QVERIFY(QDir(queues->outputDir(queues->names[0])).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

void TestPrintOutput::stoppingLeavesNothingBehind()
{
    Job job(30);
    const QStringList before = job.db.printListCodes();
    // Makes a progress function that says go on until the count reaches the given number. The
    // number is captured by value, because the function is used after this call has returned.
    const auto stopAt = [](qint64 when) { return [when](qint64 done, qint64) { return done < when; }; };

    // Counting a new job: dropped, the earlier job stays.
    struct Stopping : JobCaller
    {
        Progress progress(const QString &) override
        {
            return [](qint64 done, qint64) { return done < 30; };
        }
    } stopping;
    QVERIFY(!PrintJob(job.db.store, &stopping).run(PrintJob::AllRecords));
    QCOMPARE(job.db.printListCodes(), before);

    // Preparing, and writing a PDF over an older one: nothing is shown or changed.
    QVERIFY(!job.report.PrepareReport(stopAt(1)));
    const PreparedReport prepared = job.report.PrepareReport();
    const QString pdf = job.db.folder.file(QStringLiteral("old.pdf"));
    write(pdf, "old");
    QVERIFY(!ReportOutput::savePdf(prepared, pdf, QStringLiteral("t"), stopAt(1)));
    QCOMPARE(read(pdf), QByteArray("old"));
    // The pattern ends with a star as well, so a temporary file with something added after .pdf
    // would also be found.
    QCOMPARE(QDir(job.db.folder.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList{"old.pdf"});

    // Printing: no job reaches the queue.
    if (const auto queues = PdfQueues::fromEnvironment()) {
        queues->clear(queues->names[0]);
        QVERIFY(!ReportOutput::print(prepared, {queues->names[0], QStringLiteral("stopped"), 1, {}, {}}, stopAt(1)));
        QThread::msleep(500);
        QVERIFY(QDir(queues->outputDir(queues->names[0])).entryList({QStringLiteral("*.pdf")}).isEmpty());
    }
}

void TestPrintOutput::printDialogChoosesPrinterRangeStartAndOffset()
{
    PrintSetup setup;
    setup.printers = {QStringLiteral("Office"), QStringLiteral("Labels")};
    setup.printer = QStringLiteral("labels"); // the program's choice, in other letter case
    setup.labelCount = 48; // 2 pages of 24
    setup.labelsPerPage = 24;
    setup.offsets.setOffset(QStringLiteral("Labels"), QPointF(1.5, -2));
    // Asked with a printer's name. An empty answer means that the printer has the paper, anything
    // else is the text to show.
    setup.paperProblem = [](const QString &printer) {
        return printer == QLatin1String("Office") ? QStringLiteral("no paper") : QString();
    };
    QList<PrintChoice> tests;
    PrintDialog dialog(setup, [&](const PrintChoice &c) { tests << c; });

    // The choice is matched without regard to case, and the box shows the name as it is spelled in
    // the list.
    QCOMPARE(dialog.printerBox()->currentText(), QStringLiteral("Labels"));
    QCOMPARE(dialog.acrossBox()->value(), 1.5);
    QCOMPARE(dialog.downBox()->value(), -2.0);
    QCOMPARE(dialog.toBox()->maximum(), 2);
    dialog.startBox()->setValue(5); // 4 + 48 labels: 3 pages, "to the end" follows
    QCOMPARE(dialog.toBox()->value(), 3);
    dialog.copiesBox()->setValue(2);
    dialog.fromBox()->setValue(2);
    dialog.downBox()->setValue(-1.75);
    if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty())
        dialog.grab().save(dir + QStringLiteral("/print-dialog.png"));
    // The test print button hands over the present values while the dialog stays open, so
    // calibration can be tried before it is used.
    dialog.testButton()->click();
    QCOMPARE(tests.size(), 1);
    const PrintChoice choice = dialog.choice();
    QCOMPARE(choice.printer, QStringLiteral("Labels"));
    QCOMPARE(choice.copies, 2);
    QCOMPARE(choice.pages.first, 2);
    // The last page is given as 0, meaning up to the end, because the field stands at its maximum.
    // A fixed 3 would no longer fit if the number of pages changed.
    QCOMPARE(choice.pages.last, 0);
    QCOMPARE(choice.startLabel, 5);
    QCOMPARE(choice.offsetMm, QPointF(1.5, -1.75));
    QCOMPARE(tests[0].offsetMm, choice.offsetMm);

    // A reversed range is told in the dialog, which stays open until the range selects pages.
    dialog.show();
    dialog.fromBox()->setValue(3);
    dialog.toBox()->setValue(1);
    dialog.printButton()->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.problemText(), QStringLiteral("\"Dari halaman\" (3) lebih besar dari \"Sampai halaman\" (1)"));
    dialog.toBox()->setValue(3);
    // The message goes away as soon as the range is right, not only at the next click.
    QVERIFY(dialog.problemText().isEmpty());
    dialog.printButton()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // A printer without the paper: the dialog says so and does not print.
    dialog.printerBox()->setCurrentIndex(0);
    QVERIFY(!dialog.printButton()->isEnabled());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("paper"))->text(), QStringLiteral("no paper"));
    QCOMPARE(dialog.acrossBox()->value(), 0.0); // Office's own offset

    // Every input and button is named as it reads.
    QStringList names;
    // Collects the accessible names of spin boxes, combo boxes and buttons. They are sorted
    // because the order of the children depends on how the dialog is built, so a new control needs
    // its name put into the sorted list below.
    for (QWidget *w : dialog.findChildren<QWidget *>())
        if ((qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)))
            names << w->accessibleName();
    names.sort();
    QCOMPARE(names,
             QStringList({"Bahasa", "Batal", "Cetak", "Cetak uji", "Dari halaman", "Geser ke bawah (mm)", "Geser ke kanan (mm)",
                          "Kecepatan (inci/detik)", "Kegelapan", "Lebar cetak (mm)", "Mulai dari label ke-", "Printer",
                          "Printer jaringan baru...", "Resolusi (dpi)", "Salinan", "Sampai halaman"}));
}

void TestPrintOutput::lengthFieldsTakeADotOrAComma_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("mm"); // NaN: not an offset
    QTest::addColumn<QString>("shown");
    QTest::newRow("dot") << "1.0" << 1.0 << "1,00";
    QTest::newRow("comma") << "1,0" << 1.0 << "1,00";
    QTest::newRow("negative dot") << "-1.5" << -1.5 << "-1,50";
    // A single mark is the decimal mark even with three digits after it, so this is one millimetre
    // and not a thousand.
    QTest::newRow("never thousands") << "1.000" << 1.0 << "1,00";
    QTest::newRow("limit") << "-20" << -20.0 << "-20,00";
    // With two marks the text could be read in more than one way, so it is refused instead of
    // guessed at.
    QTest::newRow("two marks") << "1.000,5" << qQNaN() << "";
    QTest::newRow("nan") << "nan" << qQNaN() << "";
    QTest::newRow("exponent") << "1e1" << qQNaN() << "";
    QTest::newRow("empty") << "" << qQNaN() << "";
}

void TestPrintOutput::lengthFieldsTakeADotOrAComma()
{
    QFETCH(QString, typed);
    QFETCH(double, mm);
    QFETCH(QString, shown);
    const auto parsed = DecimalText::read(typed);
    // Refused texts end here. The fields below are tried only with texts that have a value to
    // compare.
    if (qIsNaN(mm)) {
        QVERIFY(!parsed);
        return;
    }
    QCOMPARE(parsed, std::optional(mm));
    // Typed into the dialog's field, key by key, then left with Tab.
    PrintSetup setup;
    setup.printers = {QStringLiteral("P")};
    PrintDialog dialog(setup, {});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus and the Tab key work only in an active window, so the typing has to wait until the
    // window system has made it one.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QDoubleSpinBox *across = dialog.acrossBox();
    across->setFocus();
    // With the old text selected, the first key replaces it. Otherwise the new digits would be
    // added to those already there.
    across->selectAll();
    QTest::keyClicks(across, typed);
    // Leaving the field ends the input. The text is then written anew with a comma and two
    // decimals, whichever mark was typed.
    QTest::keyClick(across, Qt::Key_Tab);
    QCOMPARE(across->value(), mm);
    QCOMPARE(across->text(), shown);
    QCOMPARE(dialog.choice().offsetMm, QPointF(mm, 0));
    // The designer's lengths are typed the same way, also where the locale groups thousands with dots.
    LengthBox length(-1000, 1000);
    // In this locale the dot groups thousands, so a plain number field would take "1.000" as 1000.
    // The length field must still read 1.
    length.setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    length.selectAll();
    QTest::keyClicks(&length, typed);
    length.interpretText(); // as Enter or leaving the field does
    QCOMPARE(length.value(), mm);
}

void TestPrintOutput::calibrationFileThatCannotBeUsedDoesNotStopPrinting()
{
    WorkingFolder folder;
    const QString file = folder.file(PrinterOffsets::fileName());
    // Lines that are not finite numbers within the limit are not offsets; the file keeps them.
    write(file, "nan\t0\tP\r\n0\tinf\tQ\r\n-20.5\t0\tR\r\n1\t2\tS\r\n");
    {
        // The block ends this object before the file gives way to a folder, so the second part
        // starts with a new reading.
        PrinterCalibration calibration(file);
        // Lines that cannot be used are passed over in silence. A problem is told only when the
        // file as a whole cannot be read.
        QVERIFY(calibration.problem().isEmpty());
        for (const char *printer : {"P", "Q", "R"})
            QCOMPARE(calibration.offsets().offset(QLatin1String(printer)), QPointF());
        QCOMPARE(calibration.offsets().offset(QStringLiteral("S")), QPointF(1, 2));
        // The line with nan is not an entry for P, so the new offset is added at the end instead
        // of replacing it.
        calibration.keep(QStringLiteral("P"), QPointF(0.5, 0));
        QVERIFY(read(file).startsWith("# Geser"));
        // The four old lines stand together unchanged and in order, followed by the new one.
        QVERIFY(read(file).contains("nan\t0\tP\r\n0\tinf\tQ\r\n-20.5\t0\tR\r\n1\t2\tS\r\n0.5\t0\tP\r\n"));
        QCOMPARE(PrinterOffsets::load(file).offset(QStringLiteral("P")), QPointF(0.5, 0));
    }

    // A folder in the file's place: the preview prints without the calibration, says so once in
    // the dialog, and writes nothing over it.
    QFile::remove(file);
    // A folder with the name of the calibration file makes opening it fail.
    QVERIFY(QDir(folder.path()).mkdir(PrinterOffsets::fileName()));
    const LabelDesign design = DesignFile::read(starterDesign);
    // Three empty records are enough, as only the number of labels matters here.
    PreparedReport prepared(*design.page, QVector<LabelRecord>(3));
    const auto queues = PdfQueues::fromEnvironment();
    const QString printer = queues ? queues->names[0] : QStringLiteral("not-installed");
    PreviewWindow::Services services;
    // Three functions: the list of printers, the chosen printer and the path of the calibration
    // file. They are called when needed, so a test can change what they find between two prints.
    services.printing = {[&] { return QStringList{printer}; }, [&] { return printer; }, [&] { return file; }};
    QList<PrintSetup> asked;
    FakeDialogs dialogs;
    services.dialogs = &dialogs;
    // Takes the place of the real dialog: it notes what the dialog would have been given and
    // answers at once.
    dialogs.printAnswer = [&](QWidget *, const PrintSetup &setup, const Dialogs::TestPrint &) {
        asked << setup;
        PrintChoice c;
        c.printer = printer;
        // Differs from the offset of zero that was offered, so there would be something to keep,
        // and yet the folder must be left as it is.
        c.offsetMm = QPointF(1, 1);
        return std::optional(c);
    };
    PreviewWindow window(prepared, QStringLiteral("t"), services);
    if (queues) {
        queues->clear(printer);
        window.printReport();
        QCOMPARE(window.statusText(), QStringLiteral("1 halaman (3 label) dikirim ke printer %1.").arg(printer));
        QVERIFY(!queues->waitForPdf(printer).isEmpty());
    } else {
        QVERIFY_THROWS_EXCEPTION(AppError, window.printReport()); // no such printer, but it got that far
    }
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].calibrationProblem.startsWith(QStringLiteral("Kalibrasi printer tidak dapat dibaca (Unable to open file")),
             qPrintable(asked[0].calibrationProblem));
    QCOMPARE(asked[0].offsets.offset(printer), QPointF());
    // Still a folder, so nothing was written in its place.
    QVERIFY(QFileInfo(file).isDir());
    // The real dialog, built from the setup noted above, shows the same message to the user.
    PrintDialog dialog(asked[0], {});
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("calibrationProblem"))->text(), asked[0].calibrationProblem);
}

void TestPrintOutput::printerStatesAreNamed_data()
{
    using PrintQueue::QueueState;
    QTest::addColumn<QueueState>("state");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("note");
    // A problem says why the printer cannot be used, a note only informs. Paused has just a note,
    // because such a printer still takes jobs and prints them later. An unknown state gives
    // neither and does not stand in the way.
    QTest::newRow("ready") << QueueState::Ready << ""
                           << "";
    QTest::newRow("unknown") << QueueState::Unknown << ""
                             << "";
    QTest::newRow("paused") << QueueState::Paused << ""
                            << "Printer P sedang dijeda: label baru tercetak setelah printer dijalankan lagi.";
    QTest::newRow("gone") << QueueState::Missing
                          << "Printer \"P\" tidak dapat dihubungi: layanan cetak tidak mengenalnya lagi (mungkin sudah "
                             "dihapus). Pilih printer lain."
                          << "";
    QTest::newRow("service stopped") << QueueState::ServiceDown
                                     << "Printer \"P\" tidak dapat dihubungi: layanan cetak tidak berjalan atau tidak dapat "
                                        "dihubungi. Jalankan layanan cetak, lalu coba lagi."
                                     << "";
    QTest::newRow("rejecting")
        << QueueState::Rejecting
        << "Printer \"P\" sedang menolak pekerjaan cetak. Aktifkan lagi printer itu atau pilih printer lain."
        << "";
}

void TestPrintOutput::printerStatesAreNamed()
{
    QFETCH(PrintQueue::QueueState, state);
    QFETCH(QString, problem);
    QFETCH(QString, note);
    QCOMPARE(PrinterState::problem(state, QStringLiteral("P")), problem);
    QCOMPARE(PrinterState::note(state, QStringLiteral("P")), note);
    // The printing system is asked for real where it runs.
    if (const auto queues = PdfQueues::fromEnvironment(); queues && state == PrintQueue::QueueState::Ready) {
        // Asked in the row for Ready only, so the real printing system is questioned once and not
        // for each state.
        QCOMPARE(PrintQueue::queueState(queues->names[0]), PrintQueue::QueueState::Ready);
        QCOMPARE(PrintQueue::queueState(QStringLiteral("no-such-queue-here")), PrintQueue::QueueState::Missing);
        const SheetLayout sheet = DesignFile::read(starterDesign).page->sheet;
        // A queue that does not exist gets the message of its state. The paper is of interest only
        // for a printer that can be reached.
        QCOMPARE(PrinterState::problemFor(sheet, QStringLiteral("no-such-queue-here")),
                 PrinterState::problem(PrintQueue::QueueState::Missing, QStringLiteral("no-such-queue-here")));
        QCOMPARE(PrinterState::problemFor(sheet, queues->names[0]), QString());
    }
}

void TestPrintOutput::previewStartsOnThePage()
{
    const LabelDesign design = DesignFile::read(starterDesign);
    // 72 empty records make three pages of 24, numbered 0 to 2.
    PreparedReport prepared(*design.page, QVector<LabelRecord>(24 * 3));
    PreviewWindow window(prepared, QStringLiteral("t"), {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // A number field with the focus would use Home and End to move within its own text, and the
    // pages would not turn.
    QVERIFY(!window.findChild<QSpinBox *>(QStringLiteral("startLabel"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(window.currentPage(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(window.currentPage(), 0);
}

void TestPrintOutput::previewPrintsThroughTheDialogAndSaysWhatWentWhere()
{
    Job job(30);
    const QString offsetsFile = job.db.folder.file(PrinterOffsets::fileName());
    const auto queues = PdfQueues::fromEnvironment();
    const QString printer = queues ? queues->names[1] : QStringLiteral("not-installed");
    // The preview gets functions that look up the printers and the file when called. They refer to
    // local variables, which outlive it because they were declared before.
    ReportPreview preview(job.report,
                          {[&] { return QStringList{printer}; }, [&] { return printer; }, [&] { return offsetsFile; }});
    FakeDialogs dialogs;
    preview.setDialogs(&dialogs);
    job.report.attach(&preview, nullptr, &dialogs);
    QList<PrintSetup> asked;
    // The answer depends on the number of the call: the first print succeeds, the second loses the
    // calibration file, and the third names a printer that does not exist. The setup is noted
    // first, so the size of the list is the number of the present call.
    dialogs.printAnswer = [&](QWidget *, const PrintSetup &setup, const Dialogs::TestPrint &) {
        asked << setup;
        PrintChoice c;
        c.printer = printer;
        c.startLabel = 20; // 19 empty + 30 labels: 3 pages
        c.offsetMm = QPointF(0, 0.5);
        // By the time of this second answer the preview has read the file for its dialog. Only the
        // writing after the print meets the folder, so the labels are sent and the offset is not
        // kept.
        if (asked.size() == 2) { // another program takes the calibration file's place meanwhile
            QFile::remove(offsetsFile);
            QDir(job.db.folder.path()).mkdir(PrinterOffsets::fileName());
        }
        if (asked.size() == 3)
            c.printer = QStringLiteral("not-installed");
        return std::optional(c);
    };
    // Runs in place of the window's own event loop, inside ShowReport, while the window exists. A
    // failed check leaves only this lambda.
    preview.setRunner([&](PreviewWindow &window) {
        QCOMPARE(window.pageCount(), 2);
        window.findChild<QSpinBox *>(QStringLiteral("startLabel"))->setValue(3); // from the toolbar
        QCOMPARE(window.report().startLabel(), 3);
        if (!queues) {
            QVERIFY_THROWS_EXCEPTION(AppError, window.printReport()); // the printer is not installed
            return;
        }
        for (const QString &q : queues->names)
            queues->clear(q);
        window.printReport();
        QCOMPARE(asked.size(), 1);
        // The dialog opens with the start label from the toolbar, and its answer of 20 goes back
        // to the window.
        QCOMPARE(asked[0].startLabel, 3);
        QCOMPARE(asked[0].printer, printer);
        QCOMPARE(window.report().startLabel(), 20);
        QCOMPARE(window.pageCount(), 3);
        // The message counts the 30 labels and not the 19 empty positions before them, although
        // these positions bring the job to 3 pages.
        const QString sent = QStringLiteral("3 halaman (30 label) dikirim ke printer %1.").arg(printer);
        QCOMPARE(window.statusText(), sent);
        QVERIFY(!queues->waitForPdf(printer).isEmpty());
        if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty()) {
            window.resize(1000, 700);
            window.setZoom(0.6);
            window.grab().save(dir + QStringLiteral("/preview-start20.png"));
        }
        // Saved so that the file can be put back after the folder has taken its place. The last
        // check of the test reads it.
        const QByteArray kept = read(offsetsFile);

        // Sent, but the calibration cannot be kept: the error says both, the status line the first.
        queues->clear(printer);
        try {
            window.printReport();
            QFAIL("a calibration that was not kept went unsaid");
        } catch (const AppError &e) {
            // The message begins with the success of the print and then tells the user not to
            // print again, since repeating the job would waste a second set of labels.
            QVERIFY2(e.message().startsWith(sent + QStringLiteral(" Jangan cetak lagi")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("kalibrasinya yang tidak tersimpan")), qPrintable(e.message()));
        }
        QCOMPARE(window.statusText(), sent);
        QVERIFY(!queues->waitForPdf(printer).isEmpty());
        // Removing a folder works only when it is empty, so this also shows that nothing was
        // written into it.
        QVERIFY(QDir(job.db.folder.path()).rmdir(PrinterOffsets::fileName()));
        write(offsetsFile, kept);

        // A job that fails says nothing of the one before it.
        QVERIFY_THROWS_EXCEPTION(AppError, window.printReport());
        // The old success message is gone. Left standing, it would look like the result of the
        // failed job.
        QCOMPARE(window.statusText(), QString());
    });
    job.report.ShowReport();
    // The offset of the first print is still in the file after the two failures. Without queues no
    // print got through, so nothing was kept.
    QCOMPARE(PrinterOffsets::load(offsetsFile).offset(printer), queues ? QPointF(0, 0.5) : QPointF());
}

void TestPrintOutput::previewCommandsReportTheirErrors()
{
    const LabelDesign design = DesignFile::read(starterDesign);
    PreparedReport prepared(*design.page, QVector<LabelRecord>(3));
    PreviewWindow::Services services;
    // The printer is offered by the program but not known to the printing system, so both the test
    // print and the print fail. No calibration file is given.
    services.printing = {[] { return QStringList{QStringLiteral("ghost")}; }, [] { return QStringLiteral("ghost"); }, {}};
    FakeDialogs dialogs;
    dialogs.printAnswer = [](QWidget *, const PrintSetup &setup, const Dialogs::TestPrint &test) {
        PrintChoice c;
        c.printer = setup.printer;
        test(c); // the dialog's "Cetak uji" button
        return std::optional(c);
    };
    services.dialogs = &dialogs;
    PreviewWindow window(prepared, QStringLiteral("t"), services);
    QAction *print = nullptr;
    // The command is started through its action, as a click would do it. Unlike printReport, which
    // passes its error to the caller, the command must deal with it, as an exception must not
    // leave a Qt slot.
    for (QAction *a : window.findChildren<QAction *>())
        if (a->text() == QLatin1String("Cetak"))
            print = a;
    QVERIFY(print);
    print->trigger(); // no error leaves the command: both are shown where they start
    // Two messages: one from the test print inside the dialog, one from the print that follows it.
    QCOMPARE(dialogs.errors, QStringList(2, QStringLiteral("Selected printer is not valid")));
}

void TestPrintOutput::previewPrintOfBarcodesKeepsEachPageItsOwnLabels()
{
    // A sheet of 3 x 7 labels, each a QR picture and a Code 128 of its code, printed from the
    // preview before any page but the first was seen. A later page's new symbols are encoded
    // while it is printed, and the preview repaints its first page meanwhile (the print
    // dialog has just closed over it): that page must still print its own labels.
    const auto queues = PdfQueues::fromEnvironment();
    if (!queues)
        QSKIP("needs the CUPS PDF queues that scripts/test sets up");
    LabelDb db({{"BRS-001", "8"},
                {"SBN-002", "12"},
                {"MIE-003", "40"},
                {"SUS-004", "5"},
                {"MNY-001", "4"},
                {"GLA-002", "6"},
                {"TLR-003", "2"},
                {"KPI-004", "1"},
                {"CAF-001", "2"},
                {"TEH-002", "3"}});
    ProgramFolder::addEncoder(db.folder.path());
    const QString design = db.folder.file(QStringLiteral("l7160.lrf"));
    // Three labels and two gaps take 196.07 mm, which with the left margin makes 203.55 of the 210
    // mm of A4. Seven rows and the top margin make 282.19 of 297 mm. The QR picture and the
    // barcode lie apart within the label, so both can be read from one cell.
    write(design, R"(<label-design version="3"><page size="A4" orientation="portrait">
  <margins left="7.4789" top="15.4869" right="0" bottom="0"/>
  <labels width="63.9939" height="38.1" columns="3" rows="7" gap-across="2.0461" gap-down="0" radius="1.7639"/>
  <picture x="3" y="3" width="21" height="21" field="QRIMAGE"/>
  <text x="26" y="3" width="36" height="6" size="11" bold="true">[QRCODE]</text>
  <barcode x="3" y="26" width="58" height="10" symbology="code128" show-value="true">[QRCODE]</barcode>
</page></label-design>)");
    QVERIFY(PrintJob(db.store).run(PrintJob::AllRecords));
    PrintListDataSet data(db.store.quDataListPrn);
    LabelReport report(data);
    report.setSymbolRenderer(std::make_shared<EncoderSymbols>(db.folder.path()));
    report.LoadFromFile(design);

    const QString printer = queues->names[0];
    ReportPreview preview(report, {[&] { return QStringList{printer}; }, [&] { return printer; }, {}});
    FakeDialogs dialogs;
    preview.setDialogs(&dialogs);
    report.attach(&preview, nullptr, &dialogs);
    // Set once the window exists. The print answer uses it only while that window is printing.
    PreviewWindow *shown = nullptr;
    dialogs.printAnswer = [&](QWidget *, const PrintSetup &, const Dialogs::TestPrint &) {
        // update only asks for a repaint, and Qt carries it out when events are next handled. That
        // puts it after the dialog, in the middle of the printing, where this test needs it.
        shown->pageView()->update(); // uncovered by the dialog
        PrintChoice c;
        c.printer = printer;
        return std::optional(c);
    };
    preview.setRunner([&](PreviewWindow &window) {
        shown = &window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The quantities add up to 83 labels, which at 21 a page is three full pages and one with
        // 20.
        QCOMPARE(window.pageCount(), 4);
        queues->clear(printer);
        window.printReport();
    });
    report.ShowReport();
    const QString pdf = queues->waitForPdf(printer);
    QVERIFY(!pdf.isEmpty());

    // Each cell reads its code twice, QR and Code 128; sorted by code, one page after another.
    const QStringList codes = filledPages(repeated({{"BRS-001", 8},
                                                    {"CAF-001", 2},
                                                    {"GLA-002", 6},
                                                    {"KPI-004", 1},
                                                    {"MIE-003", 40},
                                                    {"MNY-001", 4},
                                                    {"SBN-002", 12},
                                                    {"SUS-004", 5},
                                                    {"TEH-002", 3},
                                                    {"TLR-003", 2}}),
                                          21);
    QStringList expected;
    // A used cell must read its code from both symbols, such as BRS-001|BRS-001. An empty cell
    // must read nothing.
    for (const QString &c : codes)
        expected << (c.isEmpty() ? QString() : c + QLatin1Char('|') + c);
    QStringList read = QrLabels::decodeCells(pdf, cellsOf(report.design().page->sheet));
    for (QString &cell : read) {
        // The two symbols of a cell may be found in either order. Sorting the parts makes the
        // comparison independent of it.
        QStringList found = cell.split(QLatin1Char('|'));
        found.sort();
        cell = found.join(QLatin1Char('|'));
    }
    QCOMPARE(read, expected);
}

void TestPrintOutput::symbolsOfAPageOutliveARepaintThatNeedsOthers()
{
    // While a page's symbols are made, a repaint prepares another page whose symbols would
    // overflow the kept ones: what the first page was given must still be there to print.
    struct Renderer : SymbolRenderer
    {
        // Work to do once in the middle of a page, set by the test after the objects it needs
        // exist.
        std::function<void()> meanwhile;
        void renderEach(const QVector<Request> &requests, const Deliver &deliver) override
        {
            for (int i = 0; i < requests.size(); ++i) {
                deliver(i, StoredPicture::pngBytes(QrLabels::storedPicture(requests[i].value)), QString());
                // Runs after the first symbol is delivered and before the second is made. The
                // function is taken out before it is called, because the preparing it starts comes
                // back into renderEach and would otherwise start it again without end.
                if (i == 0 && meanwhile)
                    std::exchange(meanwhile, {})();
            }
        }
    };
    const auto renderer = std::make_shared<Renderer>();
    // Two kept symbols are just enough for one page of this test, so a second page has to go
    // beyond the limit.
    LabelArt art(renderer, 2);
    LabelPage page;
    // The value comes from the record's code, so each record needs a symbol of its own.
    page.objects << DesignObject::makeBarcode(QRectF(0, 0, 20, 20), Symbology::Qr, QStringLiteral("[QRCODE]"));
    const auto rows = [](const QStringList &codes) {
        QVector<LabelRecord> out;
        for (const QString &c : codes)
            out << TestRecords::make(c);
        return out;
    };
    renderer->meanwhile = [&] { art.prepare(page, rows({"C", "D"})); };
    // The order is A, then C and D from the repaint in between, then B. A symbol thrown out to
    // make room for C and D would be missing when the first page is printed.
    art.prepare(page, rows({"A", "B"}));
    // All four must be ready, twice the number kept: pages still being prepared count for more
    // than the limit.
    for (const char *code : {"A", "B", "C", "D"})
        QCOMPARE(art.symbol(Symbology::Qr, QLatin1String(code)).state, LabelArt::State::Ready);
}

// Gives the program its main function with a QApplication, which the windows and dialogs need. The
// moc output is included below because the test class is declared in this source file and not in a
// header.
QTEST_MAIN(TestPrintOutput)
#include "tst_print_output.moc"
