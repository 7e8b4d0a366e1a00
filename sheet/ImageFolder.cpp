#include "sheet/ImageFolder.h"

#include "core/AppError.h"
#include "core/SafeFile.h"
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

bool ImageFolder::storePicture(const QByteArray &png, const QString &code) const
{
    if (!QFileInfo(m_path).isDir())
        return false;
    // Written beside the old picture and renamed over it: a full disk leaves the old one whole.
    // Not synced to the disk: the picture can always be rendered again from its code.
    try {
        SafeFile::writeAll(pictureFile(code), png, SafeFile::Durability::Checked);
        return true;
    } catch (const AppError &) {
        return false;
    }
}
