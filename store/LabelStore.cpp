#include "store/LabelStore.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <memory>

void LabelStore::connect(const DatabasePlace &place, const PasswordPrompt &askPassword, const StopAsked &stopped)
{
    m_place = place;
    m_askPassword = askPassword;
    SQLCon.open(place, askPassword, stopped);
    SQLCon.ensureLabelTables();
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
        connect(m_place.value_or(DatabasePlace::file(databaseFileName())), m_askPassword);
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
        std::shared_ptr<Database> own;
        if (!SQLCon.inTransaction())
            own = SQLCon.openAnother();
        if (!own) {
            // Changes of this connection are pending: they go with the deletion.
            SQLCon.commitOrRollBack([&] { ExecQuery(quDataList, deleteAll); });
        } else {
            quDataList.close();
            const auto work = [own, deleteAll] { own->commitOrRollBack([&] { own->exec(deleteAll.text); }); };
            runner ? runner(work) : work();
            Commit(); // no change of its own: closes the print list as every commit does
        }
    } catch (const DatabaseError &e) {
        reopenAfterFailedClear();
        if (e.reason() == DatabaseError::Reason::NoRights)
            throw AppError(Msg::withEngineText(Msg::noRightToClear(), e.engineText()));
        throw;
    } catch (...) {
        reopenAfterFailedClear();
        throw;
    }
    OpenTable();
}

void LabelStore::reopenAfterFailedClear()
{
    // The records are all still there: show them rather than an empty grid.
    try {
        OpenTable();
    } catch (const AppError &) {
        // the deletion's own error is the one to report
    }
}
