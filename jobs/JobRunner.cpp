/*
 * Carries out one Job at a time and reports it as a JobAnswer; a failure leaves as an AppError.
 * run() hands the job to the method for its kind, and the kinds that need the label list open it
 * through openList(). Labels follow one path: PrintJob fills the store's print list, m_labels
 * reads that list, and m_report joins it with the loaded design for printing, PDF or printer
 * commands. The store, report, grid and text buffer are members shared by successive jobs, so each
 * job loads what it needs before using it. Long steps take a progress from the caller, and a stop
 * there becomes the outcome Stopped.
 */
#include "jobs/JobRunner.h"

#include "core/JobCaller.h"
#include "core/Messages.h"
#include "output/DirectOutput.h"
#include "output/EncoderSymbols.h"
#include "output/PrinterCalibration.h"
#include "output/ReportOutput.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "scancheck/ScanCheck.h"
#include "sheet/SheetExport.h"
#include "store/CsvImport.h"
#include "store/CsvWriter.h"
#include "store/DatabaseCopy.h"
#include "store/KeywordFilter.h"
#include "store/LabelStore.h"

#include <QFileInfo>

// The store, renderer and printers are kept by reference and must outlive the runner. Members are
// initialised in the order of their declaration, and m_report takes m_labels, so m_labels has to
// be declared before it.
JobRunner::JobRunner(ProgramFiles files, LabelStore &store, EncoderRenderer &renderer, SystemPrinter &printers)
    : m_files(std::move(files)),
      m_store(store),
      m_renderer(renderer),
      m_printers(printers),
      m_labels(store.quDataListPrn),
      m_report(m_labels)
{
    // Reads m_files, because the parameter was moved from above.
    m_report.setSymbolRenderer(std::make_shared<EncoderSymbols>(m_files.folder()));
}

JobAnswer JobRunner::run(const Job &job, JobCaller &caller)
{
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added without a case here.
    switch (job.kind) {
    case Job::Import:
        return importCsv(job, caller);
    case Job::Export:
        return exportCsv(job);
    case Job::Preview:
        return preview(job, caller);
    // These three share the design, the print list and the prepared report; they part only at
    // where the labels go.
    case Job::Print:
    case Job::Pdf:
    case Job::Raw:
        return printLabels(job, caller);
    case Job::Sheet:
        return writeSheet(job, caller);
    case Job::Check:
        return check(job, caller);
    case Job::CopyDb:
        return copyDatabase(job, caller);
    }
    return {JobAnswer::NothingToDo};
}

// A list that is already open is used as it stands, and then the job's filter has no effect.
void JobRunner::openList(const Job &job)
{
    if (m_store.quDataList.isOpen())
        return;
    // A store that never connected learns its place here; one that did keeps it, and its way of
    // asking for a password, to connect again.
    if (!m_store.knowsPlace())
        m_store.connect(m_files.databasePlace());
    // The condition is written for the database's dialect, so this comes after connecting. A
    // filter holding an empty text is still a filter here; only an absent one opens the whole
    // table.
    if (job.filter)
        m_store.OpenTable(KeywordFilter::condition(m_store.SQLCon.dialect()), KeywordFilter::params(*job.filter));
    else
        m_store.OpenTable();
}

JobAnswer JobRunner::importCsv(const Job &job, JobCaller &caller)
{
    // Read before the list is opened, so a file that is missing or has no data rows ends the job
    // without touching the database.
    m_grid = CsvReader::readFile(job.file);
    if (m_grid.dataRowCount() == 0)
        return {JobAnswer::NothingToDo, Msg::nothingToImport(job.file)};
    openList(job);
    CsvImport import(m_store);
    // False means the user stopped it; the message then tells how many records were stored up to
    // there and which was the last.
    if (!import.run(m_grid, caller.progress(Msg::importing())))
        return {JobAnswer::Stopped, Msg::importCancelled(import.stored(), import.lastStored())};
    return {JobAnswer::Done,
            Msg::importFinished(import.stored(), m_grid.windows1252Line(), import.cutValues(), import.firstCutLine())};
}

