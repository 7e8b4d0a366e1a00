#pragma once

#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>

// The test server behind a port of its own, for faults a real network has: taken down (every
// connection cut, new ones refused, as in a restart), brought up again, or silent (connections
// accepted and never answered). It runs on a thread of its own, so a station that waits for the
// server on the window's thread does not stop it.
class ServerProxy
{
public:
    enum class Mode { Up, Down, Silent };

    ServerProxy(const QString &targetHost, quint16 targetPort, Mode mode) : m_relay(new Relay(targetHost, targetPort))
    {
        m_relay->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_relay, [this] { m_relay->listen(); }, Qt::BlockingQueuedConnection);
        setMode(mode);
    }
    ~ServerProxy()
    {
        QMetaObject::invokeMethod(
            m_relay, [this] { delete m_relay; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ServerProxy(const ServerProxy &) = delete;
    ServerProxy &operator=(const ServerProxy &) = delete;

    quint16 port() const { return m_relay->port; }
    void setMode(Mode mode)
    {
        QMetaObject::invokeMethod(
            m_relay, [this, mode] { m_relay->setMode(mode); }, Qt::BlockingQueuedConnection);
    }

private:
    class Relay : public QObject
    {
    public:
        Relay(const QString &host, quint16 targetPort) : m_host(host), m_targetPort(targetPort)
        {
            QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        }
        ~Relay() override
        {
            // Quietly: a socket closing as it is destroyed would otherwise tell its half-destroyed peer.
            m_server.close();
            for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
                QObject::disconnect(socket, nullptr, nullptr, nullptr);
                socket->abort();
            }
        }
        void listen()
        {
            m_server.listen(QHostAddress::LocalHost, port);
            port = m_server.serverPort();
        }
        void setMode(Mode mode)
        {
            m_mode = mode;
            if (mode == Mode::Down) {
                m_server.close();
                cutAll();
            } else {
                if (mode == Mode::Up)
                    cutAll(); // a silent one never answered anyway
                if (!m_server.isListening())
                    m_server.listen(QHostAddress::LocalHost, port);
            }
        }

        quint16 port = 0;

    private:
        void accept()
        {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                client->setParent(this);
                m_sockets << client;
                if (m_mode == Mode::Silent) {
                    QObject::connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
                    continue;
                }
                auto *server = new QTcpSocket(this);
                m_sockets << server;
                pipe(client, server);
                pipe(server, client);
                server->connectToHost(m_host, m_targetPort);
                if (client->bytesAvailable() > 0)
                    server->write(client->readAll());
            }
        }
        void pipe(QTcpSocket *from, QTcpSocket *to)
        {
            QPointer<QTcpSocket> target(to);
            QObject::connect(from, &QTcpSocket::readyRead, to, [from, target] {
                if (target)
                    target->write(from->readAll());
            });
            QObject::connect(from, &QTcpSocket::disconnected, to, [target] {
                if (target)
                    target->disconnectFromHost();
            });
        }
        void cutAll()
        {
            for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
                if (socket)
                    socket->abort();
            }
            m_sockets.clear();
        }

        QTcpServer m_server{this}; // a child, so that it moves to the relay's thread
        QString m_host;
        quint16 m_targetPort;
        Mode m_mode = Mode::Up;
        QList<QPointer<QTcpSocket>> m_sockets;
    };

    QThread m_thread;
    Relay *m_relay;
};
