#include "jobs/ServerSetting.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "jobs/SettingsText.h"
#include "store/LabelStore.h"

#include <QDir>
#include <QFileInfo>

namespace ServerSetting {

DatabasePlace placeIn(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString setting = folder.filePath(fileName());
    if (!QFileInfo::exists(setting))
        return DatabasePlace::file(folder.filePath(LabelStore::databaseFileName()));
    const SettingsText text = SettingsText::load(setting);
    const QString server = text.lineCount() > 0 ? QString::fromUtf8(text.line(0)).trimmed() : QString();
    if (server.isEmpty())
        throw AppError(Msg::serverSettingEmpty(setting));
    return DatabasePlace::server(server);
}

} // namespace ServerSetting
