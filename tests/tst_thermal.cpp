// Label printers spoken to in their own language: the ZPL the program writes rendered by a
// renderer that shares nothing with it and every QR read back with ZXing, TSPL turned back into
// dots by a small reader here, what the preview shows, and the faults a printer can have.
#include "core/AppError.h"
#include "core/Messages.h"
#include "label/DesignFile.h"
#include "label/PreparedReport.h"
#include "output/DirectOutput.h"
#include "output/DotRows.h"
#include "output/NetworkPrinter.h"
#include "output/PrintQueue.h"
#include "output/PrinterCalibration.h"
#include "preview/PreviewWindow.h"
#include "scancheck/ScanCheck.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/QrLabels.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <ZXing/ReadBarcode.h>
#include <cmath>
#include <optional>
#include <tuple>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

LabelPage rollPage()
{
    return *DesignFile::read(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf")).page;
}

// A roll two labels across: 48 x 30 mm labels 4 mm apart, 2 mm in from the edge.
LabelPage twoAcrossPage()
{
    LabelPage page;
    page.sheet.pageSize = customPageSize(QSizeF(104, 30));
    page.sheet.margins = QMarginsF(2, 0, 0, 0);
    page.sheet.labelSize = QSizeF(48, 30);
    page.sheet.columns = 2;
    page.sheet.gap = QSizeF(4, 0);
    page.objects << DesignObject::makePicture(QRectF(2, 2, 26, 26))
                 << DesignObject::makeText(QRectF(29, 3, 18, 5), QStringLiteral("[QRCODE]"));
    return page;
}

// One print-list row a label, as the print job makes them.
QVector<LabelRecord> labels(const QStringList &codes)
{
    QVector<LabelRecord> rows;
    for (const QString &code : codes)
        rows << TestRecords::make(code, {QStringLiteral("Gudang ") + code}, QStringLiteral("1"), QrLabels::storedPicture(code));
    return rows;
}

PrinterLanguage language(PrinterLanguage::Kind kind, int dpi)
{
    PrinterLanguage l;
    l.kind = kind;
    l.dpi = dpi;
    return l;
}

QByteArray written(const PagedDocument &document, const DirectOutput::Request &request)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!DirectOutput::write(document, request, buffer))
        qFatal("the job stopped by itself");
    return buffer.data();
}

// A printer label and how many times it prints, with the codes its cells show ("" for none).
struct Format
{
    QStringList codes;
    int copies;
};

QPoint homeDots(const QPointF &offsetMm, int dpi)
{
    return QPoint(int(std::round(offsetMm.x() * dpi / 25.4)), int(std::round(offsetMm.y() * dpi / 25.4)));
}

// The dots expected at the printer: what DotRows draws, moved to its home (cut where it leaves
// the label), on a canvas of the given size.
QImage atHome(const QImage &dots, const QPoint &home, const QSize &canvas)
{
    QImage expected(canvas, QImage::Format_Grayscale8);
    expected.fill(255);
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            if (const QPoint at(x + home.x(), y + home.y()); expected.rect().contains(at))
                expected.scanLine(at.y())[at.x()] = dots.constScanLine(y)[x];
    return expected;
}

QImage oneBit(const QImage &picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = grey.scanLine(y)[x] < 128 ? 0 : 255;
    return grey;
}

// How many dots of two images of one size differ.
int differingDots(const QImage &a, const QImage &b)
{
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.constScanLine(y)[x] != b.constScanLine(y)[x];
    return differ;
}

