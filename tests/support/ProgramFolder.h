#pragma once

#include "render/EncoderRunner.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace ProgramFolder {

// Puts the real encoder into a folder under the program's encoder name.
inline void addEncoder(const QString &folder)
{
    const QString zint = QStandardPaths::findExecutable(QStringLiteral("zint"));
    if (zint.isEmpty())
        qFatal("zint is not installed");
    QFile::link(zint, folder + QLatin1Char('/') + EncoderRunner::encoderFileName());
}

} // namespace ProgramFolder
