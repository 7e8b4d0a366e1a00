// The program without its window: the command-line jobs run as separate processes on a small
// program folder, with no display, and the per-user folder of an installed program.
#include "core/AppError.h"
#include "core/Messages.h"
#include "jobs/WorkFolder.h"
#include "label/DesignFile.h"
#include "tests/support/PrintFixtures.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/QrDecode.h"
#include "tests/support/StoredRows.h"

#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The jobs that name no design are judged by this one: initTestCase() copies it into the program
// folder, and jobs() reads its sheet from here to know where the cells of a PDF lie.
const QString starterDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf");

// What one finished process left behind. Both streams are kept apart because the tests look for
// messages on standard error and for the list of failing codes on standard output.
struct Run
{
    // Stays -1 for a process that crashed. No test expects -1, so a crash can't pass for a job
    // that failed in the proper way.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and here that order matters. The "import"
// row of jobs() fills the database in m_program, and copyBetweenFiles() and
// rawIsWhatTheLabelPrinterGets() count on its three records, so neither can be run alone.
// importNamesTheRecordOfEveryMessage() imports other rows into the same database and therefore has
// to stay after them.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jobs_data();
    void jobs();
    void copyBetweenFiles();
    void encoderLinesNameTheRecord();
    void rawIsWhatTheLabelPrinterGets();
    void userFolderIsMadeOnceAndKept();
    void buildFolderStaysTheProgramFolder();
    void importNamesTheRecordOfEveryMessage();

private:
    Run run(const QStringList &arguments, const QString &executable = {});
    // Runs a job while a label printer on this machine takes what it is sent; returns the bytes.
    QByteArray runToPrinter(const QStringList &arguments, QTcpServer &printer, Run &result);
    QString program(const QString &name) const { return m_program.filePath(name); }
    QString shell(const QString &name) const { return m_shell.filePath(name); }

    // Shared by most slots, so what one job stores here is seen by the next. A test that needs
    // another encoder or another layout makes its own temporary folder instead.
    QTemporaryDir m_program; // the executable with its files beside it, as a build assembles it
    // Kept apart from m_program on purpose: a relative name such as stock.csv must be found where
    // the job was started, while tagsdb.sdb must appear beside the executable. With one folder for
    // both, a mix-up would go unnoticed.
    QTemporaryDir m_shell; // where the jobs are started from
    // Empty where the environment offers no PDF queues; the tests that print through the printing
    // system are then skipped, wholly or in part.
    std::optional<PdfQueues> m_queues = PdfQueues::fromEnvironment();
};

