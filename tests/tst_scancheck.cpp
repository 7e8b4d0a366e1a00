#include "core/AppError.h"
#include "label/PreparedReport.h"
#include "output/PrinterState.h"
#include "preview/PreviewWindow.h"
#include "scancheck/GreyPicture.h"
#include "scancheck/GreySurface.h"
#include "scancheck/IndexedPng.h"
#include "scancheck/QrReader.h"
#include "scancheck/ScanCheck.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/PrintFixtures.h"
#include "tests/support/QrLabels.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

namespace {

// A 50 x 25 mm roll label with the record's QR picture of the given size and its code beside it.
LabelPage rollLabel(double pictureMm)
{
    LabelPage page;
    page.sheet.pageSize = customPageSize(QSizeF(50, 25));
    page.sheet.labelSize = QSizeF(50, 25);
    page.objects << DesignObject::makePicture(QRectF(1.5, 1.5, pictureMm, pictureMm))
                 << DesignObject::makeText(QRectF(1.5 + pictureMm + 1, 2, 47 - pictureMm - 2, 5), QStringLiteral("[QRCODE]"));
    return page;
}

LabelRecord record(const QString &code, const QString &pictureOf = {})
{
    LabelRecord r;
    r.setValue(LabelColumn::Code, code);
    r.setValue(LabelColumn::Quantity, QStringLiteral("1"));
    r.picture = QrLabels::storedPicture(pictureOf.isEmpty() ? code : pictureOf);
    return r;
}

// 255 bytes, the longest code a record holds; lower case keeps it in byte mode (version 10).
const QString longCode = QStringLiteral("PO-2026/").leftJustified(255, QLatin1Char('x'));

} // namespace

class TestScanCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QrLabels::haveTool(QStringLiteral("zint")))
            QSKIP("needs the zint encoder");
    }
    void records_data();
    void records();
    void frameCloseAroundStillReads();
    void objectsOverThePictureStayOnTop();
    void picturesReadAsQtReadsThem_data();
    void picturesReadAsQtReadsThem();
    void directDrawingMatchesThePainter_data();
    void directDrawingMatchesThePainter();
    void copiesAreCheckedOnceInJobOrder();
    void defaultResolution();
    void previewAsksBeforePrinting();
};

void TestScanCheck::records_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pictureOf"); // another code's picture; empty: its own
    QTest::addColumn<double>("pictureMm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("problem"); // -1: scans well

    const QString own;
    const int fine = -1;
    QTest::newRow("short code, 203 dpi") << "BRG-001" << own << 20.0 << 203 << fine;
    QTest::newRow("short code, 300 dpi") << "BRG-001" << own << 20.0 << 300 << fine;
    // About 2.3 dots per module: it reads, but a worn head or a little smear loses it.
    QTest::newRow("short code, small picture") << "BRG-001" << own << 6.0 << 203 << int(ScanFinding::SmallModules);
    QTest::newRow("255 bytes, large picture, 203 dpi") << longCode << own << 23.0 << 203 << fine;
    QTest::newRow("255 bytes, 203 dpi") << longCode << own << 6.0 << 203 << int(ScanFinding::Unreadable);
    // At 600 dpi the same picture reads, though its modules stay under a quarter millimetre.
    QTest::newRow("255 bytes, 600 dpi") << longCode << own << 6.0 << 600 << int(ScanFinding::SmallModules);
    QTest::newRow("another code's picture, 203 dpi") << "BRG-001"
                                                     << "BRG-002" << 20.0 << 203 << int(ScanFinding::WrongCode);
    QTest::newRow("another code's picture, 300 dpi") << "BRG-001"
                                                     << "BRG-002" << 20.0 << 300 << int(ScanFinding::WrongCode);
}

void TestScanCheck::records()
{
    QFETCH(QString, code);
    QFETCH(QString, pictureOf);
    QFETCH(double, pictureMm);
    QFETCH(int, dpi);
    QFETCH(int, problem);

    const std::optional<ScanFinding> finding = ScanCheck(rollLabel(pictureMm), dpi).check(record(code, pictureOf));
    if (problem < 0) {
        QVERIFY2(!finding, finding ? qPrintable(finding->text()) : "");
        return;
    }
    QVERIFY(finding);
    QCOMPARE(int(finding->problem), problem);
    QCOMPARE(finding->code, code);
    if (problem == ScanFinding::WrongCode)
        QCOMPARE(finding->read, pictureOf);
    // Dots per module from the symbol's version and the picture's size: 21 modules for a
    // short code, 57 for 255 bytes.
    const int modules = code.size() < 20 ? 21 : 57;
    QCOMPARE(qRound(finding->dotsPerModule * 100), qRound(pictureMm / modules * dpi / 25.4 * 100));
}

