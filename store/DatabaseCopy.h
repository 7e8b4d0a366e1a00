#pragma once

#include "core/Progress.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class Database;

// Copies every label record with its picture, byte for byte, from one label database to another
// (file or server, either way), in one transaction of the target: it holds all of them or none.
class DatabaseCopy
{
public:
    // Records sent in one statement.
    static constexpr int BatchSize = 200;

    DatabaseCopy(Database &from, Database &to) : m_from(from), m_to(to) {}

    // Throws AppError for a target that holds records (unless replacing them), for records a
    // server cannot store (text that is not UTF-8, values over 255 characters; all of them
    // named), and for any database error. Returns the number
    // of records copied, or -1 when the progress stopped it (nothing is kept then).
    qint64 run(bool replace, const Progress &progress = {});

    // Codes of records whose text the server would refuse: not UTF-8, or holding a NUL.
    QList<QByteArray> codesNotText();
    // Records with a value longer than a server's column holds, one a line: code, column, length.
    QStringList valuesTooLong();

private:
    Database &m_from;
    Database &m_to;
};