JobAnswer JobRunner::exportCsv(const Job &job)
{
    openList(job);
    LabelList &list = m_store.quDataList;
    if (list.isEmpty())
        return {JobAnswer::NothingToDo, Msg::nothingToExport()};
    m_text.clear();
    m_text.add(CsvWriter::header());
    list.first(); // settles a record being edited
    // The rows count from 0 but the numbers written count from 1.
    for (int row = 0; row < list.rowCount(); ++row)
        m_text.add(CsvWriter::recordLine(row + 1, list.rowAt(row)));
    list.last();
    // The whole text is gathered before the file is written, so an error while reading the records
    // leaves an earlier export as it was.
    m_text.saveToFile(job.file);
    return {JobAnswer::Done, Msg::exportDone(), {}, {}, job.file};
}

JobAnswer JobRunner::preview(const Job &job, JobCaller &caller)
{
    openList(job);
    if (!PrintJob(m_store, &caller).run(job.records))
        return {JobAnswer::Stopped};
    // The design is read after the print list is made: an edited design is printed as saved.
    m_report.LoadFromFile(m_files.designOrStarter(job.design));
    JobAnswer answer;
    try {
        // With no printer installed the window has none to name: the settings' one is still refused.
        const int chosen = ProgramFiles::printerIndex(m_printers, printerAskedFor(job));
        // Nothing is switched when no printer was found to choose or when the chosen one is
        // already current.
        if (chosen >= 0 && chosen != m_printers.PrinterIndex())
            m_report.ChangePrinter(m_printers.PrinterIndex(), chosen, m_printers);
    } catch (const AppError &e) {
        answer.warnings << e.message(); // the preview still shows, on the printer current before
    }
    // Asked last, so even without labels the design is loaded and the printer set, and warnings
    // about the printer are kept.
    if (m_labels.labelCount() == 0) {
        answer.outcome = JobAnswer::NothingToDo;
        answer.message = Msg::noLabelsToPrint();
    }
    return answer;
}

// Returns the path actually used, which is the starter's when the job names none. After it
// returns, the design has a page, and printLabels() relies on that when it reads the sheet.
QString JobRunner::loadDesign(const Job &job)
{
    const QString design = m_files.designOrStarter(job.design);
    m_report.LoadFromFile(design);
    if (!m_report.design().page)
        throw AppError(Msg::designHasNoPage(design));
    return design;
}

// The job's own printer comes first, then the one in the settings. An empty result means neither
// names one.
QString JobRunner::printerAskedFor(const Job &job)
{
    if (!job.printer.isEmpty())
        return job.printer;
    try {
        return ProgramFiles::printerIn(ProgramFiles::loadSettings());
    } catch (const AppError &) {
        return {}; // no usable settings file: no printer chosen, as the window goes on without one
    }
}

// Looks in turn at the label printers on the network, the installed printers and the system's
// current one. The last is used only when the name led to no index.
QString JobRunner::printerFor(const Job &job, const PrinterLanguages &languages) const
{
    const QString name = printerAskedFor(job);
    // A label printer on the network is a printer too, though the system does not know it.
    for (const QString &network : languages.networkPrinters())
        if (!name.isEmpty() && network.compare(name, Qt::CaseInsensitive) == 0)
            return network;
    // A printer named but not installed is refused, never replaced by another.
    if (const int chosen = ProgramFiles::printerIndex(m_printers, name); chosen >= 0)
        return m_printers.printers()[chosen];
    // Two different messages: no printer exists at all, or there are some but none is current.
    if (m_printers.printers().isEmpty())
        throw AppError(Msg::noPrinterInstalled());
    if (m_printers.currentName().isEmpty())
        throw AppError(Msg::selectedPrinterNotValid());
    return m_printers.currentName();
}