void TestCommandLine::initTestCase()
{
    // The executable is copied, not run in place, so that the files it reads and writes beside
    // itself belong to this test alone.
    QVERIFY(QFile::copy(QStringLiteral(SIGILORA_EXECUTABLE), program(QStringLiteral("sigilora"))));
    for (const char *name : {"param.txt", "font.txt", "pre2print.lrf"})
        QVERIFY(QFile::copy(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/") + QLatin1String(name), program(QLatin1String(name))));
    QVERIFY(QDir(m_program.path()).mkdir(QStringLiteral("colimg")));
    // The import draws a QR picture for each record, so the encoder has to be in place before the
    // first job runs.
    ProgramFolder::addEncoder(m_program.path());
    // A quoted field with a comma and a record that the filter leaves out.
    TestFiles::write(shell(QStringLiteral("stock.csv")),
                     "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n"
                     "1,BRG-001,2,\"Gula, 1 kg\",Rak A,,\r\n"
                     "2,BRG-002,1,Kopi,Rak A,,\r\n"
                     "3,LAIN-9,3,Teh,Rak B,,\r\n");
    // Well-formed and with the right root element, but without a page: it gets past the XML parser
    // and must be refused for its content.
    TestFiles::write(shell(QStringLiteral("nopage.lrf")),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<label-design version=\"1\"/>\n");
    // A roll label whose QR picture is far too small for a 203-dpi printer.
    TestFiles::write(shell(QStringLiteral("tiny.lrf")),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<label-design version=\"1\">\n"
                     "<page size=\"custom\" width=\"50\" height=\"25\" orientation=\"portrait\">\n"
                     "<margins left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>\n"
                     "<labels width=\"50\" height=\"25\" columns=\"1\" rows=\"1\" gap-across=\"0\" gap-down=\"0\"/>\n"
                     "<picture x=\"2\" y=\"2\" width=\"2\" height=\"2\" field=\"QRIMAGE\"/>\n</page>\n</label-design>\n");
}

// Runs one job to its end and returns its exit code and output. With no executable given it starts
// the copy in m_program. It blocks without an event loop, so it can't be used when this test must
// also play the printer; runToPrinter() does that.
Run TestCommandLine::run(const QStringList &arguments, const QString &executable)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind: the jobs must not need one.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    // Whatever a job looks up or writes under the home folder stays in the temporary folder, away
    // from the files of the person running the tests.
    env.insert(QStringLiteral("HOME"), m_shell.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_shell.path());
    process.start(executable.isEmpty() ? program(QStringLiteral("sigilora")) : executable, arguments);
    // Two minutes is the limit for a hanging job. qFatal() is used because QVERIFY returns without
    // a value, which a function returning a Run can't do. A program that could not be started also
    // ends up here.
    if (!process.waitForFinished(120000))
        qFatal("sigilora %s did not end", qPrintable(arguments.join(QLatin1Char(' '))));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Rows run in order on one program folder: the import fills it for the jobs after it.
void TestCommandLine::jobs_data()
{
    // The message need only occur somewhere in standard error. An empty list of labels means that
    // no labels are compared; such a row may still have a check of its own in jobs(), chosen by
    // its tag.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("labels"); // the codes of the PDF's cells, or of the CSV's lines

    // Splits at every space, so an argument that itself holds a space can't be written this way.
    const auto args = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    const QString emptyCell;
    // One entry for each label, not for each record: the quantities 2, 1 and 3 of stock.csv give
    // six labels in record order.
    const QStringList all{QStringLiteral("BRG-001"), QStringLiteral("BRG-001"), QStringLiteral("BRG-002"),
                          QStringLiteral("LAIN-9"),  QStringLiteral("LAIN-9"),  QStringLiteral("LAIN-9")};

    // Has to stay the first row, since the export, PDF, print and check rows below work on the
    // records it stores.
    QTest::newRow("import") << args("--import stock.csv") << 0 << "Proses immpor data selesai" << QStringList();
    QTest::newRow("export") << args("--export out.csv") << 0 << "Proses ekspor data selesai"
                            << QStringList{"BRG-001", "BRG-002", "LAIN-9"};
    // Also covers the form with an equals sign, where the row above gives the file as a separate
    // argument. It writes over the same out.csv, so a leftover LAIN-9 line would show.
    QTest::newRow("export filtered") << args("--export=out.csv --filter BRG") << 0 << "Proses ekspor data selesai"
                                     << QStringList{"BRG-001", "BRG-002"};
    // Starting at label 2 leaves the first cell blank, so seven cells are expected: one empty,
    // then the six labels.
    QTest::newRow("pdf from label 2") << args("--pdf labels.pdf --start 2") << 0 << "Tersimpan: " << QStringList{emptyCell} + all;
    QTest::newRow("nothing to print") << args("--pdf bad.pdf --filter NIHIL --design " SIGILORA_SOURCE_DIR "/dist/pre2print.lrf")
                                      << 3 << "Tidak ada label untuk dicetak" << QStringList();
    // The list ends with an option that lacks its value: jobs() appends the queue's name, which
    // depends on the environment. Only LAIN-9 passes the filter, with quantity 3, hence three
    // labels.
    QTest::newRow("print") << QStringList{QStringLiteral("--print"), QStringLiteral("--filter"), QStringLiteral("LAIN"),
                                          QStringLiteral("--printer")}
                           << 0 << "3 label) dikirim ke printer" << QStringList{"LAIN-9", "LAIN-9", "LAIN-9"};
    QTest::newRow("check") << args("--check") << 0 << "3 kode diperiksa: semua terbaca pada 300 dpi." << QStringList();
    // The 2 mm picture is about 16 dots wide at 203 dpi. Even the smallest QR symbol has 21
    // modules a side, so a module gets less than one dot, and all three codes fail with exit code
    // 4.
    QTest::newRow("check tiny") << args("--check --design tiny.lrf") << 4 << "3 kode diperiksa pada 203 dpi: 3 gagal."
                                << QStringList();
    // The same picture is about 94 dots wide at 1200 dpi, which gives a module more than four
    // dots. That earns a warning, and warnings alone leave the exit code at 0.
    QTest::newRow("check tiny at 1200 dpi") << args("--check --design tiny.lrf --dpi 1200") << 0
                                            << "3 kode diperiksa pada 1200 dpi: 3 dengan peringatan." << QStringList();
    QTest::newRow("missing csv") << args("--import nowhere.csv") << 1 << "Unable to open file" << QStringList();
    QTest::newRow("missing design") << args("--pdf bad.pdf --design nowhere.lrf") << 1
                                    << "Error while loading report: File not found" << QStringList();
    // One more than the 24 labels of the sheet. The number is well formed but counts as a wrong
    // argument, so the exit code is 2 and not 1.
    QTest::newRow("start beyond the sheet") << args("--pdf bad.pdf --start 25") << 2 << Msg::startOutOfRange(24) << QStringList();
    // The message must hold the full path, which shows that a relative design name is resolved
    // against the folder the job was started from.
    QTest::newRow("design without a page") << args("--pdf bad.pdf --design nopage.lrf") << 1
                                           << Msg::designHasNoPage(QDir(m_shell.path()).filePath("nopage.lrf")) << QStringList();
    // The tag begins with "print", so this row too is skipped where there are no queues.
    QTest::newRow("printer not installed") << args("--print --printer no-such-printer") << 1 << "Selected printer is not valid"
                                           << QStringList();
    QTest::newRow("unknown option") << args("--frobnicate") << 2 << "Pilihan tidak dikenal: --frobnicate" << QStringList();
    // The option that follows must not be swallowed as the file name of --pdf.
    QTest::newRow("file forgotten") << args("--pdf --start 2") << 2 << "Pilihan --pdf memerlukan nilai" << QStringList();
    QTest::newRow("two jobs") << args("--sheet --print") << 2 << "Hanya satu pekerjaan sekaligus" << QStringList();
    QTest::newRow("option of another job") << args("--export out.csv --printer x") << 2
                                           << "Pilihan --printer tidak berlaku untuk --export" << QStringList();
    QTest::newRow("replace without a copy") << args("--replace") << 2 << "Pilihan --replace memerlukan pekerjaan"
                                            << QStringList();
    QTest::newRow("dpi of another job") << args("--pdf bad.pdf --dpi 300") << 2 << "Pilihan --dpi tidak berlaku untuk --pdf"
                                        << QStringList();
    QTest::newRow("start not a number") << args("--pdf bad.pdf --start dua") << 2 << "\"dua\" is an invalid integer"
                                        << QStringList();
    QTest::newRow("raw at a resolution no label printer has")
        << args("--raw bad.pdf --dpi 250") << 2 << Msg::printerDpiNotOffered() << QStringList();
    QTest::newRow("raw in an unknown language")
        << args("--raw bad.pdf --language epl") << 2 << Msg::printerLanguageUnknown(QStringLiteral("epl")) << QStringList();
    QTest::newRow("language of another job")
        << args("--pdf bad.pdf --language zpl") << 2 << "Pilihan --language tidak berlaku untuk --pdf" << QStringList();
    // The arguments are in order but the design doesn't fit: its sheet is 210 mm wide and the
    // limit is 104 mm. That is exit code 1, a failed job, not 2, a wrong command line.
    QTest::newRow("raw of a sheet wider than a roll printer")
        << args("--raw bad.pdf") << 1 << Msg::labelWiderThanPrinter(QStringLiteral("bad.pdf"), 210, 104) << QStringList();
}

// Runs one row, checks message, exit code and leftovers the same way for all rows, then picks the
// closer check by the row's tag. Renaming a row can therefore switch off its check or its skip.
void TestCommandLine::jobs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, labels);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    if (!m_queues && tag.startsWith(QLatin1String("print")))
        QSKIP("needs the CUPS PDF queues of scripts/test");
    if (tag == QLatin1String("print")) {
        arguments << m_queues->names.first();
        // Emptied first, so that the PDF waited for below can't be one from an earlier job.
        m_queues->clear(m_queues->names.first());
    }
    // bad.pdf is the output name in the rows that must fail. Removing it first means that a file
    // found afterwards was written by this very row.
    QFile::remove(shell(QStringLiteral("bad.pdf")));

    const Run result = run(arguments);
    // Checked before the exit code, because a failure here prints the whole of standard error,
    // which tells more than two differing numbers.
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.exitCode, exitCode);
    // Exit code 2 stands for a wrong command line, and such an answer must also point to the help.
    if (exitCode == 2)
        QVERIFY(result.err.contains(QStringLiteral("sigilora --help")));
    // A job that fails leaves nothing half-written.
    QVERIFY(!QFileInfo::exists(shell(QStringLiteral("bad.pdf"))));

    if (tag == QLatin1String("import")) {
        // Read straight from the database file rather than through another job, so a fault in the
        // export can't hide one in the import. The map keeps its keys sorted, so the expected list
        // is in sorted order.
        const QMap<QString, StoredRows::Row> stored = StoredRows::read(program(QStringLiteral("tagsdb.sdb")));
        QCOMPARE(stored.keys(), (QStringList{"BRG-001", "BRG-002", "LAIN-9"}));
        // The three entries from index 1 on are the quantity and the first two info fields. "Gula,
        // 1 kg" in one piece shows that the quoted comma did not split the field.
        QCOMPARE(stored[QStringLiteral("BRG-001")].text.mid(1, 3), (QStringList{"2", "Gula, 1 kg", "Rak A"}));
        // Each stored picture must decode to the code it is stored under, which would catch
        // pictures swapped between records.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(QrDecode::stored(it->picture), it.key());
    } else if (tag == QLatin1String("check tiny")) {
        // The failing records on standard output, one a line: code, object, dots per module, why.
        QCOMPARE(result.out,
                 QStringLiteral("BRG-001, gambar QR: 0,7 titik per modul, terlalu kecil untuk printer ini\n"
                                "BRG-002, gambar QR: 0,7 titik per modul, terlalu kecil untuk printer ini\n"
                                "LAIN-9, gambar QR: 0,7 titik per modul, terlalu kecil untuk printer ini\n"));
    } else if (tag == QLatin1String("check tiny at 1200 dpi")) {
        // Warnings alone are listed too.
        QCOMPARE(result.out.count(QStringLiteral("gambar QR: 4,4 titik per modul, terbaca, tetapi modulnya kecil")), 3);
    } else if (tag.startsWith(QLatin1String("export"))) {
        const QStringList lines =
            QString::fromUtf8(TestFiles::read(shell(QStringLiteral("out.csv")))).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4"));
        QStringList codes;
        // Drops the header and the empty piece that split() leaves after the last line break: a
        // full export gives five pieces, of which the middle three are records.
        for (const QString &line : lines.mid(1, lines.size() - 2))
            codes << line.section(QLatin1Char(','), 1, 1);
        QCOMPARE(codes, labels);
        // The field with the comma must be quoted again and the plain ones not, so the first
        // record comes out just as it went in.
        QCOMPARE(lines[1], QStringLiteral("1,BRG-001,2,\"Gula, 1 kg\",Rak A,,"));
    } else if (!labels.isEmpty()) {
        // A printed job reaches the queue's PDF in its own time, so it is waited for; the --pdf
        // job has written its file by the time it ends.
        const QString pdf =
            tag == QLatin1String("print") ? m_queues->waitForPdf(m_queues->names.first()) : shell(QStringLiteral("labels.pdf"));
        QVERIFY(!pdf.isEmpty());
        const SheetLayout sheet = DesignFile::read(starterDesign).page->sheet;
        // Compared cell by cell, blanks included, so a right label in the wrong place fails as
        // well.
        QCOMPARE(QrLabels::decodeCells(pdf, cellsOf(sheet)), filledPages(labels, sheet.labelsPerPage()));
    }
}

