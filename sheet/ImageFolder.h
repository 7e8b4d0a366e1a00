#pragma once

#include <QByteArray>
#include <QString>

// The image folder `colimg` of the program folder, one picture per code.
class ImageFolder
{
public:
    explicit ImageFolder(const QString &programFolder);

    const QString &path() const { return m_path; }
    QString pictureFile(const QString &code) const;
    // Stores the bytes of a rendered picture file under the code's name, replacing an older
    // one. The folder is never created; a failed store leaves things as they were and is only
    // told by the result: the sheet then shows a missing picture.
    bool storePicture(const QByteArray &png, const QString &code) const;

private:
    QString m_path;
};