// The cheap checks come first: printer, design and start label are settled before the list is
// opened and the print list made. Then the report is prepared once and goes to the PDF, the driver
// or the printer's own language.
JobAnswer JobRunner::printLabels(const Job &job, JobCaller &caller)
{
    const bool toPrinter = job.kind == Job::Print;
    const PrinterCalibration calibration(m_files.calibrationFile(), m_files.printerLanguagesFile());
    // Stays empty for Pdf and Raw, which therefore work with no printer installed.
    const QString printer = toPrinter ? printerFor(job, calibration.languages()) : QString();
    // Read before the print list is made: a design that cannot print costs nothing.
    const QString design = loadDesign(job);
    // At least 1, so that the first place is always accepted. A sheet of 3 x 8 labels takes start
    // labels 1 to 24, and 25 is refused.
    const int perPage = std::max(m_report.design().page->sheet.labelsPerPage(), 1);
    if (job.startLabel < 1 || job.startLabel > perPage)
        throw JobValueRefused(Msg::startOutOfRange(perPage));
    openList(job);
    // The count is read only after PrintJob has run, since that run fills the list it counts.
    if (!PrintJob(m_store, &caller).run(PrintJob::AllRecords) || m_labels.labelCount() == 0)
        return {JobAnswer::NothingToDo, Msg::noLabelsToPrint()};
    std::optional<PreparedReport> prepared = m_report.PrepareReport(caller.progress(Msg::preparingLabels()));
    if (!prepared)
        return {JobAnswer::Stopped};
    // Starting at 5 leaves the first four places of the first sheet empty, for a sheet already
    // partly used.
    prepared->setStartLabel(job.startLabel);

    // Only the last suffix is cut, so a design file "rak.gudang.xml" gives the title "rak.gudang".
    const QString title = QFileInfo(design).completeBaseName();
    if (job.kind == Job::Pdf) {
        if (!ReportOutput::savePdf(*prepared, job.file, title, caller.progress(Msg::writingPdf())))
            return {JobAnswer::Stopped};
        return {JobAnswer::Done, Msg::pdfSaved(job.file), {}, {}, job.file};
    }
    // Raw is direct by its nature and is tested first, as it has no printer name to look up here.
    const bool direct = job.kind == Job::Raw || calibration.languages().of(printer).direct();
    JobAnswer answer = direct ? printDirect(job, *prepared, title, printer, calibration, caller)
                              : printThroughDriver(*prepared, title, printer, calibration, caller);
    // A language file that cannot be read leaves every printer on its driver: said first.
    if (!calibration.languagesProblem().isEmpty())
        answer.warnings.prepend(calibration.languagesProblem());
    return answer;
}

JobAnswer JobRunner::printThroughDriver(const PreparedReport &labels, const QString &title, const QString &printer,
                                        const PrinterCalibration &calibration, JobCaller &caller)
{
    // The calibration offset belongs to this one printer and is looked up by its name. The figures
    // in the message come from the result, which says what was really sent.
    const std::optional<ReportOutput::PrintResult> result = ReportOutput::print(
        labels, {printer, title, 1, {}, calibration.offsets().offset(printer)}, caller.progress(Msg::sendingToPrinter()));
    if (!result)
        return {JobAnswer::Stopped};
    QString sent = Msg::sentToPrinter(result->pages, result->labels, result->printer, result->copies);
    if (!result->note.isEmpty())
        sent += QLatin1Char(' ') + result->note;
    return {JobAnswer::Done, sent};
}

// Serves two cases: Print sends to the printer with its configured language and offset, and Raw
// writes the same kind of commands to a file.
JobAnswer JobRunner::printDirect(const Job &job, const PreparedReport &labels, const QString &title, const QString &printer,
                                 const PrinterCalibration &calibration, JobCaller &caller)
{
    DirectOutput::Request request;
    request.documentName = title;
    if (job.kind == Job::Print) {
        request.printer = printer;
        request.language = calibration.languages().of(printer);
        request.offsetMm = calibration.offsets().offset(printer);
        const std::optional<DirectOutput::Result> sent =
            DirectOutput::print(labels, request, caller.progress(Msg::sendingToPrinter()));
        if (!sent)
            return {JobAnswer::Stopped};
        return {JobAnswer::Done,
                Msg::sentDirect(sent->labels, sent->images, sent->bytes, sent->language.name(), sent->printer, sent->copies)};
    }
    // A file of commands for scripts: a printer named is the one it is meant for, with its
    // settings and calibration; else ZPL at 203 dpi. The job's own values come first.
    request.printer = job.printer.isEmpty() ? QFileInfo(job.file).fileName() : job.printer;
    if (!job.printer.isEmpty()) {
        request.language = calibration.languages().of(job.printer);
        request.offsetMm = calibration.offsets().offset(job.printer);
    }
    // The order of these steps decides who wins: first the printer's configuration, then ZPL where
    // that gives no direct language, then the job's own values. With no printer, no language and a
    // dpi of 300, the file is ZPL at 300 dpi.
    if (!request.language.direct())
        request.language.kind = PrinterLanguage::Zpl;
    if (job.language)
        request.language.kind = *job.language;
    // 0 means not given and keeps the resolution already in the request.
    if (job.dpi > 0)
        request.language.dpi = job.dpi;
    // A named printer may bring its network address along; the commands go to a file, so the
    // request carries none.
    request.language.address.clear();
    const std::optional<DirectOutput::Result> written =
        DirectOutput::save(labels, request, job.file, caller.progress(Msg::writingCommands()));
    if (!written)
        return {JobAnswer::Stopped};
    return {JobAnswer::Done,
            Msg::commandsSaved(job.file, written->labels, written->images, written->bytes, written->language.name()),
            {},
            {},
            job.file};
}

