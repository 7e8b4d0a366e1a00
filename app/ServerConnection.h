#pragma once

#include "store/DatabasePlace.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class Dialogs;
class LabelStore;
class QThread;
class QWidget;

// The window's connection to a label list on a server. It is made with a window that names the
// server after half a second and offers "Batal"; while the server does not answer (at start, or
// after the connection dropped) it is tried again in the background and the state is said; and
// while the user only browses, others' changes are followed.
class ServerConnection : public QObject
{
    Q_OBJECT
public:
    // What the window lends: itself as the parent of its questions, its dialogs, and its guard
    // for steps that keep the event loop turning (nothing is followed while one runs).
    struct Window
    {
        QWidget *widget = nullptr;
        Dialogs *dialogs = nullptr;
        std::function<void(const std::function<void()> &step)> whileBusy;
        std::function<bool()> busy;
        // Painting it reads the list: a connection asked for then is made without a window.
        const QWidget *listView = nullptr;
    };

    static constexpr int FollowEveryMs = 500;
    static constexpr int RetryEveryMs = 2000;

    ServerConnection(LabelStore &store, Window window, QObject *parent = nullptr);
    ~ServerConnection() override;

    // Connects the store to the server, asking for a password libpq found nowhere. True when
    // connected; false when the server did not answer (or the user stopped waiting): it is then
    // tried again in the background and connected() follows. Any other refusal throws.
    bool connect(const DatabasePlace &place);

signals:
    // Connected after waiting in the background: the list can be opened.
    void connected();
    // What the window says about the server (waiting, connection dropped, changes polled);
    // empty when there is nothing to say.
    void stateChanged(const QString &text);

private:
    void connectWithPassword(const DatabasePlace &place);
    void waitFor(const QString &state);
    void tick();
    void tryInBackground();
    void backgroundEnded(bool answered);
    void resume();
    void setState(const QString &text);

    LabelStore &m_store;
    Window m_window;
    DatabasePlace m_place;
    bool m_waiting = false; // never connected: the list opens once the server answers
    bool m_lost = false; // connected once, then dropped
    bool m_answered = false; // the server answered a try in the background
    QTimer m_ticks;
    QString m_state;
    struct Probe;
    std::shared_ptr<Probe> m_probe;
    std::unique_ptr<QThread> m_probeThread;
};
