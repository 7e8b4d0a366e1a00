#pragma once

#include "render/EncoderRunner.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace Bench {

// A folder with the real encoder under the program's encoder name, for the encoder benchmarks.
class EncoderFolder
{
public:
    EncoderFolder()
    {
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("zint")), m_dir.filePath(EncoderRunner::encoderFileName()));
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString encoder() const { return filePath(EncoderRunner::encoderFileName()); }
    // The settings file a main window reads at its creation, naming no printer.
    void addSettingsFile() const
    {
        QFile param(filePath(QStringLiteral("param.txt")));
        if (param.open(QIODevice::WriteOnly))
            param.write("settings\r\n\r\n");
    }

private:
    QTemporaryDir m_dir;
};

} // namespace Bench
