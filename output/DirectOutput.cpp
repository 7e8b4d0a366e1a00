/*
 * Turns the pages of a label document into printer commands and delivers them to a network
 * printer, a print queue or a file. Job does the shared work: its constructor checks the label
 * size and prepares the commands, start() gives the opening bytes, and run() hands over one drawn
 * label at a time through a callback. Its totals are complete only after run(), which is why
 * finish() copies them last. A size that does not fit throws before any output; a job stopped by
 * the progress gives no result, except over the network once labels have gone out.
 */
#include "output/DirectOutput.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"
#include "label/PagedDocument.h"
#include "output/DotRows.h"
#include "output/LabelCommands.h"
#include "output/NetworkPrinter.h"
#include "output/PrintQueue.h"
#include "output/PrinterState.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cmath>
#include <functional>

namespace DirectOutput {
namespace {

QString labelSizeProblem(const DotRows &rows, const QString &printer, const PrinterLanguage &language)
{
    // Lets a width that is over by no more than rounding pass: 104.005 mm fits a printer of 104
    // mm, 104.02 mm does not.
    constexpr double SlackMm = 0.01;
    if (rows.widthMm() > language.widthMm + SlackMm)
        return Msg::labelWiderThanPrinter(printer, rows.widthMm(), language.widthMm);
    return rows.sizeProblem();
}

// The printer labels of a job in order, each drawn once and followed by its count while the
// rows after it show the same records. Copies of the whole job are read back from a log of the
// first one, not drawn again.
class Job
{
public:
    // Takes a printer label's commands and how many labels they print; false to stop.
    using Take = std::function<bool(const QByteArray &commands, qint64 labels)>;

    // The document and the request are kept by reference and must outlive the job.
    Job(const PagedDocument &document, const Request &request)
        : m_document(document), m_request(request), m_rows(document.sheet(), request.language.dotsPerMm())
    {
        if (const QString why = labelSizeProblem(m_rows, request.printer, request.language); !why.isEmpty())
            throw AppError(why);
        m_pages = ReportOutput::pagesOf(request.pages, document.pageCount());
        // The offset is rounded to whole dots: 1.5 mm at 8 dots per mm moves the print by 12.
        const double k = request.language.dotsPerMm();
        m_commands =
            LabelCommands::make(request.language, m_rows.dots(),
                                QPoint(int(std::round(request.offsetMm.x() * k)), int(std::round(request.offsetMm.y() * k))));
    }

    QByteArray start() const { return m_commands->start(); }
    qint64 labels() const { return m_labels; }
    int images() const { return m_images; }

