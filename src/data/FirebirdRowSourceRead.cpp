// The whole read of a set, in one go or begun with its first rows and
// fetched on in steps: the cursor stays open in the shared read
// transaction between the steps.
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FirebirdMessage.h"
#include "data/FirebirdRowSource.h"
#include "data/FirebirdSession.h"
#include "platform/Win1252.h"

#include <firebird/Interface.h>

#include <climits>

using namespace Firebird;
using namespace FbMessage;

// Everything a read holds between its start and its end: the prepared statement, the open cursor,
// its metadata and message buffer, and, for a read by versions, the keys and record versions
// gathered so far. m_pending owns it, and readAbandon releases its cursor and metadata.
struct FirebirdRowSource::Pending {
    explicit Pending(FirebirdSession::Prepared prepared) : statement(std::move(prepared)) {}
    QString sql;
    QString tail;
    const SetDefinition *definition = nullptr;
    bool byVersions = false;
    bool keysUsable = false;
    int key = -1;
    qint64 since = -1;
    int fetched = 0;
    Layout layout;
    QHash<QByteArray, Known> known;
    std::vector<QByteArray> order;
    FirebirdSession::Prepared statement;
    ITransaction *transaction = nullptr;
    IMessageMetadata *input = nullptr;
    IMessageMetadata *output = nullptr;
    IResultSet *cursor = nullptr;
    std::vector<unsigned char> out;
};

FirebirdRowSource::FirebirdRowSource(Connection &connection) : m_connection(&connection)
{
}

FirebirdRowSource::~FirebirdRowSource()
{
    // A read still pending is closed here, so its cursor does not outlive the source.
    readAbandon();
}

ReadResult FirebirdRowSource::readWhole(const ReadRequest &request)
{
    bool more = false;
    // fetchPending stops after count rows even when more remain, so the loop goes on fetching
    // until the cursor reports its end.
    ReadResult result = readStartOnce(request, INT_MAX, &more);
    while (more)
        more = readMore(result.rows, INT_MAX);
    return result;
}

ReadResult FirebirdRowSource::readStart(const ReadRequest &request, int firstRows, bool *more)
{
    return m_connection->reattaching([&] { return readStartOnce(request, firstRows, more); });
}

ReadResult FirebirdRowSource::readStartOnce(const ReadRequest &request, int firstRows, bool *more)
{
    {
        // Only one read is kept in m_pending, so one still pending is dropped before a new one
        // starts.
        readAbandon();
        checkStorableText(request.sql);
        const SetDefinition *def = request.definition;
        // A detail list holds a handful of rows: read whole, in the shared
        // transaction, it costs less than keeping its versions.
        const bool byVersions = def && def->incremental() && !request.tail.isEmpty() && def->link.isEmpty();
        // By versions, the definition's select gets RDB$RECORD_VERSION as an extra last column,
        // followed by the request's tail; otherwise the request's SQL is run as it is.
        const QString sql =
            byVersions ? def->select + QStringLiteral(", RDB$RECORD_VERSION") + request.tail : request.sql;
        FirebirdSession &session = m_connection->firebird();
        // The shared transaction's bound serves as well as a transaction of the
        // read's own, without its start, question and commit.
        const qint64 since = byVersions ? session.sharedSince() : -1;
        ITransaction *transaction = session.sharedRead();
        ThrowStatusWrapper status(session.master()->getStatus());
        ReadResult result;
        try {
            auto pending = std::make_unique<Pending>(session.prepare(transaction, sql, status));
            Pending &p = *pending;
            p.sql = sql;
            p.tail = request.tail;
            p.definition = def;
            p.byVersions = byVersions;
            p.since = since;
            p.transaction = transaction;
            // m_pending is set right after the prepare, before the metadata and cursor calls, so a
            // failure in any of them goes through readAbandon(true), which releases what was
            // obtained and discards the statement.
            m_pending = std::move(pending);
            p.input = p.statement->getInputMetadata(&status);
            p.output = p.statement->getOutputMetadata(&status);
            p.out.resize(p.output->getMessageLength(&status));
            p.cursor = p.statement->openCursor(&status, transaction, p.input, nullptr, p.output, 0);
            p.layout = layoutOf(p.output, status, byVersions, byVersions ? def->onDemandBlob : QString());
            p.key = -1;
            // The key is the output field whose name matches the definition's first key column,
            // ignoring case; the last match wins. With no match key stays -1, keysUsable is false,
            // and the read counts as a whole read.
            for (int i = 0; byVersions && i < int(p.layout.fields.size()); ++i)
                if (p.layout.fields[size_t(i)].name.compare(def->key.first(), Qt::CaseInsensitive) == 0)
                    p.key = i;
            p.keysUsable = byVersions && p.key >= 0;
            result.fields = p.layout.fields;
        } catch (const FbException &failure) {
            status.dispose();
            readAbandon(true);
            // The shared transaction is rolled back, so the next read starts another one.
            session.dropSharedRead();
            throw session.error(failure);
        }
        status.dispose();
        *more = fetchPending(result.rows, firstRows);
        return result;
    }
}

