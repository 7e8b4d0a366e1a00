/*
 * Runs the label store on a PostgreSQL server through libpq. First connections and later
 * reconnections go through connectWithin, which polls in short slices so that a timeout or a stop
 * request can end the wait. A PgStatement turns named parameters into numbered ones and sends
 * itself through run and execute, which reconnect if needed, collect notifications and turn a
 * failure into a DatabaseError. Changes by other stations are counted from notifications or, where
 * LISTEN was refused, from the server's table statistics; dataVersion and arrivedDataVersion
 * return that count.
 */
#include "store/PgBackend.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "store/Database.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QScopedValueRollback>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

// Type numbers of the server's catalogue that results and parameters use.
constexpr Oid boolType = 16;
constexpr Oid byteaType = 17;
constexpr Oid int8Type = 20;
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid textType = 25;
// The format code libpq takes for parameters and for results alike; 0 would mean text.
constexpr int binary = 1;

// Must stay the same as the channel named in pg_notify within createTables, or changes are
// announced where nobody listens.
const char *const changedChannel = "sigilora_datalist";
// Taken while the tables are made, so two stations starting on an empty database make them once.
constexpr qint64 schemaLockKey = 0x5167696c6f7261;

// A bare word is a service of pg_service.conf; anything else libpq reads itself.
QByteArray libpqDbname(const QByteArray &connection)
{
    if (connection.contains('=') || connection.contains("://"))
        return connection;
    // A setting of labels becomes service=labels, while host=db1 dbname=labels passes unchanged.
    return "service=" + connection;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

QString engineText(const char *text)
{
    // libpq ends its messages with a line break, which would show in a dialog or a joined message.
    return QString::fromUtf8(text).trimmed();
}

// The setting's keywords as libpq reads them; null with the reason when it cannot.
Options parseSetting(const QByteArray &connection, QString *fault = nullptr)
{
    char *error = nullptr;
    // A null result means failure, and a null error with it means that memory ran out. On success
    // the fault is left untouched, so an empty fault tells settingFault that the setting can be
    // read.
    Options options(PQconninfoParse(libpqDbname(connection).constData(), &error), PQconninfoFree);
    if (!options && fault)
        *fault = error ? engineText(error) : QStringLiteral("out of memory");
    PQfreemem(error);
    return options;
}

QByteArray optionOf(const PQconninfoOption *options, const char *keyword)
{
    // A null list, an absent keyword and a keyword without a value all give an empty array. The
    // value is copied, so it outlives the option list.
    for (const PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0)
            return o->val;
    }
    return {};
}

// libpq's own rule: no timeout means the default here, and less than two seconds means two.
int connectTimeoutOf(PGconn *conn)
{
    // PQconninfo reports the options in effect on this connection, including those from a service
    // or the environment. A setting of 1 gives 2 seconds; 0, a negative number or unreadable text
    // gives the default.
    const Options options(PQconninfo(conn), PQconninfoFree);
    bool ok = false;
    const int seconds = optionOf(options.get(), "connect_timeout").trimmed().toInt(&ok);
    if (!ok || seconds <= 0)
        return PgBackend::DefaultConnectTimeout;
    return std::max(seconds, 2);
}

