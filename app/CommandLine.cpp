#include "app/CommandLine.h"

#include "core/AppError.h"
#include "core/EncoderLog.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "jobs/ServerSetting.h"
#include "jobs/SettingsText.h"
#include "jobs/WorkFolder.h"
#include "label/PrintListDataSet.h"
#include "output/DirectOutput.h"
#include "output/EncoderSymbols.h"
#include "output/LabelReport.h"
#include "output/PrinterCalibration.h"
#include "output/ReportOutput.h"
#include "render/EncoderRenderer.h"
#include "scancheck/ScanCheck.h"
#include "sheet/FontList.h"
#include "sheet/SheetExport.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/CsvWriter.h"
#include "store/DatabaseCopy.h"
#include "store/KeywordFilter.h"
#include "store/LabelStore.h"
#include "store/LineBuffer.h"
#include "store/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

const QString defaultDesign = QStringLiteral("pre2print.lrf");

bool takesOption(CommandLineJob::Kind kind, const QString &option)
{
    const bool labels = kind == CommandLineJob::Print || kind == CommandLineJob::Pdf || kind == CommandLineJob::Raw;
    if (option == QLatin1String("--filter"))
        return labels || kind == CommandLineJob::Export || kind == CommandLineJob::Sheet || kind == CommandLineJob::Check;
    if (option == QLatin1String("--design"))
        return labels || kind == CommandLineJob::Check;
    if (option == QLatin1String("--start"))
        return labels;
    if (option == QLatin1String("--replace"))
        return kind == CommandLineJob::CopyDb;
    if (option == QLatin1String("--dpi"))
        return kind == CommandLineJob::Check || kind == CommandLineJob::Raw;
    if (option == QLatin1String("--language"))
        return kind == CommandLineJob::Raw;
    return option == QLatin1String("--printer") && (kind == CommandLineJob::Print || kind == CommandLineJob::Raw);
}

// A server's URI as it is; a file path from the folder the command was given in.
QString placeArgument(const QDir &here, const QString &text)
{
    const DatabasePlace place = DatabasePlace::fromArgument(text);
    return place.isServer() ? text : here.absoluteFilePath(text);
}

} // namespace

CommandLineJob CommandLine::parse(const QStringList &arguments, const QString &currentFolder)
{
    const QDir here(currentFolder);
    CommandLineJob job;
    QString jobName;
    QStringList options;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> attached; // --name=value
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); name.startsWith(QLatin1String("--")) && equals > 2) {
            attached = name.mid(equals + 1);
            name.truncate(equals);
        }
        const auto value = [&] {
            QString text = attached ? *attached : i + 1 < arguments.size() ? arguments[++i] : QString();
            // "--pdf --start 2" forgot the file: the next option is not its value.
            if (text.isEmpty() || (!attached && text.startsWith(QLatin1String("--"))))
                throw AppError(Msg::optionNeedsValue(name));
            return text;
        };
        const auto integerValue = [&] {
            const QString text = value();
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok)
                throw AppError(Msg::invalidInteger(text));
            return n;
        };
        const auto setJob = [&](CommandLineJob::Kind kind) {
            if (job.kind != CommandLineJob::Window)
                throw AppError(Msg::oneJobOnly(jobName, name));
            job.kind = kind;
            jobName = name;
        };
        if (name == QLatin1String("--import")) {
            setJob(CommandLineJob::Import);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--export")) {
            setJob(CommandLineJob::Export);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--pdf")) {
            setJob(CommandLineJob::Pdf);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--raw")) {
            setJob(CommandLineJob::Raw);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--language")) {
            const QString text = value();
            job.language = PrinterLanguage::fromName(text);
            if (!job.language)
                throw AppError(Msg::printerLanguageUnknown(text));
            options << name;
        } else if (name == QLatin1String("--copy-db")) {
            setJob(CommandLineJob::CopyDb);
            job.file = placeArgument(here, value());
            if (attached)
                attached.reset(); // the second value is the next argument
            job.target = placeArgument(here, value());
        } else if (name == QLatin1String("--replace")) {
            if (attached)
                throw AppError(Msg::unknownOption(arguments[i]));
            job.replace = true;
            options << name;
        } else if (attached
                   && (name == QLatin1String("--print") || name == QLatin1String("--sheet") || name == QLatin1String("--help")
                       || name == QLatin1String("--version") || name == QLatin1String("--check"))) {
            throw AppError(Msg::unknownOption(arguments[i]));
        } else if (name == QLatin1String("--print")) {
            setJob(CommandLineJob::Print);
        } else if (name == QLatin1String("--sheet")) {
            setJob(CommandLineJob::Sheet);
        } else if (name == QLatin1String("--check")) {
            setJob(CommandLineJob::Check);
        } else if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            setJob(CommandLineJob::Help);
        } else if (name == QLatin1String("--version")) {
            setJob(CommandLineJob::Version);
        } else if (name == QLatin1String("--design")) {
            job.design = here.absoluteFilePath(value());
            options << name;
        } else if (name == QLatin1String("--printer")) {
            job.printer = value();
            options << name;
        } else if (name == QLatin1String("--start")) {
            job.start = integerValue();
            options << name;
        } else if (name == QLatin1String("--dpi")) {
            job.dpi = integerValue();
            if (job.dpi < ScanCheck::MinDpi || job.dpi > ScanCheck::MaxDpi)
                throw AppError(Msg::dpiOutOfRange(ScanCheck::MinDpi, ScanCheck::MaxDpi));
            options << name;
        } else if (name == QLatin1String("--filter")) {
            job.filter = value();
            options << name;
        } else {
            throw AppError(Msg::unknownOption(arguments[i]));
        }
    }
    for (const QString &option : options) {
        if (job.kind == CommandLineJob::Window)
            throw AppError(Msg::optionWithoutJob(option));
        if (!takesOption(job.kind, option))
            throw AppError(Msg::optionNotForJob(option, jobName));
    }
    // A label printer prints at one of a few resolutions.
    if (job.kind == CommandLineJob::Raw && job.dpi != 0
        && std::find(std::begin(PrinterLanguage::Resolutions), std::end(PrinterLanguage::Resolutions), job.dpi)
            == std::end(PrinterLanguage::Resolutions))
        throw AppError(Msg::printerDpiNotOffered());
    return job;
}

