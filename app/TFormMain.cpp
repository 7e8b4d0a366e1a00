/*
 * Ties the main window together: menus, grid and fields, printer choice, server connection and
 * long jobs. A menu action runs its handler under runReported(), and the handler works on the
 * store's list or hands a Job to runJob(). RecordBinding keeps the widgets in step with the list,
 * whose hooks call back into the window. Start-up has two steps: FormCreate(), which the
 * constructor does not call, loads the settings, and the first show event fills the printers and
 * opens the data. Steps that may reopen the list are followed by AturLebar_DBGrid(), which gives
 * the grid its widths back.
 */
#include "app/TFormMain.h"

#include "app/AboutBox.h"
#include "app/Icons.h"
#include "app/RecordBinding.h"
#include "app/RecordNavigator.h"
#include "app/ServerConnection.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "render/PictureFiles.h"
#include "sheet/TFormWebParam.h"
#include "store/KeywordFilter.h"
#include "store/LabelListModel.h"
#include "store/StoredPicture.h"
#include "ui/PictureBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>

// The initializers read m_context and not the parameter, which has been moved from, so m_context
// must be declared ahead of the members that use it.
TFormMain::TFormMain(FormMainContext context, QWidget *parent)
    : QMainWindow(parent),
      m_context(std::move(context)),
      m_caller(*this, *m_context.dialogs, m_context.store->quDataList),
      m_jobs(ProgramFiles(m_context.programFolder), *m_context.store, *m_context.renderer, m_context.printers),
      store(*m_context.store),
      m_encoder(m_context.renderer->runner()),
      m_report([this](const QString &message) { dialogs().reportError(message); })
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Sigilora"));
    buildMenu();
    buildControls(*this);
    resize(DesignWidth, DesignHeight);

    LabelList &list = store.quDataList;
    m_gridModel = new LabelListModel(list, this);
    // The model goes in before the controls are bound, because RecordBinding::bindGrid() connects
    // to the selection model that setModel() creates.
    DBGrid1->setModel(m_gridModel);
    m_binding = new RecordBinding(list, this);
    bindControls(*m_binding);
    m_binding->setErrorReporter(m_report);
    // Every reopening lays the grid out, also one that follows others' changes.
    connect(&list, &LabelList::rowsReset, this, &TFormMain::AturLebar_DBGrid);
    frPreview.setDialogs(m_context.dialogs);
    frDesigner1.setDialogs(m_context.dialogs);
    // The report engine knows no window: ShowReport opens the preview, DesignReport the designer.
    frReport1.attach(&frPreview, &frDesigner1, m_context.dialogs);
    dledCode->installEventFilter(this);
    // Work that the list gives to this runner leaves the window's thread, so the window can go on
    // painting meanwhile.
    list.setRunner([this](const std::function<void()> &work) { m_caller.runInBackground(work); });
    // The viewport is passed and not the grid, because a table view paints its cells there.
    // ServerConnection asks it for paintingActive() and then connects without turning an event
    // loop.
    m_server =
        new ServerConnection(store,
                             {this, m_context.dialogs, [this](const std::function<void()> &step) { m_caller.whileBusy(step); },
                              [this] { return m_caller.isBusy(); }, DBGrid1->viewport()},
                             this);
    connect(m_server, &ServerConnection::stateChanged, this, &TFormMain::showServerState);
    // A station started before its server opens the list once the server answers.
    connect(m_server, &ServerConnection::connected, this, [this] {
        runReported(m_report, [this] {
            setWindowTitle(QStringLiteral("Sigilora - ") + store.SQLCon.displayName());
            OpenTable();
            AturLebar_DBGrid();
        });
    });
    // The first hook lets the list fetch text still pending in the edit fields, which they hand
    // over by themselves only when they lose the focus. The hooks capture this window, hence their
    // removal in the destructor.
    list.setHooks({
        [this] { m_binding->updateRecord(); },
        [this] { quDataListBeforeInsert(); },
        [this](LabelRecord &record) { quDataListBeforePost(record); },
        [this] { quDataListAfterPost(); },
    });
}

TFormMain::~TFormMain()
{
    // The list outlives the window: it must not call back into it.
    store.quDataList.setHooks({});
    store.quDataList.setRunner({});
}