void TestCommandLine::copyBetweenFiles()
{
    // After the import of jobs(): the program folder's three records.
    const QString from = program(QStringLiteral("tagsdb.sdb"));
    // The jobs are given the bare name copy.sdb, while the expected messages hold this full path.
    const QString to = shell(QStringLiteral("copy.sdb"));
    QFile::remove(to);
    struct Step
    {
        QStringList arguments;
        int exitCode;
        QString message;
    };
    // The order is the test. The first copy fills a new file, the second is refused because three
    // records are there by then, and the third may replace them. The last has no source to read.
    const QList<Step> steps{
        {{"--copy-db", from, "copy.sdb"}, 0, Msg::copyDone(3, to)},
        {{"--copy-db", from, "copy.sdb"}, 1, Msg::copyTargetNotEmpty(3)},
        {{"--copy-db", from, "copy.sdb", "--replace"}, 0, Msg::copyDone(3, to)},
        {{"--copy-db", "nowhere.sdb", "other.sdb"}, 1, Msg::unableToOpenFile(shell(QStringLiteral("nowhere.sdb")))},
    };
    for (const Step &step : steps) {
        const Run result = run(step.arguments);
        QVERIFY2(result.err.contains(step.message), qPrintable(result.err));
        QCOMPARE(result.exitCode, step.exitCode);
    }
    // Read after the --replace step: the keys must equal those of the source, so nothing was lost
    // or added by copying twice.
    const auto copied = StoredRows::read(to), stored = StoredRows::read(from);
    QCOMPARE(copied.keys(), stored.keys());
    for (const QString &code : stored.keys()) {
        QCOMPARE(copied[code].text, stored[code].text);
        QCOMPARE(copied[code].picture, stored[code].picture);
    }
    // A missing source must not come into being through the attempt to open it, and its target
    // must not be left behind empty.
    QVERIFY(!QFileInfo::exists(shell(QStringLiteral("nowhere.sdb"))));
    QVERIFY(!QFileInfo::exists(shell(QStringLiteral("other.sdb"))));
}

