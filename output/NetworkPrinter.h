#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// Where a printer on the network takes raw jobs: a host name or address and a TCP port.
struct NetworkAddress
{
    QString host;
    quint16 port = 9100;

    // "host", "host:port", "[IPv6]:port" or a bare IPv6 address; none for anything else.
    static std::optional<NetworkAddress> parse(QStringView text);
    QString text() const;
};

// A raw job to a printer on the network: its bytes written over one TCP connection, as a label
// printer's port 9100 takes them. Every wait is short, so that a printer that is off or does not
// take what it is sent is told within seconds, naming it.
class NetworkPrinter
{
public:
    // Asked while a wait goes on, so that a window stays alive; false when the user wants to stop.
    using StillWanted = std::function<bool()>;

    static constexpr int AnswerSeconds = 5; // to take the connection
    static constexpr int StallSeconds = 10; // to take more of what it was sent

    // Throws AppError naming the printer when the address cannot be understood.
    NetworkPrinter(QString printer, const QString &address);
    ~NetworkPrinter();
    NetworkPrinter(const NetworkPrinter &) = delete;
    NetworkPrinter &operator=(const NetworkPrinter &) = delete;

    const NetworkAddress &address() const { return m_address; }

    // Throws AppError when the printer refuses, is not found or does not answer in time; false
    // when a stop was asked meanwhile.
    bool connect(const StillWanted &stillWanted = {});
    // Hands all of the bytes to the printer. Throws AppError when the printer stops taking them.
    // Returns whether the bytes are still wanted: a stop is for the caller to act on between
    // whole labels, never within one.
    bool send(const QByteArray &bytes, const StillWanted &stillWanted = {});
    // Closes the connection once the printer has taken everything. Throws AppError.
    void finish();

private:
    [[noreturn]] void fail();

    QString m_printer;
    NetworkAddress m_address;
    std::unique_ptr<QTcpSocket> m_socket;
};
