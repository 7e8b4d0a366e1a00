#pragma once

#include "store/DatabasePlace.h"

#include <QString>

// Where the label list lives for a program folder: on the server named by the first line of
// server.txt when that file is there, else in the label file. The line is a libpq connection
// string, URI or service name; a password belongs in ~/.pgpass or the service file, not here.
namespace ServerSetting {

inline QString fileName()
{
    return QStringLiteral("server.txt");
}

// Throws AppError, saying why, when server.txt is there but cannot be read, names no server,
// is not a connection libpq understands, or holds a password that others may read.
DatabasePlace placeIn(const QString &programFolder);

} // namespace ServerSetting