void TestCommandLine::encoderLinesNameTheRecord()
{
    // An encoder that refuses every value, as the real one refuses a wrong check digit.
    QTemporaryDir folder;
    // A folder of its own, because the encoder in m_program must go on working for the other
    // tests.
    const QString executable = folder.filePath(QStringLiteral("sigilora"));
    QVERIFY(QFile::copy(QStringLiteral(SIGILORA_EXECUTABLE), executable));
    TestFiles::write(folder.filePath(QStringLiteral("param.txt")), "\r\n\r\n");
    const QString encoder = folder.filePath(EncoderRunner::encoderFileName());
    TestFiles::write(encoder, "#!/bin/sh\necho 'Error 275: Invalid check digit' >&2\nexit 1\n");
    // A freshly written file isn't executable, and without this the script would not run and could
    // not say its line.
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::ExeOwner);
    const Run result = run({"--import", shell(QStringLiteral("stock.csv"))}, executable);
    QCOMPARE(result.exitCode, 1);
    // Every line of the encoder's comes with the record it is about.
    const QStringList said = result.err.split(QLatin1Char('\n')).filter(QStringLiteral("Error 275: Invalid check digit"));
    // Without this the loop below would pass on an empty list, having checked nothing.
    QVERIFY2(!said.isEmpty(), qPrintable(result.err));
    // BRG-001 is the first record of stock.csv. Since all these lines must name it, the import has
    // to stop there: a refusal of BRG-002 would fail the test.
    for (const QString &line : said)
        QVERIFY2(line.contains(Msg::recordWithCode(QStringLiteral("BRG-001"))), qPrintable(result.err));
}

