/*
 * Turns the first line of an optional file in the given folder into the place of the label list,
 * checking it step by step and throwing at the first check that fails.
 */
#include "jobs/ServerSetting.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "jobs/SettingsText.h"
#include "store/LabelStore.h"
#include "store/PgBackend.h"

#include <QDir>
#include <QFileInfo>

namespace ServerSetting {

DatabasePlace placeIn(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString setting = folder.filePath(fileName());
    if (!QFileInfo::exists(setting))
        return DatabasePlace::file(folder.filePath(LabelStore::databaseFileName()));
    // From here on the label file is no longer a fallback: a bad line throws.
    const SettingsText text = SettingsText::load(setting);
    const QByteArray line = text.lineCount() > 0 ? text.line(0) : QByteArray();
    // Checked on the raw bytes, since a C string such as libpq takes would end at the NUL.
    if (line.contains('\0'))
        throw AppError(Msg::serverSettingHasNul(setting));
    // A line of blanks alone counts as empty.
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

} // namespace ServerSetting