// The QR code somewhere in a rendered label, texts around it; empty when none reads.
QString qrIn(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// The codes read in each cell of a printer label whose dots start at `home`.
QStringList codesIn(const QImage &dots, const SheetLayout &sheet, const QVector<int> &cells, int dpi, const QPoint &home)
{
    const double k = dpi / 25.4;
    QStringList codes;
    for (int cell : cells) {
        const QRectF r = sheet.labelRect(cell);
        const QRect area(int(std::round(r.x() * k)) + home.x(), home.y(), int(std::ceil(r.width() * k)),
                         int(std::ceil(r.height() * k)));
        codes << qrIn(dots.copy(area));
    }
    return codes;
}

// The renderer, installed by scripts/test from the npm registry into the build folder.
QString rendererModules()
{
    const QByteArray given = qgetenv("SIGILORA_NPM_MODULES");
    return given.isEmpty() ? QStringLiteral(SIGILORA_NPM_DIR "/node_modules") : QString::fromLocal8Bit(given);
}

QString rendererMissing()
{
    if (!QrLabels::haveTool(QStringLiteral("node")))
        return QStringLiteral("node is not installed");
    if (!QFileInfo::exists(rendererModules() + QStringLiteral("/zpl-renderer-js")))
        return QStringLiteral("zpl-renderer-js is not in %1 (scripts/test installs it)").arg(rendererModules());
    return {};
}

// Each format of the ZPL as the renderer prints it, on labels of the given size.
QList<QImage> rendered(const QByteArray &zpl, const QSizeF &mm, int dotsPerMm)
{
    QTemporaryDir dir;
    TestFiles::write(dir.filePath(QStringLiteral("job.zpl")), zpl);
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral(SIGILORA_SOURCE_DIR "/tests/support/render-zpl.cjs"), rendererModules(),
                dir.filePath(QStringLiteral("job.zpl")), dir.filePath(QStringLiteral("label-")), QString::number(mm.width()),
                QString::number(mm.height()), QString::number(dotsPerMm)});
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        qFatal("the ZPL renderer failed: %s", node.readAllStandardError().constData());
    QList<QImage> images;
    const int count = node.readAllStandardOutput().trimmed().toInt();
    for (int i = 0; i < count; ++i)
        images << oneBit(QImage(dir.filePath(QStringLiteral("label-%1.png").arg(i))));
    return images;
}

// TSPL turned back into labels: each BITMAP's dots (a cleared bit prints) and its PRINT count,
// and the other commands as they came.
struct Tspl
{
    QList<QByteArray> settings;
    QList<QPair<QImage, int>> labels;
};

Tspl readTspl(const QByteArray &bytes)
{
    Tspl job;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        QByteArray line = bytes.mid(at, end - at);
        if (line.startsWith("BITMAP ")) {
            const QList<QByteArray> fields = line.mid(7).split(',');
            const int widthBytes = fields[2].toInt(), height = fields[3].toInt();
            const qsizetype data =
                at + 7 + fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size() + fields[4].size() + 5;
            QImage dots(widthBytes * 8, height, QImage::Format_Grayscale8);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < widthBytes * 8; ++x)
                    dots.scanLine(y)[x] = uchar(bytes[data + y * widthBytes + x / 8]) & (0x80 >> (x % 8)) ? 255 : 0;
            job.labels << qMakePair(dots, 0);
            at = data + qsizetype(widthBytes) * height + 2;
            continue;
        }
        if (line.startsWith("PRINT 1,"))
            job.labels.last().second = line.mid(8).toInt();
        else if (line != "CLS")
            job.settings << line;
        at = end + 2;
    }
    return job;
}

// A listener on the loopback whose one place for waiting connections is taken by `fillers`
// connections it never accepts: the kernel lets further connections wait unanswered. Its sockets
// (the listener first) and its port; none when it could not be made.
std::optional<std::pair<QList<int>, quint16>> fullListener(int fillers)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener, 0) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return std::nullopt;
    ::fcntl(listener, F_SETFL, O_NONBLOCK);
    QList<int> sockets{listener};
    for (int i = 0; i < fillers; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), length);
        sockets << filler;
    }
    return std::pair(sockets, ntohs(address.sin_port));
}

} // namespace

Q_DECLARE_METATYPE(LabelPage)
Q_DECLARE_METATYPE(Format)

class TestThermal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void zplAsRendered_data();
    void zplAsRendered();
    void tsplReadBack();
    void faults_data();
    void faults();
    void aLateAnswerIsWaitedFor();
    void stopSendsOnlyWholeLabels();
    void languagesKeptPerPrinter();
    void previewShowsAndSendsTheDots();

private:
    // A printer that is on the network but does not answer: a listener that takes no more
    // connections, so that the kernel lets new ones wait unanswered.
    QList<int> m_busy;
    quint16 m_busyPort = 0;
};

void TestThermal::initTestCase()
{
    const auto busy = fullListener(3);
    QVERIFY(busy);
    std::tie(m_busy, m_busyPort) = *busy;
}

void TestThermal::cleanupTestCase()
{
    for (const int socket : m_busy)
        ::close(socket);
}

