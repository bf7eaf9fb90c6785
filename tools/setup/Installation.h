#pragma once
// Installation folders of the register: settings file, main database behind
// a private server, manual database; and the administrative rows other
// programs of the suite would normally keep (users, workstations, units).
#include <QString>
#include <memory>

class Connection;

// Makes a new installation in folder (which must not exist or be empty):
// TELVORIM.INI naming 127.0.0.1/<port>, the server's root with the alias
// "telvorim", the main database with every table, and TUTORIAL.BD.
// port 0 takes a free loopback port.
void createInstallation(const QString &folder, int port = 0,
                        const QString &listenAddress = QStringLiteral("127.0.0.1"));

// Makes folder (which may already hold the programs) a workstation of the
// server at serverAddress ("192.168.0.10/3051"): TELVORIM.INI naming it, and
// the manual TUTORIAL.BD with the suite's pages when the folder has none yet
// (an existing manual and the operators' pages in it are kept).
// With passwordFile (the server's servidor/sysdba.senha, copied over), the
// workstation attaches with that password, kept in its sysdba.senha for the
// operators' group alone.
void prepareWorkstation(const QString &folder, const QString &serverAddress, const QString &passwordFile = {});

// The group of the operators on an installed machine: they write the manual
// and read the server's password, and nothing else of the register's.
inline const char *const OperatorsGroupName = "telvorim-operadores";

// The main database of an installation: through its server when it runs
// (a file the server holds must not be opened embedded), embedded otherwise.
std::unique_ptr<Connection> openMainDatabase(const QString &folder);

// The manual database TUTORIAL.BD, always embedded.
std::unique_ptr<Connection> openManualDatabase(const QString &folder);

// The access string that grants the chosen rights to users whose upper-cased
// name starts with initial: the register right at position 2, the financial
// right at position 24 (a right is held where code - (position + 1) equals
// the initial's code, modulo 256).
QString accessString(QChar initial, bool registerRight, bool financialRight);

// Stores a user as the login looks it up: name and password upper-cased
// (a to z only) and scrambled. Names longer than 15 or passwords longer
// than 6 characters could never log in and are refused.
void addUser(Connection &db, const QString &name, const QString &password, bool registerRight, bool financialRight);

// A workstation row for user (stored as given; the claim compares upper-cased).
void addStation(Connection &db, const QString &code, const QString &user, const QString &databaseName);

void addUnit(Connection &db, const QString &unit);
