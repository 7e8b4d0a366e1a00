#pragma once

#include "ui/QtDialogs.h"
#include "app/SettingsText.h"
#include "designer/LabelDesigner.h"
#include "output/LabelReport.h"
#include "label/PrintListDataSet.h"
#include "preview/ReportPreview.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"
#include "store/LineBuffer.h"

#include <QMainWindow>
#include <functional>

class LabelListModel;
class PictureBox;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class RecordBinding;
class RecordNavigator;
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

// The main window. Its handlers are short and call into the subsystems.
class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 829;
    static constexpr int DesignHeight = 473;

    explicit TFormMain(FormMainContext context, QWidget *parent = nullptr);
    ~TFormMain() override;

    // Lifecycle steps.
    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void AturLebar_DBGrid();

    // Query routines.
    void OpenQuery(LabelList &query, const ListQuery &statement) { store.OpenQuery(query, statement); }
    void OpenQuery(PrintList &query, const SqlStatement &statement) { store.OpenQuery(query, statement); }
    void ExecQuery(DataSet &query, const SqlStatement &statement) { store.ExecQuery(query, statement); }
    void OpenTable(const QString &condition = {}, const SqlParams &params = {}) { store.OpenTable(condition, params); }

    // File menu.
    void MenuSiakanBaruClick();
    void MenuImporCSVClick();
    void MenuEksporCSVClick();
    void MenuItem23Click();
    void MenuItem24Click();
    void MenuDesainBaruClick();
    void MenuItem28Click();
    void MenuCetakClick();
    void MenuItem2Click();
    void MenuPrinterClick();
    void MenuCetakWebClick();
    void MenuWebParamClick();
    void MenuKeluarClick();
    // Data menu.
    void MenuItem26Click();
    void menuTambahClick();
    void MenuItem6Click();
    void MenuItem8Click();
    void MenuItem10Click();
    void MenuItem13Click();
    void MenuItem15Click();
    void MenuItem17Click();
    void MenuItem19Click();
    void MenuItem20Click();
    void MenuKosongkanClick();
    // Help menu.
    void MenuTentangProgramClick();

    // Printing.
    void Cetak_Label(unsigned char mode);

    // QR pictures.
    void RenderBarcode();
    void dledCodeKeyUp();

    // The parameters dialog of the HTML sheet, created after this window.
    void setWebParam(TFormWebParam *dialog) { m_webParam = dialog; }

    // Steps of the label list.
    void quDataListBeforeInsert();
    void quDataListBeforePost(LabelRecord &record);
    void quDataListAfterPost();

    LabelStore &store;
    SettingsText MemoParam;
    LineBuffer MemoCSV;
    CsvGrid sgridCSV;
    const FileDialogOptions SaveDialog1{QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"), {}};
    const FileDialogOptions OpenDialog1{QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"), {}};

    // The label engine over the print list.
    PrintListDataSet frDBDataSet1{store.quDataListPrn};
    LabelReport frReport1{frDBDataSet1};
    LabelDesigner frDesigner1{frReport1};
    ReportPreview frPreview{frReport1,
                            {[this] { return printers().printers(); }, [this] { return printers().currentName(); },
                             [this] { return m_context.programFolder + QLatin1Char('/') + PrinterOffsets::fileName(); }}};
    const FileDialogOptions OpenDialog2{QStringLiteral("Report and Desain Files (*.lrf)"), QStringLiteral("lrf"), {}};

    // Controls, by their names.
    QFrame *Bevel1 = nullptr;
    PictureBox *DBImage1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *dledCode = nullptr, *dledJumlah = nullptr, *dledInfo1 = nullptr, *dledinfo2 = nullptr, *dledinfo3 = nullptr,
              *dledinfo4 = nullptr;
    RecordNavigator *DBNavigator1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *labelNamaFile = nullptr;
    PictureBox *Image1 = nullptr;
    QLineEdit *EdProcess = nullptr;
    QComboBox *cbxprinter = nullptr;

    QAction *MenuPrinter = nullptr;
    QAction *MenuItem28 = nullptr;

    const SystemPrinter &printers() const { return m_context.printers; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, void (TFormMain::*handler)());
    void selectPrinter(const QString &name);
    QString settingsLine2();
    QString designFile() const;
    Dialogs &dialogs() const { return *m_context.dialogs; }
    LabelList &list() { return store.quDataList; }

    FormMainContext m_context;
    const EncoderRunner &m_encoder;
    // Where the errors of every handler started by the user are shown.
    const std::function<void(const QString &)> m_report;
    LabelListModel *m_gridModel = nullptr;
    RecordBinding *m_binding = nullptr;
    TFormWebParam *m_webParam = nullptr;
    bool m_shown = false;
    bool m_settingsMissing = false;
};
