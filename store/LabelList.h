#pragma once

#include <memory>

#include "store/DataSet.h"
#include "store/Database.h"
#include "store/KeyList.h"
#include "store/LabelRecord.h"
#include "store/LabelRecordSql.h"
#include "store/PictureRenderer.h"

#include <QHash>
#include <QObject>
#include <QScopeGuard>
#include <QStringList>
#include <functional>

enum class ListState { Closed, Browse, Edit, Insert };

// What the list shows: the datalist rows matching a condition (SQL written by the program,
// user values only as bound parameters), ordered by QRCODE.
struct ListQuery
{
    QString condition;
    SqlParams params;
};

// " where ..." for the query's condition and an extra one (both optional), or nothing.
QString sqlWhere(const ListQuery &query, const QString &extra = {});

// Runs work that needs no connection of the caller's, for example on another thread while the
// window keeps painting. None runs it at once.
using WorkRunner = std::function<void(const std::function<void()> &work)>;

// Steps the owner attaches to the list.
struct LabelListHooks
{
    std::function<void()> updateRecord; // put text pending in editors into the record
    std::function<void()> beforeInsert; // before a new record is made
    std::function<void(LabelRecord &)> beforePost; // inside a write, its picture rendered, before it is stored
    std::function<void()> afterPost; // after a write or delete was stored and the list reread
};

// The label list: datalist in code order with a current record, browse / edit / insert states and
// the begin and end flags. Only the codes are read when it opens; the text columns are fetched a
// page at a time when a row is shown, and a picture only for the current record.
class LabelList : public QObject, public DataSet
{
    Q_OBJECT
public:
    static constexpr int PageSize = 128;

    explicit LabelList(Database &db);
    ~LabelList() override;

    void setHooks(LabelListHooks hooks) { m_hooks = std::move(hooks); }
    // Renders the picture of every record written; none leaves pictures as they are.
    void setRenderer(PictureRenderer *renderer) { m_renderer = renderer; }
    // Reads the codes of the list when it opens, on a connection of its own: on a million
    // records that takes longer than a window may stand still. None reads them at once.
    void setRunner(WorkRunner runner) { m_runner = std::move(runner); }

    void open(const ListQuery &query);
    // Reads the list again when others have committed changes since it was read, keeping the
    // filter and the current record (or its row, when the record is gone). Only while browsing
    // and nothing holds others' changes back: a record being edited is checked against others'
    // changes when it is saved. True when it read again.
    bool followOthers();
    // Holds others' changes back until the returned guard is gone: a question about the current
    // record is answered about that record, not one moved there meanwhile.
    [[nodiscard]] auto holdOthers()
    {
        ++m_othersHeld;
        return qScopeGuard([this] { --m_othersHeld; });
    }
    // With the query it had, so a filter stays in force. A read that fails leaves the list as it was.
    void reopen();
    void close() override;
    bool isOpen() const override { return m_state != ListState::Closed; }
    const ListQuery &query() const { return m_query; }

    ListState state() const { return m_state; }
    bool isEditing() const { return m_state == ListState::Edit || m_state == ListState::Insert; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_bof && m_eof && m_state != ListState::Insert; }
    bool modified() const { return m_modified; }
    // True while rows are being added, removed or reread: views follow, users did not move.
    bool isChangingRows() const { return m_changingRows; }

    int rowCount() const; // rows shown, a new record included
    int currentRow() const { return m_current; } // -1 when there is none
    int storedCount() const { return int(m_keys.size()); } // rows stored, a new record left out

    // Moves; each first completes a pending edit.
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);
    // Makes current the record of a code.
    bool locate(const QString &code);
    // By the stored bytes of a code, which need not be UTF-8.
    bool locateKey(QByteArrayView key);
    // The stored bytes of a row's code (empty for a new record); valid until the list changes.
    QByteArray keyOfRow(int row) const;

    LabelRecord rowAt(int row) const; // text columns only (the record being edited as edited)
    LabelRecord currentRecord() const; // with its picture
    std::optional<QByteArray> currentPicture() const;

    // Editing. An edit is built on the record as the list last showed it: a change stored
    // elsewhere since then refuses the save (and the delete), and is never overwritten.
    void insert(); // a new record before the current one
    void append(); // a new record at the end
    void edit();
    void post();
    void cancel();
    void deleteCurrent();
    // Writes a changed record being edited, drops an unchanged one; true when one was written.
    bool completePendingEdit();
    const QString &lastWrittenCode() const { return m_lastWrittenCode; }
    void setValue(LabelColumn column, const TextValue &value);
    void setPicture(const std::optional<QByteArray> &picture);

signals:
    void rowsAboutToReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentChanged(); // another record is current
    void currentValuesChanged(); // a text value of the record being edited changed
    void currentPictureChanged(); // the picture of the record being edited changed; the grid shows none
    void stateChanged();

private:
    // A row of a page as read: the text columns, and the columns after the key as stored.
    struct PageRow
    {
        LabelRecord record;
        LabelRecordSql::StoredValues stored;
        bool found = false; // false for a key whose row another writer deleted
    };
    // The current record as it was shown, and the base of an edit or delete of it.
    struct Shown
    {
        QByteArray key;
        PageRow row;
    };

    KeyList readKeys(qint64 &version);
    void rereadKeepingPlace();
    const Shown &shownCurrent() const;
    LabelRecordSql::StoredValues baseOf(const Shown &shown) const;
    bool storedAsSent(QByteArrayView key, const LabelRecord &sent);
    [[noreturn]] void refuseChangedOrGone(const QByteArray &key, const LabelRecord &shown, bool deleting);
    void showKeys(KeyList keys);
    bool matchesQuery(QByteArrayView key) const;
    void reopenAfterOwnWrite(KeyList keys);
    const PageRow &fetchRow(int keyIndex) const;
    std::optional<QByteArray> fetchPicture(QByteArrayView key) const;
    void setState(ListState state);
    void beginNewRecord(int row);
    int keyIndexOfRow(int row) const;
    // Moves to a row with the given flags, telling views what changed.
    void setPosition(int row, bool bof, bool eof);

    Database &m_db;
    LabelListHooks m_hooks;
    PictureRenderer *m_renderer = nullptr;
    WorkRunner m_runner;
    ListQuery m_query;
    ListState m_state = ListState::Closed;
    KeyList m_keys;
    qint64 m_dataVersion = -1; // of the file when the codes were read
    // The second connection that reads the codes off the window's thread, kept while the store's
    // connection stays the same one: a server's connection costs more to open than the read.
    std::unique_ptr<Database> m_reader;
    quint64 m_readerFor = 0; // the store connection's opening it belongs to
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_changingRows = false;

    // The record in edit or insert state.
    LabelRecord m_buffer;
    QByteArray m_originalKey; // as stored, which need not be UTF-8
    LabelRecordSql::StoredValues m_asStored; // of the record being edited as shown, to see others' changes
    LabelRecord m_shownWhenEdited; // its text as shown, to tell the user what others changed
    QString m_lastWrittenCode;
    int m_insertRow = -1;
    int m_rowBeforeInsert = -1;
    bool m_bofBeforeInsert = true;
    bool m_eofBeforeInsert = true;

    mutable QHash<int, QVector<PageRow>> m_pages;
    mutable std::optional<Shown> m_shown;
    int m_othersHeld = 0;
    mutable QByteArray m_pictureKey;
    mutable std::optional<QByteArray> m_picture;
    mutable bool m_pictureFetched = false;
};
