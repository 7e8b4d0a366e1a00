// Every kind of file the program writes, written onto a full disk: the old file stays whole and
// the writer says so. The disk is a small tmpfs mounted for the test; where mounting is not
// allowed, the writer that every file goes through is told to fail as a full disk would.
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/RunningCopy.h"
#include "core/SafeFile.h"
#include "jobs/Leftovers.h"
#include "jobs/SettingsText.h"
#include "label/DesignFile.h"
#include "label/PreparedReport.h"
#include "output/ReportOutput.h"
#include "render/EncoderWorkFolder.h"
#include "render/PictureFiles.h"
#include "sheet/ImageFolder.h"
#include "sheet/PictureNames.h"
#include "store/LineBuffer.h"
#include "tests/support/Errors.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace TestFiles;

namespace {

// The design is read straight from the source tree; the label design row copies it onto the small
// disk, and starterPage() takes its page from it for the PDF row.
const QString starterDesign = QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf");

// A program that cannot be started, one still running after the default 30 seconds of
// waitForFinished(), a crash and a nonzero exit code all give false, so callers can chain a second
// attempt with ||.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A tmpfs of its own for the test, or nothing where mounting is not allowed.
class SmallDisk
{
public:
    SmallDisk()
    {
        // Mounted over the temporary folder itself, so path() is the same with or without a mount.
        // The 512 KiB must hold the files written before fill() and, once the filler is gone, the
        // new file as well.
        const QStringList mount{"-t", "tmpfs", "-o", "size=512k", "tmpfs", m_dir.path()};
        // The plain mount works only with enough rights. With -n, sudo fails instead of asking for
        // a password, so the test cannot hang at a prompt.
        m_mounted = run("mount", mount) || run("sudo", QStringList{"-n", "mount"} + mount);
    }
    ~SmallDisk()
    {
        // Unmounting has to happen in the destructor's body: m_dir is destroyed after it and
        // deletes the folder, which cannot be removed while it is a mount point.
        if (m_mounted && !run("umount", {m_dir.path()}))
            run("sudo", {"-n", "umount", m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Takes every free block; the files written before stay.
    void fill()
    {
        // Nothing was mounted, so the folder lies on the real disk, which must not be filled; a
        // write limit of 0 in SafeFile stands in for it until empty() lifts the limit.
        if (!m_mounted) {
            SafeFile::setWriteLimitForTesting(0);
            return;
        }
        // Unbuffered, so each block reaches the disk at once and a full disk shows as a short or
        // failed write, which ends the loop. The file is closed at the end of the method but
        // stays, and so keeps the space taken.
        QFile filler(QDir(path()).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {}
    }
    void empty()
    {
        // Undoes both ways of filling without asking which was used: -1 lifts the limit, and
        // removing a filler that was never written does nothing.
        SafeFile::setWriteLimitForTesting(-1);
        QFile::remove(QDir(path()).filePath("filler"));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

LabelPage starterPage()
{
    // The page is copied out of the temporary that read() returns, so it outlives that temporary.
    return *DesignFile::read(starterDesign).page;
}

} // namespace

// The first test runs once per table row, with one writer and one file name each; the second
// builds folders with leftovers by hand and cleans them twice.
class TestFilesOnAFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void oldFileStaysWhole_data();
    void oldFileStaysWhole();
    void leftoversOfKilledRunsGoAtStart();
};

using Writer = std::function<void(const QString &path)>;
// Lets a std::function travel as a column of the test table, from addColumn() to QFETCH.
Q_DECLARE_METATYPE(Writer)

void TestFilesOnAFullDisk::oldFileStaysWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Writer>("writer");
    // True where the writer itself throws the message that names the path; false where only a
    // return value tells, which the row's lambda turns into the error "not stored".
    QTest::addColumn<bool>("reported");

    // Both %1 take the same number, so i = 7 gives "7,CODE-7,1,Box,,,". The 2000 lines of the CSV
    // row come to 43,780 characters, several disk blocks but far below the size of the small disk.
    const auto lines = [](int n) {
        LineBuffer buffer;
        for (int i = 0; i < n; ++i)
            buffer.add(QStringLiteral("%1,CODE-%1,1,Box,,,").arg(i));
        return buffer;
    };
    // Lambdas are wrapped in Writer by hand because the table checks that the type of each value
    // is the type of its column.
    QTest::newRow("label design") << "design.lrf"
                                  << Writer([](const QString &path) { DesignFile::write(DesignFile::read(starterDesign), path); })
                                  << true;
    // Captures by copy: the writer is called after this method has returned, when a reference to
    // the local `lines` would dangle.
    QTest::newRow("CSV export") << "export.csv" << Writer([=](const QString &path) { lines(2000).saveToFile(path); }) << true;
    QTest::newRow("HTML sheet") << "tagsheet.html" << Writer([=](const QString &path) { lines(50).saveToFile(path); }) << true;
    QTest::newRow("settings") << "param.txt"
                              << Writer([](const QString &path) { SettingsText("line 1\r\nnew printer\r\n").save(path); })
                              << true;
    QTest::newRow("saved picture") << "saved.png" << Writer([](const QString &path) {
        QImage image(64, 64, QImage::Format_RGB32);
        // A new QImage has undefined pixels; filling it gives the picture definite contents.
        image.fill(Qt::red);
        PictureFiles::save(image, path);
    }) << true;
    QTest::newRow("PDF") << "labels.pdf" << Writer([](const QString &path) {
        QVector<LabelRecord> rows(30);
        for (int i = 0; i < rows.size(); ++i)
            rows[i].setValue(LabelColumn::Code, QStringLiteral("PDF-%1").arg(i));
        ReportOutput::savePdf(PreparedReport(starterPage(), rows), path, "labels");
    }) << true;
    // The sheet goes on without a picture it cannot store, as it does without the folder.
    QTest::newRow("picture in colimg") << "colimg/" + PictureNames::fileNameFor("A1") + ".png" << Writer([](const QString &path) {
        // The path is <disk>/colimg/<picture>.png, so the folder above the file's own is the
        // disk's root, which serves as program folder. The code "A1" must match the one that named
        // the file in this row.
        const QString program = QFileInfo(path).dir().filePath("..");
        if (!ImageFolder(program).storePicture(png(32), "A1"))
            throw AppError("not stored"); // told by its result only
    }) << false;
}

void TestFilesOnAFullDisk::oldFileStaysWhole()
{
    QFETCH(QString, name);
    QFETCH(Writer, writer);
    QFETCH(bool, reported);
    SmallDisk disk;
    if (!disk.mounted())
        qInfo("no tmpfs could be mounted: the full disk is simulated");
    // Folder, picture and old file have to be written before fill(), which leaves no room for
    // them.
    QVERIFY(QDir(disk.path()).mkdir("colimg"));
    write(QDir(disk.path()).filePath("out.png"), png(32));
    const QString path = QDir(disk.path()).filePath(name);
    const QByteArray old("the old contents, whole\r\n");
    write(path, old);

    disk.fill();
    // errorOf() hands back the message as text, empty when nothing was thrown, so the checks can
    // wait until the disk has room again.
    const QString error = errorOf([&] { writer(path); });
    // Comes before the first check because a failing QCOMPARE leaves the method, and the write
    // limit would then still hold for the rows after it.
    disk.empty();
    QCOMPARE(read(path), old);
    QCOMPARE(error, reported ? Msg::unableToCreateFile(path) : QStringLiteral("not stored"));
    // Names of unfinished writes begin with a dot, so they are listed only with QDir::Hidden.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).filter(".part"), QStringList());

    // With room again, the same writer replaces the file whole.
    QCOMPARE(errorOf([&] { writer(path); }), QString());
    // Being different from the old contents is not enough: a file cut to nothing would differ too.
    QVERIFY(read(path) != old && !read(path).isEmpty());
}

void TestFilesOnAFullDisk::leftoversOfKilledRunsGoAtStart()
{
    QTemporaryDir program, temp, templates;
    const QString previousTemp = qEnvironmentVariable("TMPDIR");
    // Must be set before the EncoderWorkFolder below is made, so that the encoder folders land in
    // the test's own folder. The guard puts the old value back also when a failed check leaves the
    // method early.
    qputenv("TMPDIR", temp.path().toUtf8());
    auto restore = qScopeGuard([&] { qputenv("TMPDIR", previousTemp.toUtf8()); });
    const QDir folder(program.path()), colimg(folder.filePath(QStringLiteral("colimg"))), tmp(temp.path());
    QVERIFY(folder.mkdir(QStringLiteral("colimg")));
    const auto touch = [](const QString &path, int ageSeconds) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The flush comes before the time is set: data still buffered would be written at closing
        // and make the file new again.
        QVERIFY(file.write("x") == 1 && file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // Unfinished writes long quiet and just now, and names of other forms that stay.
    touch(colimg.filePath(QStringLiteral(".A1.png.0123456789abcdef.part")), 600);
    touch(folder.filePath(QStringLiteral(".param.txt.00000000000000ff.part")), 600);
    // Too fresh to be removed while another copy runs, but gone after the second pass, when no
    // other copy is left.
    touch(colimg.filePath(QStringLiteral(".A2.png.fedcba9876543210.part")), 0);
    // The user's templates, shared by every program folder: only a write long quiet is a leftover.
    const QDir userTemplates(templates.path());
    touch(userTemplates.filePath(QStringLiteral(".user-templates.xml.0123456789abcdef.part")), 600);
    touch(userTemplates.filePath(QStringLiteral(".user-templates.xml.fedcba9876543210.part")), 0);
    // Each name misses the form ".name.<16 lower-case hex digits>.part" in one way: no ending, no
    // digits, capitals, no leading dot, something after .part, or only 15 digits. All are ten
    // minutes old, so only their form can keep them.
    const QStringList others{"A1.png",
                             ".A1.png.part",
                             ".A1.png.0123456789ABCDEF.part",
                             "A1.png.0123456789abcdef.part",
                             ".A1.png.0123456789abcdef.part.bak",
                             ".A1.png.0123456789abcde.part"};
    for (const QString &name : others)
        touch(colimg.filePath(name), 600);

    // Encoder folders: one whose program was killed, one in use, and one of another form.
    const EncoderWorkFolder inUse;
    // Lives until the method ends, so its folder is in use during both passes and has to survive
    // them.
    QVERIFY(inUse.isValid() && inUse.path().startsWith(temp.path()));
    // The first has six characters after the prefix and gets an owner file below; the second has
    // five and none.
    QVERIFY(tmp.mkdir(QStringLiteral("sigilora-encoder-Kil1ed")) && tmp.mkdir(QStringLiteral("sigilora-encoder-other")));
    {
        QProcess ended; // a process number that nobody holds any more
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        // Taken before waiting for the end, since processId() gives 0 once the process has
        // finished.
        const QByteArray pid = QByteArray::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        write(tmp.filePath(QStringLiteral("sigilora-encoder-Kil1ed/sigilora.owner")), pid);
        write(tmp.filePath(QStringLiteral("sigilora-encoder-Kil1ed/out.png")), "png");
    }

    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // Reads the folder anew at each call, so it can be checked after each pass.
    const auto encoderFolders = [&] { return tmp.entryList({QStringLiteral("sigilora-encoder-*")}, QDir::Dirs, QDir::Name); };
    const QStringList keptFolders = sorted({QFileInfo(inUse.path()).fileName(), QStringLiteral("sigilora-encoder-other")});
    {
        // With another copy running, a write of the last minutes may be its own.
        const RunningCopy other(program.path());
        const RunningCopy self(program.path());
        // The copy made first reports no others even though the second now exists, so the order of
        // the two declarations matters.
        QVERIFY(!other.othersRunning() && self.othersRunning());
        Leftovers::removeAtStart(program.path(), self.othersRunning(), templates.path());
        QCOMPARE(colimg.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 sorted(others + QStringList{".A2.png.fedcba9876543210.part"}));
        QVERIFY(!folder.exists(QStringLiteral(".param.txt.00000000000000ff.part")));
        QCOMPARE(encoderFolders(), keptFolders);
    }
    // The block above has ended, and both copies with it, so this one finds itself alone.
    const RunningCopy alone(program.path());
    QVERIFY(!alone.othersRunning());
    Leftovers::removeAtStart(program.path(), alone.othersRunning(), templates.path());
    QCOMPARE(colimg.entryList(QDir::Files | QDir::Hidden, QDir::Name), sorted(others));
    QCOMPARE(encoderFolders(), keptFolders);
    // Being alone in the program folder does not count here: the fresh write stays even after the
    // second pass.
    QCOMPARE(userTemplates.entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral(".user-templates.xml.fedcba9876543210.part")});
}

QTEST_MAIN(TestFilesOnAFullDisk)
#include "tst_files.moc"
