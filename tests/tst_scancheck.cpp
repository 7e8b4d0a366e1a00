#include "core/AppError.h"
#include "core/Messages.h"
#include "label/DesignFile.h"
#include "label/GreySurface.h"
#include "label/LabelFields.h"
#include "label/PreparedReport.h"
#include "label/Symbologies.h"
#include "output/EncoderSymbols.h"
#include "output/PrinterState.h"
#include "output/ReportOutput.h"
#include "preview/PreviewWindow.h"
#include "scancheck/GreyPicture.h"
#include "scancheck/IndexedPng.h"
#include "scancheck/ScanCheck.h"
#include "scancheck/SymbolReader.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/PrintFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/QrLabels.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <ZXing/ReadBarcode.h>
#include <zlib.h>

Q_DECLARE_METATYPE(DesignObject)

namespace {

// A 50 x 25 mm roll label with the record's QR picture of the given size.
LabelPage rollLabel(double pictureMm = 15)
{
    LabelPage page;
    page.sheet.pageSize = customPageSize(QSizeF(50, 25));
    page.sheet.labelSize = QSizeF(50, 25);
    page.objects << DesignObject::makePicture(QRectF(1.5, 1.5, pictureMm, pictureMm));
    return page;
}

// The starter sheet (A4, 3 x 8 labels, a 30 mm QR picture) without its texts, which a 255-byte
// code would overflow.
LabelPage a4Label()
{
    LabelPage page = *DesignFile::read(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf")).page;
    page.objects.removeIf([](const DesignObject &o) { return o.kind == DesignObjectKind::Text; });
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
const QString mediumCode = QStringLiteral("SKU-2026/GUDANG-TIMUR/RAK-07/BARIS-3");

enum Verdict { Pass, Warn, Fail };

Verdict verdictOf(const QVector<ScanFinding> &findings)
{
    if (std::any_of(findings.begin(), findings.end(), [](const ScanFinding &f) { return f.fails(); }))
        return Fail;
    return findings.isEmpty() ? Pass : Warn;
}

QString describe(const QVector<ScanFinding> &findings)
{
    QStringList texts;
    for (const ScanFinding &f : findings)
        texts << f.text();
    return texts.join(QLatin1Char('\n'));
}

bool found(const QVector<ScanFinding> &findings, ScanFinding::Problem problem)
{
    return std::any_of(findings.begin(), findings.end(), [&](const ScanFinding &f) { return f.problem == problem; });
}

// The encoder's symbols for barcode objects, from a folder holding it under the program's name.
struct Symbols
{
    QTemporaryDir folder;
    std::shared_ptr<EncoderSymbols> renderer;
    Symbols()
    {
        ProgramFolder::addEncoder(folder.path());
        renderer = std::make_shared<EncoderSymbols>(folder.path());
    }
};

std::shared_ptr<SymbolRenderer> symbols()
{
    static Symbols made;
    return made.renderer;
}

// The first label of the printed PDF rendered at the printer's resolution and cut at half grey,
// as a print head does.
QImage printedLabel(const LabelPage &page, const LabelRecord &row, int dpi)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    const PreparedReport prepared(page, QVector<LabelRecord>{row}, symbols());
    if (!ReportOutput::savePdf(prepared, pdf, QStringLiteral("label")))
        qFatal("no PDF");
    const QRectF cell = page.sheet.labelRect(0);
    const double k = dpi / 25.4;
    QImage label = QrLabels::renderPage(pdf, 1, dpi)
                       .copy(QRectF(cell.topLeft() * k, cell.size() * k).toAlignedRect())
                       .convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < label.height(); ++y) {
        uchar *line = label.scanLine(y);
        for (int x = 0; x < label.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return label;
}

// What ZXing (trying hard, searching the whole label) and zbarimg read in a label.
QStringList readBoth(const QImage &label)
{
    const ZXing::ImageView view(label.constBits(), label.width(), label.height(), ZXing::ImageFormat::Lum,
                                int(label.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::EAN13);
    const ZXing::Result zxing = ZXing::ReadBarcode(view, hints);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.png"));
    label.save(path);
    return {zxing.isValid() ? QString::fromStdWString(zxing.text()) : QString(), QrLabels::decode(path).value(0)};
}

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
    void verdicts_data();
    void verdicts();
    void barcodeObjects_data();
    void barcodeObjects();
    void textsCutOnRealData();
    void objectsOverThePictureStayOnTop();
    void picturesReadAsQtReadsThem_data();
    void picturesReadAsQtReadsThem();
    void directDrawingMatchesThePainter_data();
    void directDrawingMatchesThePainter();
    void copiesAreCheckedOnceInJobOrder();
    void largeSymbolsStayBounded();
    void defaultResolution();
    void previewAsksBeforePrinting();
};

void TestScanCheck::verdicts_data()
{
    QTest::addColumn<bool>("roll");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pictureOf"); // another code's picture; empty: its own
    QTest::addColumn<QString>("added"); // "frame" 1 mm around the symbol, "squeezed" Code 128
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("problem"); // of a failure; -1 for none

    // Modules across the encoder's symbols of a short, a medium and a 255-byte code.
    const QList<std::pair<QString, int>> codes{{QStringLiteral("BRG-001"), 21}, {mediumCode, 25}, {longCode, 57}};
    for (const bool roll : {true, false}) {
        const double pictureMm = roll ? 15 : 30;
        for (const int dpi : {100, 150, 203, 300}) {
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s, %d dpi, %s", roll ? "roll" : "A4", dpi, what) << roll << dpi;
            };
            for (const auto &[code, modules] : codes) {
                const double moduleMm = pictureMm / modules, dots = moduleMm * dpi / 25.4;
                Verdict v = dots < 2 ? Fail : dots < 3 || moduleMm < 0.25 ? Warn : Pass;
                // At 2.1 dots a module the rounding of the roll's dots leaves neither decoder
                // a readable symbol.
                const bool unreadable = roll && dpi == 203 && modules == 57;
                if (unreadable)
                    v = Fail;
                row(modules == 21       ? "short"
                        : modules == 25 ? "medium"
                                        : "255 bytes")
                    << code << QString() << QString() << int(v)
                    << (unreadable      ? int(ScanFinding::Unreadable)
                            : v == Fail ? int(ScanFinding::TooSmall)
                                        : -1);
            }
            row("another code's picture") << "BRG-001"
                                          << "BRG-002" << QString() << int(Fail) << int(ScanFinding::WrongCode);
            row("frame 1 mm away") << "BRG-001" << QString() << "frame" << int(Fail) << int(ScanFinding::NoQuietZone);
            row("Code 128 squeezed") << "BRG-001" << QString() << "squeezed" << int(Fail) << int(ScanFinding::TooSmall);
        }
    }
}

// Each label gets its verdict from the dots it prints; a label that passes is read by both
// decoders from the printed PDF as the printer's head prints it.
void TestScanCheck::verdicts()
{
    QFETCH(bool, roll);
    QFETCH(int, dpi);
    QFETCH(QString, code);
    QFETCH(QString, pictureOf);
    QFETCH(QString, added);
    QFETCH(int, verdict);
    QFETCH(int, problem);

    LabelPage page = roll ? rollLabel() : a4Label();
    const QRectF picture = page.objects.first().rect;
    if (added == QLatin1String("frame")) {
        page.objects << DesignObject::makeFrame(picture.adjusted(-1, -1, 1, 1));
    } else if (added == QLatin1String("squeezed")) {
        // 40 characters in 30 mm: bars of 0.06 mm.
        page.objects << DesignObject::makeBarcode(QRectF(picture.right() + 1, picture.top(), 30, 8), Symbology::Code128,
                                                  QStringLiteral("ab").repeated(20));
    }
    const LabelRecord row = record(code, pictureOf);
    const QVector<ScanFinding> findings = ScanCheck(page, dpi, symbols()).check(row);
    QVERIFY2(verdictOf(findings) == verdict, qPrintable(describe(findings)));
    if (problem >= 0)
        QVERIFY2(found(findings, ScanFinding::Problem(problem)), qPrintable(describe(findings)));
    for (const ScanFinding &f : findings)
        QCOMPARE(f.code, code);
    if (verdict == Pass)
        QCOMPARE(readBoth(printedLabel(page, row, dpi)), QStringList({code, code}));
}

void TestScanCheck::barcodeObjects_data()
{
    QTest::addColumn<DesignObject>("object");
    QTest::addColumn<int>("problem"); // -1: scans well

    const auto barcode = [](const QRectF &box, Symbology symbology, const QString &value, int turn = 0) {
        DesignObject o = DesignObject::makeBarcode(box, symbology, value);
        o.rotation = turn;
        return o;
    };
    const int fine = -1;
    QTest::newRow("Code 128") << barcode({18, 2, 30, 10}, Symbology::Code128, "[INFO1]") << fine;
    QTest::newRow("Code 128 turned") << barcode({20, 1, 10, 23}, Symbology::Code128, "[INFO1]", 90) << fine;
    // Its bars lie 4 mm from the QR picture, the white of the symbol's own margin nearer.
    QTest::newRow("Code 128 beside the picture") << barcode({17, 2, 30, 10}, Symbology::Code128, "[INFO1]") << fine;
    // zbar reads letters beyond ASCII in a Code 128 as the ASCII below them: ZXing alone judges.
    QTest::newRow("Code 128 beyond ASCII") << barcode({18, 2, 30, 10}, Symbology::Code128, "Caf\u00e9") << fine;
    QTest::newRow("EAN-13, check digit added") << barcode({18, 2, 30, 12}, Symbology::Ean13, "590123412345") << fine;
    QTest::newRow("DataMatrix") << barcode({20, 2, 10, 10}, Symbology::DataMatrix, "[QRCODE]") << fine;
    QTest::newRow("QR of a field") << barcode({20, 2, 10, 10}, Symbology::Qr, "[INFO1] [QRCODE]") << fine;
    // The box printed in its place stays clear of the QR picture's quiet zone.
    QTest::newRow("EAN-13 of letters") << barcode({20, 2, 28, 12}, Symbology::Ean13, "[QRCODE]") << int(ScanFinding::NoSymbol);
    QTest::newRow("Code 128 longer than the encoder takes")
        << barcode({2, 26, 46, 3}, Symbology::Code128, QString(61, QLatin1Char('A'))) << int(ScanFinding::NoSymbol);
    QTest::newRow("EAN-13, wrong check digit")
        << barcode({20, 2, 28, 12}, Symbology::Ean13, "5901234123458") << int(ScanFinding::NoSymbol);
    // Its modules lie 1.6 mm from the picture's: enough for its own quiet zone, not for the
    // picture's, which is named.
    QTest::newRow("QR within the picture's quiet zone")
        << barcode({17, 2, 8, 8}, Symbology::Qr, "[INFO1]") << int(ScanFinding::NoQuietZone);
}

// Every barcode object is drawn as printed and read for the value it must carry, whatever its
// symbology and turn; the finding names the record and the object.
void TestScanCheck::barcodeObjects()
{
    QFETCH(DesignObject, object);
    QFETCH(int, problem);
    LabelPage page = rollLabel();
    page.objects << object;
    LabelRecord row = record(QStringLiteral("BRG-001"));
    row.setValue(LabelColumn::Info1, QStringLiteral("A1"));
    const QVector<ScanFinding> findings = ScanCheck(page, 300, symbols()).check(row);
    if (problem < 0) {
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
        return;
    }
    QVERIFY2(findings.size() == 1, qPrintable(describe(findings)));
    QCOMPARE(int(findings[0].problem), problem);
    QCOMPARE(findings[0].code, QStringLiteral("BRG-001"));
    QCOMPARE(findings[0].object,
             problem == ScanFinding::NoQuietZone ? Msg::qrPictureObject()
                                                 : Msg::barcodeObject(Symbologies::title(object.symbology), object.text));
    // A value refused says why, by the symbology's rules or the encoder's own words, as the box
    // printed in its place does.
    if (problem == ScanFinding::NoSymbol) {
        const QString refused =
            Msg::symbolNotEncodable(Symbologies::title(object.symbology), LabelFields::expand(object.text, row));
        QVERIFY2(findings[0].reason().startsWith(refused + QStringLiteral(": ")), qPrintable(findings[0].reason()));
    }
}

// The designer judges a text box on its placeholders; the check on each record's own values.
void TestScanCheck::textsCutOnRealData()
{
    LabelPage page = rollLabel();
    DesignObject price = DesignObject::makeText(QRectF(20, 2, 28, 5), QStringLiteral("Harga [INFO2] - [INFO3]"));
    price.fontSize = 8;
    page.objects << price;
    LabelRecord fits = record(QStringLiteral("BRG-001"));
    fits.setValue(LabelColumn::Info2, QStringLiteral("5.000"));
    fits.setValue(LabelColumn::Info3, QStringLiteral("pcs"));
    LabelRecord cut = record(QStringLiteral("BRG-002"));
    cut.setValue(LabelColumn::Info2, QStringLiteral("Rp 1.250.000 per karton isi 24"));
    cut.setValue(LabelColumn::Info3, QStringLiteral("harga grosir"));

    const std::optional<ScanResult> result = ScanCheck(page, 203, symbols()).run(LabelRows({fits, cut}), {}, 2);
    QVERIFY(result);
    QVERIFY2(result->findings.size() == 1, qPrintable(describe(result->findings)));
    const ScanFinding &f = result->findings[0];
    QCOMPARE(f.label, 1);
    QVERIFY(!f.fails());
    QCOMPARE(f.text(), QStringLiteral("BRG-002, teks Harga [INFO2] - [INFO3]: ") + Msg::textCut());
    QCOMPARE(result->summary(), QStringLiteral("2 kode diperiksa pada 203 dpi: 1 dengan peringatan."));
}

// The picture is scaled onto the dots apart from the painter that draws the rest: a white box
// listed after it covers it, one listed before it does not.
void TestScanCheck::objectsOverThePictureStayOnTop()
{
    DesignObject box = DesignObject::makeFrame(QRectF(1.5, 1.5, 8, 15));
    box.fill = Qt::white;
    box.lineWidth = 0;
    LabelPage covered = rollLabel();
    covered.objects << box;
    const QVector<ScanFinding> findings = ScanCheck(covered, 203).check(record(QStringLiteral("BRG-001")));
    QCOMPARE(findings.size(), 1);
    QCOMPARE(int(findings[0].problem), int(ScanFinding::Unreadable));
    QCOMPARE(findings[0].object, Msg::qrPictureObject());
    LabelPage beneath = rollLabel();
    beneath.objects.prepend(box);
    QVERIFY(ScanCheck(beneath, 203).check(record(QStringLiteral("BRG-001"))).isEmpty());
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

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// One whole chunk: length, type, data, CRC.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), bytes.data());
    bytes += type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData() + 4), uInt(bytes.size() - 4));
    QByteArray end(4, '\0');
    qToBigEndian<quint32>(quint32(crc), end.data());
    return bytes + end;
}

