#pragma once
// Users, workstations and units of an installation, as the administrator
// keeps them with the set-up tool: each change is checked first, so that a
// duplicate or a missing user gets a clear message instead of the server's
// error (which would show a scrambled name).
#include <QString>
#include <QStringList>
#include <optional>

class Connection;

// The main database's name given to a station when none is named.
inline const char *const DefaultStationDatabase = "telvorim";

// A stored user name or password in plain text again (the scrambling is a
// bit rotation, so it can be undone); empty for a text that is no scrambled form.
QString unscrambleText(const QString &scrambled);

struct UserRow {
    QString name; // upper-cased, as the login compares it
    bool registerRight = false;
    bool financialRight = false;
    QStringList stations;
};

struct StationRow {
    QString code;
    QString user;
    QString databaseName;
    bool inUse = false;
};

QList<UserRow> listUsers(Connection &db);
QList<StationRow> listStations(Connection &db);

// Rights and password left out stay as they are. Throws SetupError for an unknown user.
void changeUser(Connection &db, const QString &name, const std::optional<QString> &password,
                std::optional<bool> registerRight, std::optional<bool> financialRight);

// Refused while a station names the user.
void removeUser(Connection &db, const QString &name);

void changeStation(Connection &db, const QString &code, const std::optional<QString> &user,
                   const std::optional<QString> &databaseName);
void removeStation(Connection &db, const QString &code);

// True when a user of that name (upper-cased and scrambled) is stored.
bool userExists(Connection &db, const QString &name);
