/*
 * Builds the texts the program shows as inline functions without state: a call takes the values,
 * fills them into a fixed sentence and returns a new QString. Short clauses, such as the reasons
 * of the QR check and the names of label objects, are shaped to go into longer sentences like
 * scanFinding() and symbolNotEncodable(). Values mostly go in by QString::arg(), and its form
 * matters: several strings in one call are filled in a single pass, while chained calls search
 * again through what earlier calls put in. number() and millimetres() write figures the Indonesian
 * way for many of the others.
 */
#pragma once

#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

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
// Column first, then row: both are plain ints, so a swapped call compiles and names the wrong
// cell. Column 2 and row 5 give "Index Out of range Cell[Col=2 Row=5]".
inline QString indexOutOfRangeCell(int col, int row)
{
    return QStringLiteral("Index Out of range Cell[Col=%1 Row=%2]").arg(col).arg(row);
}
inline QString reportFileNotFound(const QString &path)
{
    return QStringLiteral("Error while loading report: File not found (%1)").arg(path);
}
// The two lines under every error the error report shows.
inline QString errorReportChoices()
{
    // The text names the buttons OK and Cancel and says what they do, so the report that shows it
    // needs both buttons with these effects.
    return QStringLiteral("Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}
inline QString selectedPrinterNotValid()
{
    return QStringLiteral("Selected printer is not valid");
}
// The label engine's load error for a file that is there but holds no design it can read.
inline QString reportNotADesign(const QString &path, qint64 line, const QString &why)
{
    return QStringLiteral("Error while loading report: %1 is not a valid label design (line %2: %3)")
        .arg(path)
        .arg(line)
        .arg(why);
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
// A statement of the program's own names a parameter it does not have: a fault of the program.
inline QString parameterNotFound(const QString &name)
{
    return QStringLiteral("Parameter \"%1\" not found").arg(name);
}

// ---- The program's own messages (Indonesian) ----

inline QString saveChanges()
{
    return QStringLiteral("Simpan perubahan?");
}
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
// A refusal in plain words first, then the engine's or the library's own text.
inline QString withEngineText(const QString &sentence, const QString &engineText)
{
    // Joined with + rather than arg(), so a percent sign in the library's text stays as it is.
    return sentence + QLatin1Char('\n') + engineText;
}
inline QString codeAlreadyStored(const QString &code)
{
    return QStringLiteral("Kode \"%1\" sudah ada.").arg(code);
}
inline QString databaseBusy()
{
    return QStringLiteral("Database sedang dipakai program lain; coba lagi.");
}
// States as a fact that the change was not stored, so it fits only where that is known. When the
// connection broke during the save and the outcome is open, saveOutcomeUnknown() is the text that
// says so.
inline QString serverConnectionLost()
{
    return QStringLiteral("Sambungan ke server database terputus; perubahan ini tidak tersimpan. Coba lagi setelah "
                          "server kembali.");
}
inline QString serverUnreachable()
{
    return QStringLiteral("Server database tidak dapat dihubungi.");
}
// For a password that was given and turned down; serverPasswordMissing() is for a server that asks
// for one while none was found.
inline QString serverPasswordRefused()
{
    return QStringLiteral("Kata sandi server ditolak.");
}
inline QString serverDatabaseUnknown()
{
    return QStringLiteral("Database ini tidak ada di server.");
}
inline QString serverTlsRefused()
{
    return QStringLiteral("Sambungan aman (TLS) ke server ditolak.");
}
// The column names, the width 255 and the collation are written out as text, not taken from a
// definition of the table, so a change to datalist has to be made in this sentence too.
inline QString serverTablesDoNotFit()
{
    return QStringLiteral("Tabel datalist di server tidak sesuai dengan Sigilora (kolom QRCODE, JML, INFO1 sampai "
                          "INFO5 varchar(255), QRCODE dengan collation \"C\", QRIMAGE bytea).");
}
inline QString serverSchemaNewer(int version)
{
    return QStringLiteral("Tabel di server dibuat oleh versi Sigilora yang lebih baru (skema %1).").arg(version);
}
inline QString serverPasswordTitle()
{
    return QStringLiteral("Kata sandi server");
}
inline QString serverPasswordPrompt(const QString &server)
{
    return QStringLiteral("Kata sandi untuk %1:").arg(server);
}
// This text and the next two speak of the first line alone, because that line of the settings file
// is what selects the server, as commandLineHelp() tells users.
inline QString serverSettingEmpty(const QString &path)
{
    return QStringLiteral("%1 tidak dapat dibaca: baris pertamanya kosong, tidak menyebut server database.").arg(path);
}
inline QString serverSettingHasNul(const QString &path)
{
    return QStringLiteral("%1 tidak dapat dibaca: baris pertamanya berisi byte NUL.").arg(path);
}
inline QString serverSettingSyntax(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 tidak dapat dibaca: susunan baris pertamanya salah (%2).").arg(path, reason);
}
// %1 stands twice in the text and the one arg() call fills both: the file at the start and the
// same file inside the chmod command.
inline QString serverSettingPasswordOpen(const QString &path)
{
    return QStringLiteral("%1 berisi kata sandi (password=) tetapi dapat dibuka pengguna lain, maka tidak dipakai. "
                          "Batasi dengan \"chmod 600 %1\", atau simpan kata sandi di ~/.pgpass.")
        .arg(path);
}
// The counterpart of serverSettingSyntax() for a connection string when there is no file to name;
// only the reason goes in.
inline QString connectionSyntax(const QString &reason)
{
    return QStringLiteral("Susunan alamat server database salah (%1).").arg(reason);
}
// Lists the places where libpq looks for a password, and typing it. If the program takes passwords
// from another place, the list has to grow with it.
inline QString serverPasswordMissing()
{
    return QStringLiteral("Server meminta kata sandi, tetapi tidak ada kata sandi untuk sambungan ini (di ~/.pgpass, "
                          "di file layanan, di PGPASSWORD atau diketik).");
}
inline QString serverServiceUnknown()
{
    return QStringLiteral("Nama layanan ini tidak ada di pg_service.conf.");
}
// About the role's right to enter the database at all; serverNoRights() is for an action the
// server refuses to the role.
inline QString serverNoRightToConnect()
{
    return QStringLiteral("Peran ini tidak berhak masuk ke database di server.");
}
inline QString serverNoRights()
{
    return QStringLiteral("Peran ini tidak berhak melakukannya di server.");
}
// Promises that nothing was stored, as noRightToDelete() and noRightToClear() promise that nothing
// was deleted. They are true only when the refused work left no part of itself behind.
inline QString noRightToSave(const QString &code)
{
    return QStringLiteral("Peran ini tidak berhak menyimpan kode \"%1\" di server; tidak ada yang disimpan.").arg(code);
}
inline QString noRightToDelete(const QString &code)
{
    return QStringLiteral("Peran ini tidak berhak menghapus kode \"%1\" di server; tidak ada yang dihapus.").arg(code);
}
inline QString noRightToClear()
{
    return QStringLiteral("Peran ini tidak berhak menghapus data di server; tidak ada yang dihapus.");
}
// Names two rights because making the print list takes both: PostgreSQL asks for TEMPORARY on the
// database to create a temporary table, and for SELECT on datalist to read the records into it.
inline QString noRightToPrint()
{
    return QStringLiteral("Peran ini tidak berhak membuat daftar cetak di server (perlu hak TEMPORARY pada database dan "
                          "SELECT pada datalist).");
}
inline QString serverTimedOut(int seconds)
{
    return QStringLiteral("Server tidak menjawab dalam %1 detik.").arg(seconds);
}
inline QString serverConnectStopped()
{
    return QStringLiteral("Menghubungkan ke server database dibatalkan.");
}
inline QString serverWaitTitle()
{
    return QStringLiteral("Menunggu server");
}
inline QString connectingTo(const QString &server)
{
    return QStringLiteral("Menghubungkan ke server database %1...").arg(server);
}
inline QString waitingForServer(const QString &server)
{
    return QStringLiteral("Menunggu server database %1; dicoba lagi terus.").arg(server);
}
inline QString serverConnectionDropped(const QString &server)
{
    return QStringLiteral("Sambungan ke server database %1 terputus; menyambung lagi...").arg(server);
}
// The interval of two seconds is part of the wording, not a value passed in, so it has to change
// together with the polling it describes.
inline QString othersPolled(const QString &reason)
{
    return QStringLiteral("Server tidak mengabarkan perubahan (%1); perubahan dari tempat lain dibaca tiap dua detik.")
        .arg(reason);
}
// Claims neither success nor failure: a commit can reach the server although its answer is lost.
// Saving again, as the text asks, may therefore meet a code that is already stored.
inline QString saveOutcomeUnknown(const QString &code)
{
    return QStringLiteral("Sambungan ke server terputus saat kode \"%1\" disimpan, dan belum dapat diperiksa apakah "
                          "sudah tersimpan. Simpan lagi setelah server kembali.")
        .arg(code);
}
// The count is grouped the Indonesian way, so 12500 reads "12.500". The option --replace is
// spelled as in commandLineHelp(), where it belongs to --copy-db.
inline QString copyTargetNotEmpty(qint64 records)
{
    return QStringLiteral("Database tujuan sudah berisi %1 rekaman; tidak ada yang disalin. Tambahkan --replace untuk "
                          "menggantinya.")
        .arg(QLocale(QLocale::Indonesian).toString(records));
}
inline QString copyCodesNotText(int count, const QString &codes)
{
    // The count goes in first and the codes last. The codes can hold escapes such as %80, which an
    // arg() call after them would take for a place marker. The %XX in the sentence itself is no
    // marker, since no digit follows its percent sign.
    return QStringLiteral("%1 rekaman berisi teks yang bukan UTF-8 dan tidak dapat disimpan di server; tidak ada yang "
                          "disalin. Kodenya (byte selain teks ditulis %XX):\n%2")
        .arg(count)
        .arg(codes);
}
inline QString copyValuesTooLong(int values, const QString &records)
{
    // The limit is 255 characters, the width of the varchar columns named in
    // serverTablesDoNotFit(); valuesCut() speaks of 255 bytes, which is less text as soon as a
    // letter takes more than one byte. The records go in last, so no later arg() searches them for
    // markers.
    return QStringLiteral("%1 nilai lebih panjang dari 255 karakter, yang tidak dapat disimpan di server; tidak ada "
                          "yang disalin. Rekamannya (kode, kolom, panjang):\n%2")
        .arg(values)
        .arg(records);
}
inline QString copyDone(qint64 records, const QString &target)
{
    // Count and target go in by one arg() call, so escapes such as %20 in a target URI are kept as
    // they are.
    return QStringLiteral("%1 rekaman disalin ke %2.").arg(QLocale(QLocale::Indonesian).toString(records), target);
}
inline QString copyingRecords()
{
    return QStringLiteral("Menyalin rekaman...");
}
// What another station stored, one field a line ("Informasi 1: \"Box 4+A\""), follows the sentence.
inline QString recordChangedElsewhere(const QString &code, const QString &storedNow = {})
{
    // Only the code goes through arg(). storedNow is joined on afterwards, so percent signs in
    // stored fields stay, and when it is empty the sentence stands alone without the heading.
    const QString sentence = QStringLiteral("Kode \"%1\" telah diubah di tempat lain sejak ditampilkan; perubahan ini "
                                            "tidak disimpan. Batalkan untuk melihat isi yang baru.")
                                 .arg(code);
    return storedNow.isEmpty() ? sentence : sentence + QStringLiteral("\nIsi yang tersimpan sekarang:\n") + storedNow;
}
// For saving a change to a record that is gone; deleteRefusedGone() is for deleting one that is
// gone.
inline QString recordDeletedElsewhere(const QString &code)
{
    return QStringLiteral("Kode \"%1\" telah dihapus di tempat lain sejak ditampilkan; perubahan ini tidak "
                          "disimpan.")
        .arg(code);
}
inline QString deleteRefusedChanged(const QString &code, const QString &storedNow = {})
{
    // Differs from recordChangedElsewhere() in what was left undone: here nothing was deleted,
    // there the change was not saved. The stored fields follow in the same form.
    const QString sentence = QStringLiteral("Kode \"%1\" telah diubah di tempat lain sejak ditampilkan; tidak ada yang "
                                            "dihapus.")
                                 .arg(code);
    return storedNow.isEmpty() ? sentence : sentence + QStringLiteral("\nIsi yang tersimpan sekarang:\n") + storedNow;
}
inline QString deleteRefusedGone(const QString &code)
{
    return QStringLiteral("Kode \"%1\" telah dihapus di tempat lain; tidak ada yang dihapus.").arg(code);
}
inline QString quantityNotInteger(const QString &quantity, const QString &code)
{
    // quantity is the text that failed to be a number, so it may hold anything, even "%2". The
    // single arg() call puts both values in at once and leaves such text alone.
    return QStringLiteral("Jumlah \"%1\" pada kode \"%2\" bukan bilangan bulat.").arg(quantity, code);
}
inline QString sheetNotOpened(const QString &path)
{
    // Reports half a success: the page is written and only the browser did not open, so the path
    // is given for opening it by hand.
    return QStringLiteral("Halaman web sudah dibuat, tetapi tidak ada browser yang membukanya. Buka file ini di browser:\n%1")
        .arg(path);
}
inline QString sheetSaved(const QString &path)
{
    return QStringLiteral("Halaman web tersimpan: %1").arg(path);
}
inline QString encoderTimeLimit(int seconds, const QString &command)
{
    // The seconds go in first and the command last, so percent signs in the command are not
    // searched by another arg().
    return QStringLiteral("Encoder QR tidak selesai dalam %1 detik: %2").arg(seconds).arg(command);
}
// A line the encoder wrote about one record's picture, with the record first.
inline QString sheetColumnsOutOfRange(int max)
{
    return QStringLiteral("Jumlah Kolom harus antara 1 dan %1").arg(max);
}

// ---- Printing ----

// Numbers and millimetres as Indonesian readers write them: 1.000.000, 1,5.
inline QString number(qint64 n)
{
    // An int passed here is widened to qint64 first. The result holds digits, dots and perhaps a
    // minus but no percent sign, so it leaves nothing that a later arg() in a chain could take for
    // a marker.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(n);
}
inline QString millimetres(double mm)
{
    // FloatingPointShortest writes as few digits as still give back the same double: 50.0 reads
    // "50" and 1.5 reads "1,5". A computed value can therefore come out with a long tail of
    // digits, which is why several callers round to tenths or hundredths first.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(mm, 'f', QLocale::FloatingPointShortest);
}
inline QString cancel()
{
    return QStringLiteral("Batal");
}
inline QString preparingLabels()
{
    return QStringLiteral("Menyiapkan label...");
}
inline QString noLabelsToPrint()
{
    return QStringLiteral("Tidak ada label untuk dicetak");
}
inline QString confirmLargeJob(qint64 labels)
{
    // The grouping keeps large counts readable: 25000 labels read "Akan mencetak 25.000 label.
    // Lanjutkan?"
    return QStringLiteral("Akan mencetak %1 label. Lanjutkan?").arg(number(labels));
}
// The limit is for one record, unlike that of tooManyLabels(), which bounds a whole print. A
// quantity of 1500 for code A1 with a limit of 1000 reads "Jumlah 1.500 pada kode "A1" melebihi
// batas 1.000 label per data".
inline QString quantityAboveLimit(qint64 quantity, const QString &code, qint64 limit)
{
    return QStringLiteral("Jumlah %1 pada kode \"%2\" melebihi batas %3 label per data")
        .arg(number(quantity), code, number(limit));
}
inline QString noPrinterInstalled()
{
    return QStringLiteral("Tidak ada printer yang terpasang");
}
inline QString noPrinterButNetwork()
{
    // noPrinterInstalled() ends without a full stop, so the part added here starts with one. A
    // full stop added there would be doubled here.
    return noPrinterInstalled()
        + QStringLiteral(". Printer label di jaringan dapat ditambahkan dengan \"Printer jaringan baru...\".");
}
inline QString printerNotInstalled(const QString &printer)
{
    return QStringLiteral("Printer \"%1\" tidak terpasang.").arg(printer);
}
inline QString designHasNoPage(const QString &path)
{
    return QStringLiteral("Desain %1 tidak memuat halaman label; tidak ada yang dicetak.").arg(path);
}
inline QString printingNotStarted()
{
    return QStringLiteral("Pencetakan tidak dapat dimulai");
}
inline QString pageNotStarted()
{
    return QStringLiteral("Halaman baru tidak dapat dimulai");
}
inline QString printingNotFinished()
{
    return QStringLiteral("Pencetakan tidak dapat diselesaikan");
}
// written counts page sizes and pages counts pages; the message is for a PDF in which the two
// differ. Both are ints, so their order in the call is not checked by the compiler.
inline QString pdfPageSizesWrong(int written, int pages)
{
    return QStringLiteral("PDF ditulis dengan %1 ukuran halaman untuk %2 halaman").arg(written).arg(pages);
}
inline QString noQueueTakesFiles()
{
    return QStringLiteral("Tidak ada antrean cetak yang dapat menerima file di sini");
}
inline QString paperNotOffered(const QString &printer, const QString &paper, double widthMm, double heightMm)
{
    // The four values go in at once, so a percent sign in a printer's name is left alone.
    // customPaper() fits in place of a paper name. The sizes are not rounded here: 210 by 297
    // reads "210 × 297 mm".
    return QStringLiteral("Printer \"%1\" tidak menyediakan kertas %2 (%3 × %4 mm) yang dipakai desain ini. "
                          "Pilih printer lain atau ubah ukuran kertas di desain.")
        .arg(printer, paper, millimetres(widthMm), millimetres(heightMm));
}
inline QString customPaper()
{
    return QStringLiteral("ukuran khusus");
}
inline QString pagesNotInJob(int first, int last, int pages)
{
    return QStringLiteral("Halaman %1 sampai %2 tidak ada: jumlah halamannya %3").arg(first).arg(last).arg(pages);
}
inline QString pageRangeReversed(int first, int last)
{
    // For a range whose start lies after its end, such as 5 to 3; pagesNotInJob() is for a range
    // that reaches pages the job does not have.
    return QStringLiteral("\"Dari halaman\" (%1) lebih besar dari \"Sampai halaman\" (%2)").arg(first).arg(last);
}
inline QString calibrationOutOfRange(double limitMm)
{
    // limitMm is the bound without a sign: the one arg() call fills both markers, and the minus is
    // part of the text. A limit of 10 reads "antara -10 dan 10 mm".
    return QStringLiteral("Geser kalibrasi harus antara -%1 dan %1 mm").arg(limitMm);
}
inline QString printListChanged()
{
    return QStringLiteral("Daftar cetak sudah berubah sejak dibuka; cetak lagi.");
}
inline QString printedRecordGone(const QString &code)
{
    return QStringLiteral("Data dengan kode \"%1\" sudah tidak ada di database; cetak lagi.").arg(code);
}
inline QString tooManyLabels(qint64 limit)
{
    return QStringLiteral("Terlalu banyak label untuk satu kali cetak (paling banyak %1).").arg(number(limit));
}
inline QString printingFailed(const QString &printer, const QString &why)
{
    return QStringLiteral("Pencetakan ke \"%1\" gagal: %2").arg(printer, why);
}
inline QString sendingToPrinter()
{
    return QStringLiteral("Mengirim ke printer...");
}
inline QString writingPdf()
{
    return QStringLiteral("Menulis PDF...");
}
inline QString sentToPrinter(int pages, int labels, const QString &printer, int copies)
{
    QString text = QStringLiteral("%1 halaman (%2 label) dikirim ke printer %3").arg(number(pages), number(labels), printer);
    // The number of copies is filled into its own piece before that is joined on, so this arg()
    // does not search the printer's name for markers.
    if (copies > 1)
        text += QStringLiteral(", %1 salinan").arg(copies);
    return text + QLatin1Char('.');
}
// Claims that nothing was sent, so it fits only a print stopped before sending began.
// printingStoppedAfter() gives the count when labels have already gone out.
inline QString printingStopped()
{
    return QStringLiteral("Pencetakan dibatalkan; tidak ada yang dikirim.");
}

// ---- QR check before printing ----

inline QString checkingQr()
{
    return QStringLiteral("Memeriksa QR...");
}
// This and the next reasons are clauses without a capital or a full stop, the form that fits the
// end of a line from scanFinding().
inline QString qrUnreadable()
{
    return QStringLiteral("tidak terbaca");
}
// For a symbol that can be read but gives another text than it should; read is what came out, so
// the user can compare it with the record.
inline QString qrReadAs(const QString &read)
{
    return QStringLiteral("terbaca sebagai \"%1\"").arg(read);
}
inline QString qrNoPicture()
{
    return QStringLiteral("tidak ada gambar QR");
}
inline QString qrModulesSmall(double moduleMm)
{
    // Two decimals, rounded to the nearest, with zeros kept: 0.3 reads "0,30". dotsPerModule()
    // rounds down instead.
    return QStringLiteral("terbaca, tetapi modulnya kecil (%1 mm)")
        .arg(QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(moduleMm, 'f', 2));
}
// Printer dots across one module, "1,6"; "?" when the picture is no plain QR symbol.
inline QString dotsPerModule(double dots)
{
    // Rounded down: 1.97 dots fail the floor of 2 and must not read "2,0".
    return dots > 0 ? QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(std::floor(dots * 10) / 10, 'f', 1)
                    : QStringLiteral("?");
}
// A stored picture that does not decode stops a print: the record is named so it can be mended.
inline QString recordPictureNotReadable(const QString &code, const QString &why)
{
    // why stands between brackets, so it has to be a clause without a full stop, such as
    // pngPictureNotSound() returns.
    return QStringLiteral("Gambar QR rekaman \"%1\" tidak terbaca (%2)").arg(code, why);
}
// One object of a record's label in the check's list: the record's code, the object, printer
// dots per module (not for a text) and why it is named.
inline QString scanFinding(const QString &code, const QString &object, std::optional<double> dots, const QString &why)
{
    // No value means that dots do not apply, as for a text. Zero dots are another case: they go on
    // to dotsPerModule(), which writes "?".
    if (!dots)
        return QStringLiteral("%1, %2: %3").arg(code, object, why);
    // Code A1 with its QR picture at 1.97 dots reads "A1, gambar QR: 1,9 titik per modul, terlalu
    // kecil untuk printer ini". The single arg() call keeps percent signs in the code or in the
    // object's text from being taken for markers.
    return QStringLiteral("%1, %2: %3 titik per modul, %4").arg(code, object, dotsPerModule(*dots), why);
}
inline QString readOnlyBy(const QString &decoder)
{
    return QStringLiteral("hanya terbaca oleh %1").arg(decoder);
}
inline QString tooSmallForPrinter()
{
    return QStringLiteral("terlalu kecil untuk printer ini");
}
inline QString quietZoneShort()
{
    return QStringLiteral("ruang kosong di sekitar kode kurang");
}
inline QString textCut()
{
    return QStringLiteral("teks tidak muat di kotaknya");
}
inline QString symbolNotDrawn()
{
    return QStringLiteral("kode batang tidak digambar");
}
// The objects of a design as the check names them.
inline QString qrPictureObject()
{
    return QStringLiteral("gambar QR");
}
inline QString barcodeObject(const QString &symbology, const QString &value)
{
    // The value goes in whole, whereas symbolNotEncodable() shortens a long one by shortQuote().
    return QStringLiteral("%1 %2").arg(symbology, value);
}
inline QString textObject(const QString &text)
{
    return QStringLiteral("teks %1").arg(text);
}
inline QString qrCheckSummary(qint64 checked, int dpi, int failures, int warnings)
{
    // With nothing to report the sentence has its own form, in which the dpi comes last. Taking
    // this case out first also means that parts below has at least one entry, so the text after
    // the colon is not empty.
    if (failures == 0 && warnings == 0)
        return QStringLiteral("%1 kode diperiksa: semua terbaca pada %2 dpi.").arg(number(checked)).arg(dpi);
    QStringList parts;
    if (failures > 0)
        parts << QStringLiteral("%1 gagal").arg(number(failures));
    if (warnings > 0)
        parts << QStringLiteral("%1 dengan peringatan").arg(number(warnings));
    // Only counts above zero are listed. 1500 codes at 300 dpi with 2 failures and 5 warnings read
    // "1.500 kode diperiksa pada 300 dpi: 2 gagal, 5 dengan peringatan." Chaining is harmless here
    // because none of the filled-in pieces holds a percent sign.
    return QStringLiteral("%1 kode diperiksa pada %2 dpi: %3.")
        .arg(number(checked))
        .arg(dpi)
        .arg(parts.join(QStringLiteral(", ")));
}
inline QString qrCheckTitle()
{
    return QStringLiteral("Periksa QR");
}
inline QString qrCheckOption()
{
    return QStringLiteral("Periksa QR sebelum cetak");
}
inline QString printAnyway()
{
    return QStringLiteral("Cetak tetap");
}
inline QString dpiOutOfRange(int min, int max)
{
    return QStringLiteral("Resolusi harus antara %1 dan %2 dpi").arg(min).arg(max);
}
inline QString designHasNoQrPicture()
{
    return QStringLiteral("Desain ini tidak memuat gambar QR; tidak ada yang diperiksa.");
}
inline QString testPrintSent(const QString &printer)
{
    return QStringLiteral("Cetak uji dikirim ke printer %1.").arg(printer);
}
// Three texts with three ways out: here the print service no longer knows the printer,
// printServiceUnreachable() is for a service that does not run or answer, and printerRejectsJobs()
// for a printer that is known but takes no jobs.
inline QString printerGone(const QString &printer)
{
    return QStringLiteral("Printer \"%1\" tidak dapat dihubungi: layanan cetak tidak mengenalnya lagi (mungkin sudah "
                          "dihapus). Pilih printer lain.")
        .arg(printer);
}
inline QString printServiceUnreachable(const QString &printer)
{
    return QStringLiteral("Printer \"%1\" tidak dapat dihubungi: layanan cetak tidak berjalan atau tidak dapat "
                          "dihubungi. Jalankan layanan cetak, lalu coba lagi.")
        .arg(printer);
}
inline QString printerRejectsJobs(const QString &printer)
{
    return QStringLiteral("Printer \"%1\" sedang menolak pekerjaan cetak. Aktifkan lagi printer itu atau pilih printer lain.")
        .arg(printer);
}
// A notice rather than a refusal: the labels come out once the printer is resumed, so the user
// need not print again.
inline QString printerPaused(const QString &printer)
{
    return QStringLiteral("Printer %1 sedang dijeda: label baru tercetak setelah printer dijalankan lagi.").arg(printer);
}
// The text says how printing goes on: without the stored calibration, and without storing the
// offset. A caller that shows it has to keep to both, or the message is untrue.
inline QString calibrationUnreadable(const QString &why)
{
    return QStringLiteral("Kalibrasi printer tidak dapat dibaca (%1). Label dicetak tanpa kalibrasi tersimpan, dan "
                          "geseran tidak disimpan.")
        .arg(why);
}
// sent is a whole sentence with its own full stop, such as sentToPrinter() returns, because a new
// sentence follows it directly. The labels have gone out at this point, so the text warns against
// printing again; a plain error would invite a second set.
inline QString sentButCalibrationNotKept(const QString &sent, const QString &why)
{
    return QStringLiteral("%1 Jangan cetak lagi: labelnya sudah terkirim. Hanya kalibrasinya yang tidak tersimpan: %2")
        .arg(sent, why);
}
// Why a stored PNG picture is refused by printing and by the check alike.
inline QString pngPictureNotSound()
{
    return QStringLiteral("berkas PNG rusak, terpotong, atau susunan bagiannya tidak sah");
}
// The check's word for a record whose stored picture printing cannot draw.
inline QString qrPictureNotReadable()
{
    return QStringLiteral("gambar QR tersimpan tidak terbaca");
}
// A symbol the check would have to draw in more dots than it may: its size, the dots, the bound.
inline QString symbolTooLargeToCheck(const QString &object, const QSizeF &mm, int dpi, const QSize &dots, qint64 limit)
{
    // The arg() calls follow the numbers of the markers, since a call fills the lowest ones still
    // open: object and size, then the dpi, then dots and limit. The size is rounded to tenths
    // before it is written: 25.37 mm becomes 253.7, then 254, and reads "25,4".
    return QStringLiteral("%1 berukuran %2 × %3 mm terlalu besar untuk diperiksa pada %4 dpi: %5 × %6 titik, paling "
                          "banyak %7 titik. Perkecil kodenya atau pilih resolusi yang lebih rendah.")
        .arg(object, millimetres(std::round(mm.width() * 10) / 10), millimetres(std::round(mm.height() * 10) / 10))
        .arg(dpi)
        .arg(number(dots.width()), number(dots.height()), number(limit));
}
// ---- Label printers spoken to in their own language ----

inline QString labelWiderThanPrinter(const QString &printer, double labelMm, double printerMm)
{
    // Hundredths keep a small excess visible: a label of 104.04 mm on a printer of 104 mm reads
    // "104,04" against "104", where tenths would show "104" for both.
    return QStringLiteral("Label selebar %1 mm lebih lebar dari lebar cetak printer \"%2\" (%3 mm). Pilih desain yang lebih "
                          "sempit atau periksa lebar cetak printer itu.")
        .arg(millimetres(std::round(labelMm * 100) / 100), printer, millimetres(printerMm));
}
// The default port 9100 is part of the wording, so the code that reads addresses has to use the
// same one.
inline QString networkAddressInvalid(const QString &printer, const QString &address)
{
    return QStringLiteral("Alamat jaringan printer \"%1\" tidak dapat dipahami: \"%2\". Tulis nama atau alamat IP printer, "
                          "boleh diikuti titik dua dan port (bawaan 9100).")
        .arg(printer, address);
}
inline QString networkAddressMissing(const QString &printer)
{
    return QStringLiteral("Printer \"%1\" tidak ada di sistem cetak: isi alamat jaringannya.").arg(printer);
}
// This and the next three texts tell apart how a network printer failed: it refused the
// connection, its host was not known, it did not answer in time, or it broke off while data was
// being sent. networkPrinterNotFound() takes the host alone, because the port plays no part in
// looking up a name.
inline QString networkPrinterRefused(const QString &printer, const QString &address)
{
    return QStringLiteral("Printer \"%1\" di %2 menolak sambungan. Periksa alamat dan port-nya, dan apakah printer menyala.")
        .arg(printer, address);
}
inline QString networkPrinterNotFound(const QString &printer, const QString &host)
{
    return QStringLiteral("Printer \"%1\" tidak dapat dihubungi: alamat %2 tidak dikenal di jaringan.").arg(printer, host);
}
inline QString networkPrinterSilent(const QString &printer, const QString &address, int seconds)
{
    return QStringLiteral("Printer \"%1\" di %2 tidak menjawab dalam %3 detik. Periksa apakah printer menyala dan terhubung "
                          "ke jaringan.")
        .arg(printer, address)
        .arg(seconds);
}
inline QString networkPrinterDropped(const QString &printer, const QString &address)
{
    return QStringLiteral("Printer \"%1\" di %2 memutus sambungan di tengah pengiriman.").arg(printer, address);
}
// What went before a network printer failed: handed to the network, not known to have arrived.
inline QString labelsSentBefore(qint64 labels)
{
    return QStringLiteral("Sebelumnya paling banyak %1 label terkirim utuh, sisanya tidak; periksa label terakhir yang keluar "
                          "dari printer.")
        .arg(number(labels));
}
// "300 label (120 gambar label, 45 kB ZPL) dikirim ke printer Z."
inline QString sentDirect(qint64 labels, int images, qint64 bytes, const QString &language, const QString &printer, int copies)
{
    // Below 10240 bytes the exact number is given, from there on kB, with 512 added so that the
    // division rounds to the nearest: 10239 reads "10.239 byte", 10240 reads "10 kB" and 10752
    // reads "11 kB". The unit is part of size, so the language can follow it directly, as in "45
    // kB ZPL".
    const QString size = bytes < 10 * 1024 ? QStringLiteral("%1 byte").arg(number(bytes))
                                           : QStringLiteral("%1 kB").arg(number((bytes + 512) / 1024));
    QString text = QStringLiteral("%1 label (%2 gambar label, %3 %4) dikirim ke printer %5")
                       .arg(number(labels), number(images), size, language, printer);
    if (copies > 1)
        text += QStringLiteral(", %1 salinan").arg(copies);
    return text + QLatin1Char('.');
}
// sent counts labels that went out whole, so a label broken off in the middle must not be included
// in it.
inline QString printingStoppedAfter(qint64 sent, const QString &printer)
{
    return QStringLiteral("Pencetakan dibatalkan: %1 label sudah terkirim utuh ke printer %2, sisanya tidak dikirim.")
        .arg(number(sent), printer);
}
inline QString writingCommands()
{
    return QStringLiteral("Menulis perintah printer...");
}
inline QString commandsSaved(const QString &path, qint64 labels, int images, qint64 bytes, const QString &language)
{
    return QStringLiteral("Tersimpan: %1 (%2 label, %3 gambar label, %4 byte %5)")
        .arg(path, number(labels), number(images), number(bytes), language);
}
// The three resolutions are fixed words here and again under --raw in commandLineHelp(), so
// offering another one means changing both texts.
inline QString printerDpiNotOffered()
{
    return QStringLiteral("Resolusi printer label harus 203, 300 atau 600 dpi");
}
// The accepted names zpl and tspl are fixed words here and in commandLineHelp(); a further
// language has to be added in both.
inline QString printerLanguageUnknown(const QString &name)
{
    return QStringLiteral("Bahasa printer tidak dikenal: %1 (pilih zpl atau tspl)").arg(name);
}
// As with calibrationUnreadable(), the text binds the caller: printing goes through the driver,
// and the chosen language is not stored.
inline QString languagesUnreadable(const QString &why)
{
    return QStringLiteral("Bahasa printer tidak dapat dibaca (%1). Printer dicetak lewat driver-nya, dan pilihan bahasa "
                          "tidak disimpan.")
        .arg(why);
}

inline QString tooManyLabelsOnSheet(int limit)
{
    return QStringLiteral("Satu lembar paling banyak berisi %1 label").arg(number(limit));
}
inline QString pdfSaved(const QString &path)
{
    return QStringLiteral("Tersimpan: %1").arg(path);
}
// A label a printer's dots cannot hold in memory: its size, the dots, the bound.
inline QString labelTooLargeForDots(const QSizeF &mm, double dotsPerMm, const QSize &dots, qint64 limit)
{
    // The resolution comes in as dots per millimetre and is shown per inch: 8 dots times 25.4 is
    // 203.2, which reads "203". The size is rounded to tenths, as in symbolTooLargeToCheck().
    return QStringLiteral("Label %1 × %2 mm terlalu besar untuk digambar pada %3 dpi: %4 × %5 titik, paling banyak %6 "
                          "titik.")
        .arg(millimetres(std::round(mm.width() * 10) / 10), millimetres(std::round(mm.height() * 10) / 10))
        .arg(qRound(dotsPerMm * 25.4))
        .arg(number(dots.width()), number(dots.height()), number(limit));
}

// ---- Designer ----

// A value shown in a message: a long one only by its beginning, so that a hostile file cannot
// fill the screen or take seconds to show.
inline QString shortPiece(QStringView value, qsizetype most = 40)
{
    // most counts UTF-16 units that are kept, and the ellipsis comes on top: 40 units are shown
    // whole, while 41 become the first 40 and the ellipsis. The result is a copy, so the viewed
    // text may go away after the call.
    return value.size() <= most ? value.toString() : value.left(most).toString() + QChar(0x2026);
}
// The quotes are added after the cut, so the closing one is there for a shortened value too. With
// the default bound the result has at most 43 units: 40, the ellipsis and two quotes.
inline QString shortQuote(QStringView value)
{
    return QLatin1Char('"') + shortPiece(value) + QLatin1Char('"');
}
// Shown in place of a barcode whose value the symbology cannot hold, with why when that is known.
inline QString symbolNotEncodable(const QString &symbology, const QString &value, const QString &why = {})
{
    const QString text = QStringLiteral("%1 tidak dapat dibuat dari %2").arg(symbology, shortQuote(value));
    // The reason is joined on with +, so percent signs in it stay. The value "123" with
    // ean13NeedsDigits() ends in "dari "123": perlu 12 angka, atau 13 dengan angka pemeriksa";
    // without a reason the colon is left out too.
    return why.isEmpty() ? text : text + QStringLiteral(": ") + why;
}
// The reasons from here on to symbolValueHasNul() are clauses made to follow the colon in
// symbolNotEncodable(). Twelve digits are enough because the thirteenth is worked out from them.
inline QString ean13NeedsDigits()
{
    return QStringLiteral("perlu 12 angka, atau 13 dengan angka pemeriksa");
}
// given is the digit in the value and expected the one worked out. For 1234567890125 the first
// twelve digits, weighted 1 and 3 in turn, add up to 92, and 8 more make 100, so the text reads
// "angka pemeriksa 5 salah, seharusnya 8".
inline QString ean13WrongCheckDigit(QChar given, QChar expected)
{
    return QStringLiteral("angka pemeriksa %1 salah, seharusnya %2").arg(given).arg(expected);
}
// character is a QString, not a QChar, so a character that takes two UTF-16 units, such as an
// emoji, can be shown whole.
inline QString code128Latin1Only(const QString &character)
{
    return QStringLiteral("huruf \"%1\" tidak ada dalam Code 128").arg(character);
}
inline QString symbolValueHasNul()
{
    return QStringLiteral("berisi karakter NUL");
}
inline QString labelObjectsAtMost(qsizetype most)
{
    return QStringLiteral("Satu label memuat paling banyak %1 objek").arg(most);
}
// This bound is for one text; labelTextsAtMost() is for all texts of a label together, so a label
// can keep the first and still break the second.
inline QString labelTextAtMost(qsizetype most, qsizetype typed)
{
    return QStringLiteral("Satu teks paling banyak %1 karakter (ini %2)").arg(most).arg(typed);
}
inline QString labelTextsAtMost(qsizetype most, qsizetype all)
{
    return QStringLiteral("Semua teks satu label bersama paling banyak %1 karakter (ini %2)").arg(most).arg(all);
}
inline QString imageNotReadable(const QString &path)
{
    return QStringLiteral("Berkas %1 bukan gambar PNG, JPEG atau SVG").arg(path);
}
inline QString noDesigner()
{
    return QStringLiteral("Desainer label tidak tersedia");
}
inline QString labelGridInvalid()
{
    return QStringLiteral("Label harus berukuran positif dan punya sedikitnya satu kolom dan satu baris");
}
inline QString paperSizeOutOfRange(int minMm, int maxMm)
{
    return QStringLiteral("Ukuran kertas harus antara %1 dan %2 mm").arg(minMm).arg(maxMm);
}
// The typed size comes before the one used instead; both are doubles, so a swapped call compiles.
// "Lebar", 500 and 300 read "Lebar 500 mm di luar batas: dipakai 300 mm".
inline QString sizeAdjusted(const QString &what, double typedMm, double takenMm)
{
    return QStringLiteral("%1 %2 mm di luar batas: dipakai %3 mm").arg(what).arg(typedMm).arg(takenMm);
}
inline QString stockNameMissing()
{
    return QStringLiteral("Nama ukuran tidak boleh kosong");
}
// The line goes in first, so the reason, which may quote text from the broken file, is not
// searched by another arg().
inline QString xmlBrokenAt(qint64 line, const QString &why)
{
    return QStringLiteral("XML rusak di baris %1: %2").arg(line).arg(why);
}
// A file of label templates that cannot be read whole is never written over.
inline QString templatesFileNotWhole(const QString &path, const QString &why)
{
    // The promise that the file is not changed binds the caller: writing back only the templates
    // that could be read would lose the rest.
    return QStringLiteral("Berkas %1 tidak terbaca utuh (%2). Berkas itu tidak diubah; perbaiki dulu.").arg(path, why);
}
// Unlike the file in templatesFileNotWhole(), this one is used as far as it could be read: only
// the sizes after the error are not shown.
inline QString stockFileNotWhole(const QString &file, const QString &why)
{
    return QStringLiteral("Berkas stok %1 tidak terbaca utuh (%2): ukuran sesudah kesalahan itu tidak tampil.").arg(file, why);
}

// ---- Command line and program folder ----

inline QString commandLineHelp()
{
    // One fixed text without place markers, its columns lined up by hand with spaces. File names,
    // defaults, allowed resolutions and exit codes are plain words here, so a change to any of
    // them in the program has to be repeated in this text. Each piece that ends a line needs its
    // own \n, because neighbouring literals are joined without anything between them.
    return QStringLiteral("Pemakaian: sigilora [PEKERJAAN] [PILIHAN]\n"
                          "\n"
                          "Tanpa argumen, jendela program dibuka. Dengan satu pekerjaan, program bekerja tanpa jendela\n"
                          "di folder programnya, melaporkan hasil di standard error, lalu selesai.\n"
                          "\n"
                          "Pekerjaan:\n"
                          "  --import FILE.csv   impor data dari file CSV (kode yang sudah ada diperbarui, gambar QR dibuat)\n"
                          "  --export FILE.csv   ekspor data ke file CSV (file yang sudah ada ditindih)\n"
                          "  --print             cetak label semua data ke printer\n"
                          "  --pdf FILE.pdf      simpan label semua data sebagai PDF\n"
                          "  --sheet             buat halaman web tagsheet.html dengan gambar di colimg/\n"
                          "  --copy-db DARI KE   salin semua rekaman dengan gambarnya dari satu database ke database lain;\n"
                          "                      DARI dan KE masing-masing file tagsdb.sdb atau URI postgresql://...\n"
                          "  --raw FILE          tulis label semua data sebagai perintah printer label (ZPL atau TSPL)\n"
                          "  --check             periksa apakah QR setiap label terbaca pada resolusi printer\n"
                          "  --help              tampilkan bantuan ini\n"
                          "  --version           tampilkan versi program\n"
                          "\n"
                          "Pilihan:\n"
                          "  --design FILE.lrf   desain label untuk --print, --pdf, --raw dan --check (bawaan: pre2print.lrf)\n"
                          "  --dpi N             resolusi printer untuk --check (bawaan: 203 untuk rol, 300 untuk lembar)\n"
                          "                      dan untuk --raw (203, 300 atau 600; bawaan: milik printer, atau 203)\n"
                          "  --language BAHASA   bahasa printer untuk --raw: zpl atau tspl (bawaan: milik printer, atau zpl)\n"
                          "  --printer NAMA      printer untuk --print (bawaan: baris 2 param.txt, lalu printer bawaan);\n"
                          "                      untuk --raw, printer yang bahasa, resolusi dan kalibrasinya dipakai\n"
                          "  --start N           posisi label pertama di halaman pertama untuk --print, --pdf dan --raw\n"
                          "                      (bawaan: 1)\n"
                          "  --filter TEKS       hanya data yang kode, informasi 1 atau informasi 2-nya memuat TEKS\n"
                          "                      (untuk --print, --pdf, --raw, --check, --export dan --sheet)\n"
                          "  --replace           untuk --copy-db: ganti rekaman yang sudah ada di database tujuan\n"
                          "\n"
                          "Bila server.txt ada di folder program, baris pertamanya (string koneksi libpq, URI atau nama\n"
                          "layanan) memilih server PostgreSQL sebagai ganti tagsdb.sdb.\n"
                          "\n"
                          "Kode keluar: 0 selesai, 1 gagal, 2 perintah tidak benar, 3 tidak ada data,\n"
                          "4 ada QR yang tidak terbaca (--check).\n");
}
inline QString seeHelp()
{
    return QStringLiteral("Lihat: sigilora --help");
}
inline QString unknownOption(const QString &option)
{
    return QStringLiteral("Pilihan tidak dikenal: %1").arg(option);
}
inline QString optionNeedsValue(const QString &option)
{
    return QStringLiteral("Pilihan %1 memerlukan nilai").arg(option);
}
inline QString oneJobOnly(const QString &first, const QString &second)
{
    return QStringLiteral("Hanya satu pekerjaan sekaligus: %1 atau %2").arg(first, second);
}
// For an option that exists but means nothing to the job given. optionWithoutJob() is for one that
// came without a job, and unknownOption() for one the program does not have.
inline QString optionNotForJob(const QString &option, const QString &job)
{
    return QStringLiteral("Pilihan %1 tidak berlaku untuk %2").arg(option, job);
}
inline QString optionWithoutJob(const QString &option)
{
    return QStringLiteral("Pilihan %1 memerlukan pekerjaan, misalnya --print").arg(option);
}
// Positions count from 1, so the upper bound is the number of labels on a page: a sheet of 24
// takes 1 to 24.
inline QString startOutOfRange(int labelsPerPage)
{
    return QStringLiteral("Label awal harus antara 1 dan %1").arg(labelsPerPage);
}
inline QString nothingToImport(const QString &path)
{
    return QStringLiteral("File %1 tidak berisi data untuk diimpor").arg(path);
}
inline QString nothingToExport()
{
    return QStringLiteral("Tidak ada data untuk diekspor");
}
inline QString programFolderNotMade(const QString &path)
{
    return QStringLiteral("Folder program %1 tidak dapat dibuat").arg(path);
}

// ---- CSV import and the encoder's own lines ----

// A value as a message may quote it: control characters written as \xNN, at most a short piece.
inline QString visibleValue(const QString &value)
{
    // Limits what is taken from the value, not what is written: sixty control characters come out
    // as 240 characters, four for each escape.
    constexpr int shown = 60;
    QString out;
    for (const QChar c : value.left(shown)) {
        // Three ranges are escaped: below 0x20, DEL at 0x7F, and 0x80 to 0x9F. A tab is 9, gives
        // "9" in hexadecimal and is padded to "\x09"; 0x1B gives "\x1B". A backslash in the value
        // is not escaped, so the result is for reading and cannot be turned back.
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(int(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    // Goes by the length of the value, not of out: 60 units are shown without a mark, and 61 give
    // the first 60 and the ellipsis.
    return value.size() > shown ? out + QStringLiteral("…") : out;
}
inline QString recordWithCode(const QString &code)
{
    return QStringLiteral("kode \"%1\"").arg(visibleValue(code));
}
inline QString recordAtLine(qint64 line, const QString &code)
{
    return code.isEmpty() ? QStringLiteral("baris %1").arg(number(line))
                          : QStringLiteral("baris %1, %2").arg(number(line), recordWithCode(code));
}
// What the encoder said about a record, in its own words after the record.
inline QString encoderSaid(const QString &record, const QString &said, const QString &symbology = QStringLiteral("QR"))
{
    // EncoderLog::said() logs this sentence. The three values go in at once, so percent signs in
    // the record's code or in the encoder's lines are left alone.
    return QStringLiteral("Encoder %1, %2: %3").arg(symbology, record, said);
}
// Why a barcode object's value has no symbol, in the encoder's own words.
inline QString encoderRefused(const QString &said)
{
    return QStringLiteral("ditolak encoder (%1)").arg(said);
}
inline QString encoderWithoutBatches(const QString &encoder)
{
    return QStringLiteral("Encoder %1 tidak memberi gambar yang sama dengan --batch; setiap kode dibuat dengan satu "
                          "proses.")
        .arg(encoder);
}
inline QString codeHasControlCharacter(QChar c)
{
    // The character goes through visibleValue(), so a tab is shown as "\x09" instead of breaking
    // up the message.
    return QStringLiteral("Kode berisi karakter kendali (%1) yang tidak dapat dicetak sebagai QR.").arg(visibleValue(QString(c)));
}
inline QString valueHasNul(const QString &column)
{
    // The doubled backslash puts the four visible characters \x00 into the text; a single one
    // would put a real NUL there.
    return QStringLiteral("Kolom %1 berisi karakter NUL (\\x00), yang tidak dapat disimpan.").arg(column);
}
inline QString rowsStored(qint64 rows)
{
    return QStringLiteral("%1 baris data tersimpan.").arg(number(rows));
}
inline QString readAsWindows1252(qint64 line)
{
    return QStringLiteral("File ini bukan UTF-8 (mulai baris %1), jadi dibaca sebagai teks Windows-1252.").arg(number(line));
}
// The import's end: the fixed sentence, then what was stored and how the file was read.
inline QString valuesCut(qint64 values, qint64 firstLine)
{
    // values counts the cut values, while only the first line with one is named. The text promises
    // a cut between letters: where a letter of two bytes would fill bytes 255 and 256, 254 bytes
    // are kept.
    return QStringLiteral("%1 nilai lebih dari 255 byte disimpan terpotong (paling banyak 255 byte, utuh per huruf); yang "
                          "pertama di baris %2.")
        .arg(number(values), number(firstLine));
}
// Gives two to four lines: the fixed sentence, the rows stored, then the two notices if they
// apply. Zero for windows1252Line or cutValues leaves that notice out, which works because lines
// of a file count from 1; firstCutLine matters only when values were cut.
inline QString importFinished(qint64 stored, qint64 windows1252Line, qint64 cutValues = 0, qint64 firstCutLine = 0)
{
    QString text = importDone() + QLatin1Char('\n') + rowsStored(stored);
    if (windows1252Line > 0)
        text += QLatin1Char('\n') + readAsWindows1252(windows1252Line);
    if (cutValues > 0)
        text += QLatin1Char('\n') + valuesCut(cutValues, firstCutLine);
    return text;
}
inline QString importStoppedAt(qint64 line, const QString &code, qint64 storedBefore)
{
    return QStringLiteral("Impor berhenti di %1; %2 baris data sebelumnya sudah tersimpan.")
        .arg(recordAtLine(line, code), number(storedBefore));
}
// `lastStored` names the last row stored (recordAtLine); empty when none was.
inline QString importCancelled(qint64 stored, const QString &lastStored)
{
    if (lastStored.isEmpty())
        return QStringLiteral("Impor dihentikan; %1 baris data sudah tersimpan.").arg(number(stored));
    // lastStored carries a code taken from the file, so it goes in by the same arg() call as the
    // count and is not searched for markers.
    return QStringLiteral("Impor dihentikan setelah %1; %2 baris data sudah tersimpan.").arg(lastStored, number(stored));
}

} // namespace Msg
