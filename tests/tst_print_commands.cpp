#include "core/AppError.h"
#include "designer/DesignerWindow.h"
#include "label/LabelStock.h"
#include "preview/PreviewWindow.h"
#include "tests/support/Errors.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StoredRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace TestFiles;

namespace {

// A window over three records with quantities, the starter design in its working folder, and a
// preview that records what it would show instead of waiting for the user.
struct PrintFixture : MainWindowFixture
{
    explicit PrintFixture(const QStringList &quantities = {"2", "0", "1"}, const QByteArray &settings = "x\r\n\r\n",
                          SystemPrinter printers = {})
        : MainWindowFixture(settings, std::move(printers))
    {
        QFile::copy(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf"), folder.file("pre2print.lrf"));
        seed({{"C"}, {"A"}, {"B"}});
        start();
        for (int i = 0; i < quantities.size(); ++i)
            window->store.SQLCon.exec("update datalist set JML = :q where QRCODE = :c",
                                      {{":q", quantities[i]}, {":c", QString(QChar('A' + i))}});
        window->store.Commit();
        window->OpenTable();
        window->frPreview.setRunner([this](PreviewWindow &preview) { previewPages << preview.pageCount(); });
    }

    // The labels of the window's print list by code, repeats numbered as StoredRows numbers them.
    QStringList printList() const
    {
        const PrintList &list = window->store.quDataListPrn;
        QStringList codes;
        QHash<QString, int> seen;
        for (const LabelRecord &r : list.readRows(0, list.rowCount())) {
            const int n = seen[r.code()]++;
            codes << (n == 0 ? r.code() : QStringLiteral("%1#%2").arg(r.code()).arg(n));
        }
        return codes;
    }
    // A change made by another program, then the list opened again; the print list stays.
    void changeElsewhere(const QStringList &statements)
    {
        Database other;
        other.open(database());
        other.commitOrRollBack([&] {
            for (const QString &sql : statements)
                other.exec(sql);
        });
        window->OpenTable();
    }

    QList<int> previewPages;
};

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT
private slots:
    void printAllShowsTheLabelsAndKeepsTheRecord();
    void printCurrentWritesItsEditFirst();
    void badQuantityStopsBeforeThePreview();
    void designFileFromTheMenu();
    void newDesignFromTheMenu();
    void printerIsChangedOnlyWhenItDiffers();
    void emptyHugeAndLargeJobs();
};

void TestPrintCommands::printAllShowsTheLabelsAndKeepsTheRecord()
{
    PrintFixture f;
    f.window->MenuItem8Click(); // on B
    f.window->MenuItem2Click();
    QCOMPARE(f.previewPages, QList<int>{1});
    QCOMPARE(f.printList(), QStringList({"A", "A#1", "C"}));
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("B"));
    QVERIFY(f.dialogs.warnings.isEmpty() && f.dialogs.errors.isEmpty());
}

void TestPrintCommands::printCurrentWritesItsEditFirst()
{
    PrintFixture f;
    f.window->MenuItem10Click(); // on C
    f.window->MenuItem17Click();
    f.window->dledJumlah->setText("3");
    f.window->dledJumlah->setModified(true);
    f.window->MenuCetakClick();
    QCOMPARE(StoredRows::read(f.database())["C"].text[1], QStringLiteral("3"));
    QCOMPARE(f.printList(), QStringList({"C", "C#1", "C#2"}));
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("C"));
}

void TestPrintCommands::badQuantityStopsBeforeThePreview()
{
    PrintFixture f({"1", "1", "1"});
    f.window->MenuItem2Click();
    QCOMPARE(f.printList(), QStringList({"A", "B", "C"})); // the last good job's rows stay
    f.changeElsewhere({"update datalist set JML = 'x' where QRCODE = 'B'"});
    QCOMPARE(errorOf([&] { f.window->MenuItem2Click(); }),
             QStringLiteral("Jumlah \"x\" pada kode \"B\" bukan bilangan bulat.\n\"x\" is an invalid integer"));
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("B"));
    QCOMPARE(f.previewPages.size(), 1);
    QCOMPARE(f.printList(), QStringList({"A", "B", "C"}));
}

void TestPrintCommands::designFileFromTheMenu()
{
    PrintFixture f;
    TFormMain &w = *f.window;
    QCOMPARE(w.MenuItem28->text(), QStringLiteral("File Desain=pre2print.lrf"));
    f.dialogs.fileAnswers = {QString(), f.folder.file("missing.lrf")};
    w.MenuItem28Click(); // cancelled
    QCOMPARE(w.MenuItem28->text(), QStringLiteral("File Desain=pre2print.lrf"));
    w.MenuItem28Click();
    QCOMPARE(f.dialogs.fileDialogs.last(), QStringLiteral("Report and Desain Files (*.lrf)"));
    QCOMPARE(w.MenuItem28->text(), "File Desain=" + f.folder.file("missing.lrf"));
    QCOMPARE(errorOf([&] { w.MenuItem2Click(); }),
             "Error while loading report: File not found (" + f.folder.file("missing.lrf") + ")");
    QCOMPARE(f.printList().size(), 3); // the print list was rebuilt first
    QVERIFY(f.previewPages.isEmpty());

    QString designed;
    w.frDesigner1.setRunner([&](DesignerWindow &) { designed = w.frReport1.fileName(); });
    QVERIFY(errorOf([&] { w.MenuItem24Click(); }).startsWith("Error while loading report"));
    QFile::copy(f.folder.file("pre2print.lrf"), f.folder.file("missing.lrf"));
    w.MenuItem24Click();
    QCOMPARE(designed, f.folder.file("missing.lrf"));
}

