/*
 * Sends a job's bytes to a printer over TCP. An address is parsed when the object is made; then
 * connect() creates the socket, send() may be called repeatedly, and finish() closes the
 * connection. connect() has to come first, because the other two use the socket without checking
 * for it. Waits in connect() and send() are cut into slices so that the caller can be asked
 * whether to go on, and socket errors end in fail(), which always throws.
 */
#include "output/NetworkPrinter.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int SliceMs = 100; // the progress is told this often while a wait goes on

// Colons pass, since a bare IPv6 address is made of them; brackets left over from a malformed
// address do not.
bool plainHost(QStringView host)
{
    return !host.isEmpty() && std::none_of(host.begin(), host.end(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('[') || c == QLatin1Char(']');
    });
}

} // namespace

std::optional<NetworkAddress> NetworkAddress::parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    NetworkAddress address;
    // Null means that no port was given and the default stays. "printer:" gives an empty but not
    // null port, which fails as a number.
    QStringView port;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        // For "[::1]:9101" the closing bracket is at 4, so the three characters after the first
        // are the host and ":9101" is left.
        address.host = trimmed.mid(1, close - 1).toString();
        const QStringView rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            port = rest.mid(1);
        }
    } else if (trimmed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        address.host = trimmed.left(colon).toString();
        port = trimmed.mid(colon + 1);
    } else {
        address.host = trimmed.toString(); // a name, an IPv4 address or a bare IPv6 address
    }
    if (!plainHost(address.host))
        return std::nullopt;
    if (!port.isNull()) {
        bool ok = false;
        const uint number = port.toUInt(&ok);
        if (!ok || number < 1 || number > 65535)
            return std::nullopt;
        address.port = quint16(number);
    }
    return address;
}

QString NetworkAddress::text() const
{
    // An IPv6 host gets its brackets back, or its last group would read as the port.
    const QString host = this->host.contains(QLatin1Char(':')) ? QLatin1Char('[') + this->host + QLatin1Char(']') : this->host;
    return host + QLatin1Char(':') + QString::number(port);
}

NetworkPrinter::NetworkPrinter(QString printer, const QString &address) : m_printer(std::move(printer))
{
    const std::optional<NetworkAddress> parsed = NetworkAddress::parse(address);
    if (!parsed)
        throw AppError(Msg::networkAddressInvalid(m_printer, address));
    m_address = *parsed;
}

NetworkPrinter::~NetworkPrinter()
{
    // Drops whatever is still unsent instead of waiting for it; a job meant to arrive whole needs
    // finish() before this.
    if (m_socket)
        m_socket->abort();
}

void NetworkPrinter::fail()
{
    // Error and text are taken before abort(), so that they describe the failure and not the
    // closing.
    const QAbstractSocket::SocketError error = m_socket->error();
    const QString why = m_socket->errorString();
    m_socket->abort();
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        throw AppError(Msg::networkPrinterRefused(m_printer, m_address.text()));
    case QAbstractSocket::HostNotFoundError:
        throw AppError(Msg::networkPrinterNotFound(m_printer, m_address.host));
    case QAbstractSocket::SocketTimeoutError:
        throw AppError(Msg::networkPrinterSilent(m_printer, m_address.text(), AnswerSeconds));
    case QAbstractSocket::RemoteHostClosedError:
        throw AppError(Msg::networkPrinterDropped(m_printer, m_address.text()));
    default:
        // The network layer's own words end without a stop; more may follow them.
        throw AppError(Msg::printingFailed(m_printer, why.endsWith(QLatin1Char('.')) ? why : why + QLatin1Char('.')));
    }
}

bool NetworkPrinter::connect(const StillWanted &stillWanted)
{
    m_socket = std::make_unique<QTcpSocket>();
    // Waited for in slices by an event loop of its own: a blocking wait that runs out gives the
    // attempt up, which would call a printer that answers after the first slice silent.
    QEventLoop loop;
    // Connected before the attempt starts, so that no signal is missed. The repeating timer also
    // wakes the loop, which lets the conditions below be tested about every 100 ms.
    QObject::connect(m_socket.get(), &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer slice;
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    slice.start(SliceMs);
    QElapsedTimer waited;
    waited.start();
    m_socket->connectToHost(m_address.host, m_address.port);
    while (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            fail();
        if (waited.elapsed() >= AnswerSeconds * 1000) {
            m_socket->abort();
            throw AppError(Msg::networkPrinterSilent(m_printer, m_address.text(), AnswerSeconds));
        }
        if (stillWanted && !stillWanted()) {
            m_socket->abort();
            return false;
        }
        // Clicks and keys wait until the loop ends, while timers and socket events are still
        // handled.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool NetworkPrinter::send(const QByteArray &bytes, const StillWanted &stillWanted)
{
    // This only fills the socket's buffer; the loop below drives the bytes out.
    if (m_socket->write(bytes) != bytes.size())
        fail();
    bool go = true;
    QElapsedTimer stalled;
    stalled.start();
    while (m_socket->bytesToWrite() > 0) {
        const qint64 before = m_socket->bytesToWrite();
        // The wait also returns false when a slice merely runs out, so it counts as a failure only
        // if the connection is gone too.
        if (!m_socket->waitForBytesWritten(SliceMs) && m_socket->state() != QAbstractSocket::ConnectedState)
            fail();
        // The limit runs from the last bytes that left, not from the start: a slow printer may
        // take far longer in total as long as it keeps accepting some.
        if (m_socket->bytesToWrite() < before)
            stalled.restart();
        else if (stalled.elapsed() >= StallSeconds * 1000) {
            m_socket->abort();
            throw AppError(Msg::networkPrinterSilent(m_printer, m_address.text(), StallSeconds));
        }
        // A stop is remembered but does not break the loop, so the bytes of this call still go out
        // whole. The question comes before the remembered answer so that it is asked on every
        // slice.
        go = (!stillWanted || stillWanted()) && go;
    }
    return go;
}

void NetworkPrinter::finish()
{
    m_socket->disconnectFromHost();
    // Closing first lets buffered bytes leave. A socket that is already unconnected must skip the
    // wait, which would return false and look like a failure.
    if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(StallSeconds * 1000))
        fail();
}