JobAnswer JobRunner::writeSheet(const Job &job, JobCaller &caller)
{
    openList(job);
    if (m_store.quDataList.isEmpty())
        return {JobAnswer::NothingToDo, Msg::nothingToExport()};
    // A job without settings takes the defaults that the parameters dialog starts with.
    const SheetSettings settings = job.sheet ? *job.sheet : ProgramFiles::sheetDefaults();
    if (!SheetExport(m_store.quDataList, m_text)
             .run(settings, m_renderer.pool(), m_files.folder(), caller.progress(Msg::writingSheet())))
        return {JobAnswer::Stopped};
    // Saved by its bare name: beside the image folder, where the encoder runs left the working folder.
    const QString page = QFileInfo(SheetExport::pageFileName()).absoluteFilePath();
    return {JobAnswer::Done, Msg::sheetSaved(page), {}, {}, page};
}

// The design is looked at first, so one without a QR picture ends the job before the list is
// opened.
JobAnswer JobRunner::check(const Job &job, JobCaller &caller)
{
    m_report.LoadFromFile(m_files.designOrStarter(job.design));
    // Unlike loadDesign(), a design without a page is not an error here; an empty LabelPage takes
    // its place.
    const LabelPage page = m_report.design().page.value_or(LabelPage());
    // A dpi of 0 is passed on as it is, and defaultDpi() then picks one to suit the sheet.
    const ScanCheck scan(page, ScanCheck::defaultDpi(page.sheet, job.dpi), std::make_shared<EncoderSymbols>(m_files.folder()));
    if (!scan.hasSymbols())
        return {JobAnswer::NothingToDo, Msg::designHasNoQrPicture()};
    openList(job);
    if (!PrintJob(m_store, &caller).run(PrintJob::AllRecords) || m_labels.labelCount() == 0)
        return {JobAnswer::NothingToDo, Msg::noLabelsToPrint()};
    const std::optional<ScanResult> result = scan.run(m_labels, caller.progress(Msg::checkingQr()));
    if (!result)
        return {JobAnswer::Stopped};
    // Only failures make the outcome QrUnreadable. Records that merely warn leave it Done, but
    // they are still listed in the findings.
    JobAnswer answer{result->failures() > 0 ? JobAnswer::QrUnreadable : JobAnswer::Done, result->summary()};
    for (const ScanFinding &finding : result->findings)
        answer.findings << finding.text();
    return answer;
}

// Works on two connections of its own, so the program's store and its open list are not used.
JobAnswer JobRunner::copyDatabase(const Job &job, JobCaller &caller)
{
    const DatabasePlace from = DatabasePlace::fromArgument(job.file);
    // A mistyped source must not become a new empty file that is then copied.
    if (!from.isServer() && !QFileInfo(job.file).isFile())
        throw AppError(Msg::unableToOpenFile(job.file));
    Database source;
    source.open(from);
    // Done before the copy, which needs the label tables to be there to read from.
    source.ensureLabelTables();
    Database target;
    target.open(DatabasePlace::fromArgument(job.target));
    const qint64 copied = DatabaseCopy(source, target).run(job.replace, caller.progress(Msg::copyingRecords()));
    return {JobAnswer::Done, Msg::copyDone(copied, target.displayName())};
}
