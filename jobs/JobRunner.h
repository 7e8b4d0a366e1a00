#pragma once

#include "jobs/Job.h"
#include "jobs/ProgramFiles.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "store/CsvReader.h"
#include "store/LineBuffer.h"

class EncoderRenderer;
class JobCaller;
class LabelStore;
class PrinterCalibration;
class PrinterLanguages;
class SystemPrinter;

// Runs the program's jobs, for the window and the command line alike: both only describe a job
// and show its answer, so the rules of the program folder's files, of the printer chosen and of
// each job hold the same for both. What a job asks of its caller goes through JobCaller.
class JobRunner
{
public:
    // The store, the renderer and the printers outlive the runner.
    JobRunner(ProgramFiles files, LabelStore &store, EncoderRenderer &renderer, SystemPrinter &printers);
    JobRunner(const JobRunner &) = delete;
    JobRunner &operator=(const JobRunner &) = delete;

    // Throws AppError when the job fails, JobValueRefused for a value it cannot take.
    JobAnswer run(const Job &job, JobCaller &caller);

    const ProgramFiles &files() const { return m_files; }
    // The print list's labels and the report over them, whose barcode objects the program's
    // encoder draws: the window shows them in its preview and designer.
    PrintListDataSet &labels() { return m_labels; }
    LabelReport &report() { return m_report; }
    // The grid of the last import, and the lines of the last export or sheet.
    const CsvGrid &importGrid() const { return m_grid; }
    const LineBuffer &textBuffer() const { return m_text; }

private:
    JobAnswer importCsv(const Job &job, JobCaller &caller);
    JobAnswer exportCsv(const Job &job);
    JobAnswer preview(const Job &job, JobCaller &caller);
    JobAnswer printLabels(const Job &job, JobCaller &caller);
    JobAnswer writeSheet(const Job &job, JobCaller &caller);
    JobAnswer check(const Job &job, JobCaller &caller);
    JobAnswer copyDatabase(const Job &job, JobCaller &caller);

    void openList(const Job &job);
    // The design of the job, which must have a page to print on; returns its path.
    QString loadDesign(const Job &job);
    QString printerFor(const Job &job, const PrinterLanguages &languages) const;
    // The printer the job names, else the one the settings file keeps; empty when neither does.
    static QString printerAskedFor(const Job &job);
    JobAnswer printThroughDriver(const PreparedReport &labels, const QString &title, const QString &printer,
                                 const PrinterCalibration &calibration, JobCaller &caller);
    // The labels in a label printer's language, to the printer or (Raw) to a file.
    JobAnswer printDirect(const Job &job, const PreparedReport &labels, const QString &title, const QString &printer,
                          const PrinterCalibration &calibration, JobCaller &caller);

    ProgramFiles m_files;
    LabelStore &m_store;
    EncoderRenderer &m_renderer;
    SystemPrinter &m_printers;
    PrintListDataSet m_labels;
    LabelReport m_report;
    CsvGrid m_grid;
    LineBuffer m_text;
};