// Connects without blocking longer than the connect timeout over all the server's addresses
// (libpq's own timeout counts each address anew), asking between steps whether to stop.
Connection connectWithin(const QByteArray &connection, const QByteArray &password, const StopAsked &stopped)
{
    // The value list holds bare pointers, so this array and the password must live until
    // PQconnectStartParams has returned.
    const QByteArray dbname = libpqDbname(connection);
    // Keywords before dbname may be overridden by the setting, those after it may not.
    std::vector<const char *> keys{"application_name", "connect_timeout", "dbname", "client_encoding"};
    // Entry by entry these belong to the keys above. A connect_timeout of 30 in the setting wins
    // over the 10 here, but client_encoding stays UTF8, which the text conversions in this backend
    // depend on.
    std::vector<const char *> values{"sigilora", "10", dbname.constData(), "UTF8"};
    if (!password.isEmpty()) {
        // Added after dbname, so a typed password wins over one in the setting.
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The last argument makes libpq expand dbname as a whole connection string; with 0 the setting
    // would be taken for a plain database name.
    Connection conn(PQconnectStartParams(keys.data(), values.data(), 1), PQfinish);
    if (!conn)
        throw DatabaseError(QStringLiteral("out of memory"));
    // A refusal is returned, not thrown, so that connect can still ask for a password. Only a
    // stop, the timeout and lack of memory throw here.
    if (PQstatus(conn.get()) == CONNECTION_BAD)
        return conn;
    const int timeout = connectTimeoutOf(conn.get());
    const QDeadlineTimer deadline(std::chrono::seconds{timeout});
    constexpr int sliceMs = 50;
    // libpq asks callers to wait for a writable socket before the first PQconnectPoll.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        bool ready = false;
        while (!ready) {
            if (stopped && stopped())
                throw DatabaseError(Msg::serverConnectStopped(), DatabaseError::Reason::Stopped);
            if (deadline.hasExpired())
                throw DatabaseError(Msg::withEngineText(Msg::serverUnreachable(), Msg::serverTimedOut(timeout)),
                                    DatabaseError::Reason::Unreachable);
            // With 300 ms left the wait is 50 ms, with 20 ms left it is 20. The lower bound of 1
            // covers a deadline that runs out between the check above and this line.
            const int wait = int(std::min<qint64>(sliceMs, std::max<qint64>(deadline.remainingTime(), 1)));
            // The socket is asked for on each pass because libpq may open another one when it
            // moves on to the next address.
            ready = Platform::waitForSocket(PQsocket(conn.get()), status == PGRES_POLLING_WRITING, wait);
        }
        status = PQconnectPoll(conn.get());
    }
    return conn;
}

bool refused(const Connection &conn)
{
    return PQstatus(conn.get()) == CONNECTION_BAD;
}

// One message for each way a connection is refused, before libpq's own text.
DatabaseError connectionRefused(PGconn *conn)
{
    const QString text = engineText(PQerrorMessage(conn));
    QString sentence;
    DatabaseError::Reason reason = DatabaseError::Reason::Other;
    // The first match wins, so a text that mentions both a refused password and SSL is reported as
    // a password problem. Only the last branch gives the reason Unreachable; the named refusals
    // keep Other.
    if (PQconnectionNeedsPassword(conn))
        sentence = Msg::serverPasswordMissing();
    else if (text.contains(QLatin1String("password authentication failed")))
        sentence = Msg::serverPasswordRefused();
    else if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
        sentence = Msg::serverDatabaseUnknown();
    else if (text.contains(QLatin1String("definition of service")))
        sentence = Msg::serverServiceUnknown();
    else if (text.contains(QLatin1String("permission denied")))
        sentence = Msg::serverNoRightToConnect();
    else if (text.contains(QLatin1String("SSL"), Qt::CaseInsensitive) || text.contains(QLatin1String("TLS")))
        sentence = Msg::serverTlsRefused();
    else {
        sentence = Msg::serverUnreachable();
        reason = DatabaseError::Reason::Unreachable;
    }
    return DatabaseError(Msg::withEngineText(sentence, text), reason);
}

// Statements that change nothing, so that one sent on a connection found gone may be sent again.
bool repeatable(const QByteArray &sql)
{
    // Six letters are enough for the longest of the three words. A statement that starts with
    // anything else, even a comment, is not repeated, which costs only the second attempt.
    const QByteArray start = sql.trimmed().left(6).toLower();
    return start.startsWith("select") || start.startsWith("begin") || start.startsWith("listen");
}

// Takes the place of libpq's default processor, which prints notices to stderr.
void ignoreNotice(void *, const char *)
{}

