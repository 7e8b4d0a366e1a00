#include "app/TFormMain.h"

#include "output/EncoderSymbols.h"

#include "app/AboutBox.h"
#include "app/BackgroundWork.h"
#include "app/Icons.h"
#include "app/RecordBinding.h"
#include "app/RecordNavigator.h"
#include "app/ServerConnection.h"
#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Reported.h"
#include "jobs/ServerSetting.h"
#include "render/PictureFiles.h"
#include "sheet/SheetExport.h"
#include "sheet/TFormWebParam.h"
#include "store/CsvImport.h"
#include "store/CsvWriter.h"
#include "store/KeywordFilter.h"
#include "store/LabelListModel.h"
#include "store/PrintJob.h"
#include "store/StoredPicture.h"
#include "ui/PictureBox.h"
#include "ui/ProgressWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTableView>

namespace {

const QString settingsFileName = QStringLiteral("param.txt");

template <typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height)
{
    auto *label = place(new QLabel(text, parent), name, left, top, width, height);
    // Labels size themselves to their text like the design's, keeping their place.
    label->resize(std::max(width, label->sizeHint().width()), height);
    return label;
}

} // namespace

TFormMain::TFormMain(FormMainContext context, QWidget *parent)
    : QMainWindow(parent),
      store(*context.store),
      m_context(std::move(context)),
      m_encoder(m_context.renderer->runner()),
      m_report([this](const QString &message) { dialogs().reportError(message); })
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Sigilora"));
    buildMenu();
    buildControls();
    resize(DesignWidth, DesignHeight);

    LabelList &list = store.quDataList;
    m_gridModel = new LabelListModel(list, this);
    DBGrid1->setModel(m_gridModel);
    m_binding = new RecordBinding(list, this);
    m_binding->bindEdit(dledCode, LabelColumn::Code);
    m_binding->bindEdit(dledJumlah, LabelColumn::Quantity);
    m_binding->bindEdit(dledInfo1, LabelColumn::Info1);
    m_binding->bindEdit(dledinfo2, LabelColumn::Info2);
    m_binding->bindEdit(dledinfo3, LabelColumn::Info3);
    m_binding->bindEdit(dledinfo4, LabelColumn::Info4);
    m_binding->bindPicture(DBImage1);
    m_binding->bindNavigator(DBNavigator1);
    m_binding->bindGrid(DBGrid1);
    m_binding->setErrorReporter(m_report);
    // Every reopening lays the grid out, also one that follows others' changes.
    connect(&list, &LabelList::rowsReset, this, &TFormMain::AturLebar_DBGrid);
    frPreview.setDialogs(m_context.dialogs);
    frDesigner1.setDialogs(m_context.dialogs);
    // The report engine knows no window: every slot it calls is filled here.
    frReport1.setPreview(frPreview.previewHook()); // ShowReport opens the preview window
    frReport1.setProgressHook(&progressWindow); // preparing the labels shows a progress window
    frReport1.setDesigner(frDesigner1.designerHook()); // DesignReport opens the designer window
    frReport1.setMessageHook([this](const QString &message) { dialogs().warn(this, message); }); // engine warnings
    frReport1.setSymbolRenderer(std::make_shared<EncoderSymbols>(m_context.programFolder)); // barcode objects
    dledCode->installEventFilter(this);
    list.setRunner([this](const std::function<void()> &work) { whileBusy([&] { runInBackground(work); }); });
    m_server = new ServerConnection(store,
                                    {this, m_context.dialogs, [this](const std::function<void()> &step) { whileBusy(step); },
                                     [this] { return m_busySteps > 0; }, DBGrid1->viewport()},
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

void TFormMain::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    Bevel1 = place(new QFrame(client), "Bevel1", 11, 11, 210, 211);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    DBImage1 = place(new PictureBox(client), "DBImage1", 13, 13, 205, 205);
    DBImage1->setAccessibleName(QStringLiteral("Gambar QR"));
    Label2 = caption(client, "Label2", QStringLiteral("Kode"), 233, 10, 27, 15);
    dledCode = place(new QLineEdit(client), "dledCode", 232, 24, 128, 23);
    Label3 = caption(client, "Label3", QStringLiteral("Jumlah"), 369, 8, 38, 15);
    dledJumlah = place(new QLineEdit(client), "dledJumlah", 369, 24, 80, 23);
    Label4 = caption(client, "Label4", QStringLiteral("Informasi"), 233, 56, 50, 15);
    dledInfo1 = place(new QLineEdit(client), "dledInfo1", 233, 74, 216, 23);
    dledinfo2 = place(new QLineEdit(client), "dledinfo2", 232, 99, 217, 23);
    dledinfo3 = place(new QLineEdit(client), "dledinfo3", 232, 124, 217, 23);
    dledinfo4 = place(new QLineEdit(client), "dledinfo4", 232, 150, 216, 23);
    DBNavigator1 = place(new RecordNavigator(client), "DBNavigator1", 233, 183, 361, 39);
    Label1 = caption(client, "Label1", QStringLiteral("List Data"), 11, 231, 45, 15);
    DBGrid1 = place(new QTableView(client), "DBGrid1", 11, 248, 667, 192);
    labelNamaFile = caption(client, "labelNamaFile", QStringLiteral("labelNamaFile"), 11, 438, 75, 15);

    dledCode->setAccessibleName(QStringLiteral("Kode"));
    dledJumlah->setAccessibleName(QStringLiteral("Jumlah"));
    const QList<QLineEdit *> infos{dledInfo1, dledinfo2, dledinfo3, dledinfo4};
    for (int i = 0; i < infos.size(); ++i)
        infos[i]->setAccessibleName(QStringLiteral("Informasi %1").arg(i + 1));
    DBGrid1->setAccessibleName(QStringLiteral("List Data"));

    // The grid: titles, no indicator column, whole-row selection that stays visible without focus,
    // resizable columns, no automatic fitting, Tab moving between cells, no cell editing.
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(0);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(palette);

    // Hidden working controls.
    Image1 = place(new PictureBox(client), "Image1", 600, 8, 90, 90);
    Image1->hide();
    EdProcess = place(new QLineEdit(QStringLiteral("EdProcess"), client), "EdProcess", 600, 100, 200, 23);
    EdProcess->hide();
    cbxprinter = place(new QComboBox(client), "cbxprinter", 600, 130, 210, 23);
    cbxprinter->setEditable(true);
    cbxprinter->setFont(QFont(font().family(), 8));
    cbxprinter->hide();

    setTabOrder(DBGrid1, dledCode);
    setTabOrder(dledCode, dledJumlah);
    setTabOrder(dledJumlah, dledInfo1);
    setTabOrder(dledInfo1, dledinfo2);
    setTabOrder(dledinfo2, dledinfo3);
    setTabOrder(dledinfo3, dledinfo4);
    DBGrid1->setFocus();
}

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
    siapkan->setVisible(false);
    addItem(file, "MenuImporCSV", QStringLiteral("Impor dari File CSV"), &TFormMain::MenuImporCSVClick);
    addItem(file, "MenuEksporCSV", QStringLiteral("Ekspor ke file CSV"), &TFormMain::MenuEksporCSVClick);
    addItem(file, "MenuItem23", QStringLiteral("Simpan Sebagai Gambar"), &TFormMain::MenuItem23Click)
        ->setIcon(Icons::menu(Icons::Menu::SavePicture));
    addItem(file, "MenuItem24", QStringLiteral("Desain Label"), &TFormMain::MenuItem24Click);
    addItem(file, "MenuDesainBaru", QStringLiteral("Desain baru"), &TFormMain::MenuDesainBaruClick);
    MenuItem28 = addItem(file, "MenuItem28", QStringLiteral("File Desain=pre2print.lrf"), &TFormMain::MenuItem28Click);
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
    MemoParam = SettingsText();
    try {
        MemoParam = SettingsText::load(settingsFileName);
    } catch (const AppError &e) {
        // Said once, here: showing the window then goes on without a printer choice.
        m_settingsMissing = true;
        throw AppError(e.message() + QStringLiteral(". ") + Msg::goesOnWithoutPrinterChoice());
    }
}

