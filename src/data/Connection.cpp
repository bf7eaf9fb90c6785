#include "data/Connection.h"

#include "data/DbError.h"
#include "data/FirebirdSession.h"
#include "platform/Win1252.h"

#include <QAtomicInteger>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <dlfcn.h>

namespace {
QAtomicInteger<int> connectionCounter;

// Loads the client library globally so that the driver, loaded after it,
// binds to this copy (the dynamic linker matches it by its soname).
void loadClientLibrary(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL)) {
        const char *reason = dlerror();
        throw DbError(QStringLiteral("ClientLibraryError"),
                      QStringLiteral("Não foi possível carregar a biblioteca cliente %1: %2")
                          .arg(path, QString::fromLocal8Bit(reason ? reason : "")));
    }
}
} // namespace

Connection::Connection(const QString &connectionName, const QString &database)
    : m_name(connectionName),
      m_qtName(QStringLiteral("%1#%2").arg(connectionName).arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    m_params = {
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), database},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("sysdba")},
        {QStringLiteral("Password"), QStringLiteral("qelvandor")},
        // The driver always attaches with UTF8 and the server transliterates
        // to the WIN1252 columns, so no conversion is asked for here.
        {QStringLiteral("ServerCharSet"), QString()},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        // QIBASE starts every transaction with the server's defaults
        // (concurrency, wait); it offers no way to ask for read committed.
        // Statements therefore run in short transactions of their own.
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
}

Connection::~Connection()
{
    m_firebird.reset();
    if (QSqlDatabase::contains(m_qtName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
    }
}

QString Connection::param(const QString &name) const
{
    for (const auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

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
    return !m_lost && QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

void Connection::open()
{
    if (isOpen())
        return;
    if (m_lost) {
        // The driver keeps the dead attachment's transaction: a fresh driver
        // instance under a new name starts clean.
        if (QSqlDatabase::contains(m_qtName)) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(m_qtName);
        }
        m_qtName = QStringLiteral("%1#%2").arg(m_name).arg(connectionCounter.fetchAndAddRelaxed(1));
        m_lost = false;
    }
    if (!QSqlDatabase::contains(m_qtName)) {
        loadClientLibrary(m_clientLibrary);
        QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_qtName);
    }
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    if (!db.isValid())
        throw DbError(QStringLiteral("ClientLibraryError"),
                      QStringLiteral("O driver QIBASE do Qt não está instalado."));
    db.setDatabaseName(param(QStringLiteral("Database")));
    db.setUserName(param(QStringLiteral("User_Name")));
    db.setPassword(param(QStringLiteral("Password")));
    const QString role = param(QStringLiteral("RoleName"));
    db.setConnectOptions(role.isEmpty() ? QString() : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role);
    if (!db.open())
        throw DbError::fromSql(db.lastError());
}

void Connection::close()
{
    if (m_firebird)
        m_firebird->detach();
    if (QSqlDatabase::contains(m_qtName))
        QSqlDatabase::database(m_qtName, false).close();
}

void Connection::dropAttachments()
{
    if (m_firebird)
        m_firebird->detach();
    m_lost = true;
}

FirebirdSession &Connection::firebird()
{
    if (!m_firebird)
        m_firebird = std::make_unique<FirebirdSession>(FirebirdSession::Params{
            param(QStringLiteral("Database")), param(QStringLiteral("User_Name")), param(QStringLiteral("Password")),
            param(QStringLiteral("RoleName")), m_clientLibrary, [this] { m_lost = true; }});
    return *m_firebird;
}

DbError Connection::failure(const QSqlError &error)
{
    DbError converted = DbError::fromSql(error);
    // The driver does not always say that the server is gone: ask the server.
    if (converted.kind() != QLatin1String("ConnectionError")) {
        const QString why = firebird().unreachable();
        if (!why.isEmpty())
            converted = DbError(QStringLiteral("ConnectionError"),
                                converted.serverText().isEmpty() ? why : converted.serverText(), converted.sqlCode());
    }
    if (converted.kind() == QLatin1String("ConnectionError"))
        dropAttachments();
    return converted;
}

QSqlDatabase Connection::database()
{
    open();
    return QSqlDatabase::database(m_qtName, false);
}

QSqlQuery Connection::run(const QString &sql, const QVariantList &values)
{
    checkStorableText(sql);
    checkStorableValues(values);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw failure(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    // QIBASE reports a failed commit through lastError while exec() says true.
    if (!query.exec() || query.lastError().isValid())
        throw failure(query.lastError());
    return query;
}

int Connection::executeDirect(const QString &sql, const QVariantList &values)
{
    const QSqlQuery query = run(sql, values);
    // The driver only counts rows of data statements (and warns on others).
    static const QRegularExpression dml(QStringLiteral("^\\s*(insert|update|delete|merge|update\\s+or)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!dml.match(sql).hasMatch())
        return 0;
    const int affected = query.numRowsAffected();
    return affected < 0 ? 0 : affected;
}

QVariant Connection::selectValue(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void checkStorableText(const QString &text)
{
    if (firstNonWin1252(text).isNull())
        return;
    try {
        encodeWin1252(text);
    } catch (const TextEncodingError &error) {
        throw DbError(QStringLiteral("TextEncodingError"), QString::fromUtf8(error.what()));
    }
}

void checkStorableValues(const QVariantList &values)
{
    for (const QVariant &v : values)
        if (v.typeId() == QMetaType::QString)
            checkStorableText(v.toString());
}
