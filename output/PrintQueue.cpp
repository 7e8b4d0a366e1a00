/*
 * Talks to CUPS when the build has it; without it, files are refused and questions about a queue
 * get the answer for "cannot be asked". spoolFile() uses the library's default connection, while
 * queueState() and printerResolution() each open one of their own and close it before returning.
 * Nothing is kept between calls, so an answer holds only for the moment it was asked.
 */
#include "output/PrintQueue.h"

#include "core/AppError.h"
#include "core/Messages.h"

#ifdef SIGILORA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace PrintQueue {

bool canSpoolFiles()
{
#ifdef SIGILORA_HAVE_CUPS
    return true;
#else
    return false;
#endif
}

int spoolFile(const QString &printer, const QString &path, const QString &title,
              const QList<QPair<QByteArray, QByteArray>> &options)
{
#ifdef SIGILORA_HAVE_CUPS
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    // cupsAddOption() may move the array and returns the new count, so both must go into the next
    // call. A name given twice keeps its last value.
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), path.toUtf8().constData(),
                                   title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    // CUPS returns 0 instead of a job number on failure. The options are freed above, so the throw
    // leaves nothing behind.
    if (job <= 0)
        throw AppError(Msg::printingFailed(printer, QString::fromUtf8(cupsLastErrorString())));
    return job;
#else
    Q_UNUSED(printer);
    Q_UNUSED(path);
    Q_UNUSED(title);
    Q_UNUSED(options);
    throw AppError(Msg::noQueueTakesFiles());
#endif
}

QueueState queueState(const QString &printer)
{
#ifdef SIGILORA_HAVE_CUPS
    // A connection of our own, so that an unreachable server costs seconds, not minutes.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return QueueState::ServiceDown;
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr);
    // Read before httpClose() or another CUPS call can replace it; it tells an unreachable server
    // from an unknown queue when dest is null.
    const ipp_status_t error = cupsLastError();
    httpClose(http);
    if (!dest)
        return error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error == IPP_STATUS_ERROR_INTERNAL ? QueueState::ServiceDown
                                                                                                   : QueueState::Missing;
    // Copies the value, because the original goes with cupsFreeDests() below. An option the queue
    // does not state matches none of the tests, which leaves Ready.
    const auto option = [&](const char *key) {
        const char *value = cupsGetOption(key, dest->num_options, dest->options);
        return QByteArray(value ? value : "");
    };
    const QByteArray accepting = option("printer-is-accepting-jobs");
    const QByteArray state = option("printer-state");
    cupsFreeDests(1, dest);
    // Tested before the state, so a queue both stopped and refusing jobs is Rejecting.
    if (accepting == "false" || accepting == "0")
        return QueueState::Rejecting;
    return state == "5" ? QueueState::Paused : QueueState::Ready; // IPP printer-state 5: stopped
#else
    Q_UNUSED(printer);
    return QueueState::Unknown;
#endif
}

std::optional<int> printerResolution(const QString &printer)
{
#ifdef SIGILORA_HAVE_CUPS
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return 0;
    int dpi = 0;
    const QByteArray name = printer.toUtf8();
    if (cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr)) {
        if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest)) {
            if (ipp_attribute_t *value = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
                ipp_res_t units{};
                int down = 0;
                const int across = ippGetResolution(value, 0, &down, &units);
                // 118 dots per centimetre give 299.72, rounded to 300. The attribute belongs to
                // info, so it is read before info is freed.
                dpi = units == IPP_RES_PER_CM ? qRound(across * 2.54) : across;
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return dpi;
#else
    Q_UNUSED(printer);
    return std::nullopt;
#endif
}

} // namespace PrintQueue
