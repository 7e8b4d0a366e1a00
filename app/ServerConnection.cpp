#include "app/ServerConnection.h"

#include "app/BackgroundWork.h"
#include "core/AppError.h"
#include "core/Dialogs.h"
#include "core/Messages.h"
#include "core/Reported.h"
#include "store/LabelStore.h"
#include "store/PgBackend.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <utility>

// One try in the background, on a connection of its own: does the server answer at all?
struct ServerConnection::Probe
{
    std::atomic<bool> stop{false};
    bool answered = false;
};

namespace {

bool serverSilent(const DatabaseError &e)
{
    return e.reason() == DatabaseError::Reason::Unreachable || e.reason() == DatabaseError::Reason::Stopped;
}

} // namespace

ServerConnection::ServerConnection(LabelStore &store, Window window, QObject *parent)
    : QObject(parent), m_store(store), m_window(std::move(window))
{
    m_ticks.setInterval(FollowEveryMs);
    QObject::connect(&m_ticks, &QTimer::timeout, this, &ServerConnection::tick);
    // A connection made again at a statement (the first action after it dropped) is waited for
    // like the first one: the window stays painted, and after half a second it says so.
    m_store.SQLCon.setConnectWaiter([this](const QString &server, const std::function<void(const StopAsked &)> &attempt) {
        if (m_window.listView && m_window.listView->paintingActive()) {
            attempt({}); // no event loop may turn inside a paint
            return;
        }
        m_window.whileBusy([&] { runWaiting(Msg::connectingTo(server), m_window.widget, attempt); });
    });
}

ServerConnection::~ServerConnection()
{
    m_store.SQLCon.setConnectWaiter({});
    if (m_probeThread) {
        m_probe->stop = true;
        m_probeThread->wait();
    }
}

bool ServerConnection::connect(const DatabasePlace &place)
{
    m_place = place;
    try {
        connectWithPassword(place);
    } catch (const DatabaseError &e) {
        if (!serverSilent(e)) {
            m_waiting = m_lost = false;
            m_ticks.stop();
            setState({});
            throw;
        }
        m_waiting = true;
        m_lost = false;
        waitFor(Msg::waitingForServer(PgBackend::describe(place.address)) + QLatin1Char(' ')
                + e.message().section(QLatin1Char('\n'), 0, 0));
        return false;
    }
    m_waiting = m_lost = false;
    tick();
    m_ticks.start();
    return true;
}

void ServerConnection::connectWithPassword(const DatabasePlace &place)
{
    // A password libpq found nowhere is asked here, on the window's thread, and the connection
    // tried once more; it stays in memory for later connections.
    struct Password
    {
        bool asked = false;
        std::optional<QString> typed;
    };
    const auto password = std::make_shared<Password>();
    const PasswordPrompt prompt = [password] {
        password->asked = true;
        return password->typed;
    };
    const QString server = PgBackend::describe(place.address);
    const auto attempt = [&] {
        m_window.whileBusy([&] {
            runWaiting(Msg::connectingTo(server), m_window.widget,
                       [&](const std::function<bool()> &stopped) { m_store.connect(place, prompt, stopped); });
        });
    };
    try {
        attempt();
    } catch (const AppError &) {
        if (!password->asked || password->typed || !m_window.dialogs)
            throw;
        password->typed =
            m_window.dialogs->inputSecret(m_window.widget, Msg::serverPasswordTitle(), Msg::serverPasswordPrompt(server));
        if (!password->typed)
            throw;
        attempt();
    }
}

void ServerConnection::waitFor(const QString &state)
{
    setState(state);
    m_ticks.start();
}

void ServerConnection::tick()
{
    if (m_window.busy && m_window.busy())
        return;
    if (m_waiting || m_lost) {
        if (std::exchange(m_answered, false))
            resume();
        else if (!m_probeThread)
            tryInBackground();
        return;
    }
    if (!m_store.isConnected())
        return;
    // What arrived is read first: a connection found gone is made again in the background, not
    // by this timer on the window's thread.
    m_store.SQLCon.arrivedDataVersion();
    if (m_store.SQLCon.connectionLost()) {
        m_lost = true;
        waitFor(Msg::serverConnectionDropped(m_store.SQLCon.displayName()));
        return;
    }
    try {
        m_store.quDataList.followOthers();
    } catch (const AppError &) {
        // the user's next action says what is wrong
    }
    const QString fault = m_store.SQLCon.announcementFault();
    setState(fault.isEmpty() ? QString() : Msg::othersPolled(fault));
}

void ServerConnection::tryInBackground()
{
    m_probe = std::make_shared<Probe>();
    const std::shared_ptr<Probe> probe = m_probe;
    const DatabasePlace place = m_place;
    m_probeThread.reset(QThread::create([probe, place] {
        // Not too often: a server that refuses at once is asked again after a pause.
        const QDeadlineTimer pause(RetryEveryMs);
        try {
            Database db;
            db.open(place, {}, [probe] { return probe->stop.load(); });
            probe->answered = true;
        } catch (const DatabaseError &e) {
            probe->answered = !serverSilent(e); // refused for a password, say: it answers
        } catch (...) {
            probe->answered = true;
        }
        while (!probe->answered && !probe->stop && !pause.hasExpired())
            QThread::msleep(50);
    }));
    QObject::connect(m_probeThread.get(), &QThread::finished, this, [this] { backgroundEnded(m_probe->answered); });
    m_probeThread->start();
}

void ServerConnection::backgroundEnded(bool answered)
{
    std::unique_ptr<QThread> ended = std::move(m_probeThread);
    ended->wait();
    ended.release()->deleteLater();
    m_answered = answered; // acted on at the next tick, when no step of the window is under way
}

void ServerConnection::resume()
{
    if (m_waiting) {
        // Now said and asked as at start: a password, say, or tables that do not fit.
        runReportedBy(m_window.dialogs, [this] {
            if (connect(m_place))
                emit connected();
        });
        return;
    }
    try {
        m_store.SQLCon.dataVersion(); // makes the connection again
        m_lost = false;
        tick();
    } catch (const AppError &) {
        // gone again: tried again later
    }
}

void ServerConnection::setState(const QString &text)
{
    if (text == m_state)
        return;
    m_state = text;
    emit stateChanged(text);
}