class PgStatement : public StatementBackend
{
public:
    // Only the text is translated here; the server first sees the statement in step. The backend
    // is held by reference and must outlive the statement.
    PgStatement(PgBackend &db, const QString &sql) : m_db(db) { translate(sql); }
    ~PgStatement() override { reset(); }
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    // Numbers start at 1 as in the SQL text, so 0 stands for an unknown name, and bind refuses it.
    int parameterIndex(const QString &name) const override { return m_names.value(name, 0); }

    void bind(int index, const QVariant &value) override
    {
        if (index < 1 || index > int(m_values.size()))
            throw AppError(QStringLiteral("Parameter %1 not found").arg(index));
        Parameter &p = m_values[size_t(index - 1)];
        // Clearing first means that an invalid or null value leaves a NULL without a type, which
        // the server works out from the statement. A statement that already has its result needs
        // reset before the new value takes effect.
        p = {};
        if (!value.isValid() || value.isNull())
            return;
        p.null = false;
        p.format = binary;
        if (value.typeId() == QMetaType::QByteArray) {
            p.type = byteaType;
            p.bytes = value.toByteArray();
        } else if (value.metaType() == QMetaType::fromType<TextBytes>()) {
            // Stored bytes go back exactly as they were read; a detour through QString would alter
            // text that is not valid UTF-8.
            p.type = textType;
            p.bytes = value.value<TextBytes>().bytes;
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            p.type = int8Type;
            // The binary form of int8 is eight bytes with the highest first, so both integer kinds
            // are widened to 64 bits.
            p.bytes.resize(8);
            qToBigEndian(qint64(value.toLongLong()), p.bytes.data());
        } else {
            p.type = textType;
            p.bytes = value.toString().toUtf8();
        }
    }

    bool step() override
    {
        // The first call sends the statement and receives the whole result; later calls only move
        // to the next row. A statement that returns no rows gives false at once, though it has
        // been carried out.
        if (!m_result) {
            const size_t n = m_values.size();
            std::vector<Oid> types(n);
            std::vector<const char *> values(n);
            std::vector<int> lengths(n);
            std::vector<int> formats(n);
            for (size_t i = 0; i < n; ++i) {
                const Parameter &p = m_values[i];
                types[i] = p.type;
                // Only a null pointer means NULL to libpq. An empty text keeps a pointer and has
                // length 0, so the two stay distinct.
                values[i] = p.null ? nullptr : p.bytes.constData();
                lengths[i] = int(p.bytes.size());
                formats[i] = p.format;
            }
            m_result = m_db.run(m_sql, int(n), types.data(), values.data(), lengths.data(), formats.data());
            m_row = -1;
        }
        return ++m_row < PQntuples(m_result);
    }

    void reset() override
    {
        // PQclear accepts null, so this also works before the first step. The bound values stay,
        // and the next step sends the statement again with them.
        PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
    }

    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column) != 0; }
    QByteArrayView textBytes(int column) const override
    {
        // The view points into the result and is valid only until reset or the end of the
        // statement; blob makes a copy.
        return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }
    QByteArray blob(int column) const override { return textBytes(column).toByteArray(); }
    qint64 integer(int column) const override
    {
        const char *data = PQgetvalue(m_result, m_row, column);
        // Results arrive in binary, so the column's type decides how many bytes to read and from
        // which order to turn them. Text columns are parsed as decimal digits, giving 0 when they
        // hold no number.
        switch (PQftype(m_result, column)) {
        case boolType:
            return data[0] != 0 ? 1 : 0;
        case int2Type:
            return qFromBigEndian<qint16>(data);
        case int4Type:
            return qFromBigEndian<qint32>(data);
        case int8Type:
            return qFromBigEndian<qint64>(data);
        default:
            return textBytes(column).toByteArray().toLongLong();
        }
    }

