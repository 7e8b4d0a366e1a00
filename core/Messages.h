#pragma once

#include <QString>

// The program's message texts, in one place. Users and scripts know many of them word for word,
// so each is written once and every caller takes it from here. Captions of menus, buttons and
// fields stay with their widgets.
namespace Msg {

// ---- Messages of the component library, kept in English word for word ----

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
inline QString selectedPrinterNotValid()
{
    return QStringLiteral("Selected printer is not valid");
}

// ---- Errors of the program's own layers, in the same English style ----

inline QString databaseNotConnected()
{
    return QStringLiteral("Database is not connected");
}
inline QString recordNoLongerStored()
{
    return QStringLiteral("The record is no longer in the database");
}
inline QString cannotDeleteFromEmptyList()
{
    return QStringLiteral("Cannot delete: the label list is empty");
}
inline QString notAReadablePicture(const QString &path)
{
    return QStringLiteral("\"%1\" is not a readable picture").arg(path);
}

// ---- The program's own messages (Indonesian) ----

inline QString confirmExit()
{
    return QStringLiteral("Akan keluar dari aplikasi?");
}
inline QString goesOnWithoutPrinterChoice()
{
    return QStringLiteral("Program berjalan tanpa pilihan printer");
}
inline QString codeMustNotBeEmpty()
{
    return QStringLiteral("Kode tidak boleh kosong");
}
inline QString confirmDelete()
{
    return QStringLiteral("Hapus Data?");
}
inline QString confirmClearAll()
{
    return QStringLiteral("Akan menghapus seluruh data?");
}
inline QString clearedAll()
{
    return QStringLiteral("Database sudah dikosongkan");
}
inline QString filterTitle()
{
    return QStringLiteral("Filter..");
}
inline QString filterPrompt()
{
    return QStringLiteral("Masukkan kata kunci..");
}
inline QString confirmOverwrite()
{
    return QStringLiteral("Tindih file yang sudah ada?");
}
inline QString exportDone()
{
    return QStringLiteral("Proses ekspor data selesai");
}
inline QString confirmImport(const QString &path)
{
    return QStringLiteral("Pastikan file sumber %1 sudah benar, melakukan impor data sekarang?").arg(path);
}
inline QString importing()
{
    return QStringLiteral("Mengimpor data...");
}
inline QString importDone()
{
    return QStringLiteral("Proses immpor data selesai");
}
inline QString writingSheet()
{
    return QStringLiteral("Membuat halaman web...");
}
inline QString sheetColumnsOutOfRange(int max)
{
    return QStringLiteral("Jumlah Kolom harus antara 1 dan %1").arg(max);
}

} // namespace Msg
