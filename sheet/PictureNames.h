#pragma once

#include <QString>

// The picture file of a code in the image folder. A code that is a safe file name is used as it
// is; any other gets a name of safe characters that stays inside the folder and differs from
// every other code's.
namespace PictureNames {

bool isSafeFileName(const QString &code);
QString fileNameFor(const QString &code); // without ".png"
QString sourceFor(const QString &code); // the img src: "colimg/" + URL-encoded name + ".png"

} // namespace PictureNames
