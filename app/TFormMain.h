#pragma once

#include "app/FormMainControls.h"
#include "app/WindowCaller.h"
#include "core/Reported.h"
#include "designer/LabelDesigner.h"
#include "jobs/JobRunner.h"
#include "jobs/SettingsText.h"
#include "output/SystemPrinter.h"
#include "preview/ReportPreview.h"
#include "render/EncoderRenderer.h"
#include "store/LabelStore.h"

#include <QMainWindow>
#include <functional>

class LabelListModel;
class QAction;
class QMenu;
class RecordBinding;
class ServerConnection;
class TFormWebParam;

// What the main window is given from outside: where the program lives, how it asks the user,
// and the printing system's printers.
struct FormMainContext
{
    QString programFolder;
    LabelStore *store = nullptr; // not owned; outlives the window and everything in it
    EncoderRenderer *renderer = nullptr; // not owned; the encoder of the live preview and the sheet
    Dialogs *dialogs = nullptr; // not owned; outlives the window
    SystemPrinter printers;
    // The shell's open operation for a document (the HTML sheet); false when no program opened it.
    std::function<bool(const QString &path)> openDocument;
};

// The main window. Its handlers are short: they turn what the user chose into a job or a step
// of a subsystem and show the answer.
class TFormMain : public QMainWindow, public FormMainControls
{
    Q_OBJECT
    // First: the job layer holds the report that the components below are made on.
    FormMainContext m_context;
    WindowCaller m_caller;
    JobRunner m_jobs;

public:
    static constexpr int DesignWidth = 829;
    static constexpr int DesignHeight = 473;

    explicit TFormMain(FormMainContext context, QWidget *parent = nullptr);
    ~TFormMain() override;

    // Lifecycle steps.
    void FormCreate(); // reads param.txt
    void FormShow(); // fills the printer list, opens the database and the label list
    void FormResize(); // keeps the fields and the grid to the window's width
    bool FormCloseQuery(); // asks before the program closes
    void AturLebar_DBGrid(); // "set the grid's widths": column widths after every reopening

    // The label list with an optional filter condition (bound parameters only).
    void OpenTable(const QString &condition = {}, const SqlParams &params = {}) { store.OpenTable(condition, params); }

    // Menu handlers, named after their menu items. File menu:
    void MenuSiakanBaruClick(); // "Siapkan Baru" (hidden): clears the scratch picture and file name
    void MenuImporCSVClick(); // "Impor dari File CSV": adds or updates records from a CSV file
    void MenuEksporCSVClick(); // "Ekspor ke file CSV": writes the label list as CSV
    void MenuItem23Click(); // "Simpan Sebagai Gambar": saves the record's QR picture as PNG
    void MenuItem24Click(); // "Desain Label": opens the current design in the designer
    void MenuDesainBaruClick(); // "Desain baru": a new design from the label stock
    void MenuItem28Click(); // "File Desain=...": chooses the current design file
    void MenuCetakClick(); // "Cetak Terpilih": prints the current record's labels
    void MenuItem2Click(); // "Cetak Semua": prints the labels of every listed record
    void MenuPrinterClick(); // "Printer=...": chooses the printer and keeps it in param.txt
    void MenuCetakWebClick(); // "Cetak versi Web/HTML": writes and opens the HTML sheet
    void MenuWebParamClick(); // "Paramater..": the HTML sheet's settings
    void MenuKeluarClick(); // "Keluar": closes the program (after asking)
    // Data menu:
    void MenuItem26Click(); // "Filter": narrows the list to a keyword
    void menuTambahClick(); // "Awal": first record
    void MenuItem6Click(); // "Sebelum": previous record
    void MenuItem8Click(); // "Lanjut": next record
    void MenuItem10Click(); // "Akhir": last record
    void MenuItem13Click(); // "Tambah": appends a new record
    void MenuItem15Click(); // "Hapus": deletes the current record (after asking)
    void MenuItem17Click(); // "Koreksi": edits the current record
    void MenuItem19Click(); // "Simpan": writes the record being edited
    void MenuItem20Click(); // "Batal": drops the edit
    void MenuKosongkanClick(); // "Kosongkan": deletes every record (after asking)
    // Help menu:
    void MenuTentangProgramClick(); // "Tentang Program": the About box

    // The print job of both print commands: the job makes the print list and loads the design,
    // then the preview shows it.
    void Cetak_Label(PrintJob::Mode mode);

    // QR pictures.
    void RenderBarcode(); // runs the encoder for the code field into the scratch picture
    void dledCodeKeyUp(); // each key in the code field shows the new code's picture

    // The parameters dialog of the HTML sheet, created after this window.
    void setWebParam(TFormWebParam *dialog) { m_webParam = dialog; }

    // Steps of the label list.
    void quDataListBeforeInsert();
    void quDataListBeforePost(LabelRecord &record);
    void quDataListAfterPost();

    LabelStore &store;
    SettingsText MemoParam;
    // The working buffers of the jobs: the lines of the last export or sheet, the last import's grid.
    const LineBuffer &MemoCSV = m_jobs.textBuffer();
    const CsvGrid &sgridCSV = m_jobs.importGrid();
    const FileDialogOptions SaveDialog1{QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"), {}};
    const FileDialogOptions OpenDialog1{QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"), {}};

    // The label engine over the print list, as the jobs keep it.
    PrintListDataSet &frDBDataSet1 = m_jobs.labels();
    LabelReport &frReport1 = m_jobs.report();
    LabelDesigner frDesigner1{frReport1};
    ReportPreview frPreview{frReport1,
                            {[this] { return printers().printers(); }, [this] { return printers().currentName(); },
                             [this] { return m_jobs.files().calibrationFile(); },
                             [this] { return m_jobs.files().printerLanguagesFile(); }}};
    const FileDialogOptions OpenDialog2{QStringLiteral("Report and Desain Files (*.lrf)"), QStringLiteral("lrf"), {}};

    QAction *MenuPrinter = nullptr;
    QAction *MenuItem28 = nullptr;

    const SystemPrinter &printers() const { return m_context.printers; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, void (TFormMain::*handler)());
    void selectPrinter(const QString &name);
    QString settingsLine2();
    QString designFile() const;
    Dialogs &dialogs() const { return *m_context.dialogs; }
    JobAnswer runJob(const Job &job);
    // Connects where the program folder says: the file, or the server of server.txt. False while
    // the server does not answer: the list opens once it does.
    bool connectStore();
    // Says what the window knows of its server; nothing when all is well.
    void showServerState(const QString &text);
    LabelList &list() { return store.quDataList; }

    const EncoderRunner &m_encoder;
    // Where the errors of every handler started by the user are shown.
    const ErrorReporter m_report;
    LabelListModel *m_gridModel = nullptr;
    RecordBinding *m_binding = nullptr;
    TFormWebParam *m_webParam = nullptr;
    bool m_shown = false;
    ServerConnection *m_server = nullptr; // waits for the server and follows what others save
    bool m_settingsMissing = false;
};
