#include "ImageFolder.h"

#include "PictureNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ImageFolder::ImageFolder(const QString &programFolder) : m_path(QDir(programFolder).filePath(QStringLiteral("colimg")))
{
}

QString ImageFolder::pictureFile(const QString &code) const
{
    return QDir(m_path).filePath(PictureNames::fileNameFor(code) + QStringLiteral(".png"));
}

bool ImageFolder::store(const QString &renderedFile, const QString &code) const
{
    if (!QFileInfo(m_path).isDir() || !QFile::exists(renderedFile))
        return false;
    const QString target = pictureFile(code);
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(renderedFile, partial))
        return false;
    QFile::remove(target);
    return QFile::rename(partial, target);
}
