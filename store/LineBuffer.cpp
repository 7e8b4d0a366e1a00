#include "store/LineBuffer.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QSaveFile>

void LineBuffer::saveToFile(const QString &path) const
{
    QByteArray bytes;
    qsizetype estimate = 0;
    for (const QString &line : m_lines)
        estimate += line.size() + 2;
    bytes.reserve(estimate);
    for (const QString &line : m_lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }

    // Written beside the target and renamed over it, so a failed write loses nothing; where no
    // file can be made beside it (a read-only folder), the target is written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(Msg::unableToCreateFile(path));
}
