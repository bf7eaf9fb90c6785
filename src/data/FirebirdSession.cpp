/*
 * Loads the Firebird client library by path and, through its master interface, holds one
 * attachment, a shared read-only transaction and a cache of prepared statements keyed by SQL text.
 * attachment() attaches on first use. error() turns a client failure into a DbError, and when the
 * status shows a lost connection it detaches; that rolls back the shared read and frees every kept
 * statement, so the next call attaches again. A Prepared frees its statement only when the cache
 * does not hold it. A process-wide handler answers the client library's shutdown confirmation.
 */
#include "data/FirebirdSession.h"

#include "data/DbError.h"
#include "platform/Win1252.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QStringList>

#include <dlfcn.h>
#include <mutex>

using namespace Firebird;

namespace {
using MasterEntry = IMaster *(*)();
using SqlCodeEntry = ISC_LONG (*)(const ISC_STATUS *);
using ShutdownEntry = ISC_STATUS (*)(ISC_STATUS *, FB_SHUTDOWN_CALLBACK, const int, void *);

// The client library by its path (or the system's), loaded once per path.
void *clientLibrary(const QString &path)
{
    const QByteArray name = path.isEmpty() ? QByteArray("libfbclient.so.2") : QFile::encodeName(path);
    // dlopen returns the same handle for a path already loaded, so repeated calls do not load the
    // library twice. RTLD_NOW resolves every symbol at load, and RTLD_GLOBAL makes them visible to
    // libraries loaded later.
    void *handle = dlopen(name.constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char *reason = dlerror();
        throw DbError(DbErrorKind::ClientLibrary,
                      QStringLiteral("Não foi possível carregar a biblioteca cliente %1: %2")
                          .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(reason ? reason : "")));
    }
    return handle;
}

template <typename Entry>
Entry entry(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol)
        throw DbError(DbErrorKind::ClientLibrary,
                      QStringLiteral("A biblioteca cliente não tem %1.").arg(QLatin1String(name)));
    return reinterpret_cast<Entry>(symbol);
}

bool lostConnection(const ISC_STATUS *status)
{
    // The vector is read as type-value pairs, two entries at a time. Only values of type
    // isc_arg_gds are looked at, and any code listed below counts as a lost connection.
    for (const ISC_STATUS *p = status; p[0] != isc_arg_end; p += 2) {
        if (p[0] != isc_arg_gds)
            continue;
        switch (p[1]) {
        case isc_network_error:
        case isc_net_connect_err:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_shutdown:
        case isc_att_shutdown:
        case isc_bad_db_handle:
        case isc_unavailable: return true;
        default: break;
        }
    }
    return false;
}

// Once 256 statements are kept, the next new one frees all of them at once, not only the oldest,
// and is kept as the only one.
constexpr int MaxKeptStatements = 256;

// Frees a statement; one of a dead attachment is only let go.
void freeStatement(IMaster *master, IStatement *statement)
{
    ThrowStatusWrapper status(master->getStatus());
    try {
        // When free throws, as it does for a statement of a dead attachment, release drops only
        // the handle.
        statement->free(&status);
    } catch (const FbException &) {
        statement->release();
    }
    status.dispose();
}

// Never destroyed: the client library calls back from its own clean-up,
// which runs after the program's static objects are gone.
std::mutex &shutdownLock = *new std::mutex;
std::function<bool(int)> &shutdownHandler = *new std::function<bool(int)>;

int shutdownCallback(const int reason, const int mask, void *)
{
    // Only the confirmation call is answered; with any other mask, shutdown goes on.
    if (!(mask & fb_shut_confirmation))
        return 0;
    std::function<bool(int)> handler;
    {
        std::lock_guard<std::mutex> lock(shutdownLock);
        // The handler is copied under the lock and called without it, so a handler that calls
        // onClientShutdown does not block on the lock.
        handler = shutdownHandler;
    }
    // Non-zero vetoes the client's shutdown.
    return handler && !handler(reason) ? 1 : 0;
}
} // namespace

FirebirdSession::FirebirdSession(Params params) : m_params(std::move(params))
{
}

FirebirdSession::~FirebirdSession()
{
    detach();
}

FirebirdSession::Prepared::Prepared(FirebirdSession *session, QString sql, IStatement *statement, bool kept)
    : m_session(session), m_sql(std::move(sql)), m_statement(statement), m_kept(kept)
{
}

FirebirdSession::Prepared::Prepared(Prepared &&other) noexcept
    : m_session(other.m_session), m_sql(std::move(other.m_sql)), m_statement(other.m_statement), m_kept(other.m_kept)
{
    // The moved-from Prepared keeps no statement, so its destructor frees nothing.
    other.m_statement = nullptr;
}

FirebirdSession::Prepared::~Prepared()
{
    // A kept statement belongs to m_statements and is freed by dropStatements; only a statement
    // that is not kept is freed here.
    if (m_statement && !m_kept)
        freeStatement(m_session->master(), m_statement);
}

