#pragma once
// The one error type for everything the database (or its client library) refuses.
#include <QString>
#include <stdexcept>

// What kind of failure: told apart in code by this, shown by kindName().
enum class DbErrorKind {
    Connection,    // the attach failed or the server is gone
    Statement,     // the server refused a statement
    Transaction,   // a transaction could not start, commit or roll back
    ClientLibrary, // the client library cannot be loaded or lacks an entry
    TextEncoding,  // a text the Windows-1252 columns cannot hold
};

class DbError : public std::runtime_error {
public:
    // serverText: the server's (or client library's) own text, shown after "Erro: ".
    DbError(DbErrorKind kind, const QString &serverText, const QString &sqlCode = {});

    DbErrorKind kind() const { return m_kind; }
    // The kind's name, shown after "Classe: " ("ConnectionError", ...).
    QString kindName() const;
    bool connectionLost() const { return m_kind == DbErrorKind::Connection; }
    const QString &serverText() const { return m_serverText; }
    const QString &sqlCode() const { return m_sqlCode; }

private:
    DbErrorKind m_kind;
    QString m_serverText;
    QString m_sqlCode;
};
