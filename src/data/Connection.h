#pragma once
// One attachment to a Firebird database through Qt's QIBASE driver, with the
// name=value parameters the suite's programs use.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

class DbError;
class FirebirdSession;
class QSqlError;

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

    // Full path of the client library to load before the driver; empty for
    // the system's own libfbclient.
    const QString &clientLibrary() const { return m_clientLibrary; }
    void setClientLibrary(const QString &path) { m_clientLibrary = path; }

    // Attach (throws DbError) or detach. Attaching an attached connection does nothing.
    void open();
    void close();
    bool isOpen() const;

    // Runs one statement that returns no rows in a transaction of its own
    // and commits it; the number of rows affected (0 for DDL). Throws DbError.
    int executeDirect(const QString &sql, const QVariantList &values = {});

    // The first value of the first row of a query, as the driver gives it
    // (null when there is no row); the statement ends at once. Throws DbError.
    QVariant selectValue(const QString &sql, const QVariantList &values = {});

    // The attached Qt database (opens it first when needed).
    QSqlDatabase database();

    // The same database through the client library's own interface, where
    // the record sets read (attached on first use).
    FirebirdSession &firebird();

    // The error a failure of the Qt driver stands for. A lost connection
    // lets both attachments go, so that the next use attaches again.
    DbError failure(const QSqlError &error);
    void dropAttachments();

private:
    // Prepares, binds and runs one statement; throws DbError.
    QSqlQuery run(const QString &sql, const QVariantList &values);

    QString m_name;
    QString m_qtName; // unique per object: several connections share one suite name
    QList<QPair<QString, QString>> m_params;
    QString m_clientLibrary;
    std::unique_ptr<FirebirdSession> m_firebird;
    bool m_lost = false; // the attachment died: a new one at the next use
};

// Refuses, with DbError, a text the Windows-1252 columns could not hold:
// the operator gets a clear message instead of the server's transliteration error.
void checkStorableText(const QString &text);
void checkStorableValues(const QVariantList &values);