// A frame less than a module from the symbol leaves it not alone; read where it is drawn,
// it still scans.
void TestScanCheck::frameCloseAroundStillReads()
{
    LabelPage page = rollLabel(20);
    page.objects << DesignObject::makeFrame(QRectF(0.9, 0.9, 21.2, 21.2));
    const std::optional<ScanFinding> finding = ScanCheck(page, 203).check(record(QStringLiteral("BRG-001")));
    QVERIFY2(!finding, finding ? qPrintable(finding->text()) : "");
}

// The picture is scaled onto the dots apart from the painter that draws the rest: a white box
// listed after it covers it, one listed before it does not.
void TestScanCheck::objectsOverThePictureStayOnTop()
{
    DesignObject box = DesignObject::makeFrame(QRectF(1.5, 1.5, 10, 20));
    box.fill = Qt::white;
    box.lineWidth = 0;
    LabelPage covered = rollLabel(20);
    covered.objects << box;
    const std::optional<ScanFinding> finding = ScanCheck(covered, 203).check(record(QStringLiteral("BRG-001")));
    QVERIFY(finding);
    QCOMPARE(int(finding->problem), int(ScanFinding::Unreadable));
    LabelPage beneath = rollLabel(20);
    beneath.objects.prepend(box);
    QVERIFY(!ScanCheck(beneath, 203).check(record(QStringLiteral("BRG-001"))));
}

// A stored value of an image written by Qt as PNG.
QByteArray storedPng(const QImage &image)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return *StoredPicture::fromPngFile(file);
}

// A grey PNG whose rows take each filter in turn, over arbitrary bytes: what they show is what
// Qt's reader makes of them.
QByteArray filteredRows()
{
    const int width = 13, height = 10;
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        rows += char(y % 5);
        for (int x = 0; x < width; ++x)
            rows += char((x * 37 + y * 91) & 0xff);
    }
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray bytes(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), bytes.data());
        bytes += type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData() + 4), uInt(bytes.size() - 4));
        QByteArray end(4, '\0');
        qToBigEndian<quint32>(quint32(crc), end.data());
        return bytes + end;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits, of grey levels
    const QByteArray file =
        QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", {});
    return *StoredPicture::fromPngFile(file);
}

void TestScanCheck::picturesReadAsQtReadsThem_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("direct"); // read straight from the chunks
    QTest::newRow("encoder, short code") << QrLabels::storedPicture(QStringLiteral("BRG-001")) << true;
    QTest::newRow("encoder, 255 bytes") << QrLabels::storedPicture(longCode) << true;
    QImage two(29, 23, QImage::Format_Mono); // rows that end within a byte
    two.setColorTable({qRgb(250, 250, 240), qRgb(10, 0, 40)});
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            two.setPixel(x, y, (x * 7 + y * y) % 3 == 0);
    QTest::newRow("two colours") << storedPng(two) << true;
    QImage see = two.convertToFormat(QImage::Format_Indexed8);
    see.setColorTable({qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 160)});
    QTest::newRow("see-through palette") << storedPng(see) << true;
    QTest::newRow("grey levels") << storedPng(two.convertToFormat(QImage::Format_Grayscale8)) << true;
    QTest::newRow("every filter") << filteredRows() << true;
    QTest::newRow("colour") << storedPng(two.convertToFormat(QImage::Format_RGB32)) << false;
    QByteArray damaged = QrLabels::storedPicture(QStringLiteral("BRG-001"));
    damaged[damaged.indexOf("IDAT") + 6] = char(damaged[damaged.indexOf("IDAT") + 6] ^ 0x10);
    QTest::newRow("damaged") << damaged << false;
    QTest::newRow("no picture") << QByteArray() << false;
}

