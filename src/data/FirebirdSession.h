#pragma once
// One attachment through the Firebird client library's own interface
// (firebird/Interface.h), in the Windows-1252 character set of the columns,
// with read-only transactions of the isolation each read needs. The client
// library is the one the connection names, loaded here by its path.
#include <QString>

#include <functional>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatus;
class FbException;
} // namespace Firebird

class DbError;

class FirebirdSession {
public:
    struct Params {
        QString database;
        QString user;
        QString password;
        QString role;
        QString clientLibrary;      // empty: the system's libfbclient
        std::function<void()> lost; // told when the connection is found lost
    };
    explicit FirebirdSession(Params params);
    ~FirebirdSession();
    FirebirdSession(const FirebirdSession &) = delete;
    FirebirdSession &operator=(const FirebirdSession &) = delete;

    Firebird::IMaster *master();
    // Attached on first use, and again after the connection was lost. Throws DbError.
    Firebird::IAttachment *attachment();
    // Read committed sees each statement's moment; a snapshot lets two
    // statements see one state of the database.
    enum class Isolation { ReadCommitted, Snapshot };
    Firebird::ITransaction *startRead(Isolation isolation);
    void detach();
    // Empty while the server answers (attaching when needed); otherwise why not.
    QString unreachable();

    // The error a failure of the client library stands for; a lost
    // connection drops the attachment, so the next use attaches again.
    DbError error(const Firebird::FbException &failure);

private:
    Params m_params;
    Firebird::IAttachment *m_attachment = nullptr;
};

// The client library's own end of the process: fb_shutdown_callback with the
// confirmation mask. handler gets Firebird's reason (negative for a signal)
// and returns true to let the client shut down, false to veto it.
// False when the client library cannot be loaded.
bool onClientShutdown(const QString &clientLibrary, std::function<bool(int reason)> handler);
