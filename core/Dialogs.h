#pragma once

#include "core/Progress.h"

#include <QString>
#include <functional>
#include <optional>

class LabelStock;
class QWidget;
struct LabelDesign;
struct PrintChoice;
struct PrintSetup;
struct ScanResult;
struct SheetLayout;

// File dialog settings: a name filter such as "CSV File (*.csv)", the extension added to a name
// typed without one, and the dialog's title (the platform's own when empty).
struct FileDialogOptions
{
    QString filter;
    QString defaultSuffix;
    QString title;
};

// The answer to "Simpan perubahan?".
enum class SaveChangesAnswer { Save, Discard, Cancel };

// Every modal question the program asks, and its progress windows, behind one interface so that
// tests can answer. The main window, the preview and the designer all ask through it; the
// questions about printing and label stock name types of the libraries that show them.
class Dialogs
{
public:
    // Prints a test page with what the print dialog holds now, while it stays open.
    using TestPrint = std::function<void(const PrintChoice &choice)>;
    // Keeps a custom size under a name, while the stock chooser stays open.
    using SaveCustomStock = std::function<void(const QString &name, const SheetLayout &sheet)>;

    virtual ~Dialogs() = default;

    // "Konfirmasi" with Yes and No: true only for Yes.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;
    // "Informasi" with OK.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // A warning of the label engine (a printer it cannot select, labels it cannot prepare), OK.
    virtual void warn(QWidget *parent, const QString &text) = 0;
    // An input box; nullopt when cancelled or closed.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &title, const QString &prompt) = 0;
    // The same for a secret: what is typed is not shown.
    virtual std::optional<QString> inputSecret(QWidget *, const QString &, const QString &) { return std::nullopt; }
    // File dialogs; an empty result when cancelled. They never ask about overwriting: the
    // program asks its own question where it wants one.
    virtual QString openFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    virtual QString saveFileName(QWidget *parent, const FileDialogOptions &options) = 0;
    // "Simpan perubahan?" with Simpan / Jangan simpan / Batal, when unsaved work would be closed.
    virtual SaveChangesAnswer askSaveChanges(QWidget *parent) = 0;
    // The printer dialog, opened on the current printer; the chosen printer's name, or nullopt
    // when cancelled.
    virtual std::optional<QString> choosePrinter(QWidget *parent, const QString &current) = 0;
    // The error report, for an error that a handler shows where it starts.
    virtual void reportError(const QString &message) = 0;

    // A progress window with "Batal" for a long step: it appears when the step takes more than a
    // second and closes when the returned progress (and every copy of it) is dropped.
    virtual Progress progress(QWidget *parent, const QString &text) = 0;
    // The print dialog: printer, copies, pages, the first label and the calibration; nullopt
    // when cancelled.
    virtual std::optional<PrintChoice> askPrint(QWidget *parent, const PrintSetup &setup, const TestPrint &testPrint) = 0;
    // The QR check found labels that fail or warn: true for "Cetak tetap".
    virtual bool askPrintAnyway(QWidget *parent, const ScanResult &result) = 0;
    // "Pilih Stok Label": a starter design on the chosen stock, or nullopt when cancelled.
    virtual std::optional<LabelDesign> chooseStock(QWidget *parent, const LabelStock &stock,
                                                   const SaveCustomStock &saveCustom) = 0;
};