// The encoder's pictures are read straight from their chunks, anything else by Qt's reader; both
// give the pixels, or no picture, as Qt's reader does for printing.
void TestScanCheck::picturesReadAsQtReadsThem()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, direct);
    QCOMPARE(IndexedPng::read(StoredPicture::pngBytes(stored).value_or(QByteArray())).has_value(), direct);
    QImage image;
    try {
        image = StoredPicture::read(stored);
    } catch (const AppError &) {}
    const std::optional<GreyPicture> read = GreyPicture::read(stored);
    QCOMPARE(read.has_value(), !image.isNull());
    if (read)
        QVERIFY(*read == GreyPicture(image));
}

void TestScanCheck::directDrawingMatchesThePainter_data()
{
    QTest::addColumn<int>("codeBytes");
    QTest::addColumn<double>("pictureMm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("seeThrough"); // light modules transparent
    for (int bytes : {5, 60, 140, 255})
        for (int dpi : {203, 300, 600})
            for (double mm : {7.3, 19.9})
                QTest::addRow("%d bytes, %.1f mm, %d dpi", bytes, mm, dpi) << bytes << mm << dpi << false;
    QTest::newRow("see-through, 300 dpi") << 60 << 19.9 << 300 << true;
}

// The check scales the record's picture onto the dots itself; printing has a painter do it. Both
// show the picture pixel under a dot's centre: they may differ only at the picture's edges and
// where a centre falls on the edge between two pixels, and read alike.
void TestScanCheck::directDrawingMatchesThePainter()
{
    QFETCH(int, codeBytes);
    QFETCH(double, pictureMm);
    QFETCH(int, dpi);
    QFETCH(bool, seeThrough);
    QByteArray stored = QrLabels::storedPicture(QStringLiteral("SKU-").leftJustified(codeBytes, QLatin1Char('q')));
    if (seeThrough) {
        // Transparent black: whatever shows through must be the white beneath, not the black.
        QImage indexed = StoredPicture::read(stored).convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> colours = indexed.colorTable();
        for (QRgb &colour : colours)
            colour = qGray(colour) > 128 ? qRgba(0, 0, 0, 0) : colour;
        indexed.setColorTable(colours);
        stored = storedPng(indexed);
    }
    const QImage picture = StoredPicture::read(stored);
    const std::optional<GreyPicture> grey = GreyPicture::read(stored);
    QVERIFY(grey);
    QCOMPARE(grey->size(), picture.size());

    // Off the dot grid, in a box taller than wide, with a quiet zone around.
    LabelPage page;
    page.sheet.labelSize = QSizeF(50, 25);
    page.objects << DesignObject::makePicture(QRectF(1.37, 2.91, pictureMm, pictureMm + 0.6));
    const double pxPerMm = dpi / 25.4;
    const QRectF boxPx(page.objects[0].rect.topLeft() * pxPerMm, page.objects[0].rect.size() * pxPerMm);
    const QRect area = boxPx.adjusted(-20, -20, 20, 20).toAlignedRect();

    QImage painted(area.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        painter.translate(-area.topLeft());
        paintLabel(painter, page, QRectF(QPointF(), page.sheet.labelSize), LabelRecord(),
                   picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), {pxPerMm, dpi / 72.0});
    }
    painted = painted.convertToFormat(QImage::Format_Grayscale8);
    GreySurface surface;
    surface.reset(area.size());
    grey->drawOnto(surface, keepAspect(boxPx, grey->size()).translated(-area.topLeft()));
    const QImage direct = surface.image().copy(QRect(QPoint(), area.size()));

    int differing = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            differing += (painted.constScanLine(y)[x] < 128) != (direct.constScanLine(y)[x] < 128);
    // At most a line of dots along two edges; sampling half a dot off differs in thousands.
    const int shown = qRound(keepAspect(boxPx, grey->size()).width());
    QVERIFY2(differing <= 2 * shown, qPrintable(QStringLiteral("%1 dots differ").arg(differing)));
    for (bool pure : {true, false}) {
        const std::optional<QrReader::Read> a = QrReader::read(painted, pure), b = QrReader::read(direct, pure);
        QCOMPARE(bool(b), bool(a));
        if (a)
            QCOMPARE(b->bytes, a->bytes);
    }
}