private:
    struct Parameter
    {
        // A name in the SQL that is never bound is therefore sent as NULL.
        bool null = true;
        Oid type = 0;
        int format = 0;
        QByteArray bytes;
    };

    // ":name" becomes "$n", numbered in the order names first appear, outside quotes and casts.
    void translate(const QString &sql)
    {
        QString out;
        out.reserve(sql.size());
        const qsizetype size = sql.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = sql[i];
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // A doubled quote needs no case of its own: 'it''s' is copied as 'it' and then
                // 's'. Without a closing quote the rest of the text is copied as it is.
                const qsizetype end = sql.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? size : end + 1;
                out += QStringView(sql).mid(i, stop - i);
                i = stop - 1;
            } else if (c == QLatin1Char(':') && i + 1 < size && sql[i + 1] == QLatin1Char(':')) {
                // Both colons are consumed, otherwise the second one would make the type name of a
                // cast look like a parameter: :a::text must become $1::text.
                out += QLatin1String("::");
                ++i;
            } else if (c == QLatin1Char(':') && i + 1 < size && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
                qsizetype end = i + 1;
                while (end < size && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
                    ++end;
                // The name keeps its colon, as in :code, and that is the form parameterIndex
                // expects.
                const QString name = sql.mid(i, end - i);
                // A name used twice shares one number: a = :x or b = :x or c = :y becomes a = $1
                // or b = $1 or c = $2, with two values to bind.
                int index = m_names.value(name, 0);
                if (index == 0) {
                    m_values.emplace_back();
                    index = int(m_values.size());
                    m_names.insert(name, index);
                }
                out += QLatin1Char('$') + QString::number(index);
                i = end - 1;
            } else {
                out += c;
            }
        }
        m_sql = out.toUtf8();
    }

    PgBackend &m_db;
    QByteArray m_sql;
    QHash<QString, int> m_names;
    std::vector<Parameter> m_values;
    // Owned by the statement and freed in reset; null means that the statement has not been sent
    // since.
    PGresult *m_result = nullptr;
    int m_row = -1;
};

// The tables as this program makes them; codes sort and compare by their bytes.
const char *const createTables = R"(
create table sigilora_schema (version integer not null);
create table datalist (QRCODE varchar(255) collate "C" not null primary key, JML varchar(255), INFO1 varchar(255),
  INFO2 varchar(255), INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255), QRIMAGE bytea);
create table datalistprn (QRCODE varchar(255) collate "C", JML varchar(255), INFO1 varchar(255), INFO2 varchar(255),
  INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255), QRIMAGE bytea);
create function sigilora_datalist_changed() returns trigger language plpgsql as
  $$begin perform pg_notify('sigilora_datalist', ''); return null; end$$;
create trigger datalist_changed after insert or update or delete or truncate on datalist
  for each statement execute function sigilora_datalist_changed();
)";

} // namespace

std::unique_ptr<PgBackend> PgBackend::connect(const QString &connection, const PasswordPrompt &askPassword,
                                              const StopAsked &stopped)
{
    const QByteArray address = connection.trimmed().toUtf8();
    // Checked before any network traffic, so a mistyped setting is reported as such and not as an
    // unreachable server.
    if (const QString fault = settingFault(connection); !fault.isEmpty())
        throw DatabaseError(Msg::connectionSyntax(fault));
    // The first attempt carries no typed password, since libpq may find one in the setting, the
    // environment or its password file. The prompt appears only if the server wanted one and none
    // was found.
    Connection conn = connectWithin(address, {}, stopped);
    QByteArray password;
    if (refused(conn) && PQconnectionNeedsPassword(conn.get()) && askPassword) {
        const std::optional<QString> typed = askPassword();
        // With a dismissed or empty prompt the refused connection stays in conn, and the check
        // below reports it.
        if (typed && !typed->isEmpty()) {
            password = typed->toUtf8();
            conn = connectWithin(address, password, stopped);
        }
    }
    if (refused(conn))
        throw connectionRefused(conn.get());
    // The backend takes over the connection and keeps the setting and password, which it needs to
    // reconnect and for openAnother.
    std::unique_ptr<PgBackend> backend(new PgBackend(conn.release(), address, password));
    backend->listen();
    return backend;
}