// The chunks of the encoder's picture of BRG-001 (IHDR, PLTE of white and black, IDAT, IEND),
// each whole, to be put together in other orders.
QList<QByteArray> encoderChunks()
{
    const QByteArray file = *StoredPicture::pngBytes(QrLabels::storedPicture(QStringLiteral("BRG-001")));
    QList<QByteArray> chunks;
    for (qsizetype at = pngSignature.size(); at < file.size();) {
        const qsizetype size = 12 + qsizetype(qFromBigEndian<quint32>(file.constData() + at));
        chunks << file.mid(at, size);
        at += size;
    }
    if (chunks.size() != 4 || chunks[1].mid(4, 4) != "PLTE")
        qFatal("the encoder's picture is not IHDR, PLTE, IDAT, IEND");
    return chunks;
}

QByteArray storedOf(const QList<QByteArray> &chunks)
{
    return *StoredPicture::fromPngFile(pngSignature + chunks.join());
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
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits, of grey levels
    return storedOf({pngChunk("IHDR", header), pngChunk("IDAT", qCompress(rows).mid(4)), pngChunk("IEND", {})});
}

void TestScanCheck::picturesReadAsQtReadsThem_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("direct"); // read straight from the chunks
    QTest::addColumn<bool>("printed");
    QTest::newRow("encoder, short code") << QrLabels::storedPicture(QStringLiteral("BRG-001")) << true << true;
    QTest::newRow("encoder, 255 bytes") << QrLabels::storedPicture(longCode) << true << true;
    QImage two(29, 23, QImage::Format_Mono); // rows that end within a byte
    two.setColorTable({qRgb(250, 250, 240), qRgb(10, 0, 40)});
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            two.setPixel(x, y, (x * 7 + y * y) % 3 == 0);
    QTest::newRow("two colours") << storedPng(two) << true << true;
    QImage see = two.convertToFormat(QImage::Format_Indexed8);
    see.setColorTable({qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 160)});
    QTest::newRow("see-through palette") << storedPng(see) << true << true;
    QTest::newRow("grey levels") << storedPng(two.convertToFormat(QImage::Format_Grayscale8)) << true << true;
    QTest::newRow("every filter") << filteredRows() << true << true;
    QTest::newRow("colour") << storedPng(two.convertToFormat(QImage::Format_RGB32)) << false << true;
    QByteArray damaged = QrLabels::storedPicture(QStringLiteral("BRG-001"));
    damaged[damaged.indexOf("IDAT") + 6] = char(damaged[damaged.indexOf("IDAT") + 6] ^ 0x10);
    QTest::newRow("damaged") << damaged << false << false;
    QTest::newRow("cut short") << damaged.left(damaged.indexOf("IDAT") + 20) << false << false;
    QTest::newRow("no picture") << QByteArray() << false << false;

    // Chunks that one reader takes and another skips: libpng keeps the first tRNS and skips one
    // after the image data, so the dark modules would print clear where the chunks say opaque.
    const QList<QByteArray> c = encoderChunks();
    const QByteArray ihdr = c[0], plte = c[1], idat = c[2], iend = c[3];
    const QByteArray lightClear = pngChunk("tRNS", QByteArray(1, '\0')), darkClear = pngChunk("tRNS", QByteArray("\xff\x00", 2));
    QTest::newRow("tRNS clearing the light") << storedOf({ihdr, plte, lightClear, idat, iend}) << true << true;
    QTest::newRow("two tRNS") << storedOf({ihdr, plte, darkClear, lightClear, idat, iend}) << false << false;
    QTest::newRow("tRNS after the image data") << storedOf({ihdr, plte, idat, darkClear, iend}) << false << false;
    QTest::newRow("tRNS before PLTE") << storedOf({ihdr, darkClear, plte, idat, iend}) << false << false;
    const QByteArray blackFirst = pngChunk("PLTE", QByteArray("\0\0\0\xff\xff\xff", 6));
    QTest::newRow("two PLTE") << storedOf({ihdr, plte, blackFirst, idat, iend}) << false << false;
    const QByteArray data = idat.mid(8, idat.size() - 12);
    QTest::newRow("image data split by a text chunk")
        << storedOf({ihdr, plte, pngChunk("IDAT", data.left(9)), pngChunk("tEXt", QByteArray("a\0b", 3)),
                     pngChunk("IDAT", data.mid(9)), iend})
        << false << false;
    QTest::newRow("unknown critical chunk") << storedOf({ihdr, plte, pngChunk("QRZZ", "x"), idat, iend}) << false << false;
}

