/*
 * Builds a print job as rows of a temp table on a connection of its own and reads it back as one
 * run of labels. PrintList::newJob makes the empty table, a Filler appends records in batches, and
 * open takes the connection over and learns the number of labels from the last row. Each row
 * covers the labels FIRSTLABEL to FIRSTLABEL + LABELS - 1 and the next row starts right after it,
 * which lets readRows find a page by key. Filler::finish has to run before open, or the records
 * still pending are missing from the job.
 */
#include "store/PrintList.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelRecordSql.h"

#include <limits>

PrintList::PrintList(Database &db) : m_db(db)
{
    // The listener captures this and is registered under it, so the destructor has to remove it by
    // the same pointer before the list is gone.
    m_db.addCommitListener(this, [this] { close(); });
}

PrintList::~PrintList()
{
    m_db.removeCommitListener(this);
}

std::unique_ptr<Database> PrintList::newJob(const Database &store)
{
    std::unique_ptr<Database> job = store.openAnother();
    if (!job)
        throw AppError(Msg::databaseNotConnected());
    // On disk beside the program's memory: a job of a million records stays out of it.
    if (job->dialect() == SqlDialect::File)
        job->execDirect(QStringLiteral("pragma temp_store = file"));
    // On a server the index on FIRSTLABEL is built once the job is filled (Filler::finish): kept
    // up row by row it would cost more than the rows.
    const bool server = job->dialect() == SqlDialect::Server;
    job->execDirect(QStringLiteral("create temp table printjob (FIRSTLABEL integer %1, LABELS integer not null, "
                                   "QRCODE varchar(255) not null, JML varchar(255), INFO1 varchar(255), INFO2 varchar(255), "
                                   "INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255))")
                        .arg(server ? QStringLiteral("not null") : QStringLiteral("primary key")));
    return job;
}

