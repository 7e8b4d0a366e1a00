#include "store/LabelStore.h"

#include "core/AppError.h"

namespace {

QString tableDefinition(const QString &name, bool keyed)
{
    return QStringLiteral("create table %1 ("
                          "QRCODE varchar(255)%2, JML varchar(255), INFO1 varchar(255), INFO2 varchar(255), "
                          "INFO3 varchar(255), INFO4 varchar(255), INFO5 varchar(255), QRIMAGE blob)")
        .arg(name, keyed ? QStringLiteral(" not null primary key") : QString());
}

} // namespace

void LabelStore::connect(const QString &fileName)
{
    m_fileName = fileName;
    SQLCon.open(fileName);
    for (const auto &[table, keyed] :
         {std::pair{QStringLiteral("datalist"), true}, std::pair{QStringLiteral("datalistprn"), false}}) {
        if (!SQLCon.tableExists(table)) {
            SQLCon.execDirect(tableDefinition(table, keyed));
            // The filter reads these columns only: scanning them apart from the pictures costs
            // less. A file made before keeps its schema; building the index there would hold
            // the write lock for seconds at start.
            if (keyed)
                SQLCon.execDirect(QStringLiteral("create index datalist_filter on datalist (QRCODE, INFO1, INFO2)"));
        }
    }
}

void LabelStore::OpenQuery(LabelList &query, const ListQuery &statement)
{
    query.close();
    query.open(statement);
}

void LabelStore::ExecQuery(DataSet &query, const SqlStatement &statement)
{
    query.close();
    SQLCon.exec(statement.text, statement.params);
}

void LabelStore::OpenTable(const QString &condition, const SqlParams &params)
{
    if (!SQLCon.isOpen())
        connect(m_fileName.isEmpty() ? databaseFileName() : m_fileName);
    OpenQuery(quDataList, ListQuery{condition, params});
}

void LabelStore::Commit()
{
    SQLCon.commit();
}

void LabelStore::clearAll(const WorkRunner &runner)
{
    const SqlStatement deleteAll{QStringLiteral("delete from datalist "), {}};
    try {
        const QString file = SQLCon.fileName();
        if (SQLCon.inTransaction() || file.isEmpty()) {
            // Changes of this connection are pending: they go with the deletion.
            SQLCon.commitOrRollBack([&] { ExecQuery(quDataList, deleteAll); });
        } else {
            quDataList.close();
            const auto work = [file, deleteAll] {
                Database own;
                own.open(file);
                own.commitOrRollBack([&] { own.exec(deleteAll.text); });
            };
            runner ? runner(work) : work();
            Commit(); // no change of its own: closes the print list as every commit does
        }
    } catch (...) {
        // The records are all still there: show them rather than an empty grid.
        try {
            OpenTable();
        } catch (const AppError &) {
            // the deletion's own error is the one to report
        }
        throw;
    }
    OpenTable();
}
