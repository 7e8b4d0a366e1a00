#pragma once

#include "label/LabelDesign.h"
#include "label/PreparedReport.h"

#include <QString>

class Dialogs;
class PrintListDataSet;
class QWidget;
class SystemPrinter;

// The report component of the main window: holds the design loaded last, prepares labels from
// the print list and hands them to the preview; the designer edits its design in place.
// The preview and the designer are windows that attach themselves (attach()), so this class
// stays free of widgets.
class LabelReport
{
public:
    // The window that shows prepared labels.
    class Preview
    {
    public:
        virtual ~Preview() = default;
        virtual void show(const PreparedReport &prepared, QWidget *parent) = 0;
    };
    // The window that edits a report's design.
    class Designer
    {
    public:
        virtual ~Designer() = default;
        virtual void open(LabelReport &report, QWidget *parent) = 0;
    };

    explicit LabelReport(const PrintListDataSet &dataSet);

    // Replaces the design by the file's and makes the path the design's file name. Throws
    // AppError; a failed load keeps the design held before.
    void LoadFromFile(const QString &path);
    // Writes the design to the path and makes it the design's file name.
    void SaveToFile(const QString &path);
    const QString &fileName() const { return m_fileName; }
    // Holds a design that has no file yet: the next plain save asks for one.
    void NewDesign(const LabelDesign &design);
    LabelDesign &design() { return m_design; }
    const LabelDesign &design() const { return m_design; }

    // Makes the printer at newIndex the one printed on. When it cannot be selected the message
    // "Selected printer is not valid" goes to the message hook, the old printer stays and the
    // result is false. Pages take their paper size and orientation from the design each time
    // they are printed, so they fit whichever printer is selected.
    bool ChangePrinter(int oldIndex, int newIndex, SystemPrinter &printers);

    // Labels for the rows of the data set (an empty design page yields no labels), prepared:
    // the first page read and its pictures decoded. Throws AppError; nullopt when the progress
    // asked to stop.
    PreparedReport PrepareReport() const;
    std::optional<PreparedReport> PrepareReport(const Progress &progress) const;
    // Labels from another source, not yet prepared.
    PreparedReport layOut(std::shared_ptr<const LabelSource> labels) const;
    // Labels held in memory, prepared. Throws AppError.
    PreparedReport prepare(const QVector<LabelRecord> &rows) const;

    // Prepares and, when there is at least one page, shows the preview; returns when it closes.
    // A failure while preparing goes to the message hook and shows nothing; so does a stop.
    void ShowReport(QWidget *parent = nullptr);
    // Opens the designer on this design, giving a design without a page an empty one first.
    // Throws AppError when no designer is attached.
    void DesignReport(QWidget *parent = nullptr);

    // The windows the report opens, and the dialogs that show its warnings and its progress
    // while it prepares labels; none of them is owned. Without dialogs warnings go to the log.
    void attach(Preview *preview, Designer *designer, Dialogs *dialogs);
    // What draws the barcode objects' symbols; without it they print as placeholders.
    void setSymbolRenderer(std::shared_ptr<SymbolRenderer> symbols) { m_symbols = std::move(symbols); }

private:
    PreparedReport layOutDataSet() const;
    void showMessage(const QString &text, QWidget *parent = nullptr) const;

    const PrintListDataSet &m_dataSet;
    LabelDesign m_design;
    QString m_fileName;
    Preview *m_preview = nullptr;
    Designer *m_designer = nullptr;
    Dialogs *m_dialogs = nullptr;
    std::shared_ptr<SymbolRenderer> m_symbols;
};