    // Every copy; false when the progress or take asked to stop.
    bool run(const Take &take, const Progress &progress)
    {
        const int copies = std::max(m_request.copies, 1);
        // Counts printer rows, not labels, with both end pages included: pages 2 to 4 with 4 rows
        // each in 2 copies make 24. The cast comes first so that the product is worked out in 64
        // bits.
        const qint64 total = qint64(m_pages.second - m_pages.first + 1) * m_rows.count() * copies;
        qint64 done = 0;
        QTemporaryFile log;
        if (copies > 1 && !log.open())
            throw AppError(Msg::unableToCreateFile(log.fileName()));
        QVector<Logged> logged;
        bool anyLabel = false;
        std::optional<Pending> pending;
        // Hands over the waiting label, if there is one, with its final repeat count. It is logged
        // and counted before take is called, because a false from take means stop after this
        // label, not that the label was refused.
        const auto send = [&] {
            if (!pending)
                return true;
            const QByteArray commands = m_commands->label(pending->dots, pending->repeats);
            const qint64 labels = qint64(pending->labels) * pending->repeats;
            if (copies > 1) {
                if (log.write(commands) != commands.size())
                    throw AppError(Msg::unableToCreateFile(log.fileName()));
                logged << Logged{commands.size(), labels, pending->rows};
            }
            // Grows in the first copy only, so labels() is the count of one copy, while the
            // callers' sent covers them all.
            m_labels += labels;
            ++m_images;
            pending.reset();
            return take(commands, labels);
        };
        for (int page = m_pages.first; page <= m_pages.second; ++page) {
            // Without records for the page, its rows can be neither compared nor known to be
            // empty, so each is drawn and sent on its own.
            const std::optional<PagedDocument::CellRecords> cells = m_document.cellRecords(page);
            for (int row = 0; row < m_rows.count(); ++row) {
                PagedDocument::CellRecords shown;
                int labels = 0;
                if (cells)
                    for (int cell : m_rows.cells(row)) {
                        shown << cells->value(cell);
                        labels += shown.last().has_value();
                    }
                // Rows left empty by the start label are fed blank; those after the last label are not sent.
                const bool afterLast = cells && labels == 0 && anyLabel;
                anyLabel = anyLabel || labels > 0;
                // Equal records mean an equal picture, so the row only raises the count. Three
                // rows in turn that show the same two records are drawn once, with 3 repeats and 2
                // * 3 = 6 labels. The match can run on from one page to the next.
                if (!afterLast && pending && cells && pending->known && pending->shown == shown) {
                    ++pending->repeats;
                    ++pending->rows;
                } else if (!afterLast) {
                    // The earlier label must go out before it is overwritten, which also keeps the
                    // order of the rows.
                    if (!send())
                        return false;
                    pending = Pending{m_rows.draw(m_document, page, row), shown, cells.has_value(), labels};
                }
                if (!goOn(progress, ++done, total))
                    return false;
            }
        }
        // The last label is still waiting when the pages end, as no different row came to push it
        // out.
        if (!send())
            return false;
        for (int copy = 1; copy < copies; ++copy) {
            // Each further copy reads the log from its beginning; the recorded lengths cut it back
            // into the same commands, in the same order.
            log.seek(0);
            for (const Logged &format : logged) {
                if (!take(log.read(format.bytes), format.labels))
                    return false;
                done += format.rows;
                if (!goOn(progress, done, total))
                    return false;
            }
        }
        // Skipped rows after the last label are not in the log, so done can fall short: with 4
        // rows, the last one empty, 2 copies reach 4 + 3 = 7 of 8. This call reports the full
        // total.
        return goOn(progress, total, total);
    }

private:
    struct Pending
    {
        QImage dots;
        PagedDocument::CellRecords shown;
        bool known = false; // the document says what the row shows
        int labels = 0;
        int repeats = 1;
        int rows = 1;
    };
    // One entry of the log. Entries are read back in the order they were written, so a length is
    // enough and no position is kept.
    struct Logged
    {
        qint64 bytes, labels;
        int rows;
    };

