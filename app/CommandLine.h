#pragma once

#include "app/TerminalProgress.h"
#include "output/PrinterLanguage.h"
#include "output/SystemPrinter.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

class EncoderRenderer;
class PreparedReport;
class PrinterCalibration;
class PrintListDataSet;
class LabelStore;

// One job asked for on the command line. Files are absolute: the job runs in the program
// folder, not where it was started.
struct CommandLineJob
{
    enum Kind { Window, Help, Version, Import, Export, Print, Pdf, Sheet, CopyDb, Check, Raw };
    Kind kind = Window;
    QString file; // the CSV file of Import and Export, the PDF of Pdf, the commands of Raw
    QString design; // empty: the program folder's starter design
    QString printer; // empty: the printer the window would choose
    int start = 1;
    int dpi = 0; // the QR check's resolution, or a label printer's for Raw; 0: what suits the stock or the printer
    std::optional<PrinterLanguage::Kind> language; // Raw: the printer's language, else its own or ZPL
    std::optional<QString> filter;
    QString target; // where CopyDb copies to; file is where from (a path or a server's URI)
    bool replace = false; // CopyDb may replace the target's records
};

// The program without its window: runs a job through the same classes as the window's
// commands, says how it went on standard error and ends with an exit code.
class CommandLine
{
public:
    enum ExitCode { Done = 0, Failed = 1, BadUsage = 2, NothingToDo = 3, QrUnreadable = 4 };

    struct Context
    {
        QString programFolder;
        LabelStore *store = nullptr; // not owned
        EncoderRenderer *renderer = nullptr; // not owned
        SystemPrinter printers;
        QTextStream *messages = nullptr; // not owned
        bool terminal = false; // the messages go to a terminal: show progress
        QTextStream *results = nullptr; // not owned; standard output: what the QR check found
    };

    // The arguments after the program name; relative paths are taken from the folder given.
    // Throws AppError for a command line that asks for nothing sensible.
    static CommandLineJob parse(const QStringList &arguments, const QString &currentFolder);

    // The executable's entry when it is given arguments: no display is needed or used.
    static int main(int argc, char **argv);

    explicit CommandLine(Context context);

    int run(const CommandLineJob &job);

private:
    int importCsv(const CommandLineJob &job);
    int exportCsv(const CommandLineJob &job);
    int printLabels(const CommandLineJob &job);
    int writeSheet(const CommandLineJob &job);
    int copyDatabase(const CommandLineJob &job);
    int checkLabels(const CommandLineJob &job);
    // The labels in a label printer's language, to the printer or to a file.
    int printDirect(const CommandLineJob &job, const PreparedReport &labels, const QString &title, const QString &printer,
                    const PrinterCalibration &calibration);

    QString designOf(const CommandLineJob &job) const;
    // Makes the print list of every record (or the filtered ones); false when it has no labels.
    bool makePrintList(const CommandLineJob &job, const PrintListDataSet &labels);

    void openList(const std::optional<QString> &filter);
    QString chosenPrinter(const QString &asked, const PrinterLanguages &languages) const;
    void say(const QString &message);

    Context m_context;
    LabelStore &m_store;
    TerminalProgress m_progress;
};