QString PgBackend::settingFault(const QString &connection)
{
    QString fault;
    parseSetting(connection.trimmed().toUtf8(), &fault);
    return fault;
}

bool PgBackend::settingHasPassword(const QString &connection)
{
    const Options options = parseSetting(connection.trimmed().toUtf8());
    // Only a password written in the setting itself counts, as parsing does not look into a
    // service file. An unreadable setting gives false.
    return !optionOf(options.get(), "password").isEmpty();
}

QString PgBackend::describe(const QString &connection)
{
    const QByteArray address = connection.trimmed().toUtf8();
    const Options options = parseSetting(address);
    if (!options)
        return QString::fromUtf8(address);
    const QByteArray service = optionOf(options.get(), "service");
    QString host = QString::fromUtf8(optionOf(options.get(), "host"));
    // A setting of labels was read as a service, so that word itself is the description.
    if (host.isEmpty() && !service.isEmpty())
        return QString::fromUtf8(service);
    // A host that begins with a slash is the directory of a Unix socket, hence this computer. So
    // dbname=labels is shown as localhost/labels and host=db1 dbname=labels as db1/labels.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    const QString database = QString::fromUtf8(optionOf(options.get(), "dbname"));
    return database.isEmpty() ? host : host + QLatin1Char('/') + database;
}

PgBackend::PgBackend(pg_conn *conn, QByteArray connection, QByteArray password)
    : m_conn(conn), m_connection(std::move(connection)), m_password(std::move(password))
{
    // The processor belongs to the connection, so reconnectIfLost has to set it again on a new
    // one.
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    QString host = QString::fromUtf8(PQhost(m_conn));
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    m_displayName = host + QLatin1Char('/') + QString::fromUtf8(PQdb(m_conn));
}

PgBackend::~PgBackend()
{
    // The server rolls back what was not committed when the connection ends.
    PQfinish(m_conn);
    m_password.fill('\0');
}

std::unique_ptr<DatabaseBackend> PgBackend::openAnother() const
{
    // No stop request is passed, so only an answer or the timeout ends this wait.
    Connection conn = connectWithin(m_connection, m_password, {});
    if (refused(conn))
        throw connectionRefused(conn.get());
    // The new backend does not listen. What it commits comes from another server process, so this
    // backend counts it among the changes of others.
    return std::unique_ptr<PgBackend>(new PgBackend(conn.release(), m_connection, m_password));
}

int PgBackend::serverProcess() const
{
    return PQbackendPID(m_conn);
}

void PgBackend::listen()
{
    // Sent directly and not through execute: a refusal is to be remembered, not thrown, and
    // reconnectIfLost, which execute calls, calls this method itself.
    PGresult *r = PQexec(m_conn, QByteArray("LISTEN ").append(changedChannel).constData());
    // A server that refuses it (a standby, a pooler) still counts the table's changes.
    if (r && PQresultStatus(r) == PGRES_COMMAND_OK) {
        // An empty fault means that announcements work; dataVersion and arrivedDataVersion choose
        // their way of counting by it.
        m_announcementFault.clear();
    } else {
        const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        m_announcementFault = engineText(primary ? primary : PQerrorMessage(m_conn));
    }
    PQclear(r);
    // Marks the statistics as not yet asked for on this connection, so that arrivedDataVersion
    // does not wait out its interval first.
    m_countedAtMs = -1;
}

bool PgBackend::isLost() const
{
    return PQstatus(m_conn) != CONNECTION_OK;
}

void PgBackend::noticeLoss()
{
    // Outside a transaction, a connection the server closed shows itself when what arrived is
    // read, before a statement fails on it; inside one, the statement says so.
    if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
        // Takes in what has already arrived without waiting for more; this is also where libpq
        // finds out that the server has closed the connection.
        PQconsumeInput(m_conn);
        takeNotifications();
    }
    // What others do from now on is not heard: the list reads itself again once connected.
    if (PQstatus(m_conn) != CONNECTION_OK && !m_lossCounted) {
        // One count for each loss: this method may run many times while the connection is down,
        // and the flag is cleared only when a new one is in place.
        m_lossCounted = true;
        ++m_othersCommits;
    }
}