void TestPrintCommands::newDesignFromTheMenu()
{
    PrintFixture f;
    TFormMain &w = *f.window;
    QAction *item = w.findChild<QAction *>("MenuDesainBaru");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Desain baru"));
    SheetLayout roll;
    roll.pageSize = customPageSize({50, 30});
    roll.labelSize = {50, 30};
    std::optional<LabelDesign> choice; // cancelled first
    QString answer;
    struct Answer : FakeDialogs
    {
        QString &path;
        explicit Answer(QString &p) : path(p) {}
        QString saveFileName(QWidget *, const FileDialogOptions &) override { return path; }
    } answering(answer);
    answering.stockAnswer = [&](QWidget *, const LabelStock &, const Dialogs::SaveCustomStock &) { return choice; };
    w.frDesigner1.setDialogs(&answering);
    int opened = 0;
    w.frDesigner1.setRunner([&](DesignerWindow &window) {
        ++opened;
        QVERIFY(w.frReport1.fileName().isEmpty());
        QCOMPARE(window.editor().page().sheet, roll);
        if (!answer.isEmpty())
            QVERIFY(window.save());
    });
    w.MenuDesainBaruClick();
    QCOMPARE(opened, 0);
    choice = starterDesignFor(roll);
    w.MenuDesainBaruClick(); // closed without saving: the current design stays
    QCOMPARE(opened, 1);
    QCOMPARE(w.MenuItem28->text(), QStringLiteral("File Desain=pre2print.lrf"));
    answer = f.folder.file("roll.lrf");
    w.MenuDesainBaruClick(); // saved: the new design is the one printed with
    QCOMPARE(w.MenuItem28->text(), "File Desain=" + answer);
    w.MenuItem2Click();
    QCOMPARE(f.previewPages, QList<int>{3}); // one label a page on the roll
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestPrintCommands::printerIsChangedOnlyWhenItDiffers()
{
    // Printers that this machine does not have: a change to one is refused with the engine's
    // message, and the preview still opens.
    PrintFixture f({"1", "1", "1"}, "x\nGhost-B\n", SystemPrinter({"Ghost-A", "Ghost-B"}, 0));
    QCOMPARE(f.window->cbxprinter->currentIndex(), 1);
    f.window->MenuItem2Click();
    QCOMPARE(f.dialogs.warnings, QStringList{"Selected printer is not valid"});
    QCOMPARE(f.window->printers().PrinterIndex(), 0);
    QCOMPARE(f.previewPages.size(), 1);

    PrintFixture same({"1", "1", "1"}, "x\nGhost-A\n", SystemPrinter({"Ghost-A", "Ghost-B"}, 0));
    same.window->MenuItem2Click();
    QVERIFY(same.dialogs.warnings.isEmpty());
    QCOMPARE(same.previewPages.size(), 1);
}

void TestPrintCommands::emptyHugeAndLargeJobs()
{
    PrintFixture f({"0", "0", "0"});
    f.window->MenuItem2Click(); // no labels: said so, no preview
    QCOMPARE(f.dialogs.informations, QStringList{"Tidak ada label untuk dicetak"});
    QVERIFY(f.previewPages.isEmpty());
    QVERIFY(f.printList().isEmpty());

    f.changeElsewhere({"update datalist set JML = '1'", "update datalist set JML = '2000000' where QRCODE = 'B'"});
    f.window->MenuCetakClick(); // on A, whose quantity is fine
    QCOMPARE(f.printList(), QStringList{"A"});
    QCOMPARE(errorOf([&] { f.window->MenuItem2Click(); }),
             QStringLiteral("Jumlah 2.000.000 pada kode \"B\" melebihi batas 1.000.000 label per data"));
    QCOMPARE(f.window->dledCode->text(), QStringLiteral("B"));
    QCOMPARE(f.printList(), QStringList{"A"}); // the last good job stays

    // More than 100,000 labels: asked first; "No" leaves everything as it was.
    f.changeElsewhere({"update datalist set JML = '100000' where QRCODE = 'B'"});
    f.dialogs.confirmAnswers = {false, true};
    // The labels are counted before the question, and no progress window is left to cover it.
    int progressWindows = -1;
    f.dialogs.whileConfirming = [&] { progressWindows = f.dialogs.openProgress; };
    f.window->MenuItem2Click();
    QCOMPARE(f.dialogs.confirmations.last(), QStringLiteral("Akan mencetak 100.002 label. Lanjutkan?"));
    QCOMPARE(progressWindows, 0);
    QCOMPARE(f.printList(), QStringList{"A"});
    QCOMPARE(f.previewPages.size(), 1);
    f.window->MenuItem2Click(); // "Yes": the preview shows them
    QCOMPARE(f.window->store.quDataListPrn.rowCount(), 100002);
    QCOMPARE(f.previewPages.size(), 2);
}

QTEST_MAIN(TestPrintCommands)
#include "tst_print_commands.moc"
