/*
 * Locates the program's files and reads the settings that choose a printer, a design and the home
 * of the label list. The static functions open bare names and so depend on the current folder,
 * while the others join names to the folder given at construction. A printer choice goes from
 * loadSettings through printerIn to printerIndex, and back to disk through keepPrinter.
 */
#include "jobs/ProgramFiles.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "output/PrinterLanguage.h"
#include "output/PrinterOffsets.h"
#include "output/SystemPrinter.h"
#include "sheet/FontList.h"
#include "store/LabelStore.h"
#include "store/PgBackend.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Counted from 0, so this is the file's second line.
constexpr int printerLine = 1;

} // namespace

ProgramFiles::ProgramFiles(QString folder) : m_folder(std::move(folder))
{}

QString ProgramFiles::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

QString ProgramFiles::settingsFileName()
{
    return QStringLiteral("param.txt");
}

SettingsText ProgramFiles::loadSettings()
{
    return SettingsText::load(settingsFileName());
}

QString ProgramFiles::printerIn(const SettingsText &settings)
{
    return QString::fromUtf8(settings.line(printerLine));
}

void ProgramFiles::keepPrinter(SettingsText &settings, const QString &printer)
{
    // The work is done on a copy: if replacing or saving throws, the caller's settings still match
    // the file on disk.
    SettingsText changed = settings;
    changed.replaceLine(printerLine, printer.toUtf8());
    changed.save(settingsFileName());
    settings = std::move(changed);
}

int ProgramFiles::printerIndex(const SystemPrinter &printers, const QString &name)
{
    if (name.isEmpty())
        return -1;
    // The position counts in the order of printers(), so it holds only as long as that list does
    // not change.
    const int index = SystemPrinter::indexIgnoringCase(printers.printers(), name);
    if (index < 0)
        throw AppError(Msg::withEngineText(Msg::printerNotInstalled(name), Msg::selectedPrinterNotValid()));
    return index;
}

QString ProgramFiles::starterDesignName()
{
    return QStringLiteral("pre2print.lrf");
}

QString ProgramFiles::designOrStarter(const QString &asked) const
{
    return asked.isEmpty() ? filePath(starterDesignName()) : asked;
}

SheetSettings ProgramFiles::sheetDefaults()
{
    return SheetSettings::initial(FontList::load(FontList::fileName()));
}

QString ProgramFiles::serverSettingName()
{
    return QStringLiteral("server.txt");
}

DatabasePlace ProgramFiles::databasePlace() const
{
    const QString setting = filePath(serverSettingName());
    // Only a missing file selects the label file; one that is there but unusable throws, so a
    // typing error cannot quietly switch to another list.
    if (!QFileInfo::exists(setting))
        return DatabasePlace::file(filePath(LabelStore::databaseFileName()));
    const SettingsText text = SettingsText::load(setting);
    const QByteArray line = text.lineCount() > 0 ? text.line(0) : QByteArray();
    if (line.contains('\0'))
        throw AppError(Msg::serverSettingHasNul(setting));
    const QString server = QString::fromUtf8(line).trimmed();
    if (server.isEmpty())
        throw AppError(Msg::serverSettingEmpty(setting));
    if (const QString fault = PgBackend::settingFault(server); !fault.isEmpty())
        throw AppError(Msg::serverSettingSyntax(setting, fault));
    // As libpq treats a password file: one that others may open is no place for a password.
    if (PgBackend::settingHasPassword(server) && Platform::accessibleToOthers(setting))
        throw AppError(Msg::serverSettingPasswordOpen(setting));
    return DatabasePlace::server(server);
}

QString ProgramFiles::calibrationFile() const
{
    return filePath(PrinterOffsets::fileName());
}

QString ProgramFiles::printerLanguagesFile() const
{
    return filePath(PrinterLanguages::fileName());
}
