#include "data/DbError.h"

#include <QSqlError>

DbError::DbError(const QString &kind, const QString &serverText, const QString &sqlCode)
    : std::runtime_error(serverText.isEmpty() ? kind.toStdString() : serverText.toStdString()),
      m_kind(kind),
      m_serverText(serverText),
      m_sqlCode(sqlCode)
{
}

DbError DbError::fromSql(const QSqlError &error)
{
    QString kind;
    switch (error.type()) {
    case QSqlError::ConnectionError: kind = QStringLiteral("ConnectionError"); break;
    case QSqlError::StatementError: kind = QStringLiteral("StatementError"); break;
    case QSqlError::TransactionError: kind = QStringLiteral("TransactionError"); break;
    default: kind = QStringLiteral("DatabaseError"); break;
    }
    // -902: the connection to the server is gone (network, shutdown).
    if (error.nativeErrorCode() == QLatin1String("-902"))
        kind = QStringLiteral("ConnectionError");
    // The server's own lines when there are any; the driver's words otherwise.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return DbError(kind, text, error.nativeErrorCode());
}
