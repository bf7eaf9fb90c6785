#pragma once
// A private Firebird server for one installation folder: its own root with
// configuration, security database (sysdba/qelvandor) and lock folder, on a
// loopback port. Nothing of the machine's own Firebird set-up is touched.
#include <QString>
#include <QStringList>

class FirebirdServer {
public:
    // installFolder: the installation folder (with or without closing separator).
    explicit FirebirdServer(const QString &installFolder);

    QString root() const;             // <folder>/servidor/
    QString mainDatabaseFile() const; // <folder>/dados/telvorim.bd, the alias "telvorim"

    // Writes the server's root for the given port and builds its security
    // database with sysdba. The server must be stopped. It listens on
    // listenAddress only: the loopback address, or one the workstations of
    // the network reach ("0.0.0.0" for every address of the machine). A
    // server reachable from other machines never takes the suite's fixed
    // password: sysdba gets a new one, kept in passwordFile() for the
    // owner alone. Wire encryption is required either way, and the server
    // opens no database outside the installation's dados/.
    void prepare(int port, const QString &listenAddress = QStringLiteral("127.0.0.1")) const;

    // <root>/sysdba.senha: sysdba's password when it is not the suite's own.
    QString passwordFile() const;
    // The password the tool attaches with: the file's, or the suite's fixed one.
    QString sysdbaPassword() const;

    // The address written in the configuration (RemoteBindAddress).
    QString listenAddress() const;
    // Where this machine reaches the server: 127.0.0.1 unless the server
    // listens on one other address only.
    QString localAddress() const;
    // Where the running server really listens, read from the kernel's
    // socket table ("0.0.0.0:3051"); the configured address when none is found.
    QString listenDescription() const;

    // The port written in the root's configuration (0 when there is none).
    int port() const;

    // Process id of the running server, or 0.
    qint64 runningPid() const;

    // Starts the server in the background and waits until it accepts
    // connections. False (and nothing started) when it already runs.
    bool start() const;

    // Stops it; false when it was not running.
    bool stop() const;

private:
    QString m_folder;
};

// The suite's fixed sysdba password, kept by installations that only
// loopback reaches (the suite's other programs expect it there).
inline const char *const FixedSysdbaPassword = "qelvandor";

// True for 127.x.x.x, "localhost" and ::1.
bool isLoopbackAddress(const QString &address);

// A loopback port nobody listens on now.
int freeLoopbackPort();

// True when something accepts connections on host:port (an IPv4 address).
bool portAcceptsConnections(int port, const QString &host = QStringLiteral("127.0.0.1"));

// Embedded attachments of this process (the set-up tool's own, the tests')
// keep their lock files in a folder of the user's own, <temp>/telvorim-firebird-<uid>,
// instead of the machine's /tmp/firebird, which Debian keeps to the firebird
// group. Call before the first attachment; a FIREBIRD_LOCK already set is
// kept. Throws SetupError when that folder belongs to someone else.
void usePrivateLockFolder();

// Runs isql-fb with script on its standard input, with extra environment
// (NAME=value entries); throws SetupError with isql's output on failure.
void runIsql(const QString &script, const QStringList &environment = {});