void TestScanCheck::copiesAreCheckedOnceInJobOrder()
{
    const LabelRecord good = record(QStringLiteral("BRG-001"));
    const LabelRecord swapped = record(QStringLiteral("BRG-003"), QStringLiteral("BRG-002"));
    // Copies apart from each other too: the second run of "good" is not checked again.
    const LabelRows labels({good, good, swapped, swapped, good, record(QStringLiteral("BRG-004"))});
    const ScanCheck check(rollLabel(20), 203);
    const std::optional<ScanResult> result = check.run(labels, {}, 2);
    QVERIFY(result);
    QCOMPARE(result->checked, 3);
    QCOMPARE(result->findings.size(), 1);
    QCOMPARE(result->findings[0].label, 2);
    QCOMPARE(result->failingCodes(), QSet<QString>{QStringLiteral("BRG-003")});
    QCOMPARE(result->summary(), QStringLiteral("3 kode diperiksa pada 203 dpi: 1 tidak terbaca."));
    QCOMPARE((ScanResult{203, 1234, {}}.summary()), QStringLiteral("1.234 kode diperiksa: semua terbaca pada 203 dpi."));
    // "Batal" stops it.
    QVERIFY(!check.run(
        labels, [](qint64, qint64) { return false; }, 2));
}

void TestScanCheck::defaultResolution()
{
    QCOMPARE(ScanCheck::defaultDpi(rollLabel(20).sheet), 203);
    QCOMPARE(ScanCheck::defaultDpi(SheetLayout()), 300); // A4
    QCOMPARE(ScanCheck::defaultDpi(rollLabel(20).sheet, 600), 600); // what the printer says
    // The queue's own default (the PDF queues' driver says 300 dpi), not the highest resolution
    // Qt's printer could ask for.
    if (const std::optional<PdfQueues> queues = PdfQueues::fromEnvironment())
        QCOMPARE(PrinterState::resolution(queues->names.first()), 300);
}

// Nothing goes to the printer before the user answers; the failing label is outlined in red on
// screen only.
void TestScanCheck::previewAsksBeforePrinting()
{
    const LabelPage page = rollLabel(20);
    PreparedReport report(page, QVector<LabelRecord>{record(QStringLiteral("BRG-001"), QStringLiteral("BRG-002"))});
    PreviewWindow::Services services;
    services.printing.printers = [] { return QStringList{QStringLiteral("no-such-printer")}; };
    FakeDialogs dialogs;
    services.dialogs = &dialogs;
    dialogs.printAnswer = [](QWidget *, const PrintSetup &setup, const Dialogs::TestPrint &) {
        [&] { QVERIFY(setup.checkQr && setup.checkDpi); }();
        PrintChoice c;
        c.printer = setup.printers.first();
        c.checkQr = true;
        c.dpi = setup.checkDpi(c.printer);
        return std::optional<PrintChoice>(c);
    };
    bool printAnyway = false;
    int asked = 0;
    dialogs.printAnywayAnswer = [&](QWidget *, const ScanResult &result) {
        ++asked;
        return result.failures() == 1 && printAnyway;
    };
    PreviewWindow window(report, QStringLiteral("roll"), services);

    window.printReport(); // "Batal": the unknown printer is never reached
    QCOMPARE(asked, 1);
    QVERIFY2(window.statusText().contains(QStringLiteral("1 tidak terbaca")), qPrintable(window.statusText()));
    const QImage shown = window.renderPage(0, 1.0);
    const QColor edge = shown.pixelColor(shown.width() / 2, 1);
    QVERIFY2(edge.red() > 180 && edge.green() < 80, qPrintable(edge.name()));
    PreparedReport paper = window.report();
    QImage printed(shown.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        paper.paintPage(painter, 0, {1.0 * PageView::ScreenDpi / 25.4, PageView::ScreenDpi / 72.0, false});
    }
    QCOMPARE(printed.pixelColor(printed.width() / 2, 1), QColor(Qt::white));

    printAnyway = true; // "Cetak tetap": on to the printer, which refuses
    QVERIFY_THROWS_EXCEPTION(AppError, window.printReport());
    QCOMPARE(asked, 2);
}

QTEST_MAIN(TestScanCheck)
#include "tst_scancheck.moc"