void PgBackend::reconnectIfLost()
{
    noticeLoss();
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A statement asked for while the connection is being made again (a repaint during the wait)
    // does not wait a second time.
    if (m_reconnecting)
        throw DatabaseError(engineText(PQerrorMessage(m_conn)), DatabaseError::Reason::ConnectionLost);
    // The flag falls back to false on every way out, also when the attempt throws.
    QScopedValueRollback reconnecting(m_reconnecting, true);
    // A new connection, made without touching the old one, so that it can be waited for off this
    // thread while this one repaints.
    Connection fresh(nullptr, PQfinish);
    // The attempt may run on another thread, so it gets copies and does not read the members
    // there.
    const QByteArray connection = m_connection;
    const QByteArray password = m_password;
    // The lambda refers to local variables, so a waiter must not return while the attempt is still
    // running.
    const auto attempt = [&](const StopAsked &stopped) { fresh = connectWithin(connection, password, stopped); };
    try {
        if (m_waiter)
            m_waiter(m_displayName, attempt);
        else
            attempt({});
    } catch (const DatabaseError &e) {
        // A timeout, a stop or any other failure here reaches the caller as a lost connection,
        // with the message kept.
        throw DatabaseError(e.message(), DatabaseError::Reason::ConnectionLost);
    }
    // If the waiter returned without an attempt there is no new connection, and the old one
    // supplies the message.
    if (!fresh || refused(fresh))
        throw DatabaseError(engineText(PQerrorMessage(fresh ? fresh.get() : m_conn)), DatabaseError::Reason::ConnectionLost);
    // The old connection is given up only now, so after a failed attempt m_conn still points to a
    // valid object and the next statement can try again.
    PQfinish(m_conn);
    m_conn = fresh.release();
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    m_lossCounted = false;
    // A LISTEN ends with its connection and has to be made anew.
    listen();
}

void PgBackend::takeNotifications()
{
    const int self = PQbackendPID(m_conn);
    while (PGnotify *n = PQnotifies(m_conn)) {
        // The server also announces this connection's own commits to it; its process number tells
        // them apart.
        if (n->be_pid != self)
            ++m_othersCommits;
        PQfreemem(n);
    }
}

qint64 PgBackend::changesCounted()
{
    // Counts of every station's changes, this one's too: a read more than needed, never one less.
    PGresult *r = PQexecParams(m_conn,
                               "select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0)::int8 from pg_stat_user_tables "
                               "where relid = to_regclass('datalist')",
                               0, nullptr, nullptr, nullptr, nullptr, binary);
    // If the query fails, the last count stays, so a failure does not look like a change.
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        m_countedChanges = qFromBigEndian<qint64>(PQgetvalue(r, 0, 0));
    PQclear(r);
    // Noted after a failure too, so that arrivedDataVersion keeps its interval and does not repeat
    // a refused query on each call.
    m_countedAtMs = QDateTime::currentMSecsSinceEpoch();
    return m_countedChanges;
}

void PgBackend::raise(pg_result *result)
{
    // The primary field is the bare message without severity or details. Without a result only the
    // connection's own message is left.
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = engineText(primary ? primary : PQerrorMessage(m_conn));
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    // Message and code have been copied by now; the fields point into the result and end with it.
    PQclear(result);
    DatabaseError::Reason reason = DatabaseError::Reason::Other;
    // The connection is looked at before the error code, so a loss is reported as such whatever
    // the server said last. Codes beginning with 08 or 57P count as a loss as well.
    if (PQstatus(m_conn) != CONNECTION_OK || state.startsWith("08") || state.startsWith("57P"))
        reason = DatabaseError::Reason::ConnectionLost;
    else if (state == "23505")
        reason = DatabaseError::Reason::Duplicate;
    else if (state == "55P03" || state == "40P01" || state == "40001")
        reason = DatabaseError::Reason::Busy;
    else if (state == "42501")
        reason = DatabaseError::Reason::NoRights;
    throw DatabaseError(text, reason);
}

