#pragma once

#include "core/AppError.h"
#include "output/PrinterLanguage.h"
#include "sheet/SheetSettings.h"
#include "store/PrintJob.h"

#include <QString>
#include <QStringList>
#include <optional>

// One job of the program, as a command of the window or the command line's arguments describe
// it. The window's jobs work on its label list as it stands; a job that finds the list closed
// opens it where the program folder says, on the records its filter finds.
struct Job
{
    enum Kind : unsigned char {
        Import, // the CSV file into the label table
        Export, // the label list into the CSV file
        Preview, // the print list made and the design loaded, for the preview to show
        Print, // the labels sent to a printer
        Pdf, // the labels written to the PDF file
        Sheet, // the HTML sheet with its pictures
        Check, // every record's QR read back at the printer's resolution
        CopyDb, // every record copied to another database
        Raw, // the labels in a label printer's language, written to a file for scripts
    };

    Kind kind = Preview;
    QString file{}; // the CSV file, the PDF or the printer's commands written, or the database copied from
    QString target{}; // CopyDb: the database copied to
    bool replace = false; // CopyDb: the target's records may be replaced
    QString design{}; // empty: the program folder's starter design
    QString printer{}; // Preview and Print: empty for the settings' choice; Raw: the printer meant
    PrintJob::Mode records = PrintJob::AllRecords; // Preview: the current record only, or all
    int startLabel = 1; // Print, Pdf and Raw: the first label's place on the first sheet
    int dpi = 0; // Check and Raw: the printer's resolution; 0 for what suits the stock or the printer
    std::optional<PrinterLanguage::Kind> language{}; // Raw: the printer's language, else its own or ZPL
    std::optional<QString> filter{}; // a list not open yet: only records with the keyword
    std::optional<SheetSettings> sheet{}; // Sheet: none for what the parameters dialog starts with
};

// What a job came to; a job that fails throws AppError instead.
struct JobAnswer
{
    enum Outcome : unsigned char { Done, NothingToDo, Stopped, QrUnreadable };

    Outcome outcome = Done;
    QString message{}; // what to tell the user
    QStringList warnings{}; // said before anything else (a printer that cannot be chosen)
    QStringList findings{}; // Check: the records that fail or warn, one a line
    QString file{}; // what the job wrote
};

// A value of a job that the job cannot take, found once the design is read (a first label
// beyond the sheet): a mistake of whoever described the job, like an option out of range.
class JobValueRefused : public AppError
{
public:
    using AppError::AppError;
};
