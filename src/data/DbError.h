#pragma once
// The one error type for everything the database (or its client library) refuses.
#include <QString>
#include <stdexcept>

class QSqlError;

class DbError : public std::runtime_error {
public:
    // kind: our name for the kind of failure, shown after "Classe: ";
    // serverText: the server's (or client library's) own text, shown after "Erro: ".
    DbError(const QString &kind, const QString &serverText, const QString &sqlCode = {});

    static DbError fromSql(const QSqlError &error);

    const QString &kind() const { return m_kind; }
    const QString &serverText() const { return m_serverText; }
    const QString &sqlCode() const { return m_sqlCode; }

private:
    QString m_kind;
    QString m_serverText;
    QString m_sqlCode;
};