void TestThermal::zplAsRendered_data()
{
    QTest::addColumn<LabelPage>("page");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPointF>("offsetMm");
    QTest::addColumn<QStringList>("printList");
    QTest::addColumn<QList<Format>>("formats");

    const LabelPage roll = rollPage();
    const QStringList twoCodes{QStringLiteral("RAK-0001"), QStringLiteral("RAK-0002")};
    for (const int dpi : {203, 300})
        QTest::addRow("roll at %d dpi", dpi)
            << roll << dpi << QPointF() << twoCodes << QList<Format>{{{twoCodes[0]}, 1}, {{twoCodes[1]}, 1}};
    const QString a = QStringLiteral("BRG-003/A:B"), b = QStringLiteral("https://contoh.id/barang?id=77");
    QTest::newRow("quantity 3") << roll << 203 << QPointF() << QStringList{a, a, a} << QList<Format>{{{a}, 3}};
    QTest::newRow("two across, rows repeated")
        << twoAcrossPage() << 203 << QPointF() << QStringList{a, a, a, a, b} << QList<Format>{{{a, a}, 2}, {{b, QString()}, 1}};
    // A frame at the label's edge: moved right, it must still print whole.
    LabelPage framed = roll;
    framed.objects << DesignObject::makeFrame(QRectF(QPointF(0.5, 0.5), roll.sheet.labelSize - QSizeF(1, 1)));
    QTest::newRow("offset right and down") << framed << 203 << QPointF(2, 1.5) << QStringList{b} << QList<Format>{{{b}, 1}};
    QTest::newRow("offset left and up") << roll << 300 << QPointF(-1, -1) << QStringList{b} << QList<Format>{{{b}, 1}};
}

