#include "sheet/ImageFolder.h"

#include "sheet/PictureNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ImageFolder::ImageFolder(const QString &programFolder) : m_path(QDir(programFolder).filePath(QStringLiteral("colimg")))
{}

QString ImageFolder::pictureFile(const QString &code) const
{
    return QDir(m_path).filePath(PictureNames::fileNameFor(code) + QStringLiteral(".png"));
}

bool ImageFolder::store(const QString &renderedFile, const QString &code) const
{
    if (!QFileInfo(m_path).isDir() || !QFile::exists(renderedFile))
        return false;
    QFile source(renderedFile);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = source.readAll();
    // Removed and written anew rather than truncated: some file systems flush a file that is
    // truncated and rewritten at once, which costs more than the encoder run.
    QFile target(pictureFile(code));
    target.remove();
    return target.open(QIODevice::WriteOnly | QIODevice::NewOnly) && target.write(picture) == picture.size();
}
