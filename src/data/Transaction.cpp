#include "data/Transaction.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FirebirdMessage.h"
#include "data/FirebirdSession.h"

using namespace Firebird;

Transaction::Transaction(Connection &connection) : m_connection(&connection)
{
    m_connection->open();
    m_transaction = m_connection->firebird().startWrite();
}

Transaction::~Transaction()
{
    if (m_transaction)
        rollback();
}

int Transaction::perform(const QString &sql, const SqlValues &values, bool count)
{
    checkStorableText(sql);
    checkStorableValues(values);
    if (!m_transaction)
        throw DbError(DbErrorKind::Transaction, QStringLiteral("A transação já terminou."));
    FirebirdSession &session = m_connection->firebird();
    ThrowStatusWrapper status(session.master()->getStatus());
    try {
        const int affected = FbMessage::runStatement(session, m_transaction, status, sql, values, count);
        status.dispose();
        return affected;
    } catch (const FbException &failure) {
        const DbError error = session.error(failure);
        status.dispose();
        if (error.connectionLost())
            rollback();
        throw error;
    } catch (...) {
        status.dispose();
        throw;
    }
}

void Transaction::run(const QString &sql, const SqlValues &values)
{
    perform(sql, values, false);
}

int Transaction::execute(const QString &sql, const SqlValues &values)
{
    return perform(sql, values, true);
}

QVector<QVariant> Transaction::firstRow(const QString &sql, const SqlValues &values)
{
    checkStorableText(sql);
    checkStorableValues(values);
    if (!m_transaction)
        throw DbError(DbErrorKind::Transaction, QStringLiteral("A transação já terminou."));
    FirebirdSession &session = m_connection->firebird();
    ThrowStatusWrapper status(session.master()->getStatus());
    try {
        const QList<QVector<QVariant>> rows =
            FbMessage::selectRows(session, m_transaction, status, sql, values, 1, nullptr);
        status.dispose();
        return rows.isEmpty() ? QVector<QVariant>() : rows.first();
    } catch (const FbException &failure) {
        const DbError error = session.error(failure);
        status.dispose();
        if (error.connectionLost())
            rollback();
        throw error;
    } catch (...) {
        status.dispose();
        throw;
    }
}

void Transaction::commit()
{
    if (!m_transaction)
        throw DbError(DbErrorKind::Transaction, QStringLiteral("A transação já terminou."));
    FirebirdSession &session = m_connection->firebird();
    ThrowStatusWrapper status(session.master()->getStatus());
    try {
        m_transaction->commit(&status);
        m_transaction = nullptr;
        status.dispose();
    } catch (const FbException &failure) {
        const DbError error = session.error(failure);
        status.dispose();
        rollback();
        throw error;
    }
}

void Transaction::rollback()
{
    if (!m_transaction)
        return;
    ITransaction *transaction = m_transaction;
    m_transaction = nullptr;
    FirebirdSession &session = m_connection->firebird();
    ThrowStatusWrapper status(session.master()->getStatus());
    try {
        transaction->rollback(&status);
    } catch (const FbException &) {
        transaction->release(); // the connection is gone with it
    }
    status.dispose();
}