// Wraps the handler in runReported(), so that an error it throws reaches m_report instead of Qt's
// signal delivery. A null handler gives an item that does nothing when chosen.
QAction *TFormMain::addItem(QMenu *menu, const char *name, const QString &text, void (TFormMain::*handler)())
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { runReported(m_report, [&] { (this->*handler)(); }); });
    return action;
}

void TFormMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto separator = [](QMenu *menu, const char *name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->menuAction()->setObjectName(QStringLiteral("MenuItem1"));
    QAction *siapkan = addItem(file, "MenuSiakanBaru", QStringLiteral("Siapkan Baru"), &TFormMain::MenuSiakanBaruClick);
    siapkan->setIcon(Icons::menu(Icons::Menu::NewSheet));
    // The item is made but kept hidden; FormShow() calls its handler directly.
    siapkan->setVisible(false);
    addItem(file, "MenuImporCSV", QStringLiteral("Impor dari File CSV"), &TFormMain::MenuImporCSVClick);
    addItem(file, "MenuEksporCSV", QStringLiteral("Ekspor ke file CSV"), &TFormMain::MenuEksporCSVClick);
    addItem(file, "MenuItem23", QStringLiteral("Simpan Sebagai Gambar"), &TFormMain::MenuItem23Click)
        ->setIcon(Icons::menu(Icons::Menu::SavePicture));
    addItem(file, "MenuItem24", QStringLiteral("Desain Label"), &TFormMain::MenuItem24Click);
    addItem(file, "MenuDesainBaru", QStringLiteral("Desain baru"), &TFormMain::MenuDesainBaruClick);
    // The item's text is also where the design path is kept. designFile() reads it back by taking
    // off the prefix, so the prefix must be spelt the same here, there and in the two handlers
    // that set a new path.
    MenuItem28 = addItem(file, "MenuItem28", QStringLiteral("File Desain=") + ProgramFiles::starterDesignName(),
                         &TFormMain::MenuItem28Click);
    separator(file, "MenuItem21");
    addItem(file, "MenuCetak", QStringLiteral("Cetak Terpilih"), &TFormMain::MenuCetakClick)
        ->setIcon(Icons::menu(Icons::Menu::Print));
    addItem(file, "MenuItem2", QStringLiteral("Cetak Semua"), &TFormMain::MenuItem2Click);
    MenuPrinter = addItem(file, "MenuPrinter", QStringLiteral("Printer = "), &TFormMain::MenuPrinterClick);
    separator(file, "MenuItem30");
    addItem(file, "MenuCetakWeb", QStringLiteral("Cetak versi Web/HTML"), &TFormMain::MenuCetakWebClick);
    addItem(file, "MenuWebParam", QStringLiteral("Paramater.."), &TFormMain::MenuWebParamClick);
    separator(file, "MenuItem7");
    addItem(file, "MenuKeluar", QStringLiteral("Keluar"), &TFormMain::MenuKeluarClick)->setIcon(Icons::menu(Icons::Menu::Exit));

    QMenu *data = bar->addMenu(QStringLiteral("Data"));
    data->menuAction()->setObjectName(QStringLiteral("MenuItem22"));
    addItem(data, "MenuItem26", QStringLiteral("Filter"), &TFormMain::MenuItem26Click)->setIcon(Icons::menu(Icons::Menu::Filter));
    separator(data, "MenuItem27");
    // In spite of its name this item moves to the first record; adding one is MenuItem13.
    addItem(data, "menuTambah", QStringLiteral("Awal"), &TFormMain::menuTambahClick);
    addItem(data, "MenuItem6", QStringLiteral("Sebelum"), &TFormMain::MenuItem6Click);
    addItem(data, "MenuItem8", QStringLiteral("Lanjut"), &TFormMain::MenuItem8Click);
    addItem(data, "MenuItem10", QStringLiteral("Akhir"), &TFormMain::MenuItem10Click);
    separator(data, "MenuItem12");
    addItem(data, "MenuItem13", QStringLiteral("Tambah"), &TFormMain::MenuItem13Click)->setIcon(Icons::menu(Icons::Menu::Add));
    addItem(data, "MenuItem15", QStringLiteral("Hapus"), &TFormMain::MenuItem15Click)->setIcon(Icons::menu(Icons::Menu::Delete));
    addItem(data, "MenuItem17", QStringLiteral("Koreksi"), &TFormMain::MenuItem17Click);
    addItem(data, "MenuItem19", QStringLiteral("Simpan"), &TFormMain::MenuItem19Click)->setIcon(Icons::menu(Icons::Menu::Save));
    addItem(data, "MenuItem20", QStringLiteral("Batal"), &TFormMain::MenuItem20Click);
    separator(data, "MenuItem25");
    addItem(data, "MenuKosongkan", QStringLiteral("Kosongkan"), &TFormMain::MenuKosongkanClick);

    QMenu *help = bar->addMenu(QStringLiteral("Bantuan"));
    help->menuAction()->setObjectName(QStringLiteral("MenuItem9"));
    addItem(help, "MenuTentangProgram", QStringLiteral("Tentang Program"), &TFormMain::MenuTentangProgramClick);
}

