/*
 * Checks the way of a code from EncoderRunner through the external encoder to the stored picture,
 * and the errors reported when a step fails. Tests that run an encoder set up a program folder of
 * their own, with the encoder added by ProgramFolder, a small shell script in its place, or
 * nothing at all. Failures are expected as AppError with an exact message, so rewording a message
 * breaks these tests.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "render/EncoderRunner.h"
#include "render/PictureFiles.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/QrDecode.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTest>

using namespace TestFiles;

class TestRender : public QObject
{
    Q_OBJECT
private slots:
    void codeReachesTheEncoderWhole_data();
    void codeReachesTheEncoderWhole();
    void outputOfAnEarlierRunIsRemoved();
    void onlyAWholePngIsStored_data();
    void onlyAWholePngIsStored();
    void encoderThatCannotStart();
    void encoderThatHangsIsEnded();
    void savingPictures();
};

// The rows are texts that careless splitting or quoting of a command line would alter: repeated
// and trailing blanks, quotes, or a code that reads like an option.
void TestRender::codeReachesTheEncoderWhole_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("blanks") << "a b  c ";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("backslash before quote") << "a\\\"b";
    QTest::newRow("leading dash") << "-o x";
    QTest::newRow("option lookalike") << "--help";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcødé 日本");
    QTest::newRow("255 characters") << QString(255, QLatin1Char('Z'));
}

void TestRender::codeReachesTheEncoderWhole()
{
    QFETCH(QString, code);
    WorkingFolder program;
    ProgramFolder::addEncoder(program.path());
    // Moves away first, so that finding the program folder as current directory afterwards shows
    // that run() went there.
    QDir::setCurrent(QDir::tempPath());
    const EncoderRunner runner(program.path());
    const QString command = runner.run(code);
    // The returned command has the code appended without quoting, so it cannot show how the
    // arguments arrived. Decoding the picture below does that.
    QCOMPARE(command, runner.encoderPath() + " -b 58 --height=300 --border=1 -d " + code);
    // The canonical path is used because a temporary folder may be reached through a symbolic
    // link, which currentPath() can show resolved.
    QCOMPARE(QDir::currentPath(), QDir(program.path()).canonicalPath());
    const auto stored = PictureFiles::loadStored(runner.outputPath());
    QVERIFY(stored);
    QCOMPARE(QrDecode::stored(*stored), code);
}

void TestRender::outputOfAnEarlierRunIsRemoved()
{
    WorkingFolder program;
    write(program.file("out.png"), png()); // left by an earlier run
    write(program.file(EncoderRunner::encoderFileName()), "#!/bin/sh\nexit 0\n"); // writes nothing
    // A script must be readable as well as executable, since the shell opens it to run it.
    QFile::setPermissions(program.file(EncoderRunner::encoderFileName()), QFile::ReadOwner | QFile::ExeOwner);
    // Stands outside the try block: an encoder that succeeds but writes nothing is no error here,
    // only for whoever loads the picture.
    EncoderRunner(program.path()).run("X");
    QVERIFY(!QFile::exists(program.file("out.png")));
    try {
        PictureFiles::load(program.file("out.png"));
        QFAIL("no output must be an error for who loads it");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), "Unable to open file \"" + program.file("out.png") + "\"");
    }
}

void TestRender::onlyAWholePngIsStored_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("stored"); // the whole PNG
    const QByteArray whole = png(21);
    QTest::newRow("whole") << whole << true;
    // The closing IEND chunk has 12 bytes: length, type and checksum, 4 each. Losing 5 removes the
    // checksum and the last letter of the type.
    QTest::newRow("cut before its end") << whole.left(whole.size() - 5) << false;
    QByteArray garbled = whole;
    // The type name takes 4 bytes, so offset 6 is the third byte of the chunk's data, and one bit
    // of it is flipped.
    garbled[whole.indexOf("IDAT") + 6] ^= 0x40; // the chunk's checksum no longer fits
    QTest::newRow("one byte changed") << garbled << false;
    // The PNG signature takes 8 bytes and IHDR 4 + 4 + 13 + 4 = 25, so the copy goes in at 33,
    // right behind the first.
    const QByteArray header = whole.mid(8, 25); // IHDR, whole; libpng refuses a second
    QTest::newRow("its header twice") << QByteArray(whole).insert(8 + 25, header) << false;
    QTest::newRow("not a PNG") << QByteArray("GIF89a") << false;
    QTest::newRow("bytes after its end are left out") << whole + "tail" << true;
}

// What the encoder wrote is stored as it is, and only when it is one whole picture file.
void TestRender::onlyAWholePngIsStored()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, stored);
    const QByteArray whole = png(21);
    const QString path = QStringLiteral("/x/out.png");
    try {
        const std::optional<QByteArray> value = PictureFiles::storedFromFileBytes(output, path);
        QVERIFY(stored);
        // Compares only the end, so the stored value may have something in front of the picture
        // but nothing behind it. That is how the "tail" row shows that the extra bytes were
        // dropped.
        QVERIFY(value && value->endsWith(whole));
    } catch (const AppError &e) {
        QVERIFY(!stored);
        QCOMPARE(e.message(), Msg::notAReadablePicture(path));
    }
}

void TestRender::encoderThatCannotStart()
{
    WorkingFolder program;
    // The folder is left empty, so there is no program at encoderPath().
    const EncoderRunner runner(program.path());
    try {
        runner.run("X");
        QFAIL("a missing encoder must be reported");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), "Failed to execute " + runner.encoderPath() + " -b 58 --height=300 --border=1 -d X : 2");
    }
}

void TestRender::encoderThatHangsIsEnded()
{
    WorkingFolder program;
    // It starts a helper of its own that would hold the program's output open.
    write(program.file(EncoderRunner::encoderFileName()), "#!/bin/sh\nsleep 30 &\necho $! > helper.pid\nwait\n");
    QFile::setPermissions(program.file(EncoderRunner::encoderFileName()), QFile::ReadOwner | QFile::ExeOwner);
    try {
        EncoderRunner(program.path(), 300).run("X");
        QFAIL("a hanging encoder must be ended and reported");
    } catch (const AppError &e) {
        // The runner in the try block was a temporary, so a second one with the same arguments
        // supplies the command expected in the message.
        const EncoderRunner runner(program.path(), 300);
        QCOMPARE(e.message(), Msg::encoderTimeLimit(0, runner.command("X")));
    }
#ifdef Q_OS_LINUX
    // The script writes the helper's process id before it waits. An empty file would mean it never
    // got that far, and the check below would prove nothing.
    const QByteArray helper = read(program.file("helper.pid")).trimmed();
    QVERIFY(!helper.isEmpty());
    // Gone, or a zombie that only waits for its parent to collect it.
    QTRY_VERIFY(!QFile::exists("/proc/" + helper) || read("/proc/" + helper + "/stat").split(' ').value(2) == "Z");
#endif
}

void TestRender::savingPictures()
{
    WorkingFolder folder;
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The upper-case ending checks that the extension is recognised whatever its case, and reading
    // the file back shows that a picture was written.
    PictureFiles::save(image, folder.file("copy.PNG"));
    QCOMPARE(QImage(folder.file("copy.PNG")).size(), QSize(5, 5));
    const struct
    {
        QString path, message;
    } failures[] = {
        {folder.file("copy.xyz"), "Unknown picture extension"},
        {folder.file("noextension"), "Unknown picture extension"},
        {folder.file("missing/copy.png"), "Unable to create file \"" + folder.file("missing/copy.png") + "\""},
    };
    // QFAIL returns from the test rather than throwing, so the catch block cannot swallow it when
    // save() raises no error.
    for (const auto &failure : failures) {
        try {
            PictureFiles::save(image, failure.path);
            QFAIL(qPrintable("no error for " + failure.path));
        } catch (const AppError &e) {
            QCOMPARE(e.message(), failure.message);
        }
    }
}

// QImage works without a window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