pg_result *PgBackend::execute(const std::function<pg_result *()> &send, bool again)
{
    // At most two rounds: the second runs with again set to false, so another failure is raised.
    for (;; again = false) {
        reconnectIfLost();
        // Has to be read before sending, because a broken connection no longer tells whether a
        // transaction was open. Inside one, a repeat would run without the statements that came
        // before it.
        const bool idle = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
        PGresult *r = send();
        takeNotifications();
        // No result at all, as when memory runs out, is treated like a fatal error.
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
            return r;
        // Sent outside a transaction on a connection that turned out to be gone, it changed
        // nothing: on a new connection it goes once more.
        if (again && idle && PQstatus(m_conn) != CONNECTION_OK) {
            PQclear(r);
            continue;
        }
        // Frees the result and throws, so the loop does not go round again from here.
        raise(r);
    }
}

pg_result *PgBackend::run(const QByteArray &sql, int count, const unsigned *types, const char *const *values, const int *lengths,
                          const int *formats)
{
    // The call may be made twice, so the caller's arrays must stay valid until execute returns.
    // The final argument asks for binary results, which PgStatement::integer decodes.
    PGresult *r = execute([&] { return PQexecParams(m_conn, sql.constData(), count, types, values, lengths, formats, binary); },
                          repeatable(sql));
    // An update of three rows reports the text 3, and a command that reports no number gives 0. A
    // query that returns rows leaves the earlier count as it was.
    if (PQresultStatus(r) == PGRES_COMMAND_OK)
        m_changes = QByteArray(PQcmdTuples(r)).toInt();
    return r;
}