void TestThermal::zplAsRendered()
{
    QFETCH(LabelPage, page);
    QFETCH(int, dpi);
    QFETCH(QPointF, offsetMm);
    QFETCH(QStringList, printList);
    QFETCH(QList<Format>, formats);

    const PreparedReport report(page, labels(printList));
    const QByteArray zpl =
        written(report, {QStringLiteral("Z"), language(PrinterLanguage::Zpl, dpi), QStringLiteral("t"), 1, {}, offsetMm});
    // Each printer label once, its repeats a count.
    QCOMPARE(zpl.count("^XA"), formats.size());
    QList<int> counts;
    for (const QRegularExpressionMatch &m :
         QRegularExpression(QStringLiteral("\\^PQ(\\d+)\\n")).globalMatch(QString::fromLatin1(zpl)))
        counts << m.captured(1).toInt();
    QList<int> expectedCounts;
    for (const Format &f : formats)
        expectedCounts << f.copies;
    QCOMPARE(counts, expectedCounts);

    if (const QString missing = rendererMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const DotRows rows(page.sheet, dpi / 25.4);
    const QPoint home = homeDots(offsetMm, dpi);
    const QPoint shown(std::max(home.x(), 0), std::max(home.y(), 0));
    // The renderer centres a print width narrower than its label: the label is as wide as that,
    // the label's own width and its home's move to the right.
    const int dotsPerMm = dpi == 203 ? 8 : 12;
    const QSize printed = rows.dots() + QSize(shown.x(), 0);
    const QList<QImage> images = rendered(zpl, QSizeF(printed) / dotsPerMm + QSizeF(0, 4), dotsPerMm);
    QCOMPARE(images.size(), formats.size());
    int page0 = 0;
    for (int i = 0; i < formats.size(); ++i) {
        // Dot for dot what the program drew, at the home the calibration gives.
        const QImage expected = atHome(rows.draw(report, page0, 0), home, images[i].size());
        QCOMPARE(differingDots(images[i], expected), 0);
        QCOMPARE(codesIn(images[i], page.sheet, rows.cells(0), dpi, shown), formats[i].codes);
        page0 += formats[i].copies;
    }
}

void TestThermal::tsplReadBack()
{
    const LabelPage roll = rollPage();
    const QString a = QStringLiteral("TSPL-1"), b = QStringLiteral("TSPL-2");
    const PreparedReport report(roll, labels({a, a, b}));
    PrinterLanguage tspl = language(PrinterLanguage::Tspl, 203);
    tspl.darkness = 8;
    tspl.speed = 4;
    const Tspl job = readTspl(written(report, {QStringLiteral("T"), tspl, QStringLiteral("t"), 1, {}, QPointF(1, -0.5)}));
    QCOMPARE(job.settings, (QList<QByteArray>{"SIZE 50.05 mm,30.03 mm", "DENSITY 8", "SPEED 4", "REFERENCE 8,0", "SHIFT -4"}));
    QCOMPARE(job.labels.size(), 2);
    const DotRows rows(roll.sheet, 203 / 25.4);
    for (int i = 0; i < 2; ++i) {
        const QImage &dots = job.labels[i].first;
        QCOMPARE(job.labels[i].second, i == 0 ? 2 : 1);
        QCOMPARE(differingDots(dots, atHome(rows.draw(report, i == 0 ? 0 : 2, 0), {}, dots.size())), 0);
        QCOMPARE(codesIn(dots, roll.sheet, rows.cells(0), 203, {}), QStringList{i == 0 ? a : b});
    }
}

void TestThermal::faults_data()
{
    QTest::addColumn<LabelPage>("page");
    QTest::addColumn<QString>("address");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("message");

    // A port nobody listens on, and one whose listener takes no more connections.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const QString full = QStringLiteral("127.0.0.1:%1").arg(m_busyPort);

    QTest::newRow("refused") << rollPage() << refused << 104.0 << 203 << Msg::networkPrinterRefused(QStringLiteral("P"), refused);
    QTest::newRow("silent") << rollPage() << full << 104.0 << 203
                            << Msg::networkPrinterSilent(QStringLiteral("P"), full, NetworkPrinter::AnswerSeconds);
    QTest::newRow("address not understood") << rollPage() << QStringLiteral("printer:port") << 104.0 << 203
                                            << Msg::networkAddressInvalid(QStringLiteral("P"), QStringLiteral("printer:port"));
    QTest::newRow("label wider than the printer")
        << twoAcrossPage() << refused << 54.0 << 203 << Msg::labelWiderThanPrinter(QStringLiteral("P"), 102, 54);
    QTest::newRow("queue gone") << rollPage() << QString() << 104.0 << 203 << Msg::printerGone(QStringLiteral("P"));
    // The longest label a design may hold, at 600 dpi: gigabytes of dots, refused before drawing.
    LabelPage longRoll = rollPage();
    longRoll.sheet.pageSize = customPageSize(QSizeF(100, 2000));
    longRoll.sheet.labelSize = QSizeF(100, 2000);
    QTest::newRow("label too long to draw") << longRoll << refused << 104.0 << 600
                                            << Msg::labelTooLargeForDots(QSizeF(100, 2000), 600 / 25.4, QSize(2363, 47245),
                                                                         DotRows::MaxDots);
}

void TestThermal::faults()
{
    QFETCH(LabelPage, page);
    QFETCH(QString, address);
    QFETCH(double, widthMm);
    QFETCH(int, dpi);
    QFETCH(QString, message);
    if (address.isEmpty() && PrintQueue::queueState(QStringLiteral("P")) != PrintQueue::QueueState::Missing)
        QSKIP("needs a running CUPS that knows no printer P");
    const PreparedReport report(page, labels({QStringLiteral("F-1")}));
    PrinterLanguage zpl = language(PrinterLanguage::Zpl, dpi);
    zpl.address = address;
    zpl.widthMm = widthMm;
    const DirectOutput::Request request{QStringLiteral("P"), zpl, QStringLiteral("t"), 1, {}, {}};
    // The dialog says it before anything is sent; printing says it too.
    const QString before = DirectOutput::problem(page.sheet, QStringLiteral("P"), zpl);
    if (!before.isEmpty())
        QCOMPARE(before, message);
    QElapsedTimer waited;
    waited.start();
    try {
        DirectOutput::print(report, request);
        QFAIL("printed");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
    // Silence is said only once the printer had the whole time to answer.
    if (message == Msg::networkPrinterSilent(QStringLiteral("P"), address, NetworkPrinter::AnswerSeconds))
        QVERIFY(waited.elapsed() >= NetworkPrinter::AnswerSeconds * 1000);
}

void TestThermal::aLateAnswerIsWaitedFor()
{
    // A listener whose one place is taken: the kernel lets the printer's connection wait until
    // the place is freed (300 ms on), then takes it when the connection asks again (about 1 s).
    const auto busy = fullListener(1);
    QVERIFY(busy);
    QList<int> sockets = busy->first;
    const quint16 port = busy->second;
    const int listener = sockets.first();
    QTimer accepting;
    connect(&accepting, &QTimer::timeout, this, [&] {
        for (int peer; (peer = ::accept(listener, nullptr, nullptr)) >= 0;)
            sockets << peer;
    });
    QTimer::singleShot(300, &accepting, [&] { accepting.start(50); });

    const PreparedReport report(rollPage(), labels({QStringLiteral("L-1")}));
    PrinterLanguage zpl = language(PrinterLanguage::Zpl, 203);
    zpl.address = QStringLiteral("127.0.0.1:%1").arg(port);
    QElapsedTimer waited;
    waited.start();
    const std::optional<DirectOutput::Result> result =
        DirectOutput::print(report, {QStringLiteral("P"), zpl, QStringLiteral("t"), 1, {}, {}});
    QVERIFY(waited.elapsed() >= 300);
    QVERIFY(result && result->complete);
    QCOMPARE(result->sent, 1);
    for (const int socket : sockets)
        ::close(socket);
}

void TestThermal::stopSendsOnlyWholeLabels()
{
    QTcpServer printer;
    QVERIFY(printer.listen(QHostAddress::LocalHost));
    QByteArray received;
    QTcpSocket *peer = nullptr;
    connect(&printer, &QTcpServer::newConnection, this, [&] {
        peer = printer.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, this, [&] { received += peer->readAll(); });
    });
    const PreparedReport report(rollPage(), labels({"S-1", "S-2", "S-3", "S-4", "S-5"}));
    PrinterLanguage zpl = language(PrinterLanguage::Zpl, 203);
    zpl.address = QStringLiteral("127.0.0.1:%1").arg(printer.serverPort());
    // "Batal" while the third label is being drawn.
    const auto progress = [&](qint64 done, qint64) {
        QCoreApplication::processEvents();
        return done < 3;
    };
    const std::optional<DirectOutput::Result> result =
        DirectOutput::print(report, {QStringLiteral("P"), zpl, QStringLiteral("t"), 1, {}, {}}, progress);
    QVERIFY(result);
    QVERIFY(!result->complete);
    QCOMPARE(result->sent, 2);
    QTRY_VERIFY(peer && peer->state() == QAbstractSocket::UnconnectedState);
    received += peer->readAll();
    QCOMPARE(received.count("^XA"), 2);
    QVERIFY(received.endsWith("^XZ\n"));
    QCOMPARE(Msg::printingStoppedAfter(result->sent, QStringLiteral("P")),
             QStringLiteral("Pencetakan dibatalkan: 2 label sudah terkirim utuh ke printer P, sisanya tidak dikirim."));
}

void TestThermal::languagesKeptPerPrinter()
{
    TestFiles::WorkingFolder folder;
    const QString file = folder.file(PrinterLanguages::fileName());
    // A line of another program's making is kept as it is.
    TestFiles::write(file, "# bahasa\r\nepl\t203\t-\t-\t104\t-\tOld\r\nzpl\t300\t12\t4\t56\t-\tZebra\r\n");
    PrinterCalibration kept(folder.file(QStringLiteral("kalibrasi.txt")), file);
    QCOMPARE(kept.languages().of(QStringLiteral("zebra")).dpi, 300);
    QCOMPARE(kept.languages().of(QStringLiteral("Old")), PrinterLanguage());
    PrinterLanguage tspl = language(PrinterLanguage::Tspl, 203);
    tspl.address = QStringLiteral("gudang-1:9101");
    kept.keepLanguage(QStringLiteral("Rak"), tspl);
    const PrinterLanguages read = PrinterLanguages::load(file);
    QCOMPARE(read.of(QStringLiteral("Rak")), tspl);
    QCOMPARE(read.of(QStringLiteral("Zebra")).darkness, 12);
    QCOMPARE(read.networkPrinters(), QStringList{QStringLiteral("Rak")});
    QVERIFY(TestFiles::read(file).contains("epl\t203\t-\t-\t104\t-\tOld\r\n"));

    // The dialog shows each printer's language, and the QR check follows the printer's resolution.
    PrintSetup setup;
    setup.printers = {QStringLiteral("Zebra"), QStringLiteral("Kantor")};
    setup.printer = QStringLiteral("Zebra");
    setup.labelCount = 1;
    setup.languages = read;
    setup.checkQr = true;
    setup.checkDpi = [](const QString &) { return 600; };
    PrintDialog dialog(setup, {});
    QCOMPARE(dialog.languageBox()->currentText(), QStringLiteral("ZPL"));
    QCOMPARE(dialog.dpiBox()->value(), 300);
    QVERIFY(!dialog.dpiBox()->isEnabled());
    QCOMPARE(dialog.printerBox()->count(), 3); // the network printer is offered too
    dialog.printerBox()->setCurrentText(QStringLiteral("Kantor"));
    QVERIFY(!dialog.choice().language.direct());
    QVERIFY(!dialog.addressBox()->isEnabled());
    QCOMPARE(dialog.dpiBox()->value(), 600);
    dialog.addNetworkPrinter(QStringLiteral("Gudang 2"));
    QCOMPARE(dialog.choice().printer, QStringLiteral("Gudang 2"));
    QCOMPARE(dialog.problemText(), Msg::networkAddressMissing(QStringLiteral("Gudang 2")));
    dialog.addressBox()->setText(QStringLiteral("127.0.0.1")); // judged as it is typed
    QCOMPARE(dialog.choice().language.address, QStringLiteral("127.0.0.1"));
    QVERIFY(dialog.printButton()->isEnabled());

    // Without any printer the dialog still opens, to add a label printer on the network.
    FakeDialogs dialogs;
    QStringList seen; // the dialog's problem, and whether Cetak is on before and after the address
    dialogs.printAnswer = [&](QWidget *, const PrintSetup &none, const Dialogs::TestPrint &) {
        PrintDialog empty(none, {});
        seen << empty.problemText() << QString::number(empty.printButton()->isEnabled());
        empty.addNetworkPrinter(QStringLiteral("Gudang 3"));
        empty.addressBox()->setText(QStringLiteral("127.0.0.1"));
        seen << QString::number(empty.printButton()->isEnabled());
        return std::optional<PrintChoice>();
    };
    PreviewWindow::Services services;
    services.printing = {[] { return QStringList(); }, [] { return QString(); }, {}, {}};
    services.dialogs = &dialogs;
    PreviewWindow preview(PreparedReport(rollPage(), labels({QStringLiteral("N-1")})), QStringLiteral("n"), services);
    preview.printReport();
    QCOMPARE(seen, (QStringList{Msg::noPrinterButNetwork(), QStringLiteral("0"), QStringLiteral("1")}));
}

void TestThermal::previewShowsAndSendsTheDots()
{
    TestFiles::WorkingFolder folder;
    QTcpServer printer;
    QVERIFY(printer.listen(QHostAddress::LocalHost));
    QByteArray received;
    connect(&printer, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *peer = printer.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, this, [&received, peer] { received += peer->readAll(); });
    });
    PrinterLanguages languages;
    PrinterLanguage zpl = language(PrinterLanguage::Zpl, 203);
    zpl.address = QStringLiteral("127.0.0.1:%1").arg(printer.serverPort());
    languages.set(QStringLiteral("Rol"), zpl);
    const QString file = folder.file(PrinterLanguages::fileName());
    languages.save(file);

    const LabelPage roll = rollPage();
    const QStringList printList{QStringLiteral("PV-1"), QStringLiteral("PV-1"), QStringLiteral("PV-2")};
    FakeDialogs dialogs;
    PreviewWindow::Services services;
    services.printing = {[] { return QStringList(); }, [] { return QStringLiteral("Rol"); }, {}, [&] { return file; }};
    services.dialogs = &dialogs;
    dialogs.printAnswer = [&](QWidget *, const PrintSetup &setup, const Dialogs::TestPrint &testPrint) {
        PrintChoice c;
        c.printer = setup.printer;
        c.language = setup.languages.of(setup.printer);
        c.language.darkness = 20;
        c.checkQr = true;
        c.dpi = c.language.dpi;
        testPrint(c); // "Cetak uji" first, in the same language
        return std::optional<PrintChoice>(c);
    };
    PreviewWindow preview(PreparedReport(roll, labels(printList)), QStringLiteral("rol"), services);
    // The printer's dots from the start, those that go to it.
    const DotRows rows(roll.sheet, 203 / 25.4);
    QCOMPARE(differingDots(preview.pageView()->pageDots(), rows.draw(preview.report(), 0, 0)), 0);
    // The check reads those dots: the starter roll's QR scans at 203 dpi.
    QVERIFY(ScanCheck(roll, 203, {}, ScanCheck::Drawing::PrinterDots).check(labels({QStringLiteral("PV-1")}).first()).isEmpty());

    preview.printReport();
    QVERIFY2(preview.statusText().contains(QStringLiteral("3 label (2 gambar label,")), qPrintable(preview.statusText()));
    // The test page, then the labels: each its own job, each starting with the darkness.
    QTRY_COMPARE(received.count("^XA"), 3);
    QCOMPARE(received.count("~SD20\n^XA"), 2);
    QCOMPARE(PrinterLanguages::load(file).of(QStringLiteral("Rol")).darkness, 20);
}

QTEST_MAIN(TestThermal)
#include "tst_thermal.moc"
