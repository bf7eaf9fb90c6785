/*
 * Holds one Firebird attachment's named parameters and a FirebirdSession that is built from them
 * on first use, and runs committed writes and queries through it. firebird() creates the session
 * from the parameters as they stand at that moment. close() discards the session, so the next use
 * reads the parameters again. dropAttachment() and the session's loss callback both set m_lost,
 * which makes isOpen() false and makes open() detach before attaching again. Queries run inside
 * reattaching(), and their texts and string values are checked against Windows-1252 before
 * anything is sent.
 */
#include "data/Connection.h"

#include "data/DbError.h"
#include "data/FirebirdMessage.h"
#include "data/FirebirdSession.h"
#include "platform/Win1252.h"

using namespace Firebird;

// Parameters start from a fixed list of defaults plus the given database; setParam() changes them
// afterwards, but only a session created after that change sees them.
Connection::Connection(const QString &connectionName, const QString &database) : m_name(connectionName)
{
    m_params = {
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), database},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("sysdba")},
        {QStringLiteral("Password"), QStringLiteral("qelvandor")},
        // The attachment speaks the columns' own WIN1252: no conversion is asked for.
        {QStringLiteral("ServerCharSet"), QString()},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
}

Connection::~Connection() = default;

// Linear scan in list order, ignoring case; the first match wins. An unknown name yields an empty
// string, so a missing parameter looks the same as an empty one.
QString Connection::param(const QString &name) const
{
    for (const auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// Overwrites the first entry that matches, ignoring case, and keeps the stored spelling of its
// name; only an unknown name is appended, so no duplicates arise here. An existing session is not
// rebuilt, so the new value takes effect after close().
void Connection::setParam(const QString &name, const QString &value)
{
    for (auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    m_params.append({name, value});
}

bool Connection::isOpen() const
{
    // A lost attachment counts as closed even while the session still reports itself attached, so
    // open() and reattaching() treat it as needing a new attach.
    return !m_lost && m_firebird && m_firebird->attached();
}

void Connection::open()
{
    if (isOpen())
        return;
    // After a loss the same session object is detached and reused, so parameters changed since it
    // was built are not picked up here.
    if (m_lost && m_firebird)
        m_firebird->detach();
    // Cleared before the attach, so a successful attach leaves isOpen() true again.
    m_lost = false;
    firebird().attachment();
}

void Connection::close()
{
    // The parameters may change before the next attach: a new session reads them.
    m_firebird.reset();
    // Also resets m_lost: with no session left there is nothing to detach at the next open().
    m_lost = false;
}

void Connection::dropAttachment()
{
    if (m_firebird)
        m_firebird->detach();
    // Set even when no session exists; open() then only clears it before creating one.
    m_lost = true;
}

FirebirdSession &Connection::firebird()
{
    // The only place a session is built. WireCompression is not among the defaults, so compression
    // is on only after setParam() sets it to "true" in any case. The callback lets the session
    // mark this connection lost, so the next isOpen() is false.
    if (!m_firebird)
        m_firebird = std::make_unique<FirebirdSession>(FirebirdSession::Params{
            param(QStringLiteral("Database")), param(QStringLiteral("User_Name")), param(QStringLiteral("Password")),
            param(QStringLiteral("RoleName")), m_clientLibrary,
            // Compressed traffic on this attachment when asked (measured on slow links).
            param(QStringLiteral("WireCompression")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("WireCompression = true")
                : QString(),
            [this] { m_lost = true; }});
    return *m_firebird;
}

int Connection::executeDirect(const QString &sql, const SqlValues &values)
{
    // The statement runs in its own Transaction on this connection and is committed before the
    // count is returned; an exception from execute() skips commit().
    return writing([&] {
        Transaction transaction(*this);
        const int affected = transaction.execute(sql, values);
        transaction.commit();
        return affected;
    });
}

QVariant Connection::selectValue(const QString &sql, const SqlValues &values)
{
    const QList<QVector<QVariant>> rows = selectRows(sql, values);
    // Null when the query yields no row, or a first row with no columns; further rows and columns
    // are read but ignored.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QList<QVector<QVariant>> Connection::selectRows(const QString &sql, const SqlValues &values, QStringList *columns)
{
    // Both checks run before any attach, so an unstorable text fails as a TextEncoding DbError
    // without reaching the server, and reattaching() does not retry it.
    checkStorableText(sql);
    checkStorableValues(values);
    // The monitoring tables keep one picture per transaction: a query of
    // them gets a transaction of its own, so that it sees the server now.
    const bool monitoring = sql.contains(QLatin1String("mon$"), Qt::CaseInsensitive);
    // open() sits inside the action, so the first run attaches when needed; when a connection that
    // was already open turns out lost, reattaching() runs the whole action once more and rows is
    // rebuilt.
    return reattaching([&] {
        open();
        QList<QVector<QVariant>> rows;
        FirebirdSession &session = firebird();
        FbMessage::inTransaction(
            session, monitoring ? FirebirdSession::Isolation::ReadCommitted : FirebirdSession::Isolation::Shared,
            [&](IAttachment *, ITransaction *transaction, ThrowStatusWrapper &status) {
                rows = FbMessage::selectRows(session, transaction, status, sql, values, -1, columns);
            });
        return rows;
    });
}

// Returns at once when firstNonWin1252 finds nothing; otherwise the encoder's TextEncodingError is
// turned into a DbError of kind TextEncoding that carries its message.
void checkStorableText(const QString &text)
{
    if (firstNonWin1252(text).isNull())
        return;
    try {
        encodeWin1252(text);
    } catch (const TextEncodingError &error) {
        throw DbError(DbErrorKind::TextEncoding, QString::fromUtf8(error.what()));
    }
}

// Only QString values are examined; values of every other type pass through unchecked.
void checkStorableValues(const SqlValues &values)
{
    for (const SqlValue &v : values)
        if (v.value.typeId() == QMetaType::QString)
            checkStorableText(v.value.toString());
}
