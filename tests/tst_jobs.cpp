// The same jobs through the window's commands and through the command line, each in a program
// folder of its own that starts alike: what they write must be the same, byte for byte where the
// format allows, page for page where it is a PDF. And a job of the command line is a running copy
// like the window: starting beside it takes nothing from it.
#include "core/Messages.h"
#include "jobs/ProgramRun.h"
#include "preview/PreviewWindow.h"
#include "sheet/TFormWebParam.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QrLabels.h"
#include "tests/support/StoredRows.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

namespace {

const QString source = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/");
const QByteArray settings = "Sigilora\r\nNirwana-9\r\n"; // line 2 names a printer that is not installed

// The pages of a PDF as pictures, to compare two PDFs whatever their dates and object order.
QList<QImage> pagesOf(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        qFatal("pdftoppm failed on %s", qPrintable(pdf));
    QList<QImage> pages;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// Every stored record with its picture, as one text.
QString storedRows(const QString &database)
{
    QStringList rows;
    for (const StoredRows::Row &row : StoredRows::read(database))
        rows << row.text.join(QLatin1Char('|')) + QLatin1Char('|') + QString::fromLatin1(row.picture.toBase64());
    return rows.join(QLatin1Char('\n'));
}

// The sheet and the pictures it links to.
QByteArray sheetOf(const QString &folder)
{
    QByteArray all = read(QDir(folder).filePath(QStringLiteral("tagsheet.html")));
    const QDir pictures(QDir(folder).filePath(QStringLiteral("colimg")));
    for (const QString &name : pictures.entryList(QDir::Files, QDir::Name))
        all += '\n' + name.toUtf8() + ' ' + read(pictures.filePath(name)).toBase64();
    return all;
}

struct Run
{
    int exitCode = -1;
    QString err;
};

} // namespace

class TestJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameJobsBothWays();
    void windowStartsBesideARunningJob();

private:
    Run command(const QStringList &arguments, const QString &folder = {});
    QString cli(const QString &name) const { return m_cli.filePath(name); }

    QTemporaryDir m_cli; // the command line's program folder: the executable with its files
};

void TestJobs::initTestCase()
{
    QVERIFY(QFile::copy(QStringLiteral(SIGILORA_EXECUTABLE), cli(QStringLiteral("sigilora"))));
    for (const char *name : {"font.txt", "pre2print.lrf"})
        QVERIFY(QFile::copy(source + QLatin1String(name), cli(QLatin1String(name))));
    write(cli(QStringLiteral("param.txt")), settings);
    QVERIFY(QDir(m_cli.path()).mkdir(QStringLiteral("colimg")));
    ProgramFolder::addEncoder(m_cli.path());
}

Run TestJobs::command(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.isEmpty() ? m_cli.path() : folder);
    process.start(cli(QStringLiteral("sigilora")), arguments);
    if (!process.waitForFinished(300000))
        qFatal("sigilora %s did not end", qPrintable(arguments.join(QLatin1Char(' '))));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Rows run in order on both folders: the import fills them for the jobs after it.
