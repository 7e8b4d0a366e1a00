#pragma once

#include <QString>

// Where the label list lives: the label file, or a database server named by a libpq connection
// string, URI or service name. A password is never part of a place: libpq finds it, or the user
// is asked and it stays in the connection's memory.
struct DatabasePlace
{
    enum class Kind : unsigned char { File, Server };
    Kind kind = Kind::File;
    QString address;

    static DatabasePlace file(const QString &path) { return {Kind::File, path}; }
    static DatabasePlace server(const QString &connection) { return {Kind::Server, connection}; }
    // A URI of the server ("postgresql://..." or "postgres://...") or else a file path, as the
    // command line takes them.
    static DatabasePlace fromArgument(const QString &text)
    {
        const bool uri = text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
        return uri ? server(text) : file(text);
    }
    bool isServer() const { return kind == Kind::Server; }
};