QString TFormMain::settingsLine2()
{
    if (m_settingsMissing)
        return {};
    try {
        return QString::fromUtf8(MemoParam.line(1));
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
    cbxprinter->addItems(printers().printers());
    const QString line2 = settingsLine2();
    if (cbxprinter->count() > 0)
        selectPrinter(line2);
    MenuPrinter->setText(QStringLiteral("Printer=") + line2);
    try {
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
    const DatabasePlace place = ServerSetting::placeIn(m_context.programFolder);
    setWindowTitle(QStringLiteral("Sigilora"));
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

void TFormMain::showServerState(const QString &text)
{
    if (text.isEmpty() && !findChild<QStatusBar *>())
        return;
    statusBar()->setVisible(!text.isEmpty());
    statusBar()->showMessage(text);
}

bool TFormMain::askAboutCurrent(const QString &question)
{
    const auto hold = list().holdOthers();
    return dialogs().confirm(this, question);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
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
    const int W = width();
    dledJumlah->move(W - dledJumlah->width() - 18, dledJumlah->y());
    Label3->move(dledJumlah->x(), Label3->y());
    dledCode->resize(W - dledCode->x() - dledJumlah->width() - 23, dledCode->height());
    dledInfo1->resize(dledCode->width() + dledJumlah->width() + 5, dledInfo1->height());
    for (QLineEdit *info : {dledinfo2, dledinfo3, dledinfo4})
        info->resize(dledInfo1->width(), info->height());
    cbxprinter->resize(W - cbxprinter->x() - 19, cbxprinter->height());
    labelNamaFile->move(labelNamaFile->x(), DBGrid1->y() + DBGrid1->height() + fontMetrics().height());
    AturLebar_DBGrid();
}

void TFormMain::AturLebar_DBGrid()
{
    if (!store.quDataList.isOpen())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int a = metrics.horizontalAdvance(QLatin1Char('A'));
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    QHeaderView *header = DBGrid1->horizontalHeader();
    const int widths[LabelColumnCount] = {20 * a, 5 * zero, 20 * a, 20 * a, 20 * a, 20 * a, 0, 0};
    for (int i = 0; i < LabelColumnCount; ++i)
        header->resizeSection(i, widths[i]);
    DBGrid1->resize(width() - DBGrid1->x() - 18, height() - DBGrid1->y() - 60);
    int others = 0;
    for (int i = 0; i < LabelColumnCount; ++i)
        others += i == 5 ? 0 : header->sectionSize(i);
    const int rest = DBGrid1->width() - others - 34;
    header->resizeSection(5, rest >= 0 ? rest : header->defaultSectionSize());
}

bool TFormMain::FormCloseQuery()
{
    return dialogs().confirm(this, Msg::confirmExit());
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (m_busySteps > 0) {
        // The window must not vanish under a step that is still writing: ask once it is over.
        m_closePending = true;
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
    if (watched == dledCode && event->type() == QEvent::KeyRelease)
        runReported(m_report, [this] { dledCodeKeyUp(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::MenuKeluarClick()
{
    close();
}

// ---- settings and printer ----

void TFormMain::selectPrinter(const QString &name)
{
    cbxprinter->setCurrentIndex(SystemPrinter::indexIgnoringCase(printers().printers(), name));
    cbxprinter->setEditText(name);
}

void TFormMain::MenuPrinterClick()
{
    if (printers().printers().isEmpty())
        return;
    const std::optional<QString> chosen = dialogs().choosePrinter(this, printers().currentName());
    if (!chosen)
        return;
    const QString name = *chosen;
    m_context.printers.setPrinterIndex(int(printers().printers().indexOf(name)));
    MemoParam.replaceLine(1, name.toUtf8());
    MemoParam.save(settingsFileName);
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
    if (!dialogs().confirm(this, Msg::confirmImport(QFileInfo(path).absoluteFilePath())))
        return;
    sgridCSV = CsvReader::readFile(path);
    if (sgridCSV.dataRowCount() == 0)
        return;
    CsvImport import(store);
    bool finished = false;
    {
        // The reopened grid gets its widths back before anything is said, also after an error.
        auto layout = qScopeGuard([this] { AturLebar_DBGrid(); });
        // Busy: others' changes are not followed between the import's commits.
        whileBusy([&] { finished = import.run(sgridCSV, progressWindow(Msg::importing(), this)); });
    }
    dialogs().inform(this,
                     finished ? Msg::importFinished(import.stored(), sgridCSV.windows1252Line())
                              : Msg::importCancelled(import.stored(), import.lastStored()));
}

void TFormMain::MenuEksporCSVClick()
{
    if (!list().isOpen() || list().isEmpty())
        return;
    const QString path = dialogs().saveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !dialogs().confirm(this, Msg::confirmOverwrite()))
        return;
    MemoCSV.clear();
    MemoCSV.add(CsvWriter::header());
    list().first(); // settles a record being edited
    for (int row = 0; row < list().rowCount(); ++row)
        MemoCSV.add(CsvWriter::recordLine(row + 1, list().rowAt(row)));
    list().last();
    MemoCSV.saveToFile(path);
    dialogs().inform(this, Msg::exportDone());
}

void TFormMain::MenuItem23Click()
{
    if (!list().isOpen() || list().isEmpty())
        return;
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
    return MenuItem28->text().remove(QStringLiteral("File Desain="));
}

void TFormMain::MenuItem24Click()
{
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

void TFormMain::Cetak_Label(PrintJob::Mode mode)
{
    const auto askLarge = [this](qint64 labels) { return askAboutCurrent(Msg::confirmLargeJob(labels)); };
    const auto progress = [this] { return progressWindow(Msg::preparingLabels(), this); };
    const auto inBackground = [this](const ProgressWork &work, const Progress &progress) {
        bool finished = false;
        whileBusy([&] { finished = runInBackgroundWithProgress(work, progress); });
        return finished;
    };
    if (!PrintJob(store, {askLarge, progress, inBackground}).run(mode))
        return;
    frReport1.LoadFromFile(designFile());
    if (printers().PrinterIndex() != cbxprinter->currentIndex())
        frReport1.ChangePrinter(printers().PrinterIndex(), cbxprinter->currentIndex(), m_context.printers);
    if (frDBDataSet1.labelCount() == 0) {
        dialogs().inform(this, Msg::noLabelsToPrint());
        return;
    }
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
    const bool saved = SheetExport(list(), MemoCSV)
                           .run(m_webParam->settings(), m_context.renderer->pool(), m_context.programFolder,
                                progressWindow(Msg::writingSheet(), this));
    if (!saved)
        return;
    const QString page = QFileInfo(SheetExport::pageFileName()).absoluteFilePath();
    // Without a browser the user still has to find the page.
    if (!m_context.openDocument || !m_context.openDocument(page))
        dialogs().inform(this, Msg::sheetNotOpened(QDir::toNativeSeparators(page)));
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
    EdProcess->setText(m_encoder.run(code));
    if (QFile::exists(m_encoder.outputPath()))
        Image1->setImage(PictureFiles::load(m_encoder.outputPath()));
    else
        Image1->hide();
}

void TFormMain::dledCodeKeyUp()
{
    RenderBarcode();
    if (dledCode->text().isEmpty()) {
        // No code, no symbol: never the picture of an earlier code.
        DBImage1->clear();
        list().setPicture(std::nullopt);
        return;
    }
    const std::optional<QByteArray> picture = PictureFiles::loadStored(m_encoder.outputPath());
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
    const QString keyword = dialogs().inputText(this, Msg::filterTitle(), Msg::filterPrompt()).value_or(QString());
    OpenTable(KeywordFilter::condition(store.SQLCon.dialect()), KeywordFilter::params(keyword));
    AturLebar_DBGrid();
}

void TFormMain::menuTambahClick()
{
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
    if (list().isOpen())
        list().append();
}

void TFormMain::MenuItem15Click()
{
    if (!list().isOpen())
        return;
    // The answer deletes the record asked about, by its code, or nothing if others changed it.
    if (askAboutCurrent(Msg::confirmDelete()))
        list().deleteCurrent();
}

void TFormMain::MenuItem17Click()
{
    if (list().isOpen())
        list().edit();
}

void TFormMain::MenuItem19Click()
{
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
    if (!askAboutCurrent(Msg::confirmClearAll()))
        return;
    {
        // The reopened grid gets its widths back also when clearing fails.
        auto layout = qScopeGuard([this] { AturLebar_DBGrid(); });
        store.clearAll([this](const std::function<void()> &work) { whileBusy([&] { runInBackground(work); }); });
    }
    dialogs().inform(this, Msg::clearedAll());
}

void TFormMain::whileBusy(const std::function<void()> &step)
{
    ++m_busySteps;
    const auto done = qScopeGuard([this] {
        if (--m_busySteps == 0 && std::exchange(m_closePending, false))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    step();
}

void TFormMain::quDataListBeforeInsert()
{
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