// ---- lifecycle ----

void TFormMain::FormCreate()
{
    // Emptied first, so a failed load leaves default settings and not those of an earlier call.
    MemoParam = SettingsText();
    try {
        MemoParam = ProgramFiles::loadSettings();
    } catch (const AppError &e) {
        // Said once, here: showing the window then goes on without a printer choice.
        m_settingsMissing = true;
        // Passed on for the caller to show. The flag set above makes settingsLine2() return an
        // empty name later without a second message.
        throw AppError(e.message() + QStringLiteral(". ") + Msg::goesOnWithoutPrinterChoice());
    }
}

// Gives the printer name kept in the settings, or an empty one when they were not loaded or cannot
// be used. It reports the second case itself and does not throw an AppError, so FormShow() goes on
// to open the labels.
QString TFormMain::settingsLine2()
{
    if (m_settingsMissing)
        return {};
    try {
        return ProgramFiles::printerIn(MemoParam);
    } catch (const AppError &e) {
        // Without a usable settings file the program still opens its labels.
        dialogs().reportError(e.message());
        return {};
    }
}

void TFormMain::FormShow()
{
    MenuSiakanBaruClick();
    cbxprinter->clear();
    // Filled from the same list that selectPrinter() searches, so the index found there fits the
    // box.
    cbxprinter->addItems(printers().printers());
    const QString line2 = settingsLine2();
    // Without printers the box stays empty, though the menu item below still shows the name from
    // the settings.
    if (cbxprinter->count() > 0)
        selectPrinter(line2);
    MenuPrinter->setText(QStringLiteral("Printer=") + line2);
    try {
        // False means that the server did not answer. The table is then opened by the handler of
        // ServerConnection::connected, set up in the constructor.
        if (connectStore())
            OpenTable();
    } catch (const AppError &e) {
        // The window goes on with an empty list; the next action connects again.
        dialogs().reportError(e.message());
    }
    AturLebar_DBGrid();
}

bool TFormMain::connectStore()
{
    const DatabasePlace place = m_jobs.files().databasePlace();
    // Takes an earlier server's name out of the title before the new try, so a failed one leaves
    // the plain title.
    setWindowTitle(QStringLiteral("Sigilora"));
    // A place that is not a server is opened directly, without the waiting window and the retries
    // of ServerConnection.
    if (!place.isServer()) {
        store.connect(place);
        return true;
    }
    if (!m_server->connect(place))
        return false;
    // Which of several label lists this is: the server and database, never a password.
    setWindowTitle(QStringLiteral("Sigilora - ") + store.SQLCon.displayName());
    return true;
}

JobAnswer TFormMain::runJob(const Job &job)
{
    // One busy step: others' changes are not followed in the middle of a job (between an import's
    // commits), and a close asked for meanwhile waits for its end.
    JobAnswer answer;
    // The answer is passed out through the captured variable, as the step itself returns nothing.
    // An exception from the job leaves through here to the menu action's report.
    m_caller.whileBusy([&] { answer = m_jobs.run(job, m_caller); });
    return answer;
}

