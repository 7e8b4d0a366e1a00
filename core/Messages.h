#pragma once

#include <QString>

// Messages of the component library that users and scripts may know word for word.
namespace Msg {
inline QString unableToOpenFile(const QString &path)
{
    return QStringLiteral("Unable to open file \"%1\"").arg(path);
}
inline QString unableToCreateFile(const QString &path)
{
    return QStringLiteral("Unable to create file \"%1\"").arg(path);
}
inline QString listIndexExceedsBounds(int index)
{
    return QStringLiteral("List index exceeds bounds (%1)").arg(index);
}
inline QString invalidInteger(const QString &text)
{
    return QStringLiteral("\"%1\" is an invalid integer").arg(text);
}
inline QString failedToExecute(const QString &command, int code)
{
    return QStringLiteral("Failed to execute %1 : %2").arg(command).arg(code);
}
inline QString unknownPictureExtension()
{
    return QStringLiteral("Unknown picture extension");
}
inline QString indexOutOfRangeCell(int col, int row)
{
    return QStringLiteral("Index Out of range Cell[Col=%1 Row=%2]").arg(col).arg(row);
}
inline QString reportFileNotFound(const QString &path)
{
    return QStringLiteral("Error while loading report: File not found (%1)").arg(path);
}
inline QString goesOnWithoutPrinterChoice()
{
    return QStringLiteral("Program berjalan tanpa pilihan printer");
}
inline QString selectedPrinterNotValid()
{
    return QStringLiteral("Selected printer is not valid");
}
} // namespace Msg
