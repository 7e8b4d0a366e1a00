/*
 * Follows a label design from the stock catalogue to the printed page. LabelStock turns template
 * files into products, starterDesignFor makes a design from a product's sheet, DesignFile writes
 * and parses it, and PreparedReport lays records on its pages to be painted or saved as PDF. Tests
 * of the designer hand a runner to LabelDesigner; DesignReport or designNew then calls it with the
 * window, and scripted dialogs give the answers a user would. Printed pages are turned into
 * images, and their symbols are decoded and measured there. Tests that need the installed
 * catalogue, outside tools or ZXing-C++ skip themselves without them.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "designer/DesignCanvas.h"
#include "designer/LabelDesigner.h"
#include "designer/StockChooser.h"
#include "label/DesignEditor.h"
#include "label/DesignFile.h"
#include "label/LabelArt.h"
#include "label/LabelFields.h"
#include "label/LabelStock.h"
#include "label/PrintListDataSet.h"
#include "label/UserTemplates.h"
#include "output/EncoderSymbols.h"
#include "output/LabelReport.h"
#include "output/ReportOutput.h"
#include "preview/PreviewWindow.h"
#include "store/Database.h"
#include "store/PrintList.h"
#include "store/StoredPicture.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/QrLabels.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#ifdef SIGILORA_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#endif

using namespace TestFiles;

// QTest keeps table cells in QVariant, so a type used with addColumn and QFETCH must be declared.
// Pages are columns in editorCommands_data and answers in closingWithChangesAsks_data.
Q_DECLARE_METATYPE(LabelPage)
Q_DECLARE_METATYPE(SaveChangesAnswer)

namespace {

// The build defines the folder as a string literal, which joins with the rest at compile time.
// closingWithChangesAsks saves over the file it loaded, so it works on a copy of this one.
const QString starterDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf");

// The label positions a template's numbers give: nx x ny labels from (x0, y0), dx and dy apart.
struct TemplateGrid
{
    // In millimetres like everything on a sheet. The tables multiply a template's inches or points
    // by in or pt before they get here.
    double x0, y0, dx, dy;
    int nx, ny;
};

// Lists the labels row by row, left to right, one grid after the other. With 3 x 8 labels of 70 x
// 37 mm from (0, 0), index 4 is the second label of the second row, at (70, 37). The order matters
// because the results are compared index by index with labelRect.
QList<QRectF> gridRects(const QSizeF &label, const QList<TemplateGrid> &grids)
{
    QList<QRectF> rects;
    for (const TemplateGrid &g : grids)
        for (int y = 0; y < g.ny; ++y)
            for (int x = 0; x < g.nx; ++x)
                rects << QRectF(g.x0 + x * g.dx, g.y0 + y * g.dy, label.width(), label.height());
    return rects;
}

// Brand and part must both match exactly; null when no product does. The pointer leads into the
// stock's own list, so it must not outlive that stock.
const StockProduct *findProduct(const LabelStock &stock, const QString &brand, const QString &part)
{
    for (const StockProduct &p : stock.products())
        if (p.brand == brand && p.part == part)
            return &p;
    return nullptr;
}

// Read on the first call and then shared, as the catalogue holds well over a thousand products.
// Callers first check that systemFolder() is not empty.
const LabelStock &systemStock()
{
    static const LabelStock stock = LabelStock::load(LabelStock::systemFolder());
    return stock;
}

// Compares position and size one by one, each within the tolerance. Lengths that were inches or
// points in a template are not exact in millimetres, so equality would be too strict.
bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance
        && std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

// The box of the dark pixels of an image, in its pixels.
QRect darkBox(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Starts inside out, so the first dark pixel sets all four sides. If there is none, right is
    // still -1 and the result is a null rectangle.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // A QRect made from two corners includes both of them, so one dark pixel gives a box of 1 x 1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A PDF that a CUPS queue wrote into its folder, once the queue is idle and the file whole.
QString waitForQueuePdf(const QString &dir)
{
    QElapsedTimer timer;
    timer.start();
    qint64 lastSize = -1;
    // Looks twice a second for at most two minutes and then gives an empty string.
    while (timer.elapsed() < 120000) {
        const QStringList pdfs = QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // The file's name is up to the queue, so it is found by being the only PDF there. Callers
        // must remove older ones before they print.
        if (pdfs.size() == 1) {
            const qint64 size = QFileInfo(QDir(dir).filePath(pdfs.first())).size();
            // A size that is not zero and has not changed since the last look is taken to mean
            // that the file is whole.
            if (size > 0 && size == lastSize)
                return QDir(dir).filePath(pdfs.first());
            lastSize = size;
        }
        QTest::qWait(500);
    }
    return {};
}

// A label with three objects: text A, a picture, text B.
LabelPage threeObjects()
{
    LabelPage page;
    page.sheet.labelSize = QSizeF(70, 37);
    // The list is the drawing order, back to front, and tests name the objects by index 0, 1 and
    // 2. The expected numbers in editorCommands_data are worked out from these rectangles, so
    // changing one here changes many of them.
    page.objects = {DesignObject::makeText(QRectF(1, 1, 20, 5), QStringLiteral("A [QRCODE]")),
                    DesignObject::makePicture(QRectF(30, 2, 20, 20)),
                    DesignObject::makeText(QRectF(5, 25, 30, 5), QStringLiteral("B"))};
    return page;
}

// A report on no data, for the designer windows.
// Answers the designer's questions: where to save, and one answer to "Simpan perubahan?".
struct DesignerDialogs : FakeDialogs
{
    QString saveFileName(QWidget *, const FileDialogOptions &) override
    {
        // Answers are used up from the front. With none left the name is empty, which stands for a
        // cancelled dialog.
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    SaveChangesAnswer askSaveChanges(QWidget *) override
    {
        ++questions;
        return changeAnswer;
    }
    QStringList saveAnswers;
    // Cancel unless a test says otherwise, so a question that nobody expected does not save or
    // drop a design.
    SaveChangesAnswer changeAnswer = SaveChangesAnswer::Cancel;
    int questions = 0;
};

// A report, its designer and the scripted dialogs, joined as in the program but without a database
// file or a main window. Tests set the runner and the answers first and then call DesignReport,
// which runs the runner with the designer window.
struct DesignerFixture
{
    DesignerFixture()
    {
        // Runs after all the members are built, which is why the addresses of designer and dialogs
        // can be handed out here although dialogs is declared after designer.
        report.LoadFromFile(starterDesign);
        report.attach(nullptr, &designer, &dialogs);
        designer.setDialogs(&dialogs);
    }

    // The order of the members is the order they are built in, and each takes a reference to an
    // earlier one: the list the database, the data set the list, the report the data set, the
    // designer the report.
    WorkingFolder folder;
    Database noDatabase;
    PrintList printList{noDatabase};
    PrintListDataSet data{printList};
    LabelReport report{data};
    LabelDesigner designer{report};
    DesignerDialogs dialogs;
    // Short names for the fields of dialogs. Being references, they tie the fixture to its own
    // dialogs, so it cannot be copied sensibly.
    QStringList &saveAnswers = dialogs.saveAnswers;
    SaveChangesAnswer &changeAnswer = dialogs.changeAnswer;
    int &questions = dialogs.questions;
};

// The DataMatrix symbol in a picture, as ZXing-C++ reads it (zbar reads no DataMatrix).
#ifdef SIGILORA_HAVE_ZXING
QString decodeDataMatrix(const QImage &image)
{
    // ImageFormat::Lum means one byte for each pixel, which this format gives. The view does not
    // own the pixels, so gray must live as long as it is used, and bytesPerLine is passed because
    // QImage pads its lines.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Restricted to DataMatrix, so that a barcode that reaches into the crop is not returned in
    // its place.
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// Every symbol ZXing-C++ finds in a picture, as "FORMAT:text".
QStringList decodeAny(const QImage &image)
{
    // Searches for every format the library knows. The prefix lets a test see that a value was
    // printed as the right kind of symbol, and a second symbol in the picture shows up as a second
    // entry.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    QStringList found;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, ZXing::DecodeHints()))
        found << QString::fromStdString(ZXing::ToString(r.format())) + QLatin1Char(':') + QString::fromStdWString(r.text());
    return found;
}
#endif

// How many pixels of a part of an image are clearly red.
int redPixels(const QImage &image, const QRect &box)
{
    // White and grey have as much green as red, so the limit on green leaves them out, and black
    // fails the limit on red. Blue is not looked at. Both edges of the box count.
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 100)
                ++red;
    return red;
}

// A small SVG logo: a red disc.
const QByteArray svgLogo = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                           "<circle cx=\"10\" cy=\"10\" r=\"9\" fill=\"#c00\"/></svg>";

} // namespace

// The slots run in the order declared here. They build their own folders, reports and windows, and
// share only the catalogue that systemStock() keeps.
class TestDesign : public QObject
{
    Q_OBJECT
private slots:
    void commandErrorsAreReportedWhereTheyStart();
    void lengthUnits_data();
    void lengthUnits();
    void everyInstalledTemplateGivesADesignOrAReason();
    void productsLayOutAsTheirTemplatesSay_data();
    void productsLayOutAsTheirTemplatesSay();
    void templateFaultsSkipOnlyTheirTemplate_data();
    void templateFaultsSkipOnlyTheirTemplate();
    void searchFindsMakersPartsAndSizes();
    void missingCatalogueStillOffersCustomSizes();
    void customStockIsKeptAndAddsToTheCatalogue();
    void brokenTemplatesFileIsNeverSavedOver();
    void designFileKeepsRotationGridsOutlineAndOrder();
    void designFileKeepsBarcodesImagesShapesAndColours();
    void designFileBoundsWorkAndQuotesShortly_data();
    void designFileBoundsWorkAndQuotesShortly();
    void embeddedSvgReadsNothingOutsideTheDesign();
    void sheetOfBarcodesDecodesAndMarksWhatCannotBeEncoded();
    void eachSymbologyPrintsItsValueOrNothing();
    void printMarksCropOutlinesAndMirror();
    void editorCommands_data();
    void editorCommands();
    void copyCutPasteThroughTheClipboard();
    void canvasSelectsMovesAndZooms();
    void customPaperAndEveryPaperFieldWithUndo();
    void pickingAFieldSetsIt();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void designerRoughEdges();
    void newDesignIsNeverSavedOverTheStarterFile();
    void stockDesignPrintsWhereTheStockSays();
};

void TestDesign::lengthUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mm"); // negative: not a length
    QTest::newRow("inches") << "2.625in" << 66.675;
    QTest::newRow("millimetres") << "70mm" << 70.0;
    QTest::newRow("centimetres") << "3.7cm" << 37.0;
    // 72 points, 6 picas and one inch are the same 25.4 mm. A bare number counts as points, so 144
    // is two inches.
    QTest::newRow("points") << "72pt" << 25.4;
    QTest::newRow("picas") << "6pc" << 25.4;
    QTest::newRow("bare number is points") << "144" << 50.8;
    QTest::newRow("blanks around") << " 5 mm " << 5.0;
    // An unknown unit makes the whole text invalid; the 5 is not taken on its own.
    QTest::newRow("unknown unit") << "5furlong" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
}

void TestDesign::lengthUnits()
{
    QFETCH(QString, text);
    QFETCH(double, mm);
    const auto value = stockLengthMm(text);
    // The negative lengths in the table mean that no value may come back at all.
    if (mm < 0) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    // Converting inches and points to millimetres rounds in the last binary digits, hence a tiny
    // tolerance and no exact comparison.
    QVERIFY2(std::abs(*value - mm) < 1e-9, qPrintable(QString::number(*value)));
}

void TestDesign::everyInstalledTemplateGivesADesignOrAReason()
{
    const QString folder = LabelStock::systemFolder();
    if (folder.isEmpty())
        QSKIP("the label catalogue (Debian glabels-data) is not installed; scripts/setup installs it");
    // Templates counted apart from the reader: every <Template element of every file.
    int templates = 0;
    // The word boundary keeps longer element names that begin the same way out of the count.
    const QRegularExpression element(QStringLiteral("<Template\\b"));
    for (QDirIterator it(folder, {QStringLiteral("*-templates.xml")}, QDir::Files); it.hasNext();)
        templates += int(QString::fromUtf8(read(it.next())).count(element));
    const LabelStock &stock = systemStock();
    qInfo("%d templates in %d files: %d products, %d skipped", templates, stock.fileCount(), int(stock.products().size()),
          int(stock.skipped().size()));
    for (const LabelStock::Skipped &s : stock.skipped()) {
        qInfo("skipped %s %s: %s", qPrintable(s.file), qPrintable(s.product), qPrintable(s.reason));
        QVERIFY(!s.reason.isEmpty());
    }
    // Each template must end up as a product or as a skipped entry with a reason, so none can
    // disappear unnoticed.
    QCOMPARE(int(stock.products().size() + stock.skipped().size()), templates);
    // The sum above would also hold if every template had been skipped, or if the folder had no
    // templates at all. This lower bound rules that out.
    QVERIFY(stock.products().size() > 1500);

    for (const StockProduct &p : stock.products()) {
        const LabelDesign design = starterDesignFor(p.sheet);
        const QString name = p.brand + QLatin1Char(' ') + p.part;
        QVERIFY2(design.page && design.page->sheet.labelsPerPage() >= 1, qPrintable(name));
        // The starter objects stay on the label, and survive the design file.
        const QRectF label(QPointF(-0.001, -0.001), p.sheet.labelSize + QSizeF(0.002, 0.002));
        for (const DesignObject &o : design.page->objects)
            QVERIFY2(label.contains(o.rect) && o.rect.width() > 0, qPrintable(name));
        // Writing and reading again must give an equal design for each product, which covers far
        // more label sizes and layouts than a handmade list would.
        QCOMPARE(DesignFile::parse(DesignFile::serialize(design), name), design);
    }
}

void TestDesign::productsLayOutAsTheirTemplatesSay_data()
{
    // Millimetres in an inch and in a point. With them the rows can state the numbers as the
    // templates do: the third column of the 3 x 10 sheet starts at 0.15625 + 2 * 2.78125 = 5.71875
    // in.
    const double in = 25.4, pt = 25.4 / 72;
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QList<QRectF>>("labels");
    QTest::addColumn<QString>("layoutText");
    QTest::newRow("Zweckform 3474, A4") << "Zweckform"
                                        << "3474" << QSizeF(210, 297) << gridRects({70, 37}, {{0, 0, 70, 37, 3, 8}}) << "3 × 8";
    QTest::newRow("Avery 5160, US Letter") << "Avery"
                                           << "5160" << QSizeF(8.5 * in, 11 * in)
                                           << gridRects({2.625 * in, 1 * in},
                                                        {{0.15625 * in, 0.5 * in, 2.78125 * in, 1 * in, 3, 10}})
                                           << "3 × 10";
    // On a roll the paper is the label, so there is one label on a page. Its steps of 0 do no harm
    // because nothing is placed a second time.
    QTest::newRow("Brother DK-1201, roll") << "Brother"
                                           << "DK-1201" << QSizeF(82 * pt, 255 * pt)
                                           << gridRects({82 * pt, 255 * pt}, {{0, 0, 0, 0, 1, 1}}) << "1 × 1";
    // Written out by hand because gridRects would list one layout after the other. The labels are
    // expected top down, at y = 5, 90 and 176, so the one from the second layout comes between the
    // two of the first.
    QTest::newRow("DataBecker 0562, two layouts of CDs")
        << "DataBecker"
        << "0562" << QSizeF(210, 297)
        << QList<QRectF>{{5, 5, 116, 116}, {89, 90, 116, 116}, {5, 176, 116, 116}} // top down over both layouts
        << "1 × 2 + 1 × 1";
    // The template leaves x0 empty, which must be read as 0 and not as a fault.
    QTest::newRow("Zweckform 3490, empty x0")
        << "Zweckform"
        << "3490" << QSizeF(210, 297)
        << gridRects({198.425 * pt, 102.047 * pt}, {{0, 12.557 * pt, 198.425 * pt, 102.047 * pt, 3, 8}}) << "3 × 8";
    // The template points to another product instead of carrying its own layout, so the layout
    // expected here is that of the other product.
    QTest::newRow("Avery J8654, equivalent of L4770")
        << "Avery"
        << "J8654" << QSizeF(210, 297) << gridRects({45.7, 25.4}, {{10, 22, 48.5, 25.4, 4, 10}}) << "4 × 10";
}

void TestDesign::productsLayOutAsTheirTemplatesSay()
{
    QFETCH(QString, brand);
    QFETCH(QString, part);
    QFETCH(QSizeF, paper);
    QFETCH(QList<QRectF>, labels);
    QFETCH(QString, layoutText);
    if (LabelStock::systemFolder().isEmpty())
        QSKIP("the label catalogue (Debian glabels-data) is not installed");
    const StockProduct *p = findProduct(systemStock(), brand, part);
    QVERIFY(p);
    QCOMPARE(p->layoutText, layoutText);
    // Through the design file, as printing sees it.
    const LabelDesign design = DesignFile::parse(DesignFile::serialize(starterDesignFor(p->sheet)), part);
    const SheetLayout &sheet = design.page->sheet;
    QVERIFY2(std::abs(sheet.paperSizeMm().width() - paper.width()) < 0.01
                 && std::abs(sheet.paperSizeMm().height() - paper.height()) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(sheet.paperSizeMm().width()).arg(sheet.paperSizeMm().height())));
    // Checked before the loop, so that each index below exists in both lists.
    QCOMPARE(sheet.labelsPerPage(), labels.size());
    for (int i = 0; i < labels.size(); ++i)
        QVERIFY2(near(sheet.labelRect(i), labels[i], 0.01), qPrintable(QStringLiteral("label %1").arg(i)));
}

void TestDesign::templateFaultsSkipOnlyTheirTemplate_data()
{
    QTest::addColumn<QByteArray>("templates"); // the templates of one file
    QTest::addColumn<QStringList>("products"); // parts read, with their layout
    QTest::addColumn<QStringList>("skipped"); // parts skipped, with their reason

    // Builds one template on A4 with a label of 70 x 36 mm around the given layout, so the rows of
    // the table differ only in what is tested.
    const auto product = [](const char *part, const char *layout) {
        return QByteArray(R"(<Template brand="T" part=")") + part + R"(" size="A4">)"
            + R"(<Label-rectangle id="0" width="70mm" height="36mm">)" + layout + "</Label-rectangle></Template>";
    };
    // Placed after a faulty template in several rows, to show that the reader carries on with the
    // next one.
    const QByteArray good = product("good", R"(<Layout nx="3" ny="8" x0="0" y0="4.5mm" dx="70mm" dy="36mm"/>)");
    QTest::newRow("empty x0 is 0") << product("3490", R"(<Layout nx="3" ny="8" x0="" y0="" dx="70mm" dy="36mm"/>)")
                                   << QStringList{"3490 3 × 8 at 0,0"} << QStringList{};
    QTest::newRow("no layout, then good ones")
        << product("bare", R"(<Markup-margin size="5"/>)") + good
            + product("good2", R"(<Layout nx="1" ny="1" x0="1mm" y0="2mm" dx="0" dy="0"/>)")
        << QStringList{"good 3 × 8 at 0,4.5", "good2 1 × 1 at 1,2"} << QStringList{"bare: no layout of labels"};
    // One layout with a bad number drops the whole template, even though its second layout is
    // valid. A sheet with part of its labels would print in the wrong places.
    QTest::newRow("bad layout numbers, then a good one")
        << product(
               "bad",
               R"(<Layout nx="x" ny="8" x0="0" y0="0" dx="70mm" dy="36mm"/><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>)")
            + good
        << QStringList{"good 3 × 8 at 0,4.5"} << QStringList{"bad: a layout has no valid numbers"};
    // 20 layouts of 1000 x 1000 are 20 million labels, far past the limit of 10000 on a sheet.
    QByteArray manyLayouts;
    for (int i = 0; i < 20; ++i)
        manyLayouts += R"(<Layout nx="1000" ny="1000" x0="0" y0="0" dx="1mm" dy="1mm"/>)";
    QTest::newRow("too many labels, then a good one") << product("huge", manyLayouts) + good << QStringList{"good 3 × 8 at 0,4.5"}
                                                      << QStringList{"huge: more than 10000 labels or 100 layouts on a sheet"};
    // The other limit alone: 101 layouts of one label each are few labels, but more than 100
    // layouts.
    QByteArray smallLayouts;
    for (int i = 0; i < 101; ++i)
        smallLayouts += R"(<Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>)";
    QTest::newRow("too many layouts") << product("grids", smallLayouts) << QStringList{}
                                      << QStringList{"grids: more than 10000 labels or 100 layouts on a sheet"};
    // 100 x 100 is exactly 10000 labels, so the limit itself is still allowed.
    QTest::newRow("largest sheet still read") << product("max", R"(<Layout nx="100" ny="100" x0="0" y0="0" dx="1mm" dy="1mm"/>)")
                                              << QStringList{"max 100 × 100 at 0,0"} << QStringList{};
}

void TestDesign::templateFaultsSkipOnlyTheirTemplate()
{
    QFETCH(QByteArray, templates);
    QFETCH(QStringList, products);
    QFETCH(QStringList, skipped);
    WorkingFolder folder;
    // The templates name their paper as "A4", and this file is where that name gets its
    // measurements. Without it no template here would have a size.
    write(folder.file(QStringLiteral("paper-sizes.xml")),
          R"(<Glabels-paper-sizes><Paper-size id="A4" _name="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>)");
    write(folder.file(QStringLiteral("user-templates.xml")), "<Glabels-templates>" + templates + "</Glabels-templates>");
    const LabelStock stock = LabelStock::load(folder.path());
    QStringList read, refused;
    // Margins left and top carry the x0 and y0 of the layout, so this one line shows the part, the
    // grid and where it starts.
    for (const StockProduct &p : stock.products())
        read << QStringLiteral("%1 %2 at %3,%4").arg(p.part, p.layoutText).arg(p.sheet.margins.left()).arg(p.sheet.margins.top());
    // The skipped name begins with the brand "T" and a blank; the section from the second word on
    // leaves just the part.
    for (const LabelStock::Skipped &s : stock.skipped())
        refused << s.product.section(QLatin1Char(' '), 1) + QStringLiteral(": ") + s.reason;
    QCOMPARE(read, products);
    QCOMPARE(refused, skipped);
}

void TestDesign::searchFindsMakersPartsAndSizes()
{
    if (LabelStock::systemFolder().isEmpty())
        QSKIP("the label catalogue (Debian glabels-data) is not installed");
    const LabelStock &stock = systemStock();
    const auto parts = [&](const QString &query) {
        QStringList found;
        for (int i : stock.search(query))
            found << stock.products()[i].brand + QLatin1Char(' ') + stock.products()[i].part;
        return found;
    };
    QVERIFY(parts(QStringLiteral("3474")).contains(QStringLiteral("Zweckform 3474")));
    // A size is the label's within a millimetre either way round, never a piece of another number.
    const auto near = [](const QSizeF &a, const QSizeF &b) {
        // Hides the helper of the same name above on purpose: here two sizes are compared, with a
        // tolerance of one millimetre.
        return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    };
    // Each query is tried with the label size it means and a product it must find. An empty part
    // accepts any product of that size, but there must be at least one.
    const struct
    {
        QString query;
        QSizeF label;
        QString part;
    } sizes[] = {{"70 x 37", {70, 37}, "Zweckform 3474"},
                 {"70x37", {70, 37}, "Zweckform 3474"},
                 {"70 × 37 MM", {70, 37}, "Zweckform 3474"},
                 {"37 x 70", {70, 37}, "Zweckform 3474"},
                 {"99 x 38", {99.1, 38.1}, "Avery L7163"}, // the user guide's own example
                 {"99,1 x 38,1 mm", {99.1, 38.1}, "Avery L7163"},
                 {"2.625 x 1 in", {66.675, 25.4}, "Avery 5160"},
                 {"50 x 25", {50, 25}, ""}};
    for (const auto &[query, label, part] : sizes) {
        const QStringList found = parts(query);
        QVERIFY2(!found.isEmpty() && (part.isEmpty() || found.contains(part)), qPrintable(query));
        // Checks every hit and not just the wanted one: a query that is a size may not bring up
        // labels of another size because some of the digits match.
        for (int i : stock.search(query)) {
            const SheetLayout &sheet = stock.products()[i].sheet;
            QVERIFY2(near(sheet.labelSize, label) || near(sheet.labelSize, label.transposed()),
                     qPrintable(query + QStringLiteral(" found ") + stock.products()[i].sizeText));
        }
    }
    // Words match whole words or their starts.
    QVERIFY(parts(QStringLiteral("zweckform 3474")).contains(QStringLiteral("Zweckform 3474")));
    QVERIFY(parts(QStringLiteral("automobile")).contains(QStringLiteral("Online Labels OL2319")));
    QVERIFY(parts(QStringLiteral("Auto")).contains(QStringLiteral("Online Labels OL2319")));
    // The letters stand in the middle of "automobile", not at the start of a word, so they must
    // not match.
    QVERIFY(!parts(QStringLiteral("Tom")).contains(QStringLiteral("Online Labels OL2319")));
    QCOMPARE(parts(QStringLiteral("no such label anywhere")), QStringList());
    // An empty query filters nothing and gives the whole catalogue.
    QCOMPARE(stock.search(QString()).size(), stock.products().size());

    // The window shows what the search finds, and makes the design of the row chosen.
    StockChooser chooser(stock);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Pilih Stok Label"));
    QTest::keyClicks(&chooser.searchField(), QStringLiteral("3474"));
    QVERIFY(chooser.shownCount() >= 1);
    // The loop ends because the same query was shown above to find this part; beyond the last row
    // there would be no product to look at.
    int row = 0;
    while (chooser.productAt(row)->part != QLatin1String("3474"))
        ++row;
    chooser.chooseRow(row);
    const auto design = chooser.design();
    QVERIFY(design);
    QCOMPARE(design->page->sheet, findProduct(stock, QStringLiteral("Zweckform"), QStringLiteral("3474"))->sheet);
    QCOMPARE(design->page->objects.size(), 3); // the QR picture, the code and one information line
    QCOMPARE(design->page->objects[0].kind, DesignObjectKind::Picture);
    // Besides the QR picture, the starter design has the code and the first information column as
    // text, in this order.
    QCOMPARE(LabelFields::fieldsUsed(design->page->objects[1].text + design->page->objects[2].text),
             QStringList({"QRCODE", "INFO1"}));

    // Enter makes the design of the product chosen, from the search field as from the list; it
    // never presses "Simpan ke daftar stok".
    const StockProduct *l7163 = findProduct(stock, QStringLiteral("Avery"), QStringLiteral("L7163"));
    QVERIFY(l7163);
    // Runs once with the focus in the search field and once in the list, with a new window each
    // time because Enter closes it.
    for (const bool fromList : {false, true}) {
        StockChooser window(stock);
        int saved = 0;
        // Counts instead of saving. The count must stay 0, which shows that Enter did not press
        // the save button.
        window.setSaveCustom([&](const QString &, const SheetLayout &) { ++saved; });
        window.show();
        // Focus and key presses go to the active window, so the test has to wait until this one
        // is.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(&window.searchField(), QStringLiteral("99 x 38"));
        int found = 0;
        while (window.productAt(found) && window.productAt(found)->part != l7163->part)
            ++found;
        QVERIFY(window.productAt(found));
        window.chooseRow(found);
        QWidget *focus = fromList ? static_cast<QWidget *>(window.findChild<QTableView *>(QStringLiteral("stockList")))
                                  : &window.searchField();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(saved, 0);
        QCOMPARE(window.design()->page->sheet, l7163->sheet);
    }
}

void TestDesign::missingCatalogueStillOffersCustomSizes()
{
    WorkingFolder folder;
    const LabelStock none = LabelStock::load(folder.path());
    // An empty folder is no error: the stock is just empty, and the chooser shows its notice and
    // still takes custom sizes.
    QVERIFY(none.products().isEmpty());
    StockChooser chooser(none);
    QVERIFY(chooser.findChild<QWidget *>(QStringLiteral("noCatalogue")));
    // Paper first, then label. Both are the same size here, as on a roll, so one label fills the
    // page.
    chooser.chooseCustom(QSizeF(50, 30), QSizeF(50, 30));
    const auto design = chooser.design();
    QVERIFY(design);
    QCOMPARE(design->page->sheet.paperSizeMm(), QSizeF(50, 30));
    QCOMPARE(design->page->sheet.labelsPerPage(), 1);
    QCOMPARE(design->page->objects.size(), 3);
}

void TestDesign::customStockIsKeptAndAddsToTheCatalogue()
{
    if (LabelStock::systemFolder().isEmpty())
        QSKIP("the label catalogue (Debian glabels-data) is not installed");
    const QString installed = LabelStock::systemFolder();
    // Counted before the environment variable changes, so this is the installed catalogue on its
    // own.
    const int installedCount = int(systemStock().products().size());
    WorkingFolder folder;
    // A gLabels user folder with its own paper sizes and one template: it adds, it does not replace.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    // A guard rather than a line at the end, because a failed check returns early and the later
    // tests would then run with the changed folder.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldHome); });
    const QString glabelsUser = folder.file(QStringLiteral("libglabels-3.0/templates"));
    QVERIFY(QDir().mkpath(glabelsUser));
    // With its own paper sizes the user folder looks like a complete catalogue, which is what
    // could mislead systemFolder(). The check after the two files are written shows that the
    // installed folder is still chosen.
    QVERIFY(QFile::copy(installed + QStringLiteral("/paper-sizes.xml"), glabelsUser + QStringLiteral("/paper-sizes.xml")));
    write(glabelsUser + QStringLiteral("/mine-templates.xml"),
          "<Glabels-templates><Template brand=\"Toko\" part=\"RAK-1\" size=\"A4\" description=\"Rak\">"
          "<Label-rectangle id=\"0\" width=\"50mm\" height=\"20mm\"><Layout nx=\"4\" ny=\"14\" x0=\"5mm\" y0=\"8mm\" "
          "dx=\"50mm\" dy=\"20mm\"/></Label-rectangle></Template></Glabels-templates>");
    QCOMPARE(LabelStock::systemFolder(), installed);

    WorkingFolder work;
    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    LabelDesigner designer(report);
    designer.setUserTemplatesFolder(work.file(QStringLiteral("templates")));
    // The installed products plus the one template in the user folder.
    QCOMPARE(designer.stock().products().size(), installedCount + 1);

    // "Ukuran khusus" saved under a name: in the list at once, searchable, and after a restart.
    StockChooser chooser(designer.stock());
    chooser.setSaveCustom([&](const QString &name, const SheetLayout &sheet) { designer.saveCustomStock(name, sheet); });
    // A paper of 100 x 150 mm with one column and four rows of 62 x 29 mm labels, which take 116
    // mm of the height.
    chooser.chooseCustom(QSizeF(100, 150), QSizeF(62, 29), 1, 4);
    // Copied, as the chooser goes on to other sizes below.
    const SheetLayout custom = *chooser.chosenSheet();
    QVERIFY(!chooser.saveCustom(QStringLiteral("  "))); // said beside the name, not as an error
    QCOMPARE(chooser.findChild<QLabel *>(QStringLiteral("customNote"))->text(), Msg::stockNameMissing());
    QVERIFY(chooser.saveCustom(QStringLiteral("Rak gudang")));
    // Right after saving, the list shows the new size alone, in its first row.
    QCOMPARE(chooser.shownCount(), 1);
    QCOMPARE(chooser.productAt(0)->brand, UserTemplates::brand());
    QCOMPARE(chooser.productAt(0)->sheet.labelSize, custom.labelSize);
    chooser.chooseCustom(QSizeF(100, 150), QSizeF(62, 30), 1, 4);
    chooser.saveCustom(QStringLiteral("Rak gudang")); // the same name replaces
    chooser.chooseCustom(QSizeF(210, 297), QSizeF(99.1, 38.1), 2, 7);
    chooser.saveCustom(QStringLiteral("Lemari 2"));
    // Three more than installed: the template of the user folder, "Rak gudang" once although it
    // was saved twice, and "Lemari 2".
    QCOMPARE(designer.stock().products().size(), installedCount + 3);

    // A second designer on the same folder takes the place of a restart: it can know the saved
    // sizes only from the file.
    LabelDesigner restarted(report);
    restarted.setUserTemplatesFolder(work.file(QStringLiteral("templates")));
    const LabelStock &stock = restarted.stock();
    QCOMPARE(stock.products().size(), installedCount + 3);
    QCOMPARE(stock.search(QStringLiteral("rak gudang")).size(), 1);
    const StockProduct &kept = stock.products()[stock.search(QStringLiteral("rak gudang")).first()];
    QCOMPARE(kept.sheet.labelSize, QSizeF(62, 30));
    QCOMPARE(kept.sheet.paperSizeMm(), QSizeF(100, 150));
    QCOMPARE(kept.sheet.labelsPerPage(), 4);
    const StockProduct &second = stock.products()[stock.search(QStringLiteral("lemari 2")).first()];
    // The last of 2 x 7 labels: index 13 is the second column of the seventh row, so it starts one
    // label width across and six label heights down.
    QCOMPARE(second.sheet.labelRect(13), QRectF(99.1, 6 * 38.1, 99.1, 38.1));
    QVERIFY(!stock.search(QStringLiteral("RAK-1")).isEmpty());
    QVERIFY(!stock.search(QStringLiteral("3474")).isEmpty());
    // The file is the catalogue's own format: the catalogue reader alone takes it.
    QCOMPARE(LabelStock::load(work.file(QStringLiteral("templates"))).products().size(), 2);
}

void TestDesign::brokenTemplatesFileIsNeverSavedOver()
{
    // Three sizes kept by the program, then the second's description edited by hand into XML
    // that does not read. The chooser says so, and saving a fourth leaves the file as it is.
    WorkingFolder folder;
    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    LabelDesigner designer(report);
    // Points to a folder that does not exist, so the only products are the ones saved here and the
    // counts do not depend on what is installed.
    designer.setStockFolder(folder.file(QStringLiteral("no-catalogue")));
    designer.setUserTemplatesFolder(folder.file(QStringLiteral("templates")));
    SheetLayout sheet;
    sheet.pageSize = customPageSize(QSizeF(100, 150));
    sheet.labelSize = QSizeF(62, 29);
    for (const QString &name : {QStringLiteral("Rak satu"), QStringLiteral("Rak dua"), QStringLiteral("Rak tiga")})
        designer.saveCustomStock(name, sheet);
    const QString file = UserTemplates::filePath(folder.file(QStringLiteral("templates")));
    QByteArray broken = read(file);
    // Without this check a changed file format would make the replacement below do nothing, and
    // the test would go on with an unbroken file.
    QVERIFY(broken.contains("description=\"Rak dua\""));
    // A bare & may not stand in an XML attribute, so a reader has to stop at this line.
    broken.replace("description=\"Rak dua\"", "description=\"Rak & gudang\"");
    write(file, broken);
    // The number of line feeds before the edit, plus one, is the line that the messages must name.
    const qint64 line = broken.left(broken.indexOf("Rak & gudang")).count('\n') + 1;

    LabelDesigner restarted(report);
    restarted.setStockFolder(folder.file(QStringLiteral("no-catalogue")));
    restarted.setUserTemplatesFolder(folder.file(QStringLiteral("templates")));
    StockChooser chooser(restarted.stock());
    chooser.setSaveCustom([&](const QString &name, const SheetLayout &s) { restarted.saveCustomStock(name, s); });
    // Reading ends at the fault, so one of the three sizes is left. Saving now from what was read
    // would lose the other two.
    QCOMPARE(chooser.shownCount(), 1);
    const auto *problems = chooser.findChild<QLabel *>(QStringLiteral("stockProblems"));
    QVERIFY(problems);
    QVERIFY2(problems->text().contains(QStringLiteral("baris %1").arg(line)), qPrintable(problems->text()));
    chooser.chooseCustom(QSizeF(100, 150), QSizeF(62, 30));
    QVERIFY(!chooser.saveCustom(QStringLiteral("Rak empat")));
    const QString note = chooser.findChild<QLabel *>(QStringLiteral("customNote"))->text();
    // The note has to name both the file and the line, so that the user can find and mend the
    // edit.
    QVERIFY2(note.contains(file) && note.contains(QStringLiteral("baris %1").arg(line)), qPrintable(note));
    // Compared byte for byte: a refused save may not touch the file, not even to write the same
    // content in another form.
    QCOMPARE(read(file), broken);
}

void TestDesign::designFileKeepsRotationGridsOutlineAndOrder()
{
    LabelDesign design;
    design.page = threeObjects();
    SheetLayout &sheet = design.page->sheet;
    sheet.columns = 1;
    sheet.rows = 2;
    // Two more grids besides the main one. A grid has its start, its columns and rows, and the gap
    // between labels, which may be negative: -0.5 puts labels of 70 mm only 69.5 mm apart.
    sheet.moreGrids = {LabelGrid{QPointF(89, 90), 1, 1, QSizeF()}, LabelGrid{QPointF(1.5, 200.25), 2, 3, QSizeF(-0.5, 1.25)}};
    sheet.outline = {LabelShape::Cd, 58, 20.6375};
    design.page->objects[0].rotation = 90;
    design.page->objects[1].rotation = 270;
    design.page->objects.append(DesignObject::makeFrame(QRectF(0, 0, 10, 10)));
    design.page->objects.last().rotation = 180;
    std::swap(design.page->objects[0], design.page->objects[2]); // the order is the drawing order

    WorkingFolder folder;
    DesignFile::write(design, folder.file(QStringLiteral("v2.lrf")));
    QVERIFY(read(folder.file(QStringLiteral("v2.lrf"))).contains("version=\"3\""));
    QCOMPARE(DesignFile::read(folder.file(QStringLiteral("v2.lrf"))), design);
    // Two labels in the main grid, one in the second and 2 x 3 in the third. Numbering runs on
    // from grid to grid, so label 2 is the one of the second grid and label 8 the last of the
    // third: second column, third row.
    QCOMPARE(sheet.labelsPerPage(), 2 + 1 + 6);
    QCOMPARE(sheet.labelRect(2), QRectF(89, 90, 70, 37));
    QCOMPARE(sheet.labelRect(8), QRectF(1.5 + 69.5, 200.25 + 2 * 38.25, 70, 37));

    // Version 1 files still load; what version 2 added is not read from them.
    QByteArray v1 = read(starterDesign);
    QVERIFY(v1.contains("version=\"1\""));
    const LabelDesign starter = DesignFile::parse(v1, starterDesign);
    QCOMPARE(starter.page->sheet.labelsPerPage(), 24);
    // The attribute is unknown to version 1, so it is passed over and the design stays equal to
    // the one without it. The same attribute is read in version 2, where 45 degrees is refused.
    v1.replace("field=\"QRIMAGE\"", "field=\"QRIMAGE\" rotation=\"90\"");
    QCOMPARE(DesignFile::parse(v1, starterDesign), starter);
    QVERIFY_THROWS_EXCEPTION(
        AppError,
        DesignFile::parse(QByteArray(v1).replace("version=\"1\"", "version=\"2\"").replace("rotation=\"90\"", "rotation=\"45\""),
                          starterDesign));
}

void TestDesign::designFileKeepsBarcodesImagesShapesAndColours()
{
    LabelDesign design;
    design.page = threeObjects();
    QVector<DesignObject> &o = design.page->objects;
    o[0].color = QColor(0x12, 0x34, 0x56);
    // The new objects follow the three texts and pictures as 3 Code 128, 4 EAN-13, 5 DataMatrix, 6
    // QR, 7 and 8 images, 9 ellipse, 10 frame and 11 line. The lines below use these indexes. The
    // DataMatrix value has characters that XML must escape.
    o << DesignObject::makeBarcode(QRectF(1, 20, 40, 12), Symbology::Code128, QStringLiteral("[QRCODE]"))
      << DesignObject::makeBarcode(QRectF(1, 20, 40, 15), Symbology::Ean13, QStringLiteral("590123412345"))
      << DesignObject::makeBarcode(QRectF(50, 1, 15, 15), Symbology::DataMatrix, QStringLiteral("Rak [INFO1] & <2>"))
      << DesignObject::makeBarcode(QRectF(50, 20, 15, 15), Symbology::Qr, QStringLiteral("[INFO2]"))
      << DesignObject::makeImage(QRectF(0, 0, 10, 5), png(16, Qt::red)) << DesignObject::makeImage(QRectF(10, 0, 10, 5), svgLogo)
      << DesignObject::makeEllipse(QRectF(3, 3, 8, 4)) << DesignObject::makeFrame(QRectF(0, 0, 70, 6))
      << DesignObject::makeLine(QPointF(0, 7), QPointF(70, 7));
    o[4].showValue = false;
    o[6].rotation = 90;
    o[9].lineWidth = 0.8;
    o[9].color = QColor(0, 128, 0);
    // Half transparent, so the alpha value has to survive the file as well as the colour.
    o[9].fill = QColor(255, 255, 0, 128);
    o[10].fill = QColor(Qt::darkBlue);
    // Zero is a real width and must not come back as a default.
    o[10].lineWidth = 0;
    o[11].color = QColor(Qt::red);

    WorkingFolder folder;
    const QString path = folder.file(QStringLiteral("v3.lrf"));
    DesignFile::write(design, path);
    QVERIFY(read(path).contains("version=\"3\""));
    QCOMPARE(DesignFile::read(path), design);
    QCOMPARE(DesignFile::parseObjects(DesignFile::serializeObjects(o)), o); // the clipboard carries them too

    // A version 2 file knows none of them: the new elements are refused and colours not read.
    QVERIFY_THROWS_EXCEPTION(AppError, DesignFile::parse(read(path).replace("version=\"3\"", "version=\"2\""), path));
    LabelDesign written = design;
    // Just the objects a version 2 file may hold: the texts, the picture, the frame and the line.
    written.page->objects = {o[0], o[1], o[2], o[10], o[11]};
    LabelDesign older = written;
    // What version 2 does not know falls back: colours to black, the fill to none. The frame's
    // line width of 0 is left as written, so that is read from version 2 as well.
    older.page->objects[0].color = QColor(Qt::black);
    older.page->objects[3].fill = QColor();
    older.page->objects[4].color = QColor(Qt::black);
    QCOMPARE(DesignFile::parse(DesignFile::serialize(written).replace("version=\"3\"", "version=\"2\""), path), older);

    // Broken values name their fault.
    for (const auto &[from, to] : {std::pair<const char *, const char *>{"symbology=\"ean13\"", "symbology=\"upc\""},
                                   {"fill=\"#000080\"", "fill=\"no such\""}}) {
        QByteArray broken = read(path);
        QVERIFY(broken.contains(from));
        broken.replace(from, to);
        QVERIFY_THROWS_EXCEPTION(AppError, DesignFile::parse(broken, path));
    }
    QByteArray badImage = read(path);
    // Two characters that base64 does not have, put at the start of the image data. They must be
    // an error and not be skipped.
    badImage.replace("<image x=\"0\" y=\"0\" width=\"10\" height=\"5\">", "<image x=\"0\" y=\"0\" width=\"10\" height=\"5\">!!");
    QVERIFY_THROWS_EXCEPTION(AppError, DesignFile::parse(badImage, path));
}

void TestDesign::designFileBoundsWorkAndQuotesShortly_data()
{
    QTest::addColumn<QByteArray>("objects");
    QTest::addColumn<QString>("says");
    // A megabyte. A message that quoted the whole value would be as long as the value.
    const QByteArray mega(1 << 20, 'a');
    const QByteArray text10k = "<text x=\"1\" y=\"1\" width=\"9\" height=\"9\">" + QByteArray(10000, 'w') + "</text>\n";
    // At most 40 characters of a value are quoted, followed by an ellipsis. The # is one of them,
    // so 39 letters remain.
    QTest::newRow("colour of a megabyte") << "<frame x=\"1\" y=\"1\" width=\"9\" height=\"9\" fill=\"#" + mega + "\"/>"
                                          << "fill=\"#" + QString(39, QLatin1Char('a')) + QChar(0x2026) + "\" is not a colour";
    QTest::newRow("number of a megabyte") << "<frame x=\"" + QByteArray(1 << 20, '9') + "\" y=\"1\" width=\"9\" height=\"9\"/>"
                                          << "x=\"" + QString(40, QLatin1Char('9')) + QChar(0x2026) + "\" is not a number";
    QTest::newRow("long element name") << "<" + QByteArray(4000, 'a') + "/>"
                                       << "unexpected element <" + QString(40, QLatin1Char('a')) + QChar(0x2026) + ">";
    // Each text within its own bound, the third past the label's: refused on its line, with the numbers.
    QTest::newRow("texts of a label together")
        << text10k + text10k + text10k << "(line 6: the texts of a label may hold at most 20000 characters together (30000";
}

void TestDesign::designFileBoundsWorkAndQuotesShortly()
{
    QFETCH(QByteArray, objects);
    QFETCH(QString, says);
    const QByteArray file =
        "<label-design version=\"3\">\n<page>\n<labels width=\"70\" height=\"37\" columns=\"1\" rows=\"1\"/>\n" + objects
        + "\n</page>\n</label-design>\n";
    try {
        DesignFile::parse(file, QStringLiteral("big.lrf"));
        QFAIL("read");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(says), qPrintable(e.message().left(300)));
        // Bounds the whole message, whatever part of it came from the file.
        QVERIFY2(e.message().size() < 300, qPrintable(e.message().left(300)));
    }
}

void TestDesign::embeddedSvgReadsNothingOutsideTheDesign()
{
    WorkingFolder folder;
    const QString redFile = folder.file(QStringLiteral("red.png"));
    write(redFile, png(16, Qt::red));
    // A picture of 10 x 10 units at the given x; four of them side by side fill the drawing of 40
    // x 10.
    const auto picture = [](int x, const QByteArray &href) {
        return "<image x=\"" + QByteArray::number(x) + "\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"" + href + "\"/>";
    };
    const auto svg = [](const QByteArray &pictures) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
               "height=\"10\" viewBox=\"0 0 40 10\">"
            + pictures + "</svg>";
    };
    // A local file by its path, the same relative to the working folder, an SVG inside that
    // reads one, and a PNG carried inside: only the last is drawn.
    const QByteArray drawing = svg(picture(0, redFile.toUtf8()) + picture(10, "red.png")
                                   + picture(20, "data:image/svg+xml;base64," + svg(picture(0, redFile.toUtf8())).toBase64())
                                   + picture(30, "data:image/png;base64," + png(16, Qt::green).toBase64()));
    // Ten pixels for each unit of the drawing, so every picture takes 100 pixels of the width and
    // the last one runs from 300 to 400.
    QImage label(400, 100, QImage::Format_RGB32);
    label.fill(Qt::white);
    {
        QPainter painter(&label);
        // The inner block ends the painter before the pixels are read.
        LabelArt().paintImage(painter, drawing, QRectF(0, 0, 400, 100));
    }
    QCOMPARE(redPixels(label, label.rect()), 0);
    // The middle of the last picture. Without this check the test would also pass if the SVG were
    // not drawn at all.
    QCOMPARE(label.pixelColor(350, 50), QColor(Qt::green));
}

void TestDesign::sheetOfBarcodesDecodesAndMarksWhatCannotBeEncoded()
{
    // Each label: a Code 128 of the code, an EAN-13 of INFO1 and a DataMatrix of INFO2, drawn
    // by the real encoder and printed to PDF; every symbol is read back from the page.
#ifndef SIGILORA_HAVE_ZXING
    QSKIP("needs ZXing-C++ (libzxing-dev, which scripts/test installs) to read DataMatrix");
#else
    for (const char *tool : {"zint", "pdftoppm", "zbarimg"})
        if (!QrLabels::haveTool(QString::fromLatin1(tool)))
            QSKIP("needs zint, pdftoppm and zbarimg (scripts/test installs them)");
    WorkingFolder folder;
    // EncoderSymbols gets the same folder below, so the encoder is in place before a report asks
    // for symbols.
    ProgramFolder::addEncoder(folder.path());
    LabelPage page;
    page.sheet.columns = 2;
    page.sheet.rows = 3;
    page.sheet.labelSize = QSizeF(100, 90);
    page.objects = {DesignObject::makeBarcode(QRectF(5, 5, 60, 20), Symbology::Code128, QStringLiteral("[QRCODE]")),
                    DesignObject::makeBarcode(QRectF(5, 40, 50, 25), Symbology::Ean13, QStringLiteral("[INFO1]")),
                    DesignObject::makeBarcode(QRectF(70, 5, 25, 25), Symbology::DataMatrix, QStringLiteral("Rak [INFO2]"))};
    struct Row
    {
        // What a decoder returns can differ from the value given: twelve digits are printed with
        // the check digit added, so 590123412345 reads as 5901234123457. Thirteen digits read as
        // they are.
        const char *code, *ean, *info2, *eanRead;
    };
    const Row table[] = {
        {"SKU-0001", "590123412345", "A-1", "5901234123457"},
        {"SKU-0002", "4006381333931", "A-2", "4006381333931"},
        {"sku 3/x", "978020137962", "B-7 lantai 2", "9780201379624"},
        {"SKU-0001", "590123412345", "A-1", "5901234123457"}, // the same values again: no more runs
        {"SKU-0005", "ABC123456789", "C-9", ""}, // letters: no EAN-13
    };
    QVector<LabelRecord> rows;
    for (const Row &r : table) {
        LabelRecord record;
        record.setValue(LabelColumn::Code, QString::fromUtf8(r.code));
        record.setValue(LabelColumn::Info1, QString::fromUtf8(r.ean));
        record.setValue(LabelColumn::Info2, QString::fromUtf8(r.info2));
        rows << record;
    }
    PreparedReport prepared(page, rows, std::make_shared<EncoderSymbols>(folder.path()));
    // One run per distinct value of each symbology; the EAN-13 of letters never reaches the encoder.
    QCOMPARE(prepared.symbolRunCount(), 4 + 3 + 4);

    const QString pdf = folder.file(QStringLiteral("barcodes.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("barcodes")));
    constexpr int dpi = 300;
    const double k = dpi / 25.4;
    const QImage sheet = QrLabels::renderPage(pdf, 1, dpi);
    // Cuts one object out of the page, with 3 mm more on each side for the blank zone a decoder
    // needs. More could reach a neighbour: the Code 128 ends at 65 mm and the DataMatrix begins at
    // 70.
    const auto crop = [&](int cell, const DesignObject &o) {
        const QRectF mm = o.rect.translated(page.sheet.labelRect(cell).topLeft()).adjusted(-3, -3, 3, 3);
        return sheet.copy(QRectF(mm.topLeft() * k, mm.size() * k).toRect());
    };
    // zbar reads from files, so each crop goes through the same picture file. Joined results would
    // show a second symbol as a mismatch.
    const auto zbar = [&](const QImage &image) {
        const QString path = folder.file(QStringLiteral("crop.png"));
        image.save(path);
        return QrLabels::decode(path).join(QLatin1Char('|'));
    };
    // The last row expects empty text for its EAN-13: no symbol may stand there, not even one with
    // another value.
    for (int cell = 0; cell < int(std::size(table)); ++cell) {
        QCOMPARE(zbar(crop(cell, page.objects[0])), QString::fromUtf8(table[cell].code));
        QCOMPARE(zbar(crop(cell, page.objects[1])), QString::fromUtf8(table[cell].eanRead));
        QCOMPARE(decodeDataMatrix(crop(cell, page.objects[2])), QStringLiteral("Rak ") + QString::fromUtf8(table[cell].info2));
    }

    // The EAN-13 of letters is marked in red where its symbol would be.
    QImage colour(QSize(210, 297) * 4, QImage::Format_RGB32);
    colour.fill(Qt::white);
    {
        QPainter painter(&colour);
        // The scale is 4 pixels for a millimetre and the same for a point, which is 25.4 / 72 mm
        // and so about 1.41 pixels.
        prepared.paintPage(painter, 0, LabelScale{4, 4 * 25.4 / 72}, QRectF());
    }
    const auto redIn = [&](int cell) {
        const QRectF mm = page.objects[1].rect.translated(page.sheet.labelRect(cell).topLeft());
        return redPixels(colour, QRectF(mm.topLeft() * 4, mm.size() * 4).toRect());
    };
    // Compared with a label whose value is fine, where no red at all may appear.
    QVERIFY(redIn(4) > 100);
    QCOMPARE(redIn(0), 0);
#endif
}

void TestDesign::eachSymbologyPrintsItsValueOrNothing()
{
    // One label per row, its value in the column of its symbology: printed to PDF by the real
    // encoder and read back. A value the symbology cannot carry exactly prints no symbol at all,
    // only the red box that says why.
#ifndef SIGILORA_HAVE_ZXING
    QSKIP("needs ZXing-C++ (libzxing-dev, which scripts/test installs)");
#else
    for (const char *tool : {"zint", "pdftoppm"})
        if (!QrLabels::haveTool(QString::fromLatin1(tool)))
            QSKIP("needs zint and pdftoppm (scripts/test installs them)");
    struct Row
    {
        Symbology symbology;
        QString value;
        QString read; // "FORMAT:text" as decoded; empty when refused
        QString why; // the reason the red box gives
    };
    const QString digits = Msg::ean13NeedsDigits();
    const QList<Row> table = {
        {Symbology::Ean13, "590123412345", "EAN-13:5901234123457", {}},
        {Symbology::Ean13, "5901234123457", "EAN-13:5901234123457", {}},
        {Symbology::Ean13, "5901234123458", {}, Msg::ean13WrongCheckDigit(u'8', u'7')},
        {Symbology::Ean13, "12", {}, digits}, // the encoder made a 2-digit add-on of it
        {Symbology::Ean13, "1234567", {}, digits}, // an EAN-8
        {Symbology::Ean13, "12345678", {}, digits}, // a zero-padded UPC
        {Symbology::Ean13, "59012341234578", {}, digits},
        {Symbology::Ean13, "590123412345+12", {}, digits},
        {Symbology::Ean13, " 590123412345", {}, digits},
        {Symbology::Ean13, QString::fromUtf8("٥٩٠١٢٣٤١٢٣٤٥"), {}, digits}, // digits, but not the encoder's
        {Symbology::Code128, QString::fromUtf8("Café 5/x"), QString::fromUtf8("Code128:Café 5/x"), {}},
        {Symbology::Code128, QString::fromUtf8("Rak 日本"), {}, Msg::code128Latin1Only(QString::fromUtf8("日"))},
        {Symbology::Code128, QStringLiteral("A") + QChar(0) + QStringLiteral("B"), {}, Msg::symbolValueHasNul()},
        {Symbology::DataMatrix, QString::fromUtf8("価格 Rp 5.000"), QString::fromUtf8("DataMatrix:価格 Rp 5.000"), {}},
        {Symbology::Qr, QString::fromUtf8("Ünïcode €"), QString::fromUtf8("QRCode:Ünïcode €"), {}},
    };
    WorkingFolder folder;
    ProgramFolder::addEncoder(folder.path());
    LabelPage page;
    // 2 x 8 labels give 16 places, enough for the 15 rows of the table on one page, so row i of
    // the table is label i.
    page.sheet.pageSize = customPageSize(QSizeF(210, 300));
    page.sheet.columns = 2;
    page.sheet.rows = 8;
    page.sheet.labelSize = QSizeF(100, 36);
    const QStringList fields = {"[INFO1]", "[INFO2]", "[INFO3]", "[INFO4]"};
    const LabelColumn columns[] = {LabelColumn::Info1, LabelColumn::Info2, LabelColumn::Info3, LabelColumn::Info4};
    // All barcodes lie in the same place, each on a column of its own chosen by the number of its
    // symbology. A record fills one of these columns, so on each label only the barcode under test
    // has a value.
    for (const Symbology s : Symbologies::all())
        page.objects << DesignObject::makeBarcode(QRectF(10, 4, 80, 28), s, fields[int(s)]);
    QVector<LabelRecord> rows;
    for (const Row &r : table) {
        LabelRecord record;
        record.setValue(columns[int(r.symbology)], r.value);
        rows << record;
    }
    PreparedReport prepared(page, rows, std::make_shared<EncoderSymbols>(folder.path()));
    const QString pdf = folder.file(QStringLiteral("rules.pdf"));
    QVERIFY(ReportOutput::savePdf(prepared, pdf, QStringLiteral("rules")));
    constexpr int dpi = 300;
    const double k = dpi / 25.4;
    const QImage sheet = QrLabels::renderPage(pdf, 1, dpi);
    QImage colour(page.sheet.paperSizeMm().toSize() * 4, QImage::Format_RGB32);
    colour.fill(Qt::white);
    {
        QPainter painter(&colour);
        prepared.paintPage(painter, 0, LabelScale{4, 4 * 25.4 / 72}, QRectF());
    }
    for (int i = 0; i < table.size(); ++i) {
        const Row &r = table[i];
        // The rule is asked directly as well as through the print. No reason counts as empty text,
        // which is what the table holds for values that can be encoded.
        QCOMPARE(Symbologies::whyNotEncodable(r.symbology, r.value).value_or(QString()), r.why);
        const QRectF cell = page.sheet.labelRect(i);
        // The whole label is searched for symbols of any kind, so a value printed in another
        // format, or two symbols at once, would fail here.
        QCOMPARE(decodeAny(sheet.copy(QRectF(cell.topLeft() * k, cell.size() * k).toRect())).join(QLatin1Char('|')), r.read);
        // The red box and a readable symbol exclude each other: one of the two must be there for
        // each row.
        QCOMPARE(redPixels(colour, QRectF(cell.topLeft() * 4, cell.size() * 4).toRect()) > 100, r.read.isEmpty());
    }
#endif
}

void TestDesign::printMarksCropOutlinesAndMirror()
{
    // A4 with 2 x 2 labels of 80 x 50 mm from (20, 30); a black box in each label's top left.
    LabelPage page;
    page.sheet.columns = 2;
    page.sheet.rows = 2;
    page.sheet.labelSize = QSizeF(80, 50);
    page.sheet.margins = QMarginsF(20, 30, 0, 0);
    DesignObject box = DesignObject::makeFrame(QRectF(2, 2, 10, 10));
    box.fill = QColor(Qt::black);
    page.objects = {box};
    PreparedReport prepared(page, QVector<LabelRecord>(4));
    constexpr double k = 4; // px per mm
    // Paints the page again with the given marks and tells whether it is dark at a point given in
    // millimetres.
    const auto dark = [&](const PrintMarks &marks, const QPointF &mm) {
        prepared.setPrintMarks(marks);
        QImage image(QSize(210, 297) * k, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        prepared.paintPage(painter, 0, LabelScale{k, k * 25.4 / 72});
        painter.end();
        int darkest = 255; // a thin line may fall between two pixel rows
        const QPoint at = (mm * k).toPoint();
        // Takes the darkest of the 3 x 3 pixels around the point, as rounding may put a thin line
        // one pixel aside.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min(darkest, qGray(image.pixel(at + QPoint(dx, dy))));
        return darkest < 160;
    };
    struct Case
    {
        const char *what;
        PrintMarks marks;
        QPointF at;
        bool dark;
    };
    // The three switches are crop marks, outlines and mirror. Cuts run at x = 20, 100 and 180 and
    // at y = 30, 80 and 130, so crop marks are looked for 3 mm outside the sheet of labels, at y =
    // 27, x = 17 or y = 133. The filled box covers 22 to 32 by 32 to 42, and (27, 37) is its
    // middle. Mirroring turns x into 210 - x.
    const Case cases[] = {
        {"box as designed", {}, {27, 37}, true},
        {"no marks unless asked", {}, {20, 27}, false},
        {"crop mark above the first column", {true, false, false}, {20, 27}, true},
        {"crop mark above the middle cut", {true, false, false}, {100, 27}, true},
        {"crop mark left of the second row", {true, false, false}, {17, 80}, true},
        {"crop mark below the sheet", {true, false, false}, {180, 133}, true},
        {"crop marks stay off the labels", {true, false, false}, {100, 31}, false},
        {"outline between labels", {false, true, false}, {60, 80}, true},
        {"outline at the right edge", {false, true, false}, {180, 60}, true},
        {"no outline without the option", {}, {60, 80}, false},
        {"mirror turns the page over", {false, false, true}, {210 - 27, 37}, true},
        {"mirror leaves the left empty", {false, false, true}, {27, 37}, false},
        {"mirrored crop marks", {true, false, true}, {210 - 20, 27}, true},
    };
    for (const Case &c : cases)
        QVERIFY2(dark(c.marks, c.at) == c.dark, c.what);
}

void TestDesign::editorCommands_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("command");
    QTest::addColumn<LabelPage>("after");
    QTest::addColumn<QList<int>>("selectionAfter");

    const LabelPage before = threeObjects();
    // Starts each expected page from the untouched objects and changes only what the command
    // should, so anything else the command moved would show.
    const auto with = [&](const std::function<void(QVector<DesignObject> &)> &change) {
        LabelPage page = before;
        change(page.objects);
        return page;
    };
    int command = 0;
    // Numbers the commands in the order the rows are added. A row put in the middle needs its
    // command at the same place in editorCommands().
    const auto row = [&](const char *name, QList<int> selection, LabelPage after, QList<int> selectionAfter) {
        QTest::newRow(name) << selection << command++ << after << selectionAfter;
    };
    // The order of these rows is the order of the commands in editorCommands().
    row("align left", {0, 2}, with([](auto &o) { o[2].rect.moveLeft(1); }), {0, 2});
    // Together text A and the picture reach from 1 to 50, with the middle at 25.5. Both are 20
    // wide, so both start at 15.5.
    row("align centre across", {0, 1}, with([](auto &o) {
            o[0].rect.moveLeft(15.5);
            o[1].rect.moveLeft(15.5);
        }),
        {0, 1});
    row("align right", {0, 2}, with([](auto &o) { o[0].rect.moveLeft(15); }), {0, 2});
    row("align top", {1, 2}, with([](auto &o) { o[2].rect.moveTop(2); }), {1, 2});
    // The common box reaches from 1 to 22 and its middle is 11.5: the text of height 5 starts at
    // 9, the picture of height 20 at 1.5.
    row("align middle", {0, 1}, with([](auto &o) {
            o[0].rect.moveTop(9);
            o[1].rect.moveTop(1.5);
        }),
        {0, 1});
    row("align bottom", {0, 1}, with([](auto &o) { o[0].rect.moveTop(17); }), {0, 1});
    // A single object has no other to align with, so the label's edge counts: 70 - 20 = 50.
    row("one object aligns on the label", {1}, with([](auto &o) { o[1].rect.moveLeft(50); }), {1});
    // The two move as one block of 49 x 21 mm. Its left edge goes to (70 - 49) / 2 = 10.5 and its
    // top to (37 - 21) / 2 = 8, which is 9.5 across and 7 down for both.
    row("centre on the label", {0, 1}, with([](auto &o) {
            o[0].rect.translate(9.5, 7);
            o[1].rect.translate(9.5, 7);
        }),
        {0, 1});
    // The objects keep their order among themselves, and the selection follows them to their new
    // indexes.
    row("bring to front", {0, 1}, with([&](auto &o) { o = {before.objects[2], before.objects[0], before.objects[1]}; }), {1, 2});
    row("send to back", {2}, with([&](auto &o) { o = {before.objects[2], before.objects[0], before.objects[1]}; }), {0});
    // Turning about the centre (11, 3.5) would give a box of 5 x 20 from y = -6.5. It is moved
    // down to 0, while x stays at 8.5.
    row("rotate 90 moves back inside the label", {0}, with([](auto &o) {
            o[0].rect = QRectF(8.5, 0, 5, 20);
            o[0].rotation = 90;
        }),
        {0});
    row("rotate 180 twice is 0", {1}, before, {1});
    // Copies go to the end of the list, 2 mm across and down, and become the selection, so that
    // the next command acts on them.
    row("duplicate", {0, 1}, with([](auto &o) {
            o << o[0] << o[1];
            o[3].rect.translate(2, 2);
            o[4].rect.translate(2, 2);
        }),
        {3, 4});
    row("delete", {0, 2}, with([&](auto &o) { o = {before.objects[1]}; }), {});
    row("nudge", {1, 2}, with([](auto &o) {
            o[1].rect.translate(-0.5, 0);
            o[2].rect.translate(-0.5, 0);
        }),
        {1, 2});
    row("far nudge", {0}, with([](auto &o) { o[0].rect.translate(0, 5); }), {0});
    // Turned about (20, 27.5) the box would end at 42.5 on a label 37 high, so its top moves from
    // 12.5 to 7.
    row("rotate at the bottom edge stays above it", {2}, with([](auto &o) {
            o[2].rect = QRectF(17.5, 7, 5, 30);
            o[2].rotation = 270;
        }),
        {2});
}

void TestDesign::editorCommands()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, command);
    QFETCH(LabelPage, after);
    QFETCH(QList<int>, selectionAfter);
    // Indexed by the number from the table. The seventh entry repeats the right alignment because
    // that row tries it with one object selected.
    const std::function<void(DesignEditor &)> commands[] = {
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::Left); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::HCenter); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::Right); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::Top); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::VCenter); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::Bottom); },
        [](DesignEditor &e) { e.alignSelection(DesignEditor::Align::Right); },
        [](DesignEditor &e) { e.centreOnLabel(Qt::Horizontal | Qt::Vertical); },
        [](DesignEditor &e) { e.bringToFront(); },
        [](DesignEditor &e) { e.sendToBack(); },
        [](DesignEditor &e) { e.rotateSelection(90); },
        [](DesignEditor &e) {
            e.rotateSelection(180);
            e.rotateSelection(180);
        },
        [](DesignEditor &e) { e.duplicateSelection(); },
        [](DesignEditor &e) { e.deleteSelection(); },
        [](DesignEditor &e) {
            e.moveSelection({-DesignCanvas::NudgeMm, 0});
        },
        [](DesignEditor &e) {
            e.moveSelection({0, DesignCanvas::FarNudgeMm});
        },
        [](DesignEditor &e) { e.rotateSelection(270); },
    };
    LabelPage page = threeObjects();
    const LabelPage before = page;
    DesignEditor editor(page);
    editor.setSelection(selection);
    commands[command](editor);
    QCOMPARE(page, after);
    QCOMPARE(editor.selection(), selectionAfter);
    // Undoing everything has to bring back the page, the selection and the unmodified state, which
    // checks the undo of every command in the table.
    while (editor.undoStack().canUndo())
        editor.undo();
    QCOMPARE(page, before);
    QCOMPARE(editor.selection(), selection);
    QCOMPARE(editor.isModified(), false);
}

void TestDesign::copyCutPasteThroughTheClipboard()
{
    DesignerFixture f;
    // DesignReport at the end of the test calls this with the designer window, so the body runs
    // there and not where it is written.
    f.designer.setRunner([&](DesignerWindow &window) {
        DesignEditor &e = window.editor();
        const QVector<DesignObject> start = e.page().objects;
        e.setSelection({0, 2});
        window.copy();
        // Pasted objects are added at the end, which gives the two indexes below. They are shifted
        // by 2 mm so as not to hide the originals.
        window.paste(); // copies land beside the originals, selected
        QCOMPARE(e.page().objects.size(), start.size() + 2);
        QCOMPARE(e.selection(), QList<int>({int(start.size()), int(start.size()) + 1}));
        QCOMPARE(e.page().objects.last().rect, start[2].rect.translated(2, 2));
        // Cuts the copies just pasted, since those are selected, so the page is as it was at the
        // start.
        window.cut();
        QCOMPARE(e.page().objects, start);
        // After a cut nothing is left to cover, so the objects return to exactly the place they
        // had, with no further shift.
        window.paste(); // what was cut comes back where it was
        QCOMPARE(e.page().objects.last().rect, start[2].rect.translated(2, 2));
        for (int i = 0; i < 4; ++i)
            e.undo();
        QCOMPARE(e.page().objects, start);
        f.changeAnswer = SaveChangesAnswer::Discard;
    });
    f.report.DesignReport();
}

void TestDesign::canvasSelectsMovesAndZooms()
{
    LabelPage page = threeObjects();
    DesignEditor editor(page);
    DesignCanvas canvas(editor);
    canvas.setZoom(4);
    QCOMPARE(canvas.zoom(), 4.0);
    // Takes millimetres and converts them with the canvas, so the positions below can be read
    // against the rectangles in threeObjects(). On release no button is held any more, hence the
    // empty set of buttons.
    const auto mouse = [&](QEvent::Type type, const QPointF &mm, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, canvas.toPx(mm), canvas.mapToGlobal(canvas.toPx(mm)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&canvas, &event);
    };
    // A rubber band from the empty top right corner over the picture and text B.
    mouse(QEvent::MouseButtonPress, {69, 0.5});
    mouse(QEvent::MouseMove, {22, 26});
    mouse(QEvent::MouseButtonRelease, {22, 26});
    QCOMPARE(editor.selection(), QList<int>({1, 2}));
    mouse(QEvent::MouseButtonPress, {2, 2}, Qt::ShiftModifier); // Shift adds text A
    mouse(QEvent::MouseButtonRelease, {2, 2}, Qt::ShiftModifier);
    QCOMPARE(editor.selection(), QList<int>({0, 1, 2}));
    mouse(QEvent::MouseButtonPress, {31, 3}, Qt::ShiftModifier); // and takes the picture away
    mouse(QEvent::MouseButtonRelease, {31, 3}, Qt::ShiftModifier);
    QCOMPARE(editor.selection(), QList<int>({0, 2}));

    // A drag moves the whole selection, snapped to the grid by the grabbed object.
    mouse(QEvent::MouseButtonPress, {6, 26});
    mouse(QEvent::MouseMove, {8.3, 27.2});
    mouse(QEvent::MouseMove, {9.2, 28.4});
    mouse(QEvent::MouseButtonRelease, {9.2, 28.4});
    QCOMPARE(page.objects[2].rect.topLeft(), QPointF(8, 27));
    QCOMPARE(page.objects[0].rect.topLeft(), QPointF(4, 3));
    // Two mouse moves, but one drag: it must be undone in one step.
    QCOMPARE(editor.undoStack().count(), 1);
    canvas.setSnapping(false);
    // Without snapping, positions are still rounded to a tenth of a millimetre.
    QCOMPARE(canvas.snapped({1.234, 5.678}), QPointF(1.2, 5.7));
    canvas.setGridStep(2.5);
    canvas.setSnapping(true);
    // Rounded to the nearest multiple of 2.5: 1.234 is nearer to 0 and 5.678 nearer to 5.
    QCOMPARE(canvas.snapped({1.234, 5.678}), QPointF(0, 5));

    // While snapping, keys move by the grid step (Shift: five steps).
    QTest::keyClick(&canvas, Qt::Key_Right);
    QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier);
    // From (4, 3): one step of 2.5 to the right, and five steps, 12.5, down with Shift. The next
    // key, without snapping, moves by the small nudge of 0.5.
    QCOMPARE(page.objects[0].rect.topLeft(), QPointF(6.5, 15.5));
    canvas.setSnapping(false);
    QTest::keyClick(&canvas, Qt::Key_Left);
    QCOMPARE(page.objects[0].rect.topLeft(), QPointF(6, 15.5));
    canvas.setSnapping(true);

    // A click on one object of several selected selects that one alone.
    mouse(QEvent::MouseButtonPress, {page.objects[2].rect.x() + 1, page.objects[2].rect.y() + 1});
    mouse(QEvent::MouseButtonRelease, {page.objects[2].rect.x() + 1, page.objects[2].rect.y() + 1});
    QCOMPARE(editor.selection(), QList<int>({2}));
    editor.setSelection({0, 2});
    QTest::keyClick(&canvas, Qt::Key_Delete);
    QCOMPARE(page.objects.size(), 1);
    editor.undo();
    QCOMPARE(page.objects.size(), 3);

    // Ctrl+wheel zooms in steps, within bounds; the canvas grows with the zoom.
    const QSize before = canvas.size();
    // An angle of 120 is one notch of an ordinary wheel.
    QWheelEvent wheel(QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &wheel);
    QCOMPARE(canvas.zoom(), 5.0);
    QVERIFY(canvas.width() > before.width());
    // More steps than the range has, so the zoom has to stop at its lower bound.
    for (int i = 0; i < 30; ++i)
        canvas.zoomOut();
    QCOMPARE(canvas.zoom(), DesignCanvas::MinZoom);
}

void TestDesign::customPaperAndEveryPaperFieldWithUndo()
{
    DesignerFixture f;
    f.designer.setRunner([&](DesignerWindow &window) {
        auto *paper = window.findChild<QComboBox *>(QStringLiteral("paper"));
        auto *orientation = window.findChild<QComboBox *>(QStringLiteral("orientation"));
        auto *width = window.findChild<QDoubleSpinBox *>(QStringLiteral("paperWidth"));
        auto *height = window.findChild<QDoubleSpinBox *>(QStringLiteral("paperHeight"));
        DesignEditor &e = window.editor();
        QVERIFY(!width->isEnabled());
        // Choosing "Khusus" opens the size fields at the size the paper has.
        paper->setCurrentIndex(paper->findText(QStringLiteral("Khusus")));
        // Setting the index in code does not send activated, which Qt keeps for a choice by the
        // user, so the test sends it.
        emit paper->activated(paper->currentIndex());
        QVERIFY(width->isEnabled() && height->isEnabled());
        QCOMPARE(width->value(), 210.0);
        // The smallest and the largest paper allowed, then one in between. Width and height change
        // one after the other, and the paper must stay "Khusus" throughout.
        for (const auto &[w, h] : {std::pair{10.0, 10.0}, {1000.0, 1000.0}, {101.6, 50.8}}) {
            width->setValue(w);
            height->setValue(h);
            QCOMPARE(e.page().sheet.paperSizeMm(), QSizeF(w, h));
            QCOMPARE(paper->currentText(), QStringLiteral("Khusus"));
        }
        // Turning the paper swaps its sides, so 101.6 x 50.8 becomes 50.8 x 101.6.
        orientation->setCurrentIndex(1);
        emit orientation->activated(1);
        QCOMPARE(e.page().sheet.paperSizeMm(), QSizeF(50.8, 101.6));
        width->setValue(5); // below the smallest paper: the field holds 10, and says so
        QCOMPARE(e.page().sheet.pageSize.size(QPageSize::Millimeter).width(), 10.0);
        QCOMPARE(window.note(), Msg::sizeAdjusted(QStringLiteral("Lebar kertas"), 5, 10));
        // Takes back the width and then the orientation, which shows that each field makes an undo
        // step of its own.
        e.undo();
        e.undo();
        QCOMPARE(e.page().sheet.paperSizeMm(), QSizeF(101.6, 50.8));
        while (e.undoStack().canUndo())
            e.undo();
        QCOMPARE(e.page().sheet.pageSize.id(), QPageSize::A4);
        // The field cannot hold 5 mm, but the editor may also be called by other code and has to
        // refuse such a sheet itself. The lambda makes one expression of the three statements for
        // the macro.
        QVERIFY_THROWS_EXCEPTION(AppError, [&] {
            SheetLayout sheet = e.page().sheet;
            sheet.pageSize = customPageSize({5, 300});
            e.changeSheet(sheet);
        }());
    });
    f.report.DesignReport();
}

void TestDesign::pickingAFieldSetsIt()
{
    DesignerFixture f;
    f.designer.setRunner([&](DesignerWindow &window) {
        DesignEditor &e = window.editor();
        // The new text is selected, so the field shown and the field picked below are about this
        // object.
        const int text = window.addText(QStringLiteral("Kode: [QRCODE] ([INFO2])"));
        QCOMPARE(window.fieldsShown(), QStringLiteral("QRCODE, INFO2"));
        // Replaces the first field of the text and leaves the words around it and the second field
        // alone.
        window.pickField(QStringLiteral("INFO1"));
        QCOMPARE(e.page().objects[text].text, QStringLiteral("Kode: [INFO1] ([INFO2])"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("objectField"))->currentText(), QStringLiteral("INFO1"));
        const int plain = window.addText(QStringLiteral("no field"));
        QCOMPARE(window.fieldsShown(), QStringLiteral("(tidak ada)"));
        // A text without a field has nothing to replace, so the picked field becomes the whole
        // text.
        window.pickField(QStringLiteral("INFO3"));
        QCOMPARE(e.page().objects[plain].text, QStringLiteral("[INFO3]"));
        const int picture = window.addPicture();
        // A picture has no text; the choice goes into its field property instead.
        window.pickField(QStringLiteral("QRIMAGE"));
        QCOMPARE(e.page().objects[picture].field, QStringLiteral("QRIMAGE"));
        f.changeAnswer = SaveChangesAnswer::Discard;
    });
    f.report.DesignReport();
}

void TestDesign::commandErrorsAreReportedWhereTheyStart()
{
    DesignerFixture f;
    const QString unwritable = f.folder.file(QStringLiteral("missing/design.lrf"));
    // The folder in the path does not exist, so the save must fail when the file is created.
    f.saveAnswers = {unwritable};
    f.designer.setRunner([&](DesignerWindow &window) {
        window.findChild<QAction *>(QStringLiteral("Simpan sebagai..."))->trigger(); // through Qt: nothing may unwind
        QCOMPARE(f.dialogs.errors, QStringList{Msg::unableToCreateFile(unwritable)});

        // A value typed that the design does not take is said in an Information box, and the
        // field shows what holds again; the error report stays for what goes wrong.
        window.addText(QStringLiteral("[QRCODE]"));
        auto *text = window.findChild<QLineEdit *>(QStringLiteral("objectText"));
        // One character more than a label text may have. setText does not send editingFinished, so
        // that is sent by hand as if the user had left the field.
        text->setText(QString(LabelPage::MaxTextChars + 1, QLatin1Char('w')));
        emit text->editingFinished();
        auto *rows = window.findChild<QSpinBox *>(QStringLiteral("rows"));
        // With one row, 1000 columns are still allowed. 1000 rows on top make a million labels,
        // and only that last change is refused.
        rows->setValue(1);
        window.findChild<QSpinBox *>(QStringLiteral("columns"))->setValue(1000);
        rows->setValue(1000);
        // Compares the whole list, so it also shows that the allowed changes in between said
        // nothing.
        QCOMPARE(f.dialogs.informations,
                 (QStringList{Msg::labelTextAtMost(LabelPage::MaxTextChars, LabelPage::MaxTextChars + 1),
                              Msg::tooManyLabelsOnSheet(SheetLayout::MaxLabelsPerPage)}));
        QCOMPARE(f.dialogs.errors.size(), 1);
        QCOMPARE(text->text(), QStringLiteral("[QRCODE]"));
        QCOMPARE(rows->value(), window.editor().page().sheet.rows);
    });
    f.report.DesignReport();
}

void TestDesign::closingWithChangesAsks_data()
{
    QTest::addColumn<SaveChangesAnswer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Simpan") << SaveChangesAnswer::Save << true << true;
    QTest::newRow("Jangan simpan") << SaveChangesAnswer::Discard << true << false;
    QTest::newRow("Batal") << SaveChangesAnswer::Cancel << false << false;
}

void TestDesign::closingWithChangesAsks()
{
    QFETCH(SaveChangesAnswer, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    DesignerFixture f;
    const QString path = f.folder.file(QStringLiteral("mine.lrf"));
    // A working copy, because one of the answers saves the design.
    write(path, read(starterDesign));
    f.report.LoadFromFile(path);
    f.designer.setRunner([&](DesignerWindow &window) {
        window.show();
        QVERIFY(window.tryClose()); // no changes: no question
        QCOMPARE(f.questions, 0);
        // Closing hid the window, so it is shown again for the part with a change.
        window.show();
        window.addText(QStringLiteral("new"));
        f.changeAnswer = answer;
        QTest::keyClick(&window, Qt::Key_Escape); // Esc asks like the Close command
        QCOMPARE(f.questions, 1);
        QCOMPARE(window.isVisible(), !closes);
        // The window has one object more than the file had. The two counts agree only if the
        // design was written.
        QCOMPARE(DesignFile::read(path).page->objects.size() == window.editor().page().objects.size(), saved);
        QCOMPARE(window.editor().isModified(), !saved);
        // After Cancel the window is still open and has to be put away by the test.
        window.hide();
    });
    f.report.DesignReport();
}

void TestDesign::designerRoughEdges()
{
    // A new design from "Ukuran khusus" 62 x 29 mm, never saved, in the window.
    DesignerFixture f;
    SheetLayout small;
    small.pageSize = customPageSize({62, 29});
    small.labelSize = QSizeF(62, 29);
    f.report.NewDesign(starterDesignFor(small));
    f.designer.setRunner([&](DesignerWindow &window) {
        window.resize(1000, 700);
        window.show();
        QTest::qWait(20);
        DesignEditor &e = window.editor();
        const QVector<DesignObject> starter = e.page().objects;

        // A field picked from "Kolom..." lands where nothing is.
        auto *add = window.findChild<QComboBox *>(QStringLiteral("addField"));
        add->setCurrentIndex(add->findText(QStringLiteral("INFO2")));
        emit add->activated(add->currentIndex());
        // A reference into the page's list, so it may be used only until the undo below changes
        // that list.
        const DesignObject &added = e.page().objects.last();
        QCOMPARE(added.text, QStringLiteral("[INFO2]"));
        for (const DesignObject &o : starter)
            QVERIFY2(!o.rect.intersects(added.rect), qPrintable(QStringLiteral("%1,%2").arg(added.rect.x()).arg(added.rect.y())));
        QVERIFY(QRectF(QPointF(), small.labelSize).contains(added.rect));

        // Ctrl+Y redoes, as Ctrl+Shift+Z does.
        e.undo();
        QCOMPARE(e.page().objects, starter);
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.page().objects.size(), starter.size() + 1);
        e.undo();

        // A rubber band from the grey beside the label, across objects that cover it.
        DesignCanvas &canvas = window.canvas();
        const QPointF outside(3, 3); // the canvas's corner
        // Makes sure that the press really starts beside the label. On the label it would hit an
        // object and begin a drag.
        QVERIFY(!QRectF(QPointF(), small.labelSize).contains(canvas.toMm(outside)));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, outside.toPoint());
        // Almost the far corner of the 62 x 29 label, so the band crosses all the objects of the
        // starter design.
        QMouseEvent move(QEvent::MouseMove, canvas.toPx({61, 28}), canvas.mapToGlobal(canvas.toPx({61, 28})), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, canvas.toPx({61, 28}).toPoint());
        QCOMPARE(e.selection().size(), starter.size());

        // A size typed beyond its bound is taken at the bound, and the status line says so.
        auto *labelWidth = window.findChild<QDoubleSpinBox *>(QStringLiteral("labelWidth"));
        // Types into the inner line edit, since setValue would cut the number down silently before
        // the window could notice that 2000 was asked for.
        labelWidth->findChild<QLineEdit *>()->setText(QStringLiteral("2000"));
        QTest::keyClick(labelWidth, Qt::Key_Return);
        QCOMPARE(e.page().sheet.labelSize.width(), 1000.0);
        QCOMPARE(window.note(), Msg::sizeAdjusted(QStringLiteral("Lebar label"), 2000, 1000));
        e.undo();

        // The wheel passing over the side panel changes no field; a field clicked into takes it.
        const auto turnWheel = [](QWidget *over) {
            QWheelEvent turn(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton, {},
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(over, &turn);
        };
        QVERIFY(!labelWidth->hasFocus());
        turnWheel(labelWidth);
        turnWheel(window.findChild<QComboBox *>(QStringLiteral("paper")));
        QCOMPARE(e.page().sheet, starterDesignFor(small).page->sheet);
        window.activateWindow();
        labelWidth->setFocus();
        // The focus arrives through the event loop and may take a moment.
        QVERIFY(QTest::qWaitFor([&] { return labelWidth->hasFocus(); }));
        turnWheel(labelWidth);
        QVERIFY(e.page().sheet.labelSize.width() > small.labelSize.width());
        e.undo();

        // Closing asks although nothing changed since it opened: the design was never saved.
        QVERIFY(!e.isModified());
        f.changeAnswer = SaveChangesAnswer::Cancel;
        QVERIFY(!window.tryClose());
        QCOMPARE(f.questions, 1);
        f.changeAnswer = SaveChangesAnswer::Discard;
        QVERIFY(window.tryClose());
    });
    f.report.DesignReport();

    // A tall starter design uses the label's height.
    SheetLayout tall;
    tall.pageSize = customPageSize({100, 150});
    tall.labelSize = QSizeF(100, 150);
    QRectF used;
    const LabelDesign tallDesign = starterDesignFor(tall);
    for (const DesignObject &o : tallDesign.page->objects)
        used = used.united(o.rect);
    // The same space above and below, to a hundredth of a millimetre, and more than 2 mm of it.
    // The height of over 140 out of 150 mm checked next keeps that space below 5 mm.
    QVERIFY2(used.top() > 2 && 150 - used.bottom() > 2 && std::abs(used.top() - (150 - used.bottom())) < 0.01,
             qPrintable(QStringLiteral("%1 .. %2").arg(used.top()).arg(used.bottom())));
    QVERIFY2(used.height() > 140, qPrintable(QString::number(used.height())));
}

void TestDesign::newDesignIsNeverSavedOverTheStarterFile()
{
    DesignerFixture f;
    const QString starterCopy = f.folder.file(QStringLiteral("pre2print.lrf"));
    // The comparison at the end is with the original, so the file that could be overwritten has to
    // be a copy.
    write(starterCopy, read(starterDesign));
    f.report.LoadFromFile(starterCopy);
    SheetLayout roll;
    roll.pageSize = customPageSize({50, 30});
    roll.labelSize = {50, 30};
    int chosen = 0;
    // Takes the place of the stock chooser: counts how often it was asked for and gives the design
    // for a label of 50 x 30 mm.
    f.dialogs.stockAnswer = [&](QWidget *, const LabelStock &, const Dialogs::SaveCustomStock &) {
        ++chosen;
        return std::optional(starterDesignFor(roll));
    };
    // Runs inside designNew at the end of the test. By then the stock has been asked for once,
    // which is why the count starts at 1.
    f.designer.setRunner([&](DesignerWindow &window) {
        QCOMPARE(chosen, 1); // the main window's command chose before the designer opened
        window.addText(QStringLiteral("unsaved"));
        f.changeAnswer = SaveChangesAnswer::Cancel;
        // The question about unsaved changes comes before the chooser, so after Cancel the chooser
        // has not been opened.
        QVERIFY(!window.newDesign()); // cancelled at the question: nothing changes
        QCOMPARE(chosen, 1);
        f.changeAnswer = SaveChangesAnswer::Discard;
        QVERIFY(window.newDesign()); // the designer's own command
        QCOMPARE(chosen, 2);
        QCOMPARE(window.editor().page().sheet, roll);
        // The old design was given up, so undo may not lead back into it.
        QVERIFY(!window.editor().undoStack().canUndo());
        QVERIFY(window.windowTitle().contains(QStringLiteral("(desain baru)")));
        // Takes a picture of the window only when the environment names a folder for it.
        if (const QString dir = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !dir.isEmpty()) {
            window.resize(1180, 720);
            window.show();
            window.zoomToFit();
            window.grab().save(dir + QStringLiteral("/designer-new-roll.png"));
        }
        // No answer is queued, so the file name comes back empty as from a cancelled dialog. The
        // starter file that was loaded before may not be used instead.
        QVERIFY(!window.save()); // a plain save asks for a path; cancelled, nothing is written
        f.saveAnswers = {f.folder.file(QStringLiteral("roll.lrf"))};
        QVERIFY(window.save());
        window.hide();
    });
    // Starts everything above and returns the path the new design was saved under.
    QCOMPARE(f.designer.designNew(nullptr), f.folder.file(QStringLiteral("roll.lrf")));
    // The designs are compared, not just the existence of the file: saving the roll over the
    // starter copy would show here.
    QCOMPARE(DesignFile::read(starterCopy), DesignFile::read(starterDesign));
    QCOMPARE(DesignFile::read(f.folder.file(QStringLiteral("roll.lrf"))).page->sheet, roll);
    QCOMPARE(f.report.fileName(), f.folder.file(QStringLiteral("roll.lrf")));
}

void TestDesign::stockDesignPrintsWhereTheStockSays()
{
    // Zweckform 3474 chosen in the stock chooser, a rotated text added in the designer, printed
    // to a PDF file (and through a CUPS queue when there is one): every QR symbol decodes and lies
    // where the product's numbers put it, within 0.2 mm.
    if (LabelStock::systemFolder().isEmpty())
        QSKIP("the label catalogue (Debian glabels-data) is not installed");
    for (const char *tool : {"zint", "pdftoppm", "zbarimg"})
        if (!QrLabels::haveTool(QString::fromLatin1(tool)))
            QSKIP("needs zint, pdftoppm and zbarimg (scripts/test installs them)");
    const QString shots = qEnvironmentVariable("SIGILORA_SHOTS_DIR");
    // Pictures of the windows are saved only when a folder is named, and the checks do not depend
    // on them.
    const auto shoot = [&](QWidget &w, const char *name) {
        if (!shots.isEmpty())
            w.grab().save(shots + QLatin1Char('/') + QLatin1String(name));
    };
    WorkingFolder folder;
    StockChooser chooser(systemStock());
    chooser.resize(1000, 600);
    chooser.show();
    QTest::keyClicks(&chooser.searchField(), QStringLiteral("3474"));
    int row = 0;
    while (chooser.productAt(row) && chooser.productAt(row)->part != QLatin1String("3474"))
        ++row;
    QVERIFY(chooser.productAt(row));
    chooser.chooseRow(row);
    shoot(chooser, "stock-chooser-3474.png");
    const auto chosen = chooser.design();
    QVERIFY(chosen);
    chooser.hide();

    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    LabelReport report(data);
    report.NewDesign(*chosen);
    // The window is built directly here, without a LabelDesigner, so the services must carry the
    // dialogs that answer "Save as".
    DesignerServices services;
    DesignerDialogs dialogs;
    dialogs.saveAnswers = {folder.file(QStringLiteral("3474.lrf"))};
    services.dialogs = &dialogs;
    {
        DesignerWindow window(report, services);
        window.resize(1180, 720);
        window.show();
        // Gives the layout time to settle, as zoomToFit needs the final size of the view.
        QTest::qWait(50);
        window.zoomToFit();
        shoot(window, "designer-new-3474.png");
        window.canvas().setZoom(4);
        window.canvas().setGridVisible(true);
        QCoreApplication::processEvents();
        auto *area = window.findChild<QScrollArea *>(QStringLiteral("canvasArea"));
        QVERIFY(area->horizontalScrollBar()->maximum() > 0); // the label outgrows the view and scrolls
        shoot(window, "designer-3474-400-grid.png");
        const int text = window.addText(QStringLiteral("[INFO2]"));
        // The added text is selected, so this turns it alone. The rectangle set next is narrow and
        // tall to suit, and ends at 69 of the label's 70 mm.
        window.editor().rotateSelection(270);
        window.editor().setObjectRect(text, QRectF(64, 3.5, 5, 30));
        window.zoomToFit();
        shoot(window, "designer-rotated-text.png");
        QVERIFY(window.saveAs());
        window.hide();
    }
    const LabelDesign design = DesignFile::read(folder.file(QStringLiteral("3474.lrf")));
    QCOMPARE(design.page->objects.last().rotation, 270);

    QVector<LabelRecord> rows;
    QStringList codes;
    // 30 labels on sheets of 24 fill one page and 6 places of the second, so the empty places are
    // tested too.
    for (int i = 1; i <= 30; ++i) {
        LabelRecord r;
        // Padded to four digits: the first code is STK-0001. Each code differs, so a symbol in the
        // wrong place cannot pass for the right one.
        codes << QStringLiteral("STK-%1").arg(i, 4, 10, QLatin1Char('0'));
        r.setValue(LabelColumn::Code, codes.last());
        r.setValue(LabelColumn::Info1, QStringLiteral("Rak A-%1").arg(i));
        r.setValue(LabelColumn::Info2, QStringLiteral("Gudang %1").arg(i));
        r.picture = QrLabels::storedPicture(codes.last());
        rows << r;
    }
    // The report loads the file the window saved, so it prints what was stored and not what was in
    // memory.
    report.LoadFromFile(folder.file(QStringLiteral("3474.lrf")));
    const PreparedReport prepared = report.prepare(rows);
    QCOMPARE(prepared.pageCount(), 2);
    {
        PreviewWindow preview(prepared, QStringLiteral("3474"), {});
        preview.resize(900, 900);
        preview.show();
        QTest::qWait(50);
        preview.fitPage();
        shoot(preview, "preview-3474.png");
    }

    QStringList pdfs{folder.file(QStringLiteral("3474.pdf"))};
    ReportOutput::savePdf(prepared, pdfs.first(), QStringLiteral("3474"));
    const QString queueDir = qEnvironmentVariable("SIGILORA_PDF_QUEUES_DIR");
    const QString queue = qEnvironmentVariable("SIGILORA_PDF_QUEUES").section(QLatin1Char(','), 0, 0);
    // Printing through a queue is optional: it needs both the folder and at least one queue name,
    // and only the first name is used.
    if (!queueDir.isEmpty() && !queue.isEmpty()) {
        const QString out = queueDir + QLatin1Char('/') + queue;
        // waitForQueuePdf expects exactly one PDF in the folder, so those of earlier runs have to
        // go first.
        for (const QString &old : QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QFile::remove(QDir(out).filePath(old));
        ReportOutput::print(prepared, {queue, QStringLiteral("stock-3474")});
        pdfs << waitForQueuePdf(out);
        QVERIFY2(!pdfs.last().isEmpty(), "the CUPS queue wrote no PDF");
    }

    const SheetLayout &sheet = design.page->sheet;
    QList<QRectF> cells;
    for (int i = 0; i < sheet.labelsPerPage(); ++i)
        cells << sheet.labelRect(i);
    QStringList expectedCodes = codes;
    // Fills up to whole pages: 30 codes become 48 entries, and the empty ones say that nothing may
    // be decoded in those places.
    while (expectedCodes.size() % 24)
        expectedCodes << QString();
    const QRectF pictureBox = design.page->objects[0].rect;
    QVERIFY(design.page->objects[0].kind == DesignObjectKind::Picture);
    for (const QString &pdf : pdfs) {
        QCOMPARE(QrLabels::decodeCells(pdf, cells), expectedCodes);
        // The first page at 400 dpi: each symbol's dark modules against where the design puts them.
        constexpr int dpi = 400;
        // About 15.7 pixels for each millimetre, so the 0.2 mm allowed at the end are some three
        // pixels.
        const double k = dpi / 25.4;
        QTemporaryDir dir;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(120000) && render.exitCode() == 0);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        // The page must be A4 to within two pixels. If it had been scaled, every distance below
        // would be wrong.
        QVERIFY(std::abs(page.width() - 210 * k) <= 2 && std::abs(page.height() - 297 * k) <= 2);
        double worst = 0;
        for (int cell = 0; cell < 24; ++cell) {
            const QImage symbol = StoredPicture::read(*rows[cell].picture);
            // The picture is fitted into its box with its proportions kept and then centred, so
            // the free space is split evenly between the two sides.
            const QSizeF fitted = QSizeF(symbol.size()).scaled(pictureBox.size(), Qt::KeepAspectRatio);
            const QRectF drawn(
                cells[cell].topLeft() + pictureBox.topLeft()
                    + QPointF((pictureBox.width() - fitted.width()) / 2, (pictureBox.height() - fitted.height()) / 2),
                fitted);
            // Only the dark part can be found on the page, since the blank border of the picture
            // is as white as the paper. The same part is therefore measured in the picture first.
            const QRect modules = darkBox(symbol);
            // Millimetres for each pixel of the picture, which turn the dark box into a place on
            // the page.
            const double unit = fitted.width() / symbol.width();
            const QRectF expected(drawn.x() + modules.x() * unit, drawn.y() + modules.y() * unit, modules.width() * unit,
                                  modules.height() * unit);
            // Looks 20 pixels, about 1.3 mm, beyond the expected place on each side, so that a
            // symbol somewhat out of place is still found and measured.
            const QRect search = QRectF(drawn.topLeft() * k, drawn.size() * k).toAlignedRect().adjusted(-20, -20, 20, 20);
            // The box is relative to the piece cut out, so it is moved back to the coordinates of
            // the page.
            const QRect found = darkBox(page.copy(search)).translated(search.topLeft());
            const QRectF measured(found.x() / k, found.y() / k, (found.width()) / k, (found.height()) / k);
            // All four edges count, so a symbol in the right corner but of the wrong size fails as
            // well.
            for (const double d : {measured.left() - expected.left(), measured.top() - expected.top(),
                                   measured.right() - expected.right(), measured.bottom() - expected.bottom()})
                worst = std::max(worst, std::abs(d));
        }
        qInfo("%s: largest distance of a symbol edge from the stock's numbers: %.3f mm", qPrintable(QFileInfo(pdf).fileName()),
              worst);
        // Checked once for each PDF, after all 24 labels, so the log line above gives the largest
        // distance even when the test passes.
        QVERIFY2(worst <= 0.2, qPrintable(QString::number(worst)));
    }
}

// The windows and pictures in these tests need a full QApplication. The moc include after it
// belongs to the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
