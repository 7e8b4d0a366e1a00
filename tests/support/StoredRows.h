#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// Reads what is committed in a label database through a connection of its own.
namespace StoredRows {

struct Row
{
    QStringList text; // QRCODE, JML, INFO1..INFO5 ("<null>" for NULL)
    QByteArray picture;
    bool pictureIsNull = true;
};

inline QMap<QString, Row> read(const QString &file, const char *table = "datalist")
{
    QMap<QString, Row> rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("select QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from ") + table;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < 7; ++i)
            row.text << (sqlite3_column_type(st, i) == SQLITE_NULL
                             ? QStringLiteral("<null>")
                             : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
        row.pictureIsNull = sqlite3_column_type(st, 7) == SQLITE_NULL;
        row.picture = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 7)), sqlite3_column_bytes(st, 7));
        // The print list may hold the same code several times.
        rows.insert(rows.contains(row.text[0]) ? row.text[0] + QStringLiteral("#%1").arg(++n) : row.text[0], row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

inline QStringList codes(const QString &file)
{
    return read(file).keys();
}

} // namespace StoredRows
