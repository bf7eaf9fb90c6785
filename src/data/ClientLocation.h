#pragma once
// Where the main database and its client library are: the location file
// CaminhoGDS.txt of the installation folder and the server address.
#include <QString>
#include <stdexcept>

class Connection;
class DbError;

inline const char *const LocationFileName = "CaminhoGDS.txt";
inline const char *const ClientLibraryFileName = "libfbclient.so.2";
inline const char *const MainDatabaseAlias = ":telvorim";
inline constexpr int LocationLineLimit = 100;
// The server's sysdba password, on a workstation of a server that other
// machines reach (such a server never takes the suite's fixed one).
inline const char *const StationPasswordFileName = "sysdba.senha";

// The first line of the location file of installFolder (which ends with a
// separator), at most 100 characters and otherwise unchanged; empty when the
// file is missing or cannot be read.
QString readLocationLine(const QString &installFolder);

// Folder from the line, a separator when it lacks one and is shorter than
// 100 characters, then the library file name; empty for an empty line.
QString clientLibraryPath(const QString &locationLine);

// The Database parameter of the main connections.
QString mainDatabaseName(const QString &serverAddress);

// The operator's message when the main database cannot be attached.
QString connectionFailureMessage(const QString &serverAddress, const DbError &error);

// Raised when a main connection cannot attach; what the operator is shown.
class ConnectionFailure : public std::runtime_error {
public:
    explicit ConnectionFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }
private:
    QString m_message;
};

// The password in the installation's sysdba.senha; empty when there is no
// such file. Throws DbError when it is there but cannot be read.
QString readStationPassword(const QString &installFolder);

// Points a main connection at the server and attaches it; throws
// ConnectionFailure with the operator's message.
void connectMainDatabase(Connection &connection, const QString &installFolder, const QString &serverAddress);