void FirebirdSession::Prepared::discard()
{
    if (!m_statement)
        return;
    // Removing it from the cache and clearing m_kept hands the statement to this Prepared, whose
    // destructor then frees it.
    if (m_kept)
        m_session->m_statements.remove(m_sql);
    m_kept = false;
}

FirebirdSession::Prepared FirebirdSession::prepare(ITransaction *transaction, const QString &sql,
                                                   ThrowStatusWrapper &status)
{
    if (IStatement *kept = m_statements.value(sql))
        return Prepared(this, sql, kept, true);
    // The text is sent as Windows-1252, the attachment's character set. PREPARE_PREFETCH_METADATA
    // asks for the metadata with the prepare.
    const QByteArray text = encodeWin1252(sql);
    IStatement *statement = attachment()->prepare(&status, transaction, unsigned(text.size()), text.constData(),
                                                  SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    ++m_prepared;
    // DDL is run once; a kept statement would hold the objects it names.
    const bool keep = statement->getType(&status) != isc_info_sql_stmt_ddl;
    if (keep) {
        if (m_statements.size() >= MaxKeptStatements)
            dropStatements();
        m_statements.insert(sql, statement);
    }
    return Prepared(this, sql, statement, keep);
}

void FirebirdSession::dropStatements()
{
    // keeps() turns false for any of these statements that a pending read still holds, which is
    // how such a read learns its statement is gone.
    for (IStatement *statement : std::as_const(m_statements))
        freeStatement(master(), statement);
    m_statements.clear();
}

IMaster *FirebirdSession::master()
{
    static std::mutex lock;
    // This function-local lock is shared by every session, so the library lookups are serialised.
    std::lock_guard<std::mutex> guard(lock);
    return entry<MasterEntry>(clientLibrary(m_params.clientLibrary), "fb_get_master_interface")();
}

DbError FirebirdSession::error(const FbException &failure)
{
    IStatus *status = failure.getStatus();
    const ISC_STATUS *vector = status->getErrors();
    char text[2048] = {};
    // One byte less than the buffer is given, so the zeroed last byte always ends the text.
    master()->getUtilInterface()->formatStatus(text, sizeof text - 1, status);
    QString sqlCode;
    try {
        // When the library has no isc_sqlcode, sqlCode stays empty.
        sqlCode = QString::number(entry<SqlCodeEntry>(clientLibrary(m_params.clientLibrary), "isc_sqlcode")(vector));
    } catch (const DbError &) {
    }
    const bool lost = lostConnection(vector);
    if (lost) {
        detach();
        if (m_params.lost)
            m_params.lost();
    }
    // The server's lines, one per line.
    const QString serverText = QString::fromLocal8Bit(text).trimmed();
    return DbError(lost ? DbErrorKind::Connection : DbErrorKind::Statement, serverText, sqlCode);
}

IAttachment *FirebirdSession::attachment()
{
    if (m_attachment)
        return m_attachment;
    IMaster *m = master();
    ThrowStatusWrapper status(m->getStatus());
    try {
        IXpbBuilder *dpb = m->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, m_params.user.toUtf8().constData());
        dpb->insertString(&status, isc_dpb_password, m_params.password.toUtf8().constData());
        // WIN1252 as the connection character set makes texts arrive as their stored bytes, with
        // no conversion. The role and config are sent only when they are set.
        dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1252");
        if (!m_params.role.isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, m_params.role.toUtf8().constData());
        if (!m_params.config.isEmpty())
            dpb->insertString(&status, isc_dpb_config, m_params.config.toUtf8().constData());
        IProvider *provider = m->getDispatcher();
        m_attachment = provider->attachDatabase(&status, QFile::encodeName(m_params.database).constData(),
                                                dpb->getBufferLength(&status), dpb->getBuffer(&status));
        provider->release();
        dpb->dispose();
    } catch (const FbException &failure) {
        status.dispose();
        // Whatever stops the attach (address, password, server) is a connection failure.
        const DbError e = error(failure);
        throw DbError(DbErrorKind::Connection, e.serverText(), e.sqlCode());
    }
    status.dispose();
    return m_attachment;
}

ITransaction *FirebirdSession::startRead(Isolation isolation)
{
    IAttachment *att = attachment();
    ThrowStatusWrapper status(master()->getStatus());
    // Read only, and without waiting: a read never takes a lock.
    const unsigned char readCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                           isc_tpb_nowait};
    const unsigned char snapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    try {
        ITransaction *t = isolation == Isolation::Snapshot
                            ? att->startTransaction(&status, sizeof snapshot, snapshot)
                            : att->startTransaction(&status, sizeof readCommitted, readCommitted);
        status.dispose();
        return t;
    } catch (const FbException &failure) {
        const DbError e = error(failure);
        status.dispose();
        throw e;
    }
}