    const PagedDocument &m_document;
    const Request &m_request;
    DotRows m_rows;
    std::pair<int, int> m_pages;
    std::unique_ptr<LabelCommands> m_commands;
    qint64 m_labels = 0;
    int m_images = 0;
};

Result resultOf(const Request &request)
{
    Result result;
    result.printer = request.printer;
    result.language = request.language;
    result.copies = std::max(request.copies, 1);
    return result;
}

void finish(Result &result, const Job &job)
{
    result.labels = job.labels();
    result.images = job.images();
}

std::optional<Result> sendOverNetwork(const PagedDocument &document, const Request &request, const Progress &progress)
{
    // Built before the connection is made, so a label that does not fit throws without the printer
    // being contacted.
    Job job(document, request);
    NetworkPrinter printer(request.printer, request.language.address);
    // While the printer is waited for, the progress is told again how far the job has come.
    qint64 done = 0, total = 1;
    const Progress tracked = [&](qint64 d, qint64 t) {
        done = d;
        total = t;
        return goOn(progress, d, t);
    };
    const NetworkPrinter::StillWanted stillWanted = [&] { return goOn(progress, done, total); };
    if (!printer.connect(stillWanted))
        return std::nullopt;
    Result result = resultOf(request);
    try {
        const QByteArray start = job.start();
        printer.send(start, stillWanted);
        result.bytes += start.size();
        // A stop asked while a label goes is acted on after it: the printer never gets half a label.
        const bool whole = job.run(
            [&](const QByteArray &commands, qint64 labels) {
                const bool go = printer.send(commands, stillWanted);
                result.bytes += commands.size();
                result.sent += labels;
                return go;
            },
            tracked);
        printer.finish();
        result.complete = whole;
    } catch (const AppError &e) {
        // With no label sent, the error goes on as it is. Otherwise the number already sent is
        // added, so that the user can tell where to resume.
        if (result.sent == 0)
            throw;
        throw AppError(e.message() + QLatin1Char(' ') + Msg::labelsSentBefore(result.sent));
    }
    // A stop before the first label counts as a cancelled job. A later one returns a result that
    // is not complete, with sent telling how many labels went out.
    if (!result.complete && result.sent == 0)
        return std::nullopt;
    finish(result, job);
    return result;
}

std::optional<Result> spoolToQueue(const PagedDocument &document, const Request &request, const Progress &progress)
{
    // Asked before drawing, so that a queue with a problem costs no work.
    if (const QString why = PrinterState::problem(PrintQueue::queueState(request.printer), request.printer); !why.isEmpty())
        throw AppError(why);
    // Removed with its content when the function returns, by whichever way, and so still there
    // while the file is spooled.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppError(Msg::unableToCreateFile(folder.path()));
    SafeFile file(folder.filePath(QStringLiteral("job.prn")), SafeFile::Durability::Checked);
    std::optional<Result> result = write(document, request, file.device(), progress);
    if (!result)
        return std::nullopt;
    // The file must be committed before its target is handed to the queue.
    file.commit();
    // The printing system passes the bytes on untouched.
    PrintQueue::spoolFile(request.printer, file.target(), request.documentName, {{"raw", "true"}});
    // The queue is asked again, since its state may have changed while the job was drawn.
    result->note = PrinterState::note(PrintQueue::queueState(request.printer), request.printer);
    return result;
}

} // namespace

QString problem(const SheetLayout &sheet, const QString &printer, const PrinterLanguage &language)
{
    // The size is checked first, as it needs neither queue nor network. An address that is blank
    // or only spaces means a queue, the same test print() uses to choose the way.
    if (const QString why = labelSizeProblem(DotRows(sheet, language.dotsPerMm()), printer, language); !why.isEmpty())
        return why;
    if (language.address.trimmed().isEmpty())
        return PrinterState::problem(PrintQueue::queueState(printer), printer);
    if (!NetworkAddress::parse(language.address))
        return Msg::networkAddressInvalid(printer, language.address);
    return {};
}

// A stopped job may leave part of its bytes in out, so the callers commit their file only when a
// result comes back.
std::optional<Result> write(const PagedDocument &document, const Request &request, QIODevice &out, const Progress &progress)
{
    Job job(document, request);
    Result result = resultOf(request);
    const auto put = [&](const QByteArray &bytes) {
        out.write(bytes); // a device that fails says so when it is closed (SafeFile::commit)
        result.bytes += bytes.size();
    };
    put(job.start());
    if (!job.run(
            [&](const QByteArray &commands, qint64 labels) {
                put(commands);
                result.sent += labels;
                return true;
            },
            progress))
        return std::nullopt;
    finish(result, job);
    return result;
}

std::optional<Result> save(const PagedDocument &document, const Request &request, const QString &path, const Progress &progress)
{
    SafeFile file(path);
    std::optional<Result> result = write(document, request, file.device(), progress);
    // Without a commit, the output of a stopped job is not put in place.
    if (result)
        file.commit();
    return result;
}

std::optional<Result> print(const PagedDocument &document, const Request &request, const Progress &progress)
{
    if (!request.language.address.trimmed().isEmpty())
        return sendOverNetwork(document, request, progress);
    return spoolToQueue(document, request, progress);
}

} // namespace DirectOutput