// The encoder's pictures are read straight from their chunks, anything else by Qt's reader; both
// give the pixels printing draws (printing decodes through StoredPicture::read), or no picture
// where printing stops, and the check fails that record.
void TestScanCheck::picturesReadAsQtReadsThem()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, direct);
    QFETCH(bool, printed);
    QCOMPARE(IndexedPng::read(StoredPicture::pngBytes(stored).value_or(QByteArray())).has_value(), direct);
    QImage image;
    try {
        image = StoredPicture::read(stored);
    } catch (const AppError &) {}
    QCOMPARE(!image.isNull(), printed);
    const std::optional<GreyPicture> read = GreyPicture::read(stored);
    QCOMPARE(read.has_value(), printed);
    if (read)
        QVERIFY(*read == GreyPicture(image));
    if (!printed && !stored.isEmpty()) {
        LabelRecord row = record(QStringLiteral("BRG-001"));
        row.picture = stored;
        const QVector<ScanFinding> findings = ScanCheck(rollLabel(), 203).check(row);
        QCOMPARE(findings.size(), 1);
        QVERIFY(findings[0].fails());
        QCOMPARE(findings[0].text(),
                 Msg::scanFinding(QStringLiteral("BRG-001"), Msg::qrPictureObject(), std::nullopt, Msg::qrPictureNotReadable()));
    }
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
    // And both decoders read the two alike.
    const auto reads = [](QImage dots) {
        for (int y = 0; y < dots.height(); ++y)
            for (uchar *d = dots.scanLine(y), *end = d + dots.width(); d != end; ++d)
                *d = *d < 128 ? 0 : 255;
        const auto zxing = SymbolReader::readWithZxing(dots, Symbology::Qr);
        const auto zbar = SymbolReader::readWithZbar(dots, Symbology::Qr);
        return QList<QByteArray>{zxing ? zxing->text : "-", zbar ? zbar->text : "-"};
    };
    QCOMPARE(reads(direct), reads(painted));
}

