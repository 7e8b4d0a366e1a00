#pragma once

#include "jobs/SettingsText.h"
#include "sheet/SheetSettings.h"
#include "store/DatabasePlace.h"

#include <QString>

class SystemPrinter;

// The program folder's files and the rules that go with them. The settings file, the starter
// design and the font list are named without a folder, as the program has always opened them:
// they are found in the working folder, which is the program folder while the program runs.
class ProgramFiles
{
public:
    explicit ProgramFiles(QString folder);

    const QString &folder() const { return m_folder; }
    QString filePath(const QString &name) const;

    // param.txt: line 2 names the printer chosen; every other byte is kept as it is.
    static QString settingsFileName();
    // Throws "Unable to open file "param.txt"".
    static SettingsText loadSettings();
    // Throws "List index exceeds bounds (1)" for a file of fewer than two lines.
    static QString printerIn(const SettingsText &settings);
    // Replaces line 2 and writes the file; throws as replacing and writing do, the file unchanged.
    static void keepPrinter(SettingsText &settings, const QString &printer);

    // The installed printer that a name chooses, letter case ignored: its position, or -1 for an
    // empty name (no printer chosen). Throws AppError naming a printer that is not installed.
    static int printerIndex(const SystemPrinter &printers, const QString &name);

    // pre2print.lrf, the design every run starts with.
    static QString starterDesignName();
    // The design asked for, or the starter design of this folder.
    QString designOrStarter(const QString &asked) const;

    // The HTML sheet's settings as the parameters dialog first holds them, with the first font of
    // font.txt. Throws "Unable to open file "font.txt"".
    static SheetSettings sheetDefaults();

    // server.txt: where the label list lives, on the server its first line names or in the
    // label file. Throws AppError, saying why, when server.txt is there but cannot be read, names
    // no server, is not a connection libpq understands, or holds a password that others may read.
    static QString serverSettingName();
    DatabasePlace databasePlace() const;

    // kalibrasi.txt: each printer's calibration.
    QString calibrationFile() const;
    // bahasa-printer.txt: each printer's language (driver, ZPL or TSPL) and its settings.
    QString printerLanguagesFile() const;

private:
    QString m_folder;
};