// Starts a job and plays the printer at once. The listener lives in this process, so its signals
// arrive only while the event loop turns; that is why the wait is not waitForFinished(), as in
// run(). The bytes are returned, and the rest goes to result.
QByteArray TestCommandLine::runToPrinter(const QStringList &arguments, QTcpServer &printer, Run &result)
{
    QByteArray received;
    bool closed = false;
    // The context of the connections below. Their lambdas refer to local variables, and the server
    // outlives this call; when scope goes, the connections go too, and the next call starts with
    // its own.
    QObject scope;
    connect(&printer, &QTcpServer::newConnection, &scope, [&] {
        QTcpSocket *peer = printer.nextPendingConnection();
        // TCP delivers a job in pieces of any size, so they are appended as they come.
        connect(peer, &QTcpSocket::readyRead, &scope, [&received, peer] { received += peer->readAll(); });
        // The stream carries no length that this test reads; the sender closing the connection is
        // the sign that the job is whole.
        connect(peer, &QTcpSocket::disconnected, &scope, [&closed] { closed = true; });
    });
    QProcess process;
    process.setWorkingDirectory(m_shell.path());
    process.start(program(QStringLiteral("sigilora")), arguments);
    // A queue of the printing system sends once the job is spooled, after the program has ended.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning && closed; }, 120000))
        qFatal("the label printer got no whole job");
    result = {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
              QString::fromUtf8(process.readAllStandardError())};
    return received;
}

