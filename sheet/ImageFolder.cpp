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

namespace {

bool holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false; // nor is a fifo or a device ever opened
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

bool ImageFolder::storePicture(const QByteArray &png, const QString &code) const
{
    // Not synced to the disk: a picture can always be rendered again from its code. A new one is
    // written in place; one the folder holds already is mostly the same picture (a sheet made
    // again) and is left alone; a changed one is written beside the old one and renamed over it,
    // so that a full disk leaves the old one whole. Renaming over a file costs the most: the
    // file system then writes the new one out at once. Without the folder every write fails.
    const QString file = pictureFile(code);
    try {
        if (SafeFile::writeNew(file, png) || holds(file, png))
            return true;
        SafeFile::writeAll(file, png, SafeFile::Durability::Checked);
        return true;
    } catch (const AppError &) {
        return false;
    }
}