bool FirebirdRowSource::readMore(std::vector<StoredRow> &rows, int count)
{
    if (!m_pending)
        return false;
    FirebirdSession &session = m_connection->firebird();
    // The statement or the transaction went with a lost connection: the
    // read cannot go on where it stopped.
    if (!session.keeps(m_pending->sql, m_pending->statement.get()) || !session.stillShared(m_pending->transaction)) {
        readAbandon();
        throw DbError(DbErrorKind::Connection, QStringLiteral("connection lost during the read of the rows"));
    }
    return fetchPending(rows, count);
}

bool FirebirdRowSource::fetchPending(std::vector<StoredRow> &rows, int count)
{
    Pending &p = *m_pending;
    FirebirdSession &session = m_connection->firebird();
    IAttachment *attachment = session.attachment();
    ThrowStatusWrapper status(session.master()->getStatus());
    bool done = false;
    try {
        for (int n = 0; n < count; ++n) {
            // Anything other than RESULT_OK ends the read; a failure of the call throws through
            // the status wrapper instead.
            if (p.cursor->fetchNext(&status, p.out.data()) != IStatus::RESULT_OK) {
                done = true;
                break;
            }
            const unsigned char *message = p.out.data();
            RowBuilder row(int(p.layout.fields.size()));
            for (size_t i = 0; i < p.layout.fields.size(); ++i)
                addCell(row, p.layout.cells[i], message, attachment, p.transaction, status);
            rows.push_back(row.finish());
            ++p.fetched;
            if (p.keysUsable) {
                const StoredRow &stored = rows.back();
                const QByteArray k = stored.raw(p.key);
                // A null or repeated key leaves no way to find a row again, so versions are given
                // up for this read, while its rows are still returned.
                if (stored.isNull(p.key) || p.known.contains(k)) {
                    p.keysUsable = false; // no key to find the row again by
                } else {
                    // The record version is read from the message at the version cell's offset and
                    // kept with the row.
                    p.known.insert(k,
                                   Known{at<qint64>(message, p.layout.cells[size_t(p.layout.version)].offset), stored});
                    p.order.push_back(k);
                }
            }
        }
        if (done) {
            IResultSet *cursor = p.cursor;
            // p.cursor is cleared before the close, so readAbandon afterwards, on success or
            // failure, does not touch this cursor again.
            p.cursor = nullptr;
            cursor->close(&status);
        }
    } catch (const FbException &failure) {
        status.dispose();
        readAbandon(true);
        session.dropSharedRead();
        throw session.error(failure);
    }
    status.dispose();
    if (!done)
        return true;
    m_fields = p.layout.fields;
    // The keys and versions are kept only when every row had its own non-null key; otherwise the
    // cache is emptied and m_tail cleared, so a later reread has no versions to go by.
    if (p.keysUsable) {
        keep(p.order, std::move(p.known), p.since);
        m_tail = p.tail;
    } else {
        keep({}, {}, -1);
        m_tail.clear();
    }
    m_lastRead = LastRead{false, false, p.fetched};
    // The cursor is already closed here, so the statement stays kept for the next read of the same
    // text.
    readAbandon();
    return false;
}

void FirebirdRowSource::readAbandon()
{
    readAbandon(false);
}

void FirebirdRowSource::readAbandon(bool failed)
{
    if (!m_pending)
        return;
    // Moved out first, so m_pending is empty whatever happens below.
    std::unique_ptr<Pending> pending = std::move(m_pending);
    FirebirdSession &session = m_connection->firebird();
    // Freed with the others (the connection was lost): nothing of it is touched.
    const bool alive = session.keeps(pending->sql, pending->statement.get());
    if (pending->cursor && !alive) {
        pending->cursor->release();
    } else if (pending->cursor) {
        ThrowStatusWrapper quiet(session.master()->getStatus());
        try {
            pending->cursor->close(&quiet);
        } catch (const FbException &) {
            pending->cursor->release();
        }
        quiet.dispose();
    }
    // A kept statement must not stay with a cursor open: it is let go.
    if (alive && (failed || pending->cursor))
        pending->statement.discard();
    if (pending->output)
        pending->output->release();
    if (pending->input)
        pending->input->release();
}