void TFormMain::showServerState(const QString &text)
{
    // statusBar() creates the bar at its first use. With nothing to say and no bar yet, none is
    // made, and the layout keeps its full height.
    if (text.isEmpty() && !findChild<QStatusBar *>())
        return;
    statusBar()->setVisible(!text.isEmpty());
    statusBar()->showMessage(text);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again, for instance after the window was hidden; the start-up work belongs
    // to the first one.
    if (m_shown)
        return;
    // Set before FormShow(), which can turn the event loop while it waits for a server: a further
    // show event must not start it a second time.
    m_shown = true;
    runReported(m_report, [this] { FormShow(); });
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFormMain::FormResize()
{
    // The controls are placed first and the grid is laid out after them, on every change of the
    // window's size.
    placeForWidth(width(), fontMetrics());
    AturLebar_DBGrid();
}

void TFormMain::AturLebar_DBGrid()
{
    // Callers need not know whether the list is open: with a closed one the grid is left as it is.
    if (store.quDataList.isOpen())
        layoutGrid(size(), fontMetrics());
}

bool TFormMain::FormCloseQuery()
{
    return dialogs().confirm(this, Msg::confirmExit());
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // A close held during a busy step is refused before the exit question is asked, so the user is
    // not asked in the middle of a job.
    if (m_caller.holdClose()) {
        event->ignore();
        return;
    }
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // The release is watched because by then the field holds the typed character; at the press it
    // would still hold the old text. The event is passed on in either case.
    if (watched == dledCode && event->type() == QEvent::KeyRelease)
        runReported(m_report, [this] { dledCodeKeyUp(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::MenuKeluarClick()
{
    // Goes through closeEvent(), so the menu item asks the same exit question as the window's
    // close button.
    close();
}

// ---- settings and printer ----

void TFormMain::selectPrinter(const QString &name)
{
    cbxprinter->setCurrentIndex(SystemPrinter::indexIgnoringCase(printers().printers(), name));
    // Comes after the index, because choosing an entry replaces the text. If the settings say
    // "label1" and the list has "LABEL1", that entry is selected and the box shows "label1".
    cbxprinter->setEditText(name);
}

void TFormMain::MenuPrinterClick()
{
    if (printers().printers().isEmpty())
        return;
    // No value means the user backed out, and the printer, the settings and the menu text all stay
    // as they were.
    const std::optional<QString> chosen = dialogs().choosePrinter(this, printers().currentName());
    if (!chosen)
        return;
    const QString name = *chosen;
    // This search respects letter case, unlike the one in selectPrinter(), and gives -1 for a name
    // that is not in the list.
    m_context.printers.setPrinterIndex(int(printers().printers().indexOf(name)));
    ProgramFiles::keepPrinter(MemoParam, name);
    MenuPrinter->setText(QStringLiteral("Printer=") + name);
    selectPrinter(name);
}

// ---- File menu ----

void TFormMain::MenuSiakanBaruClick()
{
    Image1->clear();
    labelNamaFile->setText(QString());
}

void TFormMain::MenuImporCSVClick()
{
    const QString path = dialogs().openFileName(this, OpenDialog1);
    if (path.isEmpty())
        return;
    // The question names the absolute path, so the user sees which file is meant before the list
    // is changed.
    if (!dialogs().confirm(this, Msg::confirmImport(QFileInfo(path).absoluteFilePath())))
        return;
    JobAnswer answer;
    {
        // The reopened grid gets its widths back before anything is said, also after an error.
        auto layout = qScopeGuard([this] { AturLebar_DBGrid(); });
        answer = runJob({.kind = Job::Import, .file = path});
    }
    // A file without data rows changes nothing and says nothing; a stop says how far it came.
    if (answer.outcome == JobAnswer::Done || answer.outcome == JobAnswer::Stopped)
        dialogs().inform(this, answer.message);
}

void TFormMain::MenuEksporCSVClick()
{
    // A closed or empty list ends here, before a file name is asked for.
    if (!list().isOpen() || list().isEmpty())
        return;
    const QString path = dialogs().saveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !dialogs().confirm(this, Msg::confirmOverwrite()))
        return;
    // The message is shown whatever the outcome, unlike the import's; an error thrown by the job
    // skips it and goes to m_report.
    dialogs().inform(this, runJob({.kind = Job::Export, .file = path}).message);
}

void TFormMain::MenuItem23Click()
{
    if (!list().isOpen() || list().isEmpty())
        return;
    // The picture saved is the one the box shows. Outside an edit that can be a symbol drawn by
    // dledCodeKeyUp() which is not stored in the record.
    const QString path =
        dialogs().saveFileName(this, {QStringLiteral("Portable Network Graphic (*.png)"), QStringLiteral("png"), {}});
    if (path.isEmpty())
        return;
    // A record without a picture gives no file rather than an empty one.
    if (DBImage1->image().isNull())
        return;
    PictureFiles::save(DBImage1->image(), path);
}

QString TFormMain::designFile() const
{
    // The text "File Desain=/data/a" gives "/data/a".
    return MenuItem28->text().remove(QStringLiteral("File Desain="));
}

void TFormMain::MenuItem24Click()
{
    // Loaded anew at each call, so the designer opens the file that MenuItem28 names at this
    // moment.
    frReport1.LoadFromFile(designFile());
    frReport1.DesignReport(this);
}

void TFormMain::MenuDesainBaruClick()
{
    // A new design that was saved becomes the one printed with.
    const QString saved = frDesigner1.designNew(this);
    if (!saved.isEmpty())
        MenuItem28->setText(QStringLiteral("File Desain=") + QFileInfo(saved).absoluteFilePath());
}

void TFormMain::MenuItem28Click()
{
    const QString path = dialogs().openFileName(this, OpenDialog2);
    if (!path.isEmpty())
        MenuItem28->setText(QStringLiteral("File Desain=") + QFileInfo(path).absoluteFilePath());
}

// Runs the preview job for the current record or for all of them and opens the preview when it is
// done. The printer is the text of the box, so a name typed there counts as well as a chosen one.
void TFormMain::Cetak_Label(PrintJob::Mode mode)
{
    const JobAnswer answer =
        runJob({.kind = Job::Preview, .design = designFile(), .printer = cbxprinter->currentText(), .records = mode});
    // Warnings are shown before the outcome is looked at, so they also appear when nothing is
    // previewed.
    for (const QString &warning : answer.warnings)
        dialogs().warn(this, warning);
    // Any other outcome, Stopped for one, opens no preview and says nothing.
    if (answer.outcome == JobAnswer::NothingToDo)
        dialogs().inform(this, answer.message);
    else if (answer.outcome == JobAnswer::Done)
        frReport1.ShowReport(this);
}

void TFormMain::MenuCetakClick()
{
    Cetak_Label(PrintJob::CurrentRecord);
    AturLebar_DBGrid();
}

void TFormMain::MenuItem2Click()
{
    Cetak_Label(PrintJob::AllRecords);
    AturLebar_DBGrid();
}

void TFormMain::MenuCetakWebClick()
{
    if (!list().isOpen() || list().isEmpty() || !m_webParam)
        return;
    // The sheet uses the settings held by m_webParam, the window that MenuWebParamClick() opens.
    // It may be null, which is why both handlers test it.
    const JobAnswer answer = runJob({.kind = Job::Sheet, .sheet = m_webParam->settings()});
    if (answer.outcome != JobAnswer::Done)
        return;
    // Without a browser the user still has to find the page.
    if (!m_context.openDocument || !m_context.openDocument(answer.file))
        dialogs().inform(this, Msg::sheetNotOpened(QDir::toNativeSeparators(answer.file)));
}

void TFormMain::MenuWebParamClick()
{
    if (m_webParam)
        m_webParam->exec();
}

// ---- QR pictures ----

void TFormMain::RenderBarcode()
{
    const QString code = dledCode->text();
    if (code.isEmpty())
        return;
    // run() leaves its picture in the file at outputPath(), and the text it returns goes to
    // EdProcess.
    EdProcess->setText(m_encoder.run(code));
    // Whether there is a symbol is judged by the file and not by the returned text; without a file
    // the image is hidden.
    if (QFile::exists(m_encoder.outputPath()))
        Image1->setImage(PictureFiles::load(m_encoder.outputPath()));
    else
        Image1->hide();
}

void TFormMain::dledCodeKeyUp()
{
    // Must come first: the picture read below is the file that the encoder writes in this call.
    RenderBarcode();
    if (dledCode->text().isEmpty()) {
        // No code, no symbol: never the picture of an earlier code.
        DBImage1->clear();
        list().setPicture(std::nullopt);
        return;
    }
    const std::optional<QByteArray> picture = PictureFiles::loadStored(m_encoder.outputPath());
    // Only a record in edit gets the new picture. When, say, an arrow key is released in the field
    // while browsing, the box alone is redrawn and the list is not touched.
    if (list().isEditing())
        list().setPicture(picture); // the record's picture, which the binding shows
    else if (picture)
        DBImage1->setImage(StoredPicture::read(*picture));
    else
        DBImage1->clear(); // the encoder wrote nothing
}

// ---- Data menu ----

void TFormMain::MenuItem26Click()
{
    // A cancelled question gives an empty keyword, and the table is then reopened just as if OK
    // had been pressed with nothing typed.
    const QString keyword = dialogs().inputText(this, Msg::filterTitle(), Msg::filterPrompt()).value_or(QString());
    // The keyword travels as a parameter, apart from the condition's text, which is chosen by the
    // database's dialect. Quotes in a keyword therefore do not become part of the SQL.
    OpenTable(KeywordFilter::condition(store.SQLCon.dialect()), KeywordFilter::params(keyword));
    AturLebar_DBGrid();
}

void TFormMain::menuTambahClick()
{
    // Makes the tests by which RecordBinding disables the navigator's buttons, and one for an
    // empty list besides. The three handlers below do likewise, with eof() for the forward moves.
    if (list().isOpen() && !list().isEmpty() && !list().bof())
        list().first();
}

void TFormMain::MenuItem6Click()
{
    if (list().isOpen() && !list().isEmpty() && !list().bof())
        list().prior();
}

void TFormMain::MenuItem8Click()
{
    if (list().isOpen() && !list().isEmpty() && !list().eof())
        list().next();
}

void TFormMain::MenuItem10Click()
{
    if (list().isOpen() && !list().isEmpty() && !list().eof())
        list().last();
}

void TFormMain::MenuItem13Click()
{
    // The menu appends, whereas the navigator's button with the same text calls insert().
    if (list().isOpen())
        list().append();
}

void TFormMain::MenuItem15Click()
{
    if (!list().isOpen())
        return;
    // The answer deletes the record asked about, by its code, or nothing if others changed it.
    if (m_caller.askAboutCurrent(Msg::confirmDelete()))
        list().deleteCurrent();
}

void TFormMain::MenuItem17Click()
{
    if (list().isOpen())
        list().edit();
}

void TFormMain::MenuItem19Click()
{
    // post() is called only during an edit, the same condition under which the navigator enables
    // its button.
    if (list().isOpen() && list().isEditing())
        list().post();
}

void TFormMain::MenuItem20Click()
{
    if (list().isOpen())
        list().cancel();
}

void TFormMain::MenuKosongkanClick()
{
    if (!m_caller.askAboutCurrent(Msg::confirmClearAll()))
        return;
    {
        // The reopened grid gets its widths back also when clearing fails.
        auto layout = qScopeGuard([this] { AturLebar_DBGrid(); });
        // clearAll() is given the means to run its work off the window's thread, so the window
        // does not stand still while the records are removed.
        store.clearAll([this](const std::function<void()> &work) { m_caller.runInBackground(work); });
    }
    // Reached only when clearing succeeded; an exception leaves the block above, after the guard
    // has laid out the grid, and goes to m_report.
    dialogs().inform(this, Msg::clearedAll());
}

void TFormMain::quDataListBeforeInsert()
{
    // The hook belongs to the list, so the code field gets the focus whether the new record was
    // asked for by the menu, the navigator or typing into an empty list.
    dledCode->setFocus();
}

void TFormMain::quDataListBeforePost(LabelRecord &record)
{
    // The code as it is stored, cut to the column.
    m_binding->fill(dledCode, record.code());
}

void TFormMain::quDataListAfterPost()
{
    AturLebar_DBGrid();
}

// ---- Help menu ----

void TFormMain::MenuTentangProgramClick()
{
    dialogs().inform(this, AboutBox::text(QDate::currentDate()));
}