void TestCommandLine::rawIsWhatTheLabelPrinterGets()
{
    // After the import of jobs(): three records, quantities 2, 1 and 3, on the 50 x 30 mm roll.
    QVERIFY(QFile::copy(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf"), shell(QStringLiteral("roll.lrf"))));
    QTcpServer printer;
    // No port is named, so the system picks a free one, and the printer list below has to ask for
    // it.
    QVERIFY(printer.listen(QHostAddress::LocalHost));
    // One printer on the network, and (where the printing system can be changed) a raw queue of
    // the printing system whose device is the same listener.
    QStringList printers{QStringLiteral("Rol di jaringan")};
    // One printer a line, its fields divided by tabs and its name last. The line for the queue
    // further down has a dash where this one has the address.
    QByteArray languages = "zpl\t203\t-\t-\t104\t127.0.0.1:" + QByteArray::number(printer.serverPort()) + "\tRol di jaringan\r\n";
    QString queue;
    if (m_queues && QrLabels::haveTool(QStringLiteral("lpadmin"))) {
        queue = m_queues->names.first() + QStringLiteral("-raw");
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort())});
        // Adding a queue may be refused, for want of rights for instance. That doesn't fail the
        // test: the network printer is still tried, and the empty name makes the end of the test
        // report a skip.
        if (lpadmin.waitForFinished(30000) && lpadmin.exitCode() == 0) {
            printers << queue;
            languages += "zpl\t203\t-\t-\t104\t-\t" + queue.toUtf8() + "\r\n";
        } else {
            queue.clear();
        }
    }
    // Written in one go once both printers are known, and before the first job, which looks up its
    // printer by name.
    TestFiles::write(program(QStringLiteral("bahasa-printer.txt")), languages);
    // QVERIFY and QCOMPARE leave the function at once when they fail, so the queue is removed by a
    // guard and not by a last line that might not be reached.
    const auto removeQueue = qScopeGuard([&] {
        if (!queue.isEmpty())
            QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    });
    for (const QString &name : printers) {
        const Run raw = run({QStringLiteral("--raw"), QStringLiteral("job.zpl"), QStringLiteral("--design"),
                             QStringLiteral("roll.lrf"), QStringLiteral("--printer"), name});
        QCOMPARE(raw.exitCode, 0);
        const QByteArray written = TestFiles::read(shell(QStringLiteral("job.zpl")));
        // In ZPL, ^XA opens a label format and ^PQ sets how many copies are printed. The
        // quantities 2, 1 and 3 must give three formats with a count each, not six formats.
        QCOMPARE(written.count("^XA"), 3);
        QCOMPARE(written.count("^PQ"), 3);
        Run printed;
        const QByteArray received = runToPrinter({QStringLiteral("--print"), QStringLiteral("--design"),
                                                  QStringLiteral("roll.lrf"), QStringLiteral("--printer"), name},
                                                 printer, printed);
        // The same sum as the user sees it: six labels from three label pictures.
        QVERIFY2(printed.err.contains(QStringLiteral("6 label (3 gambar label,")), qPrintable(printed.err));
        QCOMPARE(printed.exitCode, 0);
        // Both ways to the printer must deliver exactly the bytes that --raw writes, so the file
        // can stand for the print job.
        QCOMPARE(received, written);
    }
    // Comes last, so the network printer has been fully tested before the slot is marked as
    // skipped.
    if (queue.isEmpty())
        QSKIP("the raw queue needs the CUPS of scripts/test");
}

