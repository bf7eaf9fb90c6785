#pragma once
// One attachment to a Firebird database through the client library's own
// interface, for reads and writes, with the name=value parameters the
// suite's programs use.
#include "data/DbError.h"
#include "data/Transaction.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class FirebirdSession;

class Connection {
public:
    // connectionName is the suite's name for the connection ("TelvDados",
    // "IBConnection"); database is the Database parameter.
    Connection(const QString &connectionName, const QString &database);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &connectionName() const { return m_name; }

    // Parameters are found by name without regard to case.
    QString param(const QString &name) const;
    void setParam(const QString &name, const QString &value);

    // Full path of the client library to load; empty for the system's own libfbclient.
    const QString &clientLibrary() const { return m_clientLibrary; }
    void setClientLibrary(const QString &path) { m_clientLibrary = path; }

    // Attach (throws DbError) or detach. Attaching an attached connection does nothing.
    void open();
    void close();
    bool isOpen() const;

    // Runs one statement in a write transaction of its own and commits it;
    // the number of rows affected (0 for DDL). Throws DbError.
    int executeDirect(const QString &sql, const SqlValues &values = {});

    // The first value of the first row of a query (null when there is no
    // row), read committed. Throws DbError.
    QVariant selectValue(const QString &sql, const SqlValues &values = {});
    // Every row of a query, read committed; columns gets the column names.
    QList<QVector<QVariant>> selectRows(const QString &sql, const SqlValues &values = {},
                                        QStringList *columns = nullptr);

    // The attachment, through the client library's own interface.
    FirebirdSession &firebird();

    // The attachment is gone: the next use attaches again.
    void dropAttachment();

    // Runs action, which reads or writes in transactions of its own. An
    // attachment that died while the program was idle (the server restarted
    // or restored) fails at its first use: then the action runs once more
    // on a new attachment, so the operator sees nothing of it. A server
    // still away fails the second attach, which is reported as before.
    template <typename Action>
    auto reattaching(Action action) -> decltype(action())
    {
        const bool wasAttached = isOpen();
        try {
            return action();
        } catch (const DbError &error) {
            if (!wasAttached || !error.connectionLost())
                throw;
        }
        open();
        return action();
    }

private:
    QString m_name;
    QList<QPair<QString, QString>> m_params;
    QString m_clientLibrary;
    std::unique_ptr<FirebirdSession> m_firebird;
    bool m_lost = false; // the attachment died: a new one at the next use
};

// Refuses, with DbError, a text the Windows-1252 columns could not hold:
// the operator gets a clear message instead of the server's transliteration error.
void checkStorableText(const QString &text);
void checkStorableValues(const SqlValues &values);