void TestJobs::sameJobsBothWays()
{
    MainWindowFixture f(settings, SystemPrinter::fromSystem());
    const QString window = f.folder.path();
    for (const char *name : {"font.txt", "pre2print.lrf"})
        QVERIFY(QFile::copy(source + QLatin1String(name), f.folder.file(QLatin1String(name))));
    QVERIFY(QDir(window).mkdir(QStringLiteral("colimg")));
    TFormWebParam webParam;
    webParam.FormCreate();
    f.window->setWebParam(&webParam);
    f.start();
    TFormMain &w = *f.window;
    QTemporaryDir shell;
    const QString csv = shell.filePath(QStringLiteral("stock.csv"));
    write(csv,
          "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n"
          "1,BRG-001,2,\"Gula, 1 kg\",Rak A,,\r\n"
          "2,BRG-002,30,Kopi,Rak A,,x\r\n"
          "3,LAIN-9,3,Teh \"Melati\",Rak B,,\r\n");
    w.frPreview.setRunner([&](PreviewWindow &preview) { preview.savePdf(); });

    struct SameJob
    {
        const char *name;
        std::function<void()> inWindow;
        QStringList arguments;
        std::function<QByteArray(const QString &folder)> written;
    };
    const QList<SameJob> jobs{
        {"import",
         [&] {
             f.dialogs.fileAnswers = {csv};
             w.MenuImporCSVClick();
         },
         {"--import", csv},
         [](const QString &folder) { return storedRows(folder + QStringLiteral("/tagsdb.sdb")).toUtf8(); }},
        {"export",
         [&] {
             f.dialogs.fileAnswers = {f.folder.file(QStringLiteral("all.csv"))};
             w.MenuEksporCSVClick();
         },
         {"--export", "all.csv"},
         [](const QString &folder) { return read(folder + QStringLiteral("/all.csv")); }},
        {"sheet", [&] { w.MenuCetakWebClick(); }, {"--sheet"}, sheetOf},
        {"pdf",
         [&] {
             f.dialogs.fileAnswers = {f.folder.file(QStringLiteral("labels.pdf"))};
             w.MenuItem2Click();
         },
         {"--pdf", "labels.pdf"},
         [](const QString &folder) {
             QByteArray pages;
             for (const QImage &page : pagesOf(folder + QStringLiteral("/labels.pdf")))
                 pages += QByteArray(reinterpret_cast<const char *>(page.constBits()), page.sizeInBytes());
             return pages;
         }},
    };
    for (const SameJob &job : jobs) {
        job.inWindow();
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(QLatin1Char('\n'))));
        const Run run = command(job.arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(QLatin1String(job.name) + QLatin1String(": ") + run.err));
        const QByteArray expected = job.written(window);
        QVERIFY2(!expected.isEmpty(), job.name);
        QVERIFY2(job.written(m_cli.path()) == expected, job.name);
    }
    // One PDF page holds the 24 labels of the first sheet; the second the rest.
    QCOMPARE(pagesOf(f.folder.file(QStringLiteral("labels.pdf"))).size(), 2);

    // A printer that the settings name but that is not installed: both refuse it by its name.
    const QString refused =
        Msg::withEngineText(Msg::printerNotInstalled(QStringLiteral("Nirwana-9")), Msg::selectedPrinterNotValid());
    f.dialogs.warnings.clear();
    f.dialogs.fileAnswers = {};
    w.MenuItem2Click();
    QCOMPARE(f.dialogs.warnings, QStringList{refused});
    const Run print = command({"--print"});
    QCOMPARE(print.err.trimmed(), refused);
    QCOMPARE(print.exitCode, 1);
}

// The window's start removes what killed runs left, never what a running job is writing.
void TestJobs::windowStartsBesideARunningJob()
{
    QTemporaryDir shell;
    QString csv = "NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n";
    for (int i = 0; i < 40; ++i)
        csv += QStringLiteral("%1,RUN-%2,250,Barang %1,,,\r\n").arg(i).arg(i, 3, 10, QLatin1Char('0'));
    write(shell.filePath(QStringLiteral("many.csv")), csv.toUtf8());
    QCOMPARE(command({"--import", shell.filePath(QStringLiteral("many.csv"))}).exitCode, 0);

    QProcess job;
    job.setWorkingDirectory(m_cli.path());
    job.start(cli(QStringLiteral("sigilora")),
              {QStringLiteral("--pdf"), QStringLiteral("running.pdf"), QStringLiteral("--filter"), QStringLiteral("RUN-")});
    QVERIFY(job.waitForStarted());
    const auto unfinished = [&] {
        return QDir(m_cli.path()).entryList({QStringLiteral(".running.pdf.*.part")}, QDir::Files | QDir::Hidden);
    };
    QTRY_VERIFY_WITH_TIMEOUT(!unfinished().isEmpty() || job.state() == QProcess::NotRunning, 120000);
    if (job.state() == QProcess::NotRunning)
        QSKIP("the job ended before the window could start beside it");

    const QString here = QDir::currentPath();
    {
        const ProgramRun window(m_cli.path()); // what the window does first when it starts
        QCOMPARE(window.folder(), QDir::cleanPath(m_cli.path()));
        QVERIFY(!unfinished().isEmpty());
    }
    QDir::setCurrent(here);
    QVERIFY(job.waitForFinished(300000));
    QVERIFY2(job.exitCode() == 0, job.readAllStandardError().constData());
    QCOMPARE(QrLabels::pdfPageCount(cli(QStringLiteral("running.pdf"))), (40 * 250 + 23) / 24);
}

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"