void TestCommandLine::userFolderIsMadeOnceAndKept()
{
    // An installed layout: PREFIX/lib/sigilora with its encoder link, PREFIX/share/sigilora.
    QTemporaryDir prefix;
    QTemporaryDir dataHome;
    const QString lib = prefix.filePath(QStringLiteral("lib/sigilora"));
    const QString share = prefix.filePath(QStringLiteral("share/sigilora"));
    QVERIFY(QDir().mkpath(lib) && QDir().mkpath(share));
    // The encoder goes into lib alone and the starter files into share alone. With no param.txt
    // beside the program, WorkFolder must take this for an installed program.
    ProgramFolder::addEncoder(lib);
    for (const char *name : {"param.txt", "pre2print.lrf"})
        QVERIFY(QFile::copy(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/") + QLatin1String(name),
                            share + QLatin1Char('/') + QLatin1String(name)));

    // The data home is handed in, so the real one of the person running the tests is never
    // touched.
    const WorkFolder folder(lib, dataHome.path());
    QVERIFY(folder.isInstalled());
    QCOMPARE(folder.path(), dataHome.filePath(QStringLiteral("sigilora")));
    folder.prepare();
    const QDir made(folder.path());
    QCOMPARE(TestFiles::read(made.filePath(QStringLiteral("pre2print.lrf"))), TestFiles::read(starterDesign));
    QVERIFY(QFileInfo(made.filePath(QStringLiteral("colimg"))).isDir());
    // The encoder is linked, not copied: the link must lead to the one in lib, given as an
    // absolute path.
    QCOMPARE(QFileInfo(made.filePath(QStringLiteral("gebzint"))).symLinkTarget(),
             QFileInfo(lib + QStringLiteral("/gebzint")).absoluteFilePath());

    // The user's changes and deletions stay; only a missing encoder link comes back.
    TestFiles::write(made.filePath(QStringLiteral("param.txt")), "mine\r\nLabel\r\n");
    QVERIFY(QFile::remove(made.filePath(QStringLiteral("pre2print.lrf"))));
    QVERIFY(QFile::remove(made.filePath(QStringLiteral("gebzint"))));
    // A second object on the same folders, as at the next start of the program. prepare() finds
    // the folder already there and must tell a user's deletion from a missing link.
    WorkFolder(lib, dataHome.path()).prepare();
    QCOMPARE(TestFiles::read(made.filePath(QStringLiteral("param.txt"))), QByteArray("mine\r\nLabel\r\n"));
    // The starter design is still in share, so it could have been copied again; staying away is
    // what is asked for.
    QVERIFY(!made.exists(QStringLiteral("pre2print.lrf")));
    QVERIFY(QFileInfo(made.filePath(QStringLiteral("gebzint"))).isSymLink());

    // A folder that cannot be made is said, not half-made.
    const WorkFolder blocked(lib, made.filePath(QStringLiteral("param.txt")));
    QVERIFY_THROWS_EXCEPTION(AppError, blocked.prepare());
}

