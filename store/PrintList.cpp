#include "store/PrintList.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelRecordSql.h"

#include <limits>

PrintList::PrintList(Database &db) : m_db(db)
{
    m_db.addCommitListener(this, [this] { close(); });
}

PrintList::~PrintList()
{
    m_db.removeCommitListener(this);
}

std::unique_ptr<Database> PrintList::newJob(const QString &fileName)
{
    auto job = std::make_unique<Database>();
    job->open(fileName);
    // On disk beside the program's memory: a job of a million records stays out of it.
    job->execDirect(QStringLiteral("pragma temp_store = file"));
    job->execDirect(QStringLiteral("create temp table printjob (FIRSTLABEL integer primary key, LABELS integer not null, "
                                   "QRCODE varchar(255) not null, JML varchar(255), INFO1 varchar(255), INFO2 varchar(255), "
                                   "INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255))"));
    return job;
}

// A label printed is one label: its JML reads 1, whatever the quantity of its record.
PrintList::Filler::Filler(Database &job)
    : m_job(job),
      m_copy(job,
             QStringLiteral("insert into temp.printjob (FIRSTLABEL, LABELS, QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5) "
                            "select :first, :labels, QRCODE, 1, INFO1, INFO2, INFO3, INFO4, INFO5 "
                            "from main.datalist where QRCODE = :code"))
{}

void PrintList::Filler::add(QByteArrayView key, qint32 labels)
{
    if (m_total + labels > std::numeric_limits<int>::max())
        throw AppError(Msg::tooManyLabels(std::numeric_limits<int>::max()));
    m_copy.bind(QStringLiteral(":first"), m_total);
    m_copy.bind(QStringLiteral(":labels"), labels);
    m_copy.bind(QStringLiteral(":code"), textBytes(key));
    m_copy.step();
    m_copy.reset();
    if (m_job.changes() != 1)
        throw AppError(Msg::printedRecordGone(QString::fromUtf8(key)));
    m_total += labels;
}

void PrintList::open(std::unique_ptr<Database> job)
{
    close();
    // The last record's run ends the job: one step down the key, not a scan of a million rows.
    Statement st(*job, QStringLiteral("select FIRSTLABEL + LABELS from temp.printjob order by FIRSTLABEL desc limit 1"));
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
    Statement st(*m_job, QStringLiteral("select count(*) from temp.printjob"));
    const int count = st.step() ? int(st.integer(0)) : 0;
    st.reset();
    return count;
}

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
                                "j.FIRSTLABEL, j.LABELS, d.rowid is not null from temp.printjob j "
                                "left join main.datalist d on d.QRCODE = j.QRCODE "
                                "where j.FIRSTLABEL >= (select max(FIRSTLABEL) from temp.printjob where FIRSTLABEL <= :from) "
                                "and j.FIRSTLABEL < :to order by j.FIRSTLABEL"));
    st.bind(QStringLiteral(":from"), qint64(first));
    st.bind(QStringLiteral(":to"), qint64(end));
    while (st.step()) {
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