int CommandLine::main(int argc, char **argv)
{
    // A job never shows a window, also where there is a display: scripts and services run it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the job's messages; Qt's notes about the session (no runtime
    // folder under cron, say) would only confuse the scripts that read it.
    // The encoder's own lines come with the record they are about.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg || qstrcmp(context.category, encoderLog().categoryName()) == 0)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream messages(stderr);

    CommandLineJob job;
    try {
        job = parse(QCoreApplication::arguments().mid(1), QDir::currentPath());
    } catch (const AppError &e) {
        messages << e.message() << '\n' << Msg::seeHelp() << '\n';
        return BadUsage;
    }
    if (job.kind == CommandLineJob::Help || job.kind == CommandLineJob::Window) {
        out << Msg::commandLineHelp();
        return Done;
    }
    if (job.kind == CommandLineJob::Version) {
        out << QStringLiteral("Sigilora %1\n").arg(QStringLiteral(SIGILORA_VERSION));
        return Done;
    }

    const WorkFolder folder(QCoreApplication::applicationDirPath(), WorkFolder::userDataHome());
    try {
        folder.prepare();
    } catch (const AppError &e) {
        messages << e.message() << '\n';
        return Failed;
    }
    // Bare file names (settings, database, designs) are the program folder's, as for the window.
    QDir::setCurrent(folder.path());
    EncoderRenderer renderer(folder.path());
    LabelStore store(&renderer);
    const SystemPrinter printers = job.kind == CommandLineJob::Print ? SystemPrinter::fromSystem() : SystemPrinter();
    return CommandLine({folder.path(), &store, &renderer, printers, &messages, Platform::standardErrorIsTerminal(), &out})
        .run(job);
}

CommandLine::CommandLine(Context context)
    : m_context(std::move(context)), m_store(*m_context.store), m_progress(*m_context.messages, m_context.terminal)
{}

int CommandLine::run(const CommandLineJob &job)
{
    try {
        switch (job.kind) {
        case CommandLineJob::Import:
            return importCsv(job);
        case CommandLineJob::Export:
            return exportCsv(job);
        case CommandLineJob::Print:
        case CommandLineJob::Pdf:
        case CommandLineJob::Raw:
            return printLabels(job);
        case CommandLineJob::Sheet:
            return writeSheet(job);
        case CommandLineJob::CopyDb:
            return copyDatabase(job);
        case CommandLineJob::Check:
            return checkLabels(job);
        default:
            return BadUsage;
        }
    } catch (const AppError &e) {
        say(e.message());
    } catch (const std::exception &e) {
        say(QString::fromLocal8Bit(e.what()));
    }
    return Failed;
}

void CommandLine::say(const QString &message)
{
    m_progress.endLine();
    *m_context.messages << message << '\n';
    m_context.messages->flush();
}

void CommandLine::openList(const std::optional<QString> &filter)
{
    m_store.connect(ServerSetting::placeIn(m_context.programFolder));
    if (filter)
        m_store.OpenTable(KeywordFilter::condition(m_store.SQLCon.dialect()), KeywordFilter::params(*filter));
    else
        m_store.OpenTable();
}