std::unique_ptr<StatementBackend> PgBackend::prepare(const QString &sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgBackend::execScript(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    // PQexec takes several statements in one call, which PQexecParams does not, and createTables
    // needs that. The text is not translated, so it cannot carry named parameters.
    PQclear(execute([&] { return PQexec(m_conn, text.constData()); }, repeatable(text)));
}

bool PgBackend::inTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    // A failed transaction is still open until it is rolled back, so it counts. A lost connection
    // has the status unknown and gives false.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PgBackend::beginWrite()
{
    execScript(QStringLiteral("BEGIN"));
}

void PgBackend::beginSnapshot()
{
    // At this level the statements of the transaction all see the data as of its first query, so
    // several reads fit together even while others commit.
    execScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
}

void PgBackend::rollback() noexcept
{
    // Sent directly, because execute could reconnect or throw, and this method must do neither. On
    // a lost connection nothing is left to do, as the server drops the open transaction itself.
    if (PQstatus(m_conn) == CONNECTION_OK && inTransaction())
        PQclear(PQexec(m_conn, "ROLLBACK"));
}

namespace {

bool exists(PgBackend &db, const char *table)
{
    // to_regclass gives NULL for an unknown name where a cast to regclass would raise an error.
    PgStatement st(db, QStringLiteral("select to_regclass(:name) is not null"));
    st.bind(1, QString::fromLatin1(table));
    return st.step() && st.integer(0) != 0;
}

} // namespace

void PgBackend::ensureLabelTables()
{
    execScript(QStringLiteral("BEGIN"));
    try {
        // The lock lasts until the transaction ends. A second station waits here, and its check
        // for datalist then finds the tables the first one has committed.
        execScript(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(schemaLockKey));
        if (!exists(*this, "datalist")) {
            // Creating tables is part of the transaction in PostgreSQL, so a failure halfway
            // leaves none of them behind.
            execScript(QString::fromUtf8(createTables));
            execScript(QStringLiteral("insert into sigilora_schema (version) values (%1)").arg(SchemaVersion));
        }
        execScript(QStringLiteral("COMMIT"));
    } catch (...) {
        rollback();
        throw;
    }
    // Done for tables that were already there as well, since they may have been made by something
    // else.
    checkTablesFit();
}

void PgBackend::checkTablesFit()
{
    // Name, type and collation in table order; names are lower case because the server folds
    // unquoted names. An empty collation is not compared, so only the key's is fixed.
    static const char *const expected[][3] = {
        {"qrcode", "character varying(255)", "C"}, {"jml", "character varying(255)", ""},
        {"info1", "character varying(255)", ""},   {"info2", "character varying(255)", ""},
        {"info3", "character varying(255)", ""},   {"info4", "character varying(255)", ""},
        {"info5", "character varying(255)", ""},   {"qrimage", "bytea", ""},
    };
    // Dropped columns stay in pg_attribute and system columns have numbers below 1, so both are
    // filtered out.
    PgStatement st(*this,
                   QStringLiteral("select a.attname::text, format_type(a.atttypid, a.atttypmod), "
                                  "coalesce(c.collname::text, '') from pg_attribute a "
                                  "left join pg_collation c on c.oid = a.attcollation "
                                  "where a.attrelid = 'datalist'::regclass and a.attnum > 0 "
                                  "and not a.attisdropped order by a.attnum"));
    bool fits = true;
    for (const auto &column : expected) {
        if (!st.step()) {
            fits = false;
            break;
        }
        const QString name = QString::fromUtf8(st.textBytes(0).toByteArray());
        const QString type = QString::fromUtf8(st.textBytes(1).toByteArray());
        const QString collation = QString::fromUtf8(st.textBytes(2).toByteArray());
        if (name != QLatin1String(column[0]) || type != QLatin1String(column[1])
            || (column[2][0] != '\0' && collation != QLatin1String(column[2])))
            fits = false;
    }
    // A ninth column is refused too: the table must have exactly the expected ones.
    if (fits && st.step())
        fits = false;
    st.reset();
    if (!fits)
        throw AppError(Msg::serverTablesDoNotFit());
    // Tables without a version table are accepted on their columns alone. A version equal to or
    // below SchemaVersion passes, and an empty version table reads as 0.
    if (exists(*this, "sigilora_schema")) {
        PgStatement version(*this, QStringLiteral("select coalesce(max(version), 0) from sigilora_schema"));
        if (version.step() && version.integer(0) > SchemaVersion)
            throw AppError(Msg::serverSchemaNewer(int(version.integer(0))));
    }
}

qint64 PgBackend::dataVersion()
{
    // Unlike arrivedDataVersion, this may wait for a new connection and throws if there is none.
    reconnectIfLost();
    // The losses counted in noticeLoss are part of the sum, so the number can move after a
    // reconnection even when the statistics read the same.
    if (!m_announcementFault.isEmpty())
        return m_othersCommits + changesCounted();
    // One round trip: the server sends what others committed before it answers.
    PQclear(PQexec(m_conn, ""));
    takeNotifications();
    return m_othersCommits;
}

qint64 PgBackend::arrivedDataVersion()
{
    noticeLoss();
    // While announcements work, the count is complete without asking. On a lost connection or
    // inside a transaction no query is sent, and the last known statistics are used.
    if (m_announcementFault.isEmpty() || PQstatus(m_conn) != CONNECTION_OK || inTransaction())
        return m_othersCommits + (m_announcementFault.isEmpty() ? 0 : m_countedChanges);
    // Asking the server costs a round trip: not more often than every two seconds.
    constexpr qint64 askEveryMs = 2000;
    // Asked at 10,000 ms, a call at 11,500 returns the stored count and one at 12,000 asks again.
    if (m_countedAtMs < 0 || QDateTime::currentMSecsSinceEpoch() - m_countedAtMs >= askEveryMs)
        changesCounted();
    return m_othersCommits + m_countedChanges;
}
