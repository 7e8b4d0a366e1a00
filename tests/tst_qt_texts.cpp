/*
 * Builds Qt's stock dialogs and menus twice, first without and then with a QtTranslation alive,
 * and fails on texts that came out the same both times. Each data row carries a function that
 * creates its widget anew, because the texts are fixed in the language in force when they are
 * made. The untranslated pass therefore has to come first. An unchanged text is excused if it is
 * itself a translation in the catalogue or if languageNeutral() accepts it. A separate test checks
 * that the catalogue has no gaps.
 */
#include "ui/QtTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <memory>

namespace {

const QString catalogueSource = QStringLiteral(SIGILORA_SOURCE_DIR "/ui/translations/qt_id.ts");

// Every "&" goes, so "&Open" becomes "Open". readCatalogue() cleans its translations the same way,
// and the two sides can only be matched while both do so.
QString withoutMnemonics(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

// Every text a widget and its children show: captions, tool tips, list items, column titles,
// menu items. The printer's advanced options are its driver's words, not Qt's, and are left out.
QStringList shownTexts(QWidget *root)
{
    QStringList texts;
    const auto add = [&](const QString &text) {
        if (const QString shown = withoutMnemonics(text); !shown.isEmpty())
            texts << shown;
    };
    // findChildren() descends through all levels but leaves out the root itself, which is why it
    // is put in front.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QList<QWidget *> driverPages;
    // The tab is looked up under both names because this function runs once in each language. With
    // only one of them, the driver's words would slip into one of the two lists.
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (const QString tab = withoutMnemonics(tabs->tabText(i));
                tab == QLatin1String("Advanced") || tab == QLatin1String("Lanjutan"))
                driverPages << tabs->widget(i);
    for (QWidget *w : widgets) {
        if (std::any_of(driverPages.begin(), driverPages.end(), [w](QWidget *page) { return page->isAncestorOf(w); }))
            continue;
        add(w->windowTitle());
        add(w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(button->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(group->title());
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        // A header holds no texts itself; they come from its model, and a header without one is
        // passed over.
        if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                add(header->model()->headerData(i, header->orientation()).toString());
        // Menu entries are actions, not child widgets, so this loop is what reads a menu. An
        // action without a tool tip of its own returns one made from its text, so a text may be
        // listed twice.
        for (QAction *action : w->actions()) {
            add(action->text());
            add(action->toolTip());
        }
    }
    return texts;
}

// The texts of the menu a widget pops up for its context menu event.
QStringList contextMenuTexts(QWidget *widget)
{
    QStringList texts;
    // Set before the event is sent, because the menu runs its own event loop and sendEvent() does
    // not return until it closes. The timer fires inside that loop, reads the menu and closes it,
    // so the list is filled by the time it is returned.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = shownTexts(menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &event);
    return texts;
}

// The texts of a dialog that another dialog opens modally from one of its buttons.
QStringList dialogOpenedBy(QAbstractButton *button)
{
    QStringList texts;
    // A missing or disabled button gives an empty list, not a failure. The printer row then rests
    // on the texts of the print dialog alone.
    if (!button || !button->isEnabled())
        return texts;
    // As with the context menu, click() blocks while the modal dialog is open, so the reader must
    // be queued beforehand. reject() ends the dialog and lets click() return.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            texts = shownTexts(dialog);
            dialog->reject();
        }
    });
    button->click();
    return texts;
}

// Returns null if there is no such button, which dialogOpenedBy() accepts.
QAbstractButton *buttonNamed(QWidget *root, const QString &objectName)
{
    return root->findChild<QAbstractButton *>(objectName);
}

// The translations of the catalogue, and whether every message has one.
struct Catalogue
{
    QSet<QString> translations;
    QStringList unfinished;
};

Catalogue readCatalogue()
{
    // An unreadable file gives an empty catalogue, whose list of unfinished messages is empty too.
    // Only the size check in catalogueIsComplete() tells that apart from a complete one.
    QFile file(catalogueSource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    // Kept across elements: a context's name precedes its messages, and a source precedes its
    // translation, so both are known when a gap is noted.
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // Any type attribute counts, whatever its value. It has to be read before
            // readElementText() moves the reader on.
            const bool unfinished = xml.attributes().hasAttribute(QLatin1String("type"));
            const QString text = xml.readElementText();
            if (unfinished || text.isEmpty())
                catalogue.unfinished << context + QLatin1String(": ") + source;
            QString shown = text;
            catalogue.translations << shown.remove(QLatin1Char('&')).trimmed();
        }
    }
    return catalogue;
}

