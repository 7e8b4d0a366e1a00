#pragma once

#include <QString>

// The image folder `colimg` of the program folder, one picture per code.
class ImageFolder
{
public:
    explicit ImageFolder(const QString &programFolder);

    const QString &path() const { return m_path; }
    QString pictureFile(const QString &code) const;
    // Copies a rendered picture in under the code's name, replacing an older one. The folder is
    // never created; a failed copy leaves things as they were and is not reported: the sheet
    // then shows a missing picture.
    bool store(const QString &renderedFile, const QString &code) const;

private:
    QString m_path;
};