namespace {

// A label printed is one label: its JML reads 1, whatever the quantity of its record. `keys`
// names the records as v (first, labels, code); `with` may define it.
QString copyFrom(const QString &keys, const QString &with = {})
{
    // The join leaves out a key that datalist does not hold, without an error; flush notices it
    // because fewer rows than records were inserted.
    return with
        + QStringLiteral("insert into printjob (FIRSTLABEL, LABELS, QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5) "
                         "select v.first, v.labels, d.QRCODE, '1', d.INFO1, d.INFO2, d.INFO3, d.INFO4, d.INFO5 "
                         "from %1 join datalist d on d.QRCODE = v.code")
              .arg(keys);
}

// Parameters are numbered in the order they appear: :f0, :l0 and :c0 are 1, 2 and 3, and :f1 is 4.
// copyAsValues binds by these positions, so the order inside a row must stay first, labels, code.
QString copyStatement(int records)
{
    QStringList rows;
    for (int i = 0; i < records; ++i)
        rows << QStringLiteral("(cast(:f%1 as bigint), cast(:l%1 as bigint), :c%1)").arg(i);
    return copyFrom(QStringLiteral("v"),
                    QStringLiteral("with v (first, labels, code) as (values %1) ").arg(rows.join(QStringLiteral(", "))));
}

// An array literal of the server: every element quoted, so that no code can end or split it.
QByteArray textArray(const QList<QPair<QByteArray, qint32>> &pending)
{
    // The keys A"1 and B\2 become {"A\"1","B\\2"}. Going byte by byte is right for UTF-8, where no
    // byte of a longer character equals a quote or a backslash.
    QByteArray literal("{");
    for (const auto &[key, labels] : pending) {
        if (literal.size() > 1)
            literal += ',';
        literal += '"';
        for (const char c : key) {
            if (c == '"' || c == '\\')
                literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    return literal + '}';
}

QByteArray integerArray(const QList<qint64> &values)
{
    QByteArray literal("{");
    for (const qint64 value : values) {
        if (literal.size() > 1)
            literal += ',';
        literal += QByteArray::number(value);
    }
    return literal + '}';
}

} // namespace

PrintList::Filler::Filler(Database &job, int batchSize)
    : m_job(job),
      m_batchSize(batchSize > 0                             ? batchSize
                      : job.dialect() == SqlDialect::Server ? ServerBatchSize
                                                            : BatchSize)
{}

// Quantities of 3, 2 and 4 start at labels 0, 3 and 5 and leave a total of 9. A quantity must be
// at least 1: after a 0 the next record would get the same FIRSTLABEL, which the key refuses.
void PrintList::Filler::add(QByteArrayView key, qint32 labels)
{
    // The sum is made in 64 bits and cannot wrap. The limit is that of int because m_count and
    // readRows number the labels in int.
    if (m_total + labels > std::numeric_limits<int>::max())
        throw AppError(Msg::tooManyLabels(std::numeric_limits<int>::max()));
    if (m_pending.isEmpty())
        m_pendingFirst = m_total;
    m_pending.append({key.toByteArray(), labels});
    m_total += labels;
    if (m_pending.size() == m_batchSize)
        flush();
}

void PrintList::Filler::finish()
{
    // Nothing is pending when the last add filled a batch exactly, and a copy of no records would
    // not be valid SQL.
    if (!m_pending.isEmpty())
        flush();
    if (m_job.dialect() == SqlDialect::Server)
        m_job.execDirect(QStringLiteral("create unique index printjob_first on printjob (FIRSTLABEL)"));
}

void PrintList::Filler::flush()
{
    const int records = int(m_pending.size());
    if (m_job.dialect() == SqlDialect::Server)
        copyAsArrays();
    else
        copyAsValues();
    // One row per record is expected, so 255 rows for a batch of 256 means that a key found no
    // partner. The records are looked up singly only after such a mismatch.
    if (m_job.changes() != records) {
        // Name the record that went: the job is dropped whole.
        for (const auto &[key, labels] : std::as_const(m_pending)) {
            Statement stored(m_job, QStringLiteral("select 1 from datalist where QRCODE = :code"));
            stored.bind(QStringLiteral(":code"), textBytes(key));
            if (!stored.step())
                throw AppError(Msg::printedRecordGone(QString::fromUtf8(key)));
        }
        throw AppError(Msg::printListChanged());
    }
    m_pending.clear();
}

void PrintList::Filler::copyAsValues()
{
    const int records = int(m_pending.size());
    std::unique_ptr<Statement> partial;
    // The statement for a full batch is prepared once and used again; only a shorter last batch
    // needs one of its own.
    if (records == m_batchSize && !m_fullBatch)
        m_fullBatch = std::make_unique<Statement>(m_job, copyStatement(m_batchSize));
    if (records != m_batchSize)
        partial = std::make_unique<Statement>(m_job, copyStatement(records));
    Statement &copy = records == m_batchSize ? *m_fullBatch : *partial;
    qint64 first = m_pendingFirst;
    for (int i = 0; i < records; ++i) {
        copy.bind(3 * i + 1, first);
        copy.bind(3 * i + 2, qint64(m_pending[i].second));
        copy.bind(3 * i + 3, textBytes(m_pending[i].first));
        first += m_pending[i].second;
    }
    copy.step();
    copy.reset();
}

void PrintList::Filler::copyAsArrays()
{
    QList<qint64> firsts, labels;
    firsts.reserve(m_pending.size());
    labels.reserve(m_pending.size());
    qint64 first = m_pendingFirst;
    for (const auto &[key, count] : std::as_const(m_pending)) {
        firsts.append(first);
        labels.append(count);
        first += count;
    }
    // The bounds let the server read only the batch's stretch of the list, whichever way it joins.
    Statement copy(m_job,
                   copyFrom(QStringLiteral("unnest(cast(:firsts as bigint[]), cast(:labels as bigint[]), "
                                           "cast(:codes as text[])) as v (first, labels, code)"))
                       + QStringLiteral(" where d.QRCODE >= :lowest and d.QRCODE <= :highest"));
    // The bounds are the first and the last key of the batch, so records must be added in
    // ascending key order as the server sorts them. A key outside the bounds would not be copied,
    // and flush would throw.
    copy.bind(QStringLiteral(":lowest"), textBytes(m_pending.first().first));
    copy.bind(QStringLiteral(":highest"), textBytes(m_pending.last().first));
    copy.bind(QStringLiteral(":firsts"), textBytes(integerArray(firsts)));
    copy.bind(QStringLiteral(":labels"), textBytes(integerArray(labels)));
    copy.bind(QStringLiteral(":codes"), textBytes(textArray(m_pending)));
    copy.step();
    copy.reset();
}

void PrintList::open(std::unique_ptr<Database> job)
{
    // The old job goes before the new one is read, so an error in the query below leaves the list
    // closed.
    close();
    // The last record's run ends the job: one step down the key, not a scan of a million rows.
    Statement st(*job, QStringLiteral("select FIRSTLABEL + LABELS from printjob order by FIRSTLABEL desc limit 1"));
    // A last row with FIRSTLABEL 5 and LABELS 4 gives 9 labels; an empty job has no row and gives
    // 0.
    m_count = st.step() ? int(st.integer(0)) : 0;
    st.reset();
    m_job = std::move(job);
}

void PrintList::close()
{
    m_job.reset();
    m_count = 0;
}

int PrintList::recordCount() const
{
    if (!m_job)
        return 0;
    Statement st(*m_job, QStringLiteral("select count(*) from printjob"));
    const int count = st.step() ? int(st.integer(0)) : 0;
    st.reset();
    return count;
}

// With records of 3, 2 and 4 labels, readRows(2, 4) covers labels 2 to 5. The query starts at the
// row with FIRSTLABEL 0, which holds label 2, and the loop cuts each row to the range: one label
// of the first record, two of the second, one of the third.
QVector<LabelRecord> PrintList::readRows(int first, int count) const
{
    QVector<LabelRecord> rows;
    if (!m_job || first < 0 || count <= 0 || first >= m_count)
        return rows;
    const int end = std::min(m_count, first + count);
    rows.reserve(end - first);
    // The records whose labels touch the range: the one holding the first label, then on.
    Statement st(*m_job,
                 QStringLiteral("select j.QRCODE, j.JML, j.INFO1, j.INFO2, j.INFO3, j.INFO4, j.INFO5, d.QRIMAGE, "
                                "j.FIRSTLABEL, j.LABELS, d.QRCODE is not null from printjob j "
                                "left join datalist d on d.QRCODE = j.QRCODE "
                                "where j.FIRSTLABEL >= (select max(FIRSTLABEL) from printjob where FIRSTLABEL <= :from) "
                                "and j.FIRSTLABEL < :to order by j.FIRSTLABEL"));
    st.bind(QStringLiteral(":from"), qint64(first));
    st.bind(QStringLiteral(":to"), qint64(end));
    while (st.step()) {
        // The left join keeps the row of a deleted record with this flag at 0, so the record can
        // be named instead of being skipped.
        if (st.integer(LabelColumnCount + 2) == 0)
            throw AppError(Msg::printedRecordGone(st.text(0)));
        LabelRecord record = LabelRecordSql::readText(st);
        if (!st.isNull(LabelTextColumnCount))
            record.picture = st.blob(LabelTextColumnCount);
        const qint64 from = std::max<qint64>(st.integer(LabelColumnCount), first);
        const qint64 to = std::min<qint64>(st.integer(LabelColumnCount) + st.integer(LabelColumnCount + 1), end);
        for (qint64 label = from; label < to; ++label)
            rows.append(record);
    }
    if (rows.size() != end - first)
        throw AppError(Msg::printListChanged());
    return rows;
}
