#pragma once

#include "store/Database.h"
#include "store/LabelList.h"
#include "store/PrintList.h"

#include <functional>
#include <optional>

// The database components of the main window: the connection, the label list and the print
// list, with the routines through which every statement runs.
class LabelStore
{
public:
    // The renderer draws the picture of every record written; it outlives the store.
    explicit LabelStore(PictureRenderer *renderer = nullptr) : m_renderer(renderer) { quDataList.setRenderer(renderer); }
    PictureRenderer *renderer() const { return m_renderer; }

    static QString databaseFileName() { return QStringLiteral("tagsdb.sdb"); }

    // Opens the file (created when missing) or connects to the server, and creates missing
    // tables. The prompt is asked for a server's password that libpq found nowhere; a server
    // that is slow to answer is given up when stopped is asked.
    void connect(const DatabasePlace &place, const PasswordPrompt &askPassword = {}, const StopAsked &stopped = {});
    void connect(const QString &fileName) { connect(DatabasePlace::file(fileName)); }
    bool isConnected() const { return SQLCon.isOpen(); }

    void OpenQuery(LabelList &query, const ListQuery &statement);
    void ExecQuery(DataSet &query, const SqlStatement &statement);
    // Opens the label list on the rows matching the condition (all rows when empty).
    void OpenTable(const QString &condition = {}, const SqlParams &params = {});
    // Commits, which closes both queries.
    void Commit();
    using WorkRunner = ::WorkRunner;

    // Deletes every label record (also those a filter hides) and reopens the list without a
    // filter, also after a failure, which rolls the deletion back. The deletion runs on a
    // connection of its own through the runner: on 100,000 records it takes longer than a
    // window may stand still.
    void clearAll(const WorkRunner &runner = {});

    Database SQLCon;
    LabelList quDataList{SQLCon};
    PrintList quDataListPrn{SQLCon};

private:
    void reopenAfterFailedClear();

    PictureRenderer *m_renderer;
    std::optional<DatabasePlace> m_place;
    PasswordPrompt m_askPassword;
};
