/*
 * Runs one job of the program from a command line, without a window. parse() turns the arguments
 * into a request, and throws AppError at the first thing it cannot accept. main() answers help and
 * version itself; any other request goes to a JobRunner, whose answer becomes the exit code.
 * Findings go to standard output and messages to standard error, so a script can read them apart.
 * Options are noted while the arguments are read and matched with the job only after the last one,
 * so they may stand before or after it.
 */
#include "app/CommandLine.h"

#include "app/TerminalProgress.h"
#include "core/EncoderLog.h"
#include "core/JobCaller.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "jobs/JobRunner.h"
#include "jobs/ProgramRun.h"
#include "output/SystemPrinter.h"
#include "render/EncoderRenderer.h"
#include "scancheck/ScanCheck.h"
#include "store/DatabasePlace.h"
#include "store/LabelStore.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

// Holds the rules for which option goes with which job; parse() asks it for each option it noted.
// A new option needs a line here as well as a branch in parse(), because a name not listed is
// refused for every job.
bool takesOption(Job::Kind kind, const QString &option)
{
    const bool labels = kind == Job::Print || kind == Job::Pdf || kind == Job::Raw;
    if (option == QLatin1String("--filter"))
        return labels || kind == Job::Export || kind == Job::Sheet || kind == Job::Check;
    if (option == QLatin1String("--design"))
        return labels || kind == Job::Check;
    if (option == QLatin1String("--start"))
        return labels;
    if (option == QLatin1String("--replace"))
        return kind == Job::CopyDb;
    if (option == QLatin1String("--dpi"))
        return kind == Job::Check || kind == Job::Raw;
    if (option == QLatin1String("--language"))
        return kind == Job::Raw;
    return option == QLatin1String("--printer") && (kind == Job::Print || kind == Job::Raw);
}

// A server's URI as it is; a file path from the folder the command was given in.
QString placeArgument(const QDir &here, const QString &text)
{
    const DatabasePlace place = DatabasePlace::fromArgument(text);
    // Made absolute, a URI would get the current folder in front of it and no longer name the
    // server.
    return place.isServer() ? text : here.absoluteFilePath(text);
}

// A job run from a script or a terminal: nobody to ask about a large job, progress redrawn on
// one line where a person watches, the work done at once.
class TerminalCaller final : public JobCaller
{
public:
    explicit TerminalCaller(const TerminalProgress &progress) : m_progress(progress) {}
    Progress progress(const QString &text) override { return m_progress.make(text); }

private:
    // Only referred to, so it must outlive the caller. It is the object main()'s say() uses too,
    // which lets a message end the progress line that is being drawn.
    const TerminalProgress &m_progress;
};

int exitCodeOf(JobAnswer::Outcome outcome)
{
    switch (outcome) {
    case JobAnswer::Done:
        return CommandLine::Done;
    case JobAnswer::NothingToDo:
        return CommandLine::NothingToDo;
    case JobAnswer::QrUnreadable:
        return CommandLine::QrUnreadable;
    case JobAnswer::Stopped:
        break; // nobody stops a job started by a script: a progress that did is a failure
    }
    return CommandLine::Failed;
}

} // namespace

namespace CommandLine {

CommandLineRequest parse(const QStringList &arguments, const QString &currentFolder)
{
    const QDir here(currentFolder);
    CommandLineRequest request;
    Job &job = request.job;
    QString jobName;
    QStringList options;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> attached; // --name=value
        // Only the first "=" splits, so "--filter=a=b" gives the name "--filter" and the value
        // "a=b". In "--=x" the sign is at index 2, so nothing is split and the whole argument is
        // refused as unknown.
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); name.startsWith(QLatin1String("--")) && equals > 2) {
            attached = name.mid(equals + 1);
            name.truncate(equals);
        }
        // Without an attached value this takes the next argument and moves i past it, so it must
        // be called once for each value wanted. A value that begins with "--" can still be given
        // in the attached form, as in "--filter=--x".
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
            // The conversion also fails for "2.5" and for a number too large for an int, so
            // neither is cut to fit.
            const int n = text.toInt(&ok);
            if (!ok)
                throw AppError(Msg::invalidInteger(text));
            return n;
        };
        const auto setKind = [&](CommandLineRequest::Kind kind, Job::Kind jobKind = Job::Preview) {
            // Window stands for "no job named yet". Help and version pass through here too, so
            // "--print --help" is refused just like two jobs, with both names in the message.
            if (request.kind != CommandLineRequest::Window)
                throw AppError(Msg::oneJobOnly(jobName, name));
            request.kind = kind;
            job.kind = jobKind;
            jobName = name;
        };
        const auto setJob = [&](Job::Kind kind) { setKind(CommandLineRequest::RunJob, kind); };
        if (name == QLatin1String("--import")) {
            setJob(Job::Import);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--export")) {
            setJob(Job::Export);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--pdf")) {
            setJob(Job::Pdf);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--raw")) {
            setJob(Job::Raw);
            job.file = here.absoluteFilePath(value());
        } else if (name == QLatin1String("--language")) {
            const QString text = value();
            job.language = PrinterLanguage::fromName(text);
            if (!job.language)
                throw AppError(Msg::printerLanguageUnknown(text));
            options << name;
        } else if (name == QLatin1String("--copy-db")) {
            setJob(Job::CopyDb);
            job.file = placeArgument(here, value());
            // In "--copy-db=a b" the first value() returns "a". If attached were kept, the second
            // call would return "a" again, and "b" would then be refused as an unknown option.
            if (attached)
                attached.reset(); // the second value is the next argument
            job.target = placeArgument(here, value());
        } else if (name == QLatin1String("--replace")) {
            // A flag takes no value, so "--replace=no" is an error instead of being read as a
            // plain "--replace". Nothing has moved i here, so the message shows the argument as it
            // was typed.
            if (attached)
                throw AppError(Msg::unknownOption(arguments[i]));
            job.replace = true;
            options << name;
        } else if (attached
                   && (name == QLatin1String("--print") || name == QLatin1String("--sheet") || name == QLatin1String("--help")
                       || name == QLatin1String("--version") || name == QLatin1String("--check"))) {
            // This has to stay ahead of the branches for these names, which do not look at
            // attached and would drop the value silently.
            throw AppError(Msg::unknownOption(arguments[i]));
        } else if (name == QLatin1String("--print")) {
            setJob(Job::Print);
        } else if (name == QLatin1String("--sheet")) {
            setJob(Job::Sheet);
        } else if (name == QLatin1String("--check")) {
            setJob(Job::Check);
        } else if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            setKind(CommandLineRequest::Help);
        } else if (name == QLatin1String("--version")) {
            setKind(CommandLineRequest::Version);
        } else if (name == QLatin1String("--design")) {
            job.design = here.absoluteFilePath(value());
            options << name;
        } else if (name == QLatin1String("--printer")) {
            job.printer = value();
            options << name;
        } else if (name == QLatin1String("--start")) {
            job.startLabel = integerValue();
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
    // Checked here because the job may come last, as in "--dpi 300 --check". The options are tried
    // in the order typed, so the message names the first that does not fit. Help and version
    // accept none of them.
    for (const QString &option : options) {
        if (request.kind == CommandLineRequest::Window)
            throw AppError(Msg::optionWithoutJob(option));
        if (request.kind != CommandLineRequest::RunJob || !takesOption(job.kind, option))
            throw AppError(Msg::optionNotForJob(option, jobName));
    }
    // A label printer prints at one of a few resolutions.
    if (job.kind == Job::Raw && job.dpi != 0
        && std::find(std::begin(PrinterLanguage::Resolutions), std::end(PrinterLanguage::Resolutions), job.dpi)
            == std::end(PrinterLanguage::Resolutions))
        throw AppError(Msg::printerDpiNotOffered());
    return request;
}