void TestScanCheck::copiesAreCheckedOnceInJobOrder()
{
    const LabelRecord good = record(QStringLiteral("BRG-001"));
    const LabelRecord swapped = record(QStringLiteral("BRG-003"), QStringLiteral("BRG-002"));
    // Copies apart from each other too: the second run of "good" is not checked again.
    const LabelRows labels({good, good, swapped, swapped, good, record(QStringLiteral("BRG-004"))});
    const ScanCheck check(rollLabel(), 203);
    const std::optional<ScanResult> result = check.run(labels, {}, 2);
    QVERIFY(result);
    QCOMPARE(result->checked, 3);
    QCOMPARE(result->findings.size(), 1);
    QCOMPARE(result->findings[0].label, 2);
    QCOMPARE(result->failingCodes(), QSet<QString>{QStringLiteral("BRG-003")});
    QCOMPARE(result->summary(), QStringLiteral("3 kode diperiksa pada 203 dpi: 1 gagal."));
    QCOMPARE((ScanResult{203, 1234, {}}.summary()), QStringLiteral("1.234 kode diperiksa: semua terbaca pada 203 dpi."));
    // "Batal" stops it.
    QVERIFY(!check.run(
        labels, [](qint64, qint64) { return false; }, 2));
}

// The largest label a design may hold would take gigabytes of printer dots: a symbol with large
// modules is read from fewer dots, and one that would still take too many is refused, naming it.
void TestScanCheck::largeSymbolsStayBounded()
{
    LabelPage page;
    page.sheet.pageSize = customPageSize(QSizeF(2000, 2000));
    page.sheet.labelSize = QSizeF(2000, 2000);
    page.objects << DesignObject::makePicture(QRectF(5, 5, 1990, 1990));
    for (const auto drawing : {ScanCheck::Drawing::Grey, ScanCheck::Drawing::PrinterDots}) {
        const std::optional<ScanResult> result =
            ScanCheck(page, ScanCheck::MaxDpi, symbols(), drawing).run(LabelRows({record(QStringLiteral("BRG-001"))}), {}, 2);
        QVERIFY(result);
        QVERIFY2(result->findings.isEmpty(), qPrintable(describe(result->findings)));
    }

    // Bars of 0.25 mm, 2 m high.
    page.objects = {DesignObject::makeBarcode(QRectF(5, 5, 100, 1990), Symbology::Code128, QStringLiteral("[INFO1]"))};
    LabelRecord row = record(QStringLiteral("BRG-001"));
    row.setValue(LabelColumn::Info1, QStringLiteral("RAK-07/BARIS-3/").leftJustified(33, QLatin1Char('x')));
    try {
        ScanCheck(page, 300, symbols()).run(LabelRows({row}), {}, 2);
        QFAIL("checked");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(Msg::barcodeObject(Symbologies::title(Symbology::Code128), QStringLiteral("[INFO1]")))
                     && e.message().contains(Msg::number(ScanCheck::MaxDrawnDots)),
                 qPrintable(e.message()));
    }
}

void TestScanCheck::defaultResolution()
{
    QCOMPARE(ScanCheck::defaultDpi(rollLabel().sheet), 203);
    QCOMPARE(ScanCheck::defaultDpi(SheetLayout()), 300); // A4
    QCOMPARE(ScanCheck::defaultDpi(rollLabel().sheet, 600), 600); // what the printer says
    // The queue's own default (the PDF queues' driver says 300 dpi), not the highest resolution
    // Qt's printer could ask for.
    if (const std::optional<PdfQueues> queues = PdfQueues::fromEnvironment())
        QCOMPARE(PrinterState::resolution(queues->names.first()), 300);
}

// Nothing goes to the printer before the user answers; the failing label is outlined in red on
// screen only.
void TestScanCheck::previewAsksBeforePrinting()
{
    const LabelPage page = rollLabel();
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
    QVERIFY2(window.statusText().contains(QStringLiteral("1 gagal")), qPrintable(window.statusText()));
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
