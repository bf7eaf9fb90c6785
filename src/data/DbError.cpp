/*
 * Builds the text of DbError's what(): the server's text when there is one, otherwise the kind's
 * name from nameOf(), which also supplies kindName().
 */
#include "data/DbError.h"

namespace {
QString nameOf(DbErrorKind kind)
{
    switch (kind) {
    case DbErrorKind::Connection: return QStringLiteral("ConnectionError");
    case DbErrorKind::Statement: return QStringLiteral("StatementError");
    case DbErrorKind::Transaction: return QStringLiteral("TransactionError");
    case DbErrorKind::ClientLibrary: return QStringLiteral("ClientLibraryError");
    case DbErrorKind::TextEncoding: return QStringLiteral("TextEncodingError");
    }
    // Reached only for a value outside the listed enumerators, since the switch returns for each
    // of them.
    return QStringLiteral("DatabaseError");
}
} // namespace

DbError::DbError(DbErrorKind kind, const QString &serverText, const QString &sqlCode)
    : std::runtime_error(serverText.isEmpty() ? nameOf(kind).toStdString() : serverText.toStdString()),
      m_kind(kind),
      m_serverText(serverText),
      m_sqlCode(sqlCode)
{
}

QString DbError::kindName() const
{
    return nameOf(m_kind);
}
