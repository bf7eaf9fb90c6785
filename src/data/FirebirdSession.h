#pragma once
// One attachment through the Firebird client library's own interface
// (firebird/Interface.h), in the Windows-1252 character set of the columns,
// for reads and writes alike. Statements are prepared once per attachment
// and kept. The client library is the one the connection names, loaded here
// by its path.
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatement;
class IStatus;
class FbException;
class ThrowStatusWrapper;
} // namespace Firebird

class DbError;

// Seconds a write waits for a row another transaction holds before it is
// refused as a lock conflict.
inline constexpr int LockTimeoutSeconds = 5;

class FirebirdSession {
public:
    struct Params {
        QString database;
        QString user;
        QString password;
        QString role;
        QString clientLibrary;      // empty: the system's libfbclient
        QString config;             // firebird.conf lines for this attachment alone (isc_dpb_config)
        std::function<void()> lost; // told when the connection is found lost
    };
    explicit FirebirdSession(Params params);
    ~FirebirdSession();
    FirebirdSession(const FirebirdSession &) = delete;
    FirebirdSession &operator=(const FirebirdSession &) = delete;

    Firebird::IMaster *master();
    // Attached on first use, and again after the connection was lost. Throws DbError.
    Firebird::IAttachment *attachment();
    bool attached() const { return m_attachment != nullptr; }
    // Read committed sees each statement's moment; a snapshot lets two
    // statements see one state of the database.
    // A read of its own starts its transaction; the shared one is kept open.
    enum class Isolation { ReadCommitted, Snapshot, Shared };
    Firebird::ITransaction *startRead(Isolation isolation);
    // A read-only read-committed transaction kept open for the reads that
    // need no moment of their own: no start and commit per read. Firebird 3
    // counts such a transaction as committed, so it holds nothing back.
    Firebird::ITransaction *sharedRead();
    // transaction is still the shared read one (not dropped meanwhile).
    bool stillShared(const Firebird::ITransaction *transaction) const
    {
        return transaction && transaction == m_sharedRead;
    }
    // After a failure in it: rolled back and let go; the next read starts another.
    void dropSharedRead();
    // The database's oldest active transaction, asked of the server at most
    // once a minute: no write that a read from now on may miss comes from an
    // older one. Renewed so that the bound stays recent and what a refresh
    // lists stays small.
    qint64 sharedSince();
    // Read committed, waiting LockTimeoutSeconds at most for a locked row.
    Firebird::ITransaction *startWrite();
    void detach();
    // Empty while the server answers (attaching when needed); otherwise why not.
    QString unreachable();

    // A statement prepared on this attachment: kept for the next use of the
    // same text (but for DDL, which is freed after its one use).
    class Prepared {
    public:
        Prepared(FirebirdSession *session, QString sql, Firebird::IStatement *statement, bool kept);
        Prepared(Prepared &&other) noexcept;
        Prepared(const Prepared &) = delete;
        Prepared &operator=(const Prepared &) = delete;
        ~Prepared();
        Firebird::IStatement *operator->() const { return m_statement; }
        Firebird::IStatement *get() const { return m_statement; }
        // Something went wrong with it: not kept for the next use.
        void discard();

    private:
        FirebirdSession *m_session;
        QString m_sql;
        Firebird::IStatement *m_statement;
        bool m_kept;
    };
    Prepared prepare(Firebird::ITransaction *transaction, const QString &sql, Firebird::ThrowStatusWrapper &status);
    // The statement is still the one kept for sql (not freed with the others).
    bool keeps(const QString &sql, const Firebird::IStatement *statement) const
    {
        return m_statements.value(sql) == statement;
    }

    // The error a failure of the client library stands for; a lost
    // connection drops the attachment, so the next use attaches again.
    DbError error(const Firebird::FbException &failure);

    // Round trips are what an action costs over a network: how many
    // statements were prepared here (the rest were kept ones).
    int preparedCount() const { return m_prepared; }

private:
    void dropStatements();

    Params m_params;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_sharedRead = nullptr;
    qint64 m_sharedSince = -1;
    QElapsedTimer m_sinceAge;
    QHash<QString, Firebird::IStatement *> m_statements;
    int m_prepared = 0;
};

// The client library's own end of the process: fb_shutdown_callback with the
// confirmation mask. handler gets Firebird's reason (negative for a signal)
// and returns true to let the client shut down, false to veto it.
// False when the client library cannot be loaded.
bool onClientShutdown(const QString &clientLibrary, std::function<bool(int reason)> handler);