int CommandLine::importCsv(const CommandLineJob &job)
{
    const CsvGrid grid = CsvReader::readFile(job.file);
    if (grid.dataRowCount() == 0) {
        say(Msg::nothingToImport(job.file));
        return NothingToDo;
    }
    openList({});
    // Nobody stops a job started by a script: it runs to its end or to an error.
    CsvImport import(m_store);
    import.run(grid, m_progress.make(Msg::importing()));
    say(Msg::importFinished(import.stored(), grid.windows1252Line()));
    return Done;
}

int CommandLine::exportCsv(const CommandLineJob &job)
{
    openList(job.filter);
    LabelList &list = m_store.quDataList;
    if (list.isEmpty()) {
        say(Msg::nothingToExport());
        return NothingToDo;
    }
    LineBuffer lines;
    lines.add(CsvWriter::header());
    list.first();
    for (int row = 0; row < list.rowCount(); ++row)
        lines.add(CsvWriter::recordLine(row + 1, list.rowAt(row)));
    lines.saveToFile(job.file);
    say(Msg::exportDone());
    return Done;
}

QString CommandLine::chosenPrinter(const QString &asked, const PrinterLanguages &languages) const
{
    // Printers on the network that speak a label language are printers too.
    QStringList installed = m_context.printers.printers();
    for (const QString &network : languages.networkPrinters())
        if (SystemPrinter::indexIgnoringCase(installed, network) < 0)
            installed << network;
    if (installed.isEmpty())
        throw AppError(Msg::noPrinterInstalled());
    if (!asked.isEmpty()) {
        const int index = SystemPrinter::indexIgnoringCase(installed, asked);
        if (index < 0)
            throw AppError(Msg::selectedPrinterNotValid());
        return installed[index];
    }
    // As the window: line 2 of the settings when it names an installed printer, else the
    // system's default.
    try {
        const QString line2 = QString::fromUtf8(SettingsText::load(QStringLiteral("param.txt")).line(1));
        if (const int index = SystemPrinter::indexIgnoringCase(installed, line2); index >= 0)
            return installed[index];
    } catch (const AppError &) {
        // No usable settings file: the window goes on without a printer choice, and so does this.
    }
    if (m_context.printers.currentName().isEmpty())
        throw AppError(Msg::selectedPrinterNotValid());
    return m_context.printers.currentName();
}

int CommandLine::printLabels(const CommandLineJob &job)
{
    const bool toPrinter = job.kind == CommandLineJob::Print;
    const PrinterCalibration calibration(QDir(m_context.programFolder).filePath(PrinterOffsets::fileName()),
                                         QDir(m_context.programFolder).filePath(PrinterLanguages::fileName()));
    if (!calibration.languagesProblem().isEmpty())
        say(calibration.languagesProblem());
    const QString printer = toPrinter ? chosenPrinter(job.printer, calibration.languages()) : QString();
    PrintListDataSet labels(m_store.quDataListPrn);
    LabelReport report(labels);
    report.setSymbolRenderer(std::make_shared<EncoderSymbols>(m_context.programFolder)); // barcode objects, as in the window
    const QString design = designOf(job);
    // Loaded before the print list is rebuilt: a missing design costs nothing.
    report.LoadFromFile(design);
    if (!makePrintList(job, labels))
        return NothingToDo;
    std::optional<PreparedReport> prepared = report.PrepareReport(m_progress.make(Msg::preparingLabels()));
    const int perPage = std::max(prepared->sheet().labelsPerPage(), 1);
    if (job.start < 1 || job.start > perPage)
        throw AppError(Msg::startOutOfRange(perPage));
    prepared->setStartLabel(job.start);

    const QString title = QFileInfo(design).completeBaseName();
    if (job.kind == CommandLineJob::Pdf) {
        ReportOutput::savePdf(*prepared, job.file, title, m_progress.make(Msg::writingPdf()));
        say(Msg::pdfSaved(job.file));
        return Done;
    }
    if (job.kind == CommandLineJob::Raw || calibration.languages().of(printer).direct())
        return printDirect(job, *prepared, title, printer, calibration);
    const std::optional<ReportOutput::PrintResult> result = ReportOutput::print(
        *prepared, {printer, title, 1, {}, calibration.offsets().offset(printer)}, m_progress.make(Msg::sendingToPrinter()));
    say(Msg::sentToPrinter(result->pages, result->labels, result->printer, result->copies));
    return Done;
}

