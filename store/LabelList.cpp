#include "store/LabelList.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelRecordSql.h"

#include <QScopedValueRollback>

namespace {

const QString selectFrom = QStringLiteral(" from datalist");

} // namespace

QString sqlWhere(const ListQuery &query, const QString &extra)
{
    QStringList parts;
    if (!extra.isEmpty())
        parts << extra;
    if (!query.condition.isEmpty())
        parts << QStringLiteral("(%1)").arg(query.condition);
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

LabelList::LabelList(Database &db) : m_db(db)
{
    m_db.addCommitListener(this, [this] { close(); });
}

LabelList::~LabelList()
{
    m_db.removeCommitListener(this);
}

void LabelList::open(const ListQuery &query)
{
    close();
    m_query = query;
    reopen();
}

void LabelList::reopen()
{
    // Read before the rows shown are dropped: a server gone meanwhile leaves the window as it was.
    qint64 version = -1;
    KeyList keys = readKeys(version);
    close();
    m_dataVersion = version;
    showKeys(std::move(keys));
}

bool LabelList::followOthers()
{
    if (!isOpen() || isEditing() || m_othersHeld > 0 || m_db.inTransaction() || m_db.arrivedDataVersion() == m_dataVersion)
        return false;
    rereadKeepingPlace();
    return true;
}

void LabelList::rereadKeepingPlace()
{
    const QByteArray current = m_current >= 0 && m_current < m_keys.size() ? m_keys.bytesAt(m_current) : QByteArray();
    const int row = m_current;
    reopen();
    if (!locateKey(current) && row > 0 && !m_keys.isEmpty()) {
        const int kept = std::min<int>(row, int(m_keys.size()) - 1);
        setPosition(kept, false, kept == int(m_keys.size()) - 1);
    }
}

void LabelList::showKeys(KeyList keys)
{
    QScopedValueRollback changing(m_changingRows, true);
    emit rowsAboutToReset();
    m_keys = std::move(keys);
    m_current = m_keys.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_keys.isEmpty();
    m_state = ListState::Browse;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged();
}

namespace {

KeyList readKeysOf(Database &db, const ListQuery &query)
{
    Statement st(db, QStringLiteral("select QRCODE") + selectFrom + sqlWhere(query) + QStringLiteral(" order by QRCODE"));
    st.bindAll(query.params);
    KeyList keys;
    while (st.step()) {
        const QByteArrayView code = st.textBytes(0);
        keys.append(code.data(), code.size());
    }
    return keys;
}

} // namespace

KeyList LabelList::readKeys(qint64 &version)
{
    // Taken first: a change made while the codes are read makes the next own write read again.
    version = m_db.dataVersion();
    if (!m_runner || m_db.inTransaction())
        return readKeysOf(m_db, m_query);
    if (m_readerFor != m_db.openingNumber())
        m_reader.reset();
    KeyList keys;
    const ListQuery query = m_query;
    const Database &db = m_db;
    std::unique_ptr<Database> reader = std::move(m_reader);
    bool read = false;
    try {
        // A server's connection takes longer to open than the window may stand still: it is
        // opened with the read, off the window's thread.
        m_runner([&] {
            if (!reader)
                reader = db.openAnother();
            if (reader) {
                keys = readKeysOf(*reader, query);
                read = true;
            }
        });
    } catch (const DatabaseError &e) {
        // A reader the server dropped is made again on the next read.
        if (e.reason() != DatabaseError::Reason::ConnectionLost)
            m_reader = std::move(reader);
        throw;
    }
    m_reader = std::move(reader);
    m_readerFor = m_db.openingNumber();
    if (!read) // no second connection to this database (one in memory)
        return readKeysOf(m_db, m_query);
    return keys;
}

void LabelList::close()
{
    const bool wasOpen = isOpen();
    QScopedValueRollback changing(m_changingRows, true);
    if (wasOpen)
        emit rowsAboutToReset();
    m_state = ListState::Closed;
    m_keys.clear();
    m_pages.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_buffer = {};
    m_insertRow = -1;
    m_pictureFetched = false;
    m_picture.reset();
    m_shown.reset();
    if (wasOpen) {
        emit rowsReset();
        emit stateChanged();
        emit currentChanged();
    }
}

int LabelList::rowCount() const
{
    return int(m_keys.size()) + (m_state == ListState::Insert ? 1 : 0);
}

int LabelList::keyIndexOfRow(int row) const
{
    if (m_state == ListState::Insert) {
        if (row == m_insertRow)
            return -1;
        if (row > m_insertRow)
            return row - 1;
    }
    return row;
}

const LabelList::PageRow &LabelList::fetchRow(int keyIndex) const
{
    const int page = keyIndex / PageSize;
    auto it = m_pages.constFind(page);
    if (it == m_pages.constEnd()) {
        const int begin = page * PageSize;
        const int end = std::min(int(m_keys.size()), begin + PageSize);
        QVector<PageRow> rows(end - begin);
        Statement st(m_db,
                     QStringLiteral("select ") + labelTextColumnList() + selectFrom
                         + sqlWhere(m_query, QStringLiteral("QRCODE >= :pageFirst and QRCODE <= :pageLast"))
                         + QStringLiteral(" order by QRCODE"));
        st.bindAll(m_query.params);
        st.bind(QStringLiteral(":pageFirst"), textBytes(m_keys.bytesAt(begin)));
        st.bind(QStringLiteral(":pageLast"), textBytes(m_keys.bytesAt(end - 1)));
        // Both sides are in byte order. Rows another writer inserted meanwhile are skipped; a key
        // whose row is gone shows only its code and is never written from.
        const std::vector<QByteArray> keys = m_keys.range(begin, end - begin);
        for (int k = begin; k < end; ++k)
            rows[k - begin].record.setValue(LabelColumn::Code, QString::fromUtf8(keys[size_t(k - begin)]));
        int k = begin;
        while (k < end && st.step()) {
            const QByteArrayView code = st.textBytes(0);
            while (k < end && QByteArrayView(keys[size_t(k - begin)]).compare(code) < 0)
                ++k;
            if (k < end && keys[size_t(k - begin)] == code)
                rows[k++ - begin] = {LabelRecordSql::readText(st), LabelRecordSql::storedText(st), true};
        }
        if (m_pages.size() >= 64)
            m_pages.clear();
        it = m_pages.insert(page, std::move(rows));
    }
    return (*it)[keyIndex - page * PageSize];
}

std::optional<QByteArray> LabelList::fetchPicture(QByteArrayView key) const
{
    Statement st(m_db, QStringLiteral("select QRIMAGE from datalist where QRCODE = :code"));
    st.bind(QStringLiteral(":code"), textBytes(key));
    if (st.step() && !st.isNull(0))
        return st.blob(0);
    return std::nullopt;
}

LabelRecord LabelList::rowAt(int row) const
{
    if ((m_state == ListState::Insert && row == m_insertRow) || (m_state == ListState::Edit && row == m_current)) {
        LabelRecord r = m_buffer;
        r.picture.reset();
        return r;
    }
    const int k = keyIndexOfRow(row);
    if (k < 0 || k >= m_keys.size())
        return {};
    if (row == m_current)
        return shownCurrent().row.record;
    return fetchRow(k).record;
}

const LabelList::Shown &LabelList::shownCurrent() const
{
    // Kept while the record stays current, even when its page is read again for the grid: the
    // fields still show it as it was.
    const QByteArray key = m_keys.bytesAt(keyIndexOfRow(m_current));
    if (!m_shown || m_shown->key != key)
        m_shown = Shown{key, fetchRow(keyIndexOfRow(m_current))};
    return *m_shown;
}

LabelRecordSql::StoredValues LabelList::baseOf(const Shown &shown) const
{
    LabelRecordSql::StoredValues base = shown.row.stored;
    const std::optional<QByteArray> picture = currentPicture();
    base.append(picture ? QVariant(*picture) : QVariant());
    return base;
}

std::optional<QByteArray> LabelList::currentPicture() const
{
    if (isEditing())
        return m_buffer.picture;
    if (m_current < 0 || m_current >= m_keys.size())
        return std::nullopt;
    const QByteArray key = m_keys.bytesAt(m_current);
    if (!m_pictureFetched || m_pictureKey != key) {
        m_picture = fetchPicture(key);
        m_pictureKey = key;
        m_pictureFetched = true;
    }
    return m_picture;
}

LabelRecord LabelList::currentRecord() const
{
    if (isEditing())
        return m_buffer;
    if (m_current < 0)
        return {};
    LabelRecord r = rowAt(m_current);
    r.picture = currentPicture();
    return r;
}

void LabelList::setPosition(int row, bool bof, bool eof)
{
    const bool moved = row != m_current;
    const bool flagsChanged = bof != m_bof || eof != m_eof;
    if (moved)
        m_shown.reset();
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    if (flagsChanged)
        emit stateChanged(); // the flags count as state for the navigator
    if (moved)
        emit currentChanged();
}

void LabelList::first()
{
    if (!isOpen())
        return;
    completePendingEdit();
    setPosition(m_keys.isEmpty() ? -1 : 0, true, m_keys.isEmpty());
}

void LabelList::last()
{
    if (!isOpen())
        return;
    completePendingEdit();
    setPosition(m_keys.size() - 1, m_keys.isEmpty(), true);
}

void LabelList::next()
{
    if (!isOpen())
        return;
    completePendingEdit();
    if (m_keys.isEmpty())
        setPosition(-1, true, true);
    else if (m_current < m_keys.size() - 1)
        setPosition(m_current + 1, false, false);
    else
        setPosition(m_current, false, true);
}

void LabelList::prior()
{
    if (!isOpen())
        return;
    completePendingEdit();
    if (m_keys.isEmpty())
        setPosition(-1, true, true);
    else if (m_current > 0)
        setPosition(m_current - 1, false, false);
    else
        setPosition(m_current, true, false);
}

void LabelList::moveTo(int row)
{
    if (!isOpen() || row < 0 || row >= rowCount() || row == m_current)
        return;
    const int keyIndex = keyIndexOfRow(row);
    if (keyIndex < 0)
        return;
    const QString key = m_keys.at(keyIndex);
    // A write rereads the list: the record moved to is found again by its code.
    const int target = completePendingEdit() ? m_keys.indexOf(key) : keyIndex;
    if (target < 0 || target == m_current)
        return;
    // A forward move clears the begin flag, a backward one the end flag.
    setPosition(target, target > m_current ? false : m_bof, target < m_current ? false : m_eof);
}

bool LabelList::locate(const QString &code)
{
    const int row = m_keys.indexOf(code);
    if (row >= 0)
        setPosition(row, row == 0 && m_bof, false);
    return row >= 0;
}

bool LabelList::locateKey(QByteArrayView key)
{
    const int row = m_keys.indexOf(key);
    if (row >= 0)
        setPosition(row, row == 0 && m_bof, false);
    return row >= 0;
}

QByteArray LabelList::keyOfRow(int row) const
{
    const int k = keyIndexOfRow(row);
    return k >= 0 && k < m_keys.size() ? m_keys.bytesAt(k) : QByteArray();
}

void LabelList::setState(ListState state)
{
    m_state = state;
    emit stateChanged();
}

void LabelList::beginNewRecord(int row)
{
    m_rowBeforeInsert = m_current;
    m_bofBeforeInsert = m_bof;
    m_eofBeforeInsert = m_eof;
    m_buffer = {};
    m_modified = false;
    m_insertRow = row;
    m_bof = m_eof = false;
    QScopedValueRollback changing(m_changingRows, true);
    emit rowAboutToBeInserted(row);
    m_state = ListState::Insert;
    emit rowInserted(row);
    m_current = row;
    emit stateChanged();
    emit currentChanged();
}

void LabelList::insert()
{
    if (!isOpen())
        return;
    completePendingEdit();
    if (m_hooks.beforeInsert)
        m_hooks.beforeInsert();
    beginNewRecord(m_keys.isEmpty() ? 0 : m_current);
}

void LabelList::append()
{
    if (!isOpen())
        return;
    completePendingEdit();
    if (m_hooks.beforeInsert)
        m_hooks.beforeInsert();
    beginNewRecord(int(m_keys.size()));
}

void LabelList::edit()
{
    if (!isOpen() || isEditing())
        return;
    if (m_keys.isEmpty()) {
        append();
        return;
    }
    // Built on what the fields show, not on a fresh read at the first key press: a change saved
    // elsewhere after it was shown is one the user has not seen, and refuses the save.
    const Shown &shown = shownCurrent();
    if (!shown.row.found)
        throw AppError(Msg::recordNoLongerStored());
    m_asStored = baseOf(shown);
    m_buffer = shown.row.record;
    m_buffer.picture = currentPicture();
    m_shownWhenEdited = m_buffer;
    m_originalKey = shown.key;
    m_modified = false;
    setState(ListState::Edit);
}

void LabelList::cancel()
{
    if (m_state == ListState::Edit) {
        m_buffer = {};
        m_modified = false;
        setState(ListState::Browse);
        emit currentChanged();
    } else if (m_state == ListState::Insert) {
        const int row = m_insertRow;
        QScopedValueRollback changing(m_changingRows, true);
        emit rowAboutToBeRemoved(row);
        m_buffer = {};
        m_modified = false;
        m_insertRow = -1;
        m_state = ListState::Browse;
        emit rowRemoved(row);
        if (m_keys.isEmpty()) {
            m_current = -1;
            m_bof = m_eof = true;
        } else {
            m_current = std::min(row, int(m_keys.size()) - 1);
            if (m_current == m_rowBeforeInsert) {
                m_bof = m_bofBeforeInsert;
                m_eof = m_eofBeforeInsert;
            } else { // an appended record: back on the last one
                m_bof = false;
                m_eof = true;
            }
        }
        emit stateChanged();
        emit currentChanged();
    }
}

bool LabelList::completePendingEdit()
{
    if (!isEditing())
        return false;
    if (m_hooks.updateRecord)
        m_hooks.updateRecord();
    if (!m_modified) {
        cancel();
        return false;
    }
    post();
    return true;
}

void LabelList::post()
{
    if (!isEditing())
        return;
    if (m_hooks.updateRecord)
        m_hooks.updateRecord();
    if (m_buffer.code().isEmpty())
        throw AppError(Msg::codeMustNotBeEmpty());
    if (m_renderer) {
        renderPictureOf(m_buffer, m_renderer);
        emit currentPictureChanged(); // shown even when the write is refused
    }
    if (m_hooks.beforePost)
        m_hooks.beforePost(m_buffer);

    const QString code = m_buffer.code();
    const bool inserting = m_state == ListState::Insert;
    // A code left as it was keeps the bytes it is stored with.
    const QByteArray newKey = !inserting && code == QString::fromUtf8(m_originalKey) ? m_originalKey : code.toUtf8();
    KeyList keys = m_keys;
    // The commit closes this list like every query on the transaction; it is opened again below.
    try {
        LabelRecordSql::applyAndCommit(
            m_db, {inserting ? LabelRecordSql::insert(m_buffer) : LabelRecordSql::update(m_buffer, m_originalKey, &m_asStored)});
    } catch (const LabelRecordSql::NoRowChanged &) {
        // Changed or deleted elsewhere since it was shown, unless it is what a save whose answer
        // was lost left there.
        if (!storedAsSent(newKey, m_buffer))
            refuseChangedOrGone(m_originalKey, m_shownWhenEdited, false);
    } catch (const DatabaseError &e) {
        // A connection gone before the answer, or a save repeated after it: what is stored says
        // whether it was saved.
        const bool lost = e.reason() == DatabaseError::Reason::ConnectionLost;
        bool saved = false;
        if (lost || e.isDuplicate()) {
            try {
                saved = storedAsSent(newKey, m_buffer)
                    && (inserting || newKey == m_originalKey || !LabelRecordSql::read(m_db, m_originalKey));
            } catch (const DatabaseError &unknown) {
                if (lost)
                    throw AppError(Msg::withEngineText(Msg::saveOutcomeUnknown(code), unknown.engineText()));
                throw;
            }
        }
        if (!saved)
            LabelRecordSql::refuseNamingCode(code, e);
    }
    m_lastWrittenCode = code;
    if (!inserting)
        keys.remove(m_originalKey);
    if (matchesQuery(newKey))
        keys.insertInOrder(newKey);
    reopenAfterOwnWrite(std::move(keys));
    if (m_hooks.afterPost)
        m_hooks.afterPost();
}

void LabelList::deleteCurrent()
{
    if (!isOpen())
        return;
    if (m_state == ListState::Insert) {
        cancel();
        return;
    }
    if (m_keys.isEmpty())
        throw AppError(Msg::cannotDeleteFromEmptyList());
    // The record as it was shown, by its code: one changed or deleted elsewhere since is kept.
    QByteArray key;
    LabelRecordSql::StoredValues base;
    LabelRecord shown;
    if (m_state == ListState::Edit) {
        key = m_originalKey;
        base = m_asStored;
        shown = m_shownWhenEdited;
        cancel();
    } else {
        const Shown &current = shownCurrent();
        key = current.key;
        shown = current.row.record;
        if (!current.row.found)
            refuseChangedOrGone(key, shown, true);
        base = baseOf(current);
    }
    KeyList keys = m_keys;
    try {
        LabelRecordSql::applyAndCommit(m_db, {LabelRecordSql::remove(key, &base)});
    } catch (const LabelRecordSql::NoRowChanged &) {
        refuseChangedOrGone(key, shown, true);
    } catch (const DatabaseError &e) {
        // Gone is what was asked for, whether or not the answer arrived.
        if (e.reason() == DatabaseError::Reason::ConnectionLost && !LabelRecordSql::read(m_db, key)) {
            // settled: deleted
        } else if (e.reason() == DatabaseError::Reason::NoRights) {
            throw AppError(Msg::withEngineText(Msg::noRightToDelete(QString::fromUtf8(key)), e.engineText()));
        } else {
            throw;
        }
    }
    keys.remove(key);
    reopenAfterOwnWrite(std::move(keys));
    if (m_hooks.afterPost)
        m_hooks.afterPost();
}

bool LabelList::matchesQuery(QByteArrayView key) const
{
    if (m_query.condition.isEmpty())
        return true;
    Statement st(m_db, QStringLiteral("select 1") + selectFrom + sqlWhere(m_query, QStringLiteral("QRCODE = :key")));
    st.bindAll(m_query.params);
    st.bind(QStringLiteral(":key"), textBytes(key));
    return st.step();
}

void LabelList::reopenAfterOwnWrite(KeyList keys)
{
    // Reading 100,000 codes again costs more than the write: the list's own change is applied
    // to the codes it had, unless another program or copy has changed the file meanwhile.
    try {
        if (m_db.dataVersion() != m_dataVersion) {
            reopen();
            return;
        }
    } catch (const DatabaseError &) {
        // The write is stored: the list shows it as this write left it, and reads itself again
        // when others' changes are next followed.
        close();
        showKeys(std::move(keys));
        m_dataVersion = -1;
        return;
    }
    close();
    showKeys(std::move(keys));
}

bool LabelList::storedAsSent(QByteArrayView key, const LabelRecord &sent)
{
    const std::optional<LabelRecord> stored = LabelRecordSql::read(m_db, key);
    return stored && *stored == sent;
}

void LabelList::refuseChangedOrGone(const QByteArray &key, const LabelRecord &shown, bool deleting)
{
    const QString code = QString::fromUtf8(key);
    const std::optional<LabelRecord> stored = LabelRecordSql::read(m_db, key);
    // What the list shows of it is old: read again, so that a cancel shows what is stored.
    m_pages.clear();
    m_shown.reset();
    if (!isEditing()) {
        try {
            rereadKeepingPlace();
        } catch (const AppError &) {
            // the refusal is what the user must hear
        }
    }
    if (!stored)
        throw AppError(deleting ? Msg::deleteRefusedGone(code) : Msg::recordDeletedElsewhere(code));
    const QString storedNow = LabelRecordSql::differences(shown, *stored);
    throw AppError(deleting ? Msg::deleteRefusedChanged(code, storedNow) : Msg::recordChangedElsewhere(code, storedNow));
}

void LabelList::setValue(LabelColumn column, const TextValue &value)
{
    if (!isEditing() || column == LabelColumn::Picture)
        return;
    m_buffer.setValue(column, value);
    m_modified = true;
    emit currentValuesChanged();
}

void LabelList::setPicture(const std::optional<QByteArray> &picture)
{
    if (!isEditing())
        return;
    m_buffer.picture = picture;
    m_modified = true;
    emit currentPictureChanged();
}
