#include "jobs/Leftovers.h"

#include "core/SafeFile.h"
#include "render/EncoderWorkFolder.h"
#include "sheet/ImageFolder.h"

namespace Leftovers {

void removeAtStart(const QString &programFolder, bool othersRunning, const QString &templatesFolder)
{
    // A writer changes its file many times a minute; five minutes of quiet is a write that ended.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime quiet = now.addSecs(-300);
    const QDateTime notAfter = othersRunning ? quiet : now;
    SafeFile::removeLeftovers(programFolder, notAfter);
    SafeFile::removeLeftovers(ImageFolder(programFolder).path(), notAfter);
    SafeFile::removeLeftovers(templatesFolder, quiet);
    EncoderWorkFolder::removeLeftovers();
}

} // namespace Leftovers