void TestCommandLine::buildFolderStaysTheProgramFolder()
{
    // Settings beside the executable win even where shared starter files exist too.
    QTemporaryDir prefix;
    const QString lib = prefix.filePath(QStringLiteral("lib/sigilora"));
    QVERIFY(QDir().mkpath(lib) && QDir().mkpath(prefix.filePath(QStringLiteral("share/sigilora"))));
    TestFiles::write(prefix.filePath(QStringLiteral("share/sigilora/param.txt")), "\r\n");
    // This file alone makes the difference to the test before: with it beside the program, the
    // layout no longer counts as installed.
    TestFiles::write(lib + QStringLiteral("/param.txt"), "\r\n");
    QTemporaryDir dataHome;
    const WorkFolder folder(lib, dataHome.path());
    QVERIFY(!folder.isInstalled());
    QCOMPARE(folder.path(), QDir::cleanPath(lib));
    folder.prepare();
    // prepare() must leave no trace in the data home when the program folder itself is used.
    QVERIFY(QDir(dataHome.path()).isEmpty());
}

// The encoder's own lines come after the record they are about, and a row that stops the import
// is named with the rows stored before it.
void TestCommandLine::importNamesTheRecordOfEveryMessage()
{
    // Three rows for three outcomes: a euro sign, written as its three UTF-8 bytes, on which the
    // encoder warns but which is stored; a plain code; and a code with a control character, which
    // stops the import.
    TestFiles::write(shell(QStringLiteral("names.csv")),
                     "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n"
                     "1,\xE2\x82\xACuro,1,,,,\r\n"
                     "2,R2,1,,,,\r\n"
                     "3,N0\x01,1,,,,\r\n");
    const Run result = run({QStringLiteral("--import"), QStringLiteral("names.csv")});
    QCOMPARE(result.exitCode, 1);
    const QString euro = QStringLiteral("\u20ACuro");
    QVERIFY2(result.err.contains(Msg::encoderSaid(Msg::recordAtLine(2, euro), QStringLiteral("Warning "))),
             qPrintable(result.err));
    // A line that starts with the encoder's or libpng's own words would be one that reached the
    // user without its record.
    for (const QString &line : result.err.split(QLatin1Char('\n'))) {
        QVERIFY2(!line.startsWith(QLatin1String("Warning")) && !line.startsWith(QLatin1String("Error"))
                     && !line.startsWith(QLatin1String("libpng")),
                 qPrintable(result.err));
    }
    QVERIFY2(result.err.endsWith(Msg::codeHasControlCharacter(QChar(1)) + QLatin1Char('\n')
                                 + Msg::importStoppedAt(4, QStringLiteral("N0\x01"), 2) + QLatin1Char('\n')),
             qPrintable(result.err));
}

// Starts without a GUI, so the test itself needs no display either, yet it has the event loop that
// runToPrinter() waits in.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_cli.moc"