int main(int argc, char **argv)
{
    // A job never shows a window, also where there is a display: scripts and services run it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the job's messages; Qt's notes about the session (no runtime
    // folder under cron, say) would only confuse the scripts that read it.
    // The encoder's own lines come with the record they are about.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        // The encoder's messages pass at any level; from other categories only critical and fatal
        // ones do.
        if (type == QtCriticalMsg || type == QtFatalMsg || qstrcmp(context.category, encoderLog().categoryName()) == 0)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    // Qt picks its platform plugin while this object is made and may already log then, so the
    // environment variable and the message handler have to be set before it.
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream messages(stderr);
    const TerminalProgress progress(messages, Platform::standardErrorIsTerminal());
    const auto say = [&](const QString &message) {
        // Ends a progress line still on the screen, so that the message starts on a line of its
        // own. The flush below keeps the order with lines the message handler writes straight to
        // stderr, past this stream's buffer.
        progress.endLine();
        messages << message << '\n';
        messages.flush();
    };

    CommandLineRequest request;
    try {
        request = parse(QCoreApplication::arguments().mid(1), QDir::currentPath());
    } catch (const AppError &e) {
        say(e.message() + QLatin1Char('\n') + Msg::seeHelp());
        return BadUsage;
    }
    // A command line that names no job gets the help as well. An option without a job does not
    // come this far, since parse() has refused it.
    if (request.kind == CommandLineRequest::Help || request.kind == CommandLineRequest::Window) {
        out << Msg::commandLineHelp();
        return Done;
    }
    if (request.kind == CommandLineRequest::Version) {
        out << QStringLiteral("Sigilora %1\n").arg(QStringLiteral(SIGILORA_VERSION));
        return Done;
    }

    try {
        // Marked as running like the window, so that no start of another copy takes this job's
        // unfinished files for leftovers.
        const ProgramRun run(QCoreApplication::applicationDirPath());
        // The order of these objects matters: the store is given the renderer, and the runner is
        // given both. Locals are destroyed in reverse, so the runner goes first and the mark of
        // the running program last.
        EncoderRenderer renderer(run.folder());
        LabelStore store(&renderer);
        // Only a print job asks the system here; the other jobs work with a default SystemPrinter.
        SystemPrinter printers = request.job.kind == Job::Print ? SystemPrinter::fromSystem() : SystemPrinter();
        JobRunner jobs(ProgramFiles(run.folder()), store, renderer, printers);
        TerminalCaller caller(progress);
        const JobAnswer answer = jobs.run(request.job, caller);
        for (const QString &warning : answer.warnings)
            say(warning);
        if (!answer.findings.isEmpty()) {
            out << answer.findings.join(QLatin1Char('\n')) << '\n';
            // Sent out before the closing message, so that the findings come first where both
            // streams end up in the same place.
            out.flush();
        }
        if (!answer.message.isEmpty())
            say(answer.message);
        return exitCodeOf(answer.outcome);
    } catch (const JobValueRefused &e) {
        // A value refused only once the job looks at it ends like one that parse() refuses: with
        // the pointer to the help and the code for bad usage. The two handlers below fall through
        // to Failed.
        say(e.message() + QLatin1Char('\n') + Msg::seeHelp());
        return BadUsage;
    } catch (const AppError &e) {
        say(e.message());
    } catch (const std::exception &e) {
        say(QString::fromLocal8Bit(e.what()));
    }
    return Failed;
}

} // namespace CommandLine