// Texts that are the same in every language: numbers, sizes and signs, paths, printers' own names
// and the paper names their drivers give.
bool languageNeutral(const QString &text)
{
    // Needed because units are letters: "210 x 297 mm" would fail the last test of this function,
    // which accepts only texts without letters, such as "100%".
    static const QRegularExpression size(QStringLiteral("^[0-9.,]+ x [0-9.,]+ (in|mm|pt)$"));
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || size.match(text).hasMatch())
        return true;
    // Asks the system for its printers on every call, so what is accepted depends on the machine
    // running the test.
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (text == name || text == info.description() || text == info.location() || text == info.makeAndModel())
            return true;
        for (const QPageSize &paper : info.supportedPageSizes())
            if (text == paper.name())
                return true;
    }
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

using ShownBy = std::function<QStringList()>;

} // namespace

// Lets a std::function be a column of test data. It stands outside the unnamed namespace because
// the macro specialises a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(ShownBy)

class TestQtTexts : public QObject
{
    Q_OBJECT
private slots:
    void catalogueIsComplete();
    void dialogsSpeakIndonesian_data();
    void dialogsSpeakIndonesian();
};

void TestQtTexts::catalogueIsComplete()
{
    const Catalogue catalogue = readCatalogue();
    // Counts distinct texts, and guards against a file that could not be opened or was barely
    // read.
    QVERIFY(catalogue.translations.size() > 100);
    QCOMPARE(catalogue.unfinished, QStringList());
}

void TestQtTexts::dialogsSpeakIndonesian_data()
{
    QTest::addColumn<ShownBy>("shown");
    // Returns a function that holds the mode by value, so it can run later, and twice, with a new
    // dialog each time.
    const auto fileDialog = [](QFileDialog::AcceptMode mode) {
        return [mode] {
            QFileDialog dialog;
            dialog.setAcceptMode(mode);
            dialog.setFileMode(QFileDialog::AnyFile);
            return shownTexts(&dialog);
        };
    };
    QTest::newRow("open dialog") << ShownBy(fileDialog(QFileDialog::AcceptOpen));
    QTest::newRow("save dialog") << ShownBy(fileDialog(QFileDialog::AcceptSave));
    QTest::newRow("printer dialog and its properties") << ShownBy([] {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts = shownTexts(&dialog);
        texts << dialogOpenedBy(buttonNamed(&dialog, QStringLiteral("properties")));
        return texts;
    });
    QTest::newRow("page setup") << ShownBy([] {
        QPrinter printer;
        QPageSetupDialog dialog(&printer);
        return shownTexts(&dialog);
    });
    QTest::newRow("input box") << ShownBy([] {
        QInputDialog dialog; // the title and the prompt are the program's own
        dialog.show(); // builds its buttons
        return shownTexts(&dialog);
    });
    QTest::newRow("edit field menu") << ShownBy([] {
        QLineEdit edit(QStringLiteral("A001"));
        edit.selectAll();
        // Declared after the field, so the menu is destroyed first and the field, its parent, does
        // not delete it a second time.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return shownTexts(menu.get());
    });
    QTest::newRow("spin box menu") << ShownBy([] {
        QSpinBox box;
        // The menu is only reachable through the context menu event, so the widget is shown and
        // contextMenuTexts() catches the menu while it is open.
        box.show();
        return contextMenuTexts(&box);
    });
    QTest::newRow("scroll bar menu") << ShownBy([] {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 100);
        bar.show();
        return contextMenuTexts(&bar);
    });
}

void TestQtTexts::dialogsSpeakIndonesian()
{
    QFETCH(ShownBy, shown);
    // Has to run before the translation below exists. An empty list is refused, since the
    // comparison would then pass without having checked anything.
    const QStringList english = shown();
    QVERIFY(!english.isEmpty());
    QStringList indonesian;
    {
        // The block bounds the life of the translation: the first list of the next row counts on
        // it being gone.
        QtTranslation translation(*QCoreApplication::instance());
        QVERIFY(translation.isLoaded());
        indonesian = shown();
    }
    // A text that the translation leaves as it was must be one that Indonesian writes the same.
    const QSet<QString> same = readCatalogue().translations;
    QStringList untranslated;
    // "Cancel" in both lists is reported unless the catalogue has "Cancel" as a translation.
    // "Batal" in the second list alone passes, as it is not among the first texts. The last
    // condition reports a repeated text once.
    for (const QString &text : indonesian)
        if (english.contains(text) && !same.contains(text) && !languageNeutral(text) && !untranslated.contains(text))
            untranslated << text;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String(" | "))));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestQtTexts)
#include "tst_qt_texts.moc"