ITransaction *FirebirdSession::sharedRead()
{
    if (!m_sharedRead)
        m_sharedRead = startRead(Isolation::ReadCommitted);
    return m_sharedRead;
}

qint64 FirebirdSession::sharedSince()
{
    // The figure is reused for 60000 ms. detach sets it to -1, so the next attachment asks again.
    if (m_sharedSince >= 0 && !m_sinceAge.hasExpired(60000))
        return m_sharedSince;
    // The server works the figure out whenever a transaction starts, on any
    // attachment; the first time, the start of the shared one makes it current.
    sharedRead();
    ThrowStatusWrapper status(master()->getStatus());
    try {
        // The database's oldest active transaction, not the shared one's:
        // Firebird 3 starts a read-only read-committed transaction as
        // committed and gives it none.
        const unsigned char items[] = {isc_info_oldest_active, isc_info_end};
        unsigned char buffer[32] = {};
        attachment()->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
        status.dispose();
        // The reply is the item tag, a two-byte little-endian length, then the value in
        // little-endian bytes. With length 2 and value bytes 0x10 and 0x27, the loop builds 0x27
        // and then 0x2710, which is 10000.
        const int length = buffer[1] | (buffer[2] << 8);
        if (buffer[0] != isc_info_oldest_active || length < 1 || length > 8)
            return -1;
        quint64 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = (value << 8) | buffer[3 + i];
        m_sharedSince = qint64(value);
        m_sinceAge.start();
        return m_sharedSince;
    } catch (const FbException &failure) {
        const DbError e = error(failure);
        status.dispose();
        dropSharedRead();
        throw e;
    }
}

void FirebirdSession::dropSharedRead()
{
    if (!m_sharedRead)
        return;
    ITransaction *transaction = m_sharedRead;
    // The member is cleared before the rollback, so stillShared already fails for a pending read
    // holding this transaction, even if the rollback throws.
    m_sharedRead = nullptr;
    ThrowStatusWrapper status(master()->getStatus());
    try {
        transaction->rollback(&status);
    } catch (const FbException &) {
        transaction->release();
    }
    status.dispose();
}

ITransaction *FirebirdSession::startWrite()
{
    IAttachment *att = attachment();
    IMaster *m = master();
    ThrowStatusWrapper status(m->getStatus());
    IXpbBuilder *tpb = nullptr;
    try {
        tpb = m->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&status, isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        // With wait and isc_tpb_lock_timeout, a write that meets a locked row waits up to
        // LockTimeoutSeconds and then fails as a lock conflict.
        tpb->insertTag(&status, isc_tpb_wait);
        tpb->insertInt(&status, isc_tpb_lock_timeout, LockTimeoutSeconds);
        ITransaction *t = att->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
        tpb->dispose();
        status.dispose();
        return t;
    } catch (const FbException &failure) {
        if (tpb)
            tpb->dispose();
        const DbError e = error(failure);
        status.dispose();
        throw e;
    }
}

QString FirebirdSession::unreachable()
{
    try {
        IAttachment *att = attachment();
        ThrowStatusWrapper status(master()->getStatus());
        try {
            // ping is a round trip to the server. A failure that is not a lost connection still
            // counts as reachable, so the result is empty.
            att->ping(&status);
        } catch (const FbException &failure) {
            status.dispose();
            const DbError e = error(failure);
            return e.connectionLost() ? e.serverText() : QString();
        }
        status.dispose();
        return {};
    } catch (const DbError &e) {
        // An attach that failed gives the server's text, or the error kind's name when there is no
        // text.
        return e.serverText().isEmpty() ? e.kindName() : e.serverText();
    }
}

void FirebirdSession::detach()
{
    m_sharedSince = -1; // asked again of the database attached next
    if (!m_attachment)
        return;
    // The shared transaction and the kept statements belong to the attachment, so they are let go
    // before it is detached.
    dropSharedRead();
    dropStatements();
    ThrowStatusWrapper status(master()->getStatus());
    try {
        m_attachment->detach(&status);
    } catch (const FbException &) {
        // A dead attachment cannot be detached; its handle is let go.
        m_attachment->release();
    }
    status.dispose();
    m_attachment = nullptr;
}

bool onClientShutdown(const QString &clientLibraryPath, std::function<bool(int)> handler)
{
    try {
        void *library = clientLibrary(clientLibraryPath);
        {
            std::lock_guard<std::mutex> lock(shutdownLock);
            // Each call replaces the handler and registers the callback again.
            shutdownHandler = std::move(handler);
        }
        ISC_STATUS_ARRAY status = {};
        entry<ShutdownEntry>(library, "fb_shutdown_callback")(status, shutdownCallback, fb_shut_confirmation, nullptr);
        // A zero in the second entry of the status array means the registration reported no error.
        return status[1] == 0;
    } catch (const DbError &) {
        return false;
    }
}