int CommandLine::printDirect(const CommandLineJob &job, const PreparedReport &labels, const QString &title,
                             const QString &printer, const PrinterCalibration &calibration)
{
    DirectOutput::Request request;
    request.documentName = title;
    if (job.kind == CommandLineJob::Print) {
        request.printer = printer;
        request.language = calibration.languages().of(printer);
        request.offsetMm = calibration.offsets().offset(printer);
        const std::optional<DirectOutput::Result> sent =
            DirectOutput::print(labels, request, m_progress.make(Msg::sendingToPrinter()));
        say(Msg::sentDirect(sent->labels, sent->images, sent->bytes, sent->language.name(), sent->printer, sent->copies));
        return Done;
    }
    // A file of commands for scripts: a printer named is the one it is meant for, with its
    // settings and calibration; else ZPL at 203 dpi. The options say otherwise.
    request.printer = job.printer.isEmpty() ? QFileInfo(job.file).fileName() : job.printer;
    if (!job.printer.isEmpty()) {
        request.language = calibration.languages().of(job.printer);
        request.offsetMm = calibration.offsets().offset(job.printer);
    }
    if (!request.language.direct())
        request.language.kind = PrinterLanguage::Zpl;
    if (job.language)
        request.language.kind = *job.language;
    if (job.dpi > 0)
        request.language.dpi = job.dpi;
    request.language.address.clear();
    const std::optional<DirectOutput::Result> written =
        DirectOutput::save(labels, request, job.file, m_progress.make(Msg::writingCommands()));
    say(Msg::commandsSaved(job.file, written->labels, written->images, written->bytes, written->language.name()));
    return Done;
}

QString CommandLine::designOf(const CommandLineJob &job) const
{
    return job.design.isEmpty() ? QDir(m_context.programFolder).filePath(defaultDesign) : job.design;
}

bool CommandLine::makePrintList(const CommandLineJob &job, const PrintListDataSet &labels)
{
    openList(job.filter);
    // The command line asked for every label already; there is nobody to ask about a large job.
    if (!PrintJob(m_store, {[](qint64) { return true; }, [this] { return m_progress.make(Msg::preparingLabels()); }, {}})
             .run(PrintJob::AllRecords)
        || labels.labelCount() == 0) {
        say(Msg::noLabelsToPrint());
        return false;
    }
    return true;
}

int CommandLine::checkLabels(const CommandLineJob &job)
{
    PrintListDataSet labels(m_store.quDataListPrn);
    LabelReport report(labels);
    report.LoadFromFile(designOf(job));
    const LabelPage page = report.design().page.value_or(LabelPage());
    const ScanCheck check(page, ScanCheck::defaultDpi(page.sheet, job.dpi),
                          std::make_shared<EncoderSymbols>(m_context.programFolder));
    if (!check.hasSymbols()) {
        say(Msg::designHasNoQrPicture());
        return NothingToDo;
    }
    if (!makePrintList(job, labels))
        return NothingToDo;
    const std::optional<ScanResult> result = check.run(labels, m_progress.make(Msg::checkingQr()));
    if (!result)
        return Failed; // nobody stops a job started by a script; a progress that did is a failure
    if (m_context.results) {
        for (const ScanFinding &f : result->findings)
            *m_context.results << f.text() << '\n';
        m_context.results->flush();
    }
    say(result->summary());
    return result->failures() > 0 ? QrUnreadable : Done;
}

int CommandLine::writeSheet(const CommandLineJob &job)
{
    openList(job.filter);
    if (m_store.quDataList.isEmpty()) {
        say(Msg::nothingToExport());
        return NothingToDo;
    }
    // The parameters dialog as it first opens.
    SheetSettings settings;
    const QStringList fonts = FontList::load(QStringLiteral("font.txt"));
    if (!fonts.isEmpty())
        settings.fontFace = fonts.first();
    LineBuffer page;
    SheetExport(m_store.quDataList, page)
        .run(settings, m_context.renderer->pool(), m_context.programFolder, m_progress.make(Msg::writingSheet()));
    say(Msg::pdfSaved(QDir(m_context.programFolder).filePath(SheetExport::pageFileName())));
    return Done;
}

int CommandLine::copyDatabase(const CommandLineJob &job)
{
    const DatabasePlace from = DatabasePlace::fromArgument(job.file);
    // A mistyped source must not become a new empty file that is then copied.
    if (!from.isServer() && !QFileInfo(job.file).isFile())
        throw AppError(Msg::unableToOpenFile(job.file));
    Database source;
    source.open(from);
    source.ensureLabelTables();
    Database target;
    target.open(DatabasePlace::fromArgument(job.target));
    const qint64 copied = DatabaseCopy(source, target).run(job.replace, m_progress.make(Msg::copyingRecords()));
    say(Msg::copyDone(copied, target.displayName()));
    return Done;
}
