/*
 * Wraps one Firebird write transaction on a Connection. The constructor opens the connection and
 * starts the transaction, the statement methods run inside it, and commit or rollback end it; the
 * destructor rolls back whatever leaves without a commit. Every statement goes through
 * statement(), which checks the text and values, refuses to run once the transaction has ended,
 * counts the write and turns Firebird exceptions into DbError, rolling back when the connection is
 * lost. After either end m_transaction is null: commit and further statements then throw, and
 * rollback returns at once.
 */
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

template <typename Result, typename Body>
Result Transaction::statement(const QString &sql, const SqlValues &values, Body body)
{
    checkStorableText(sql);
    checkStorableValues(values);
    if (!m_transaction)
        throw DbError(DbErrorKind::Transaction, QStringLiteral("A transação já terminou."));
    FirebirdSession &session = m_connection->firebird();
    // The status object is disposed on the success path and in both catch paths, whatever the body
    // throws.
    ThrowStatusWrapper status(session.master()->getStatus());
    m_connection->countWriteSent();
    try {
        Result result = body(session, status);
        status.dispose();
        return result;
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

int Transaction::perform(const QString &sql, const SqlValues &values, Answer answer)
{
    return statement<int>(sql, values, [&](FirebirdSession &session, ThrowStatusWrapper &status) {
        // With Returned, the value is what runReturning gives, cast to int; the other answers run
        // the statement and ask for a row count only with Count.
        return answer == Answer::Returned
                 ? int(FbMessage::runReturning(session, m_transaction, status, sql, values))
                 : FbMessage::runStatement(session, m_transaction, status, sql, values, answer == Answer::Count);
    });
}

void Transaction::run(const QString &sql, const SqlValues &values)
{
    perform(sql, values, Answer::None);
}

int Transaction::execute(const QString &sql, const SqlValues &values)
{
    return perform(sql, values, Answer::Count);
}

bool Transaction::changesARow(const QString &sql, const SqlValues &values)
{
    // Firebird 3 refuses RETURNING on a statement that changes several rows
    // ("multiple rows in singleton select") and undoes it whole: such a one
    // is run again plainly and counted.
    try {
        // One changed row yields 1, so the result is true; none yields 0, so false. Any error
        // other than -811, or a lost connection, is rethrown without the second run.
        return perform(sql + QStringLiteral(" returning 1"), values, Answer::Returned) > 0;
    } catch (const DbError &error) {
        if (error.connectionLost() || error.sqlCode() != QLatin1String("-811"))
            throw;
    }
    return perform(sql, values, Answer::Count) > 0;
}

QVector<QVariant> Transaction::firstRow(const QString &sql, const SqlValues &values)
{
    return statement<QVector<QVariant>>(sql, values, [&](FirebirdSession &session, ThrowStatusWrapper &status) {
        const QList<QVector<QVariant>> rows =
            FbMessage::selectRows(session, m_transaction, status, sql, values, 1, nullptr);
        // At most one row is fetched; no row gives an empty vector.
        return rows.isEmpty() ? QVector<QVariant>() : rows.first();
    });
}

void Transaction::commit()
{
    if (!m_transaction)
        throw DbError(DbErrorKind::Transaction, QStringLiteral("A transação já terminou."));
    FirebirdSession &session = m_connection->firebird();
    ThrowStatusWrapper status(session.master()->getStatus());
    try {
        m_transaction->commit(&status);
        // The handle is cleared only once the commit succeeds. On failure, rollback runs and then
        // the converted error is thrown.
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
    // The handle is cleared before the server call, so a failing rollback is never tried again by
    // the destructor. On failure the handle is released instead.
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
