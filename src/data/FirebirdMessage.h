#pragma once
// The messages of Firebird's own interface: where each column of a fetched
// row sits, how a cell goes into the cache's stored form, how keys and
// values go into a statement's input. Shared by the row source, the direct
// reads and the write transaction; nothing above the data layer sees it.
#include "data/DbError.h"
#include "data/FieldValue.h"
#include "data/FirebirdSession.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QString>
#include <QVariant>

#include <cstring>
#include <vector>

struct SqlValue;

namespace FbMessage {
using namespace Firebird;

// Where one column sits in a fetched message and how it is kept.
struct Slot {
    unsigned type = 0;
    unsigned subType = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int scale = 0;
    bool onDemand = false;
};

struct Layout {
    std::vector<FieldDef> fields;
    std::vector<Slot> cells;
    int version = -1; // the slot of RDB$RECORD_VERSION, when read
};

template <typename T>
T at(const unsigned char *message, unsigned offset)
{
    T v;
    std::memcpy(&v, message + offset, sizeof v);
    return v;
}

// The columns of a message; with withVersion its last one is the record
// version. A blob column named onDemand is left for demand.
Layout layoutOf(IMessageMetadata *meta, ThrowStatusWrapper &status, bool withVersion, const QString &onDemand);
QByteArray readBlob(IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status, const ISC_QUAD &id);
void addCell(RowBuilder &row, const Slot &slot, const unsigned char *message, IAttachment *attachment,
             ITransaction *transaction, ThrowStatusWrapper &status);
// A cell decoded as a direct query gives it: decimals as double, a binary
// blob as its bytes, texts as QString.
QVariant valueOf(const FieldDef &def, const Slot &slot, const unsigned char *message, IAttachment *attachment,
                 ITransaction *transaction, ThrowStatusWrapper &status);
// A key column's cell in its stored form; empty and null for a null.
QByteArray keyOf(const Slot &slot, const unsigned char *message, bool &null);
// Writes a key, given in its stored form, into an input parameter.
void bindKey(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, unsigned char *message,
             const QByteArray &key, const FieldDef &def);
void bindInt64(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, unsigned char *message, qint64 value);
// The oldest transaction active when transaction started.
qint64 oldestActive(ITransaction *transaction, ThrowStatusWrapper &status);

// An input message for values: each parameter described as its value is
// (a text as a string of its length, a decimal by its scale), so the server
// converts it to the column. Texts go as Windows-1252; a text for a blob
// parameter goes into a new blob. Throws DbError for a text the columns
// cannot hold or a count of values that does not match.
struct Input {
    IMessageMetadata *meta = nullptr;
    std::vector<unsigned char> buffer;
    Input() = default;
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;
    Input(Input &&other) noexcept : meta(other.meta), buffer(std::move(other.buffer)) { other.meta = nullptr; }
    ~Input()
    {
        if (meta)
            meta->release();
    }
    unsigned char *data() { return buffer.empty() ? nullptr : buffer.data(); }
};
Input bindValues(IStatement *statement, IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status,
                 const QList<SqlValue> &values);

// Rows of a query with values (maxRows < 0: all), decoded as a direct
// query reads them; columns gets the column names.
QList<QVector<QVariant>> selectRows(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status,
                                    const QString &sql, const QList<SqlValue> &values, int maxRows,
                                    QStringList *columns);
// Runs a statement with values; the rows it changed when count is asked
// (one round trip more), otherwise 0.
int runStatement(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
                 const QList<SqlValue> &values, bool count);
// Runs a statement that returns one value (DML with RETURNING); whether
// the value came back not null, told by the execute's own answer.
bool runReturning(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
                  const QList<SqlValue> &values);

// A cursor left open by a failure is closed, or let go when even that
// fails, so that a kept statement can run again.
inline void abandonCursor(FirebirdSession &session, IResultSet *cursor)
{
    if (!cursor)
        return;
    ThrowStatusWrapper quiet(session.master()->getStatus());
    try {
        cursor->close(&quiet);
    } catch (const FbException &) {
        cursor->release();
    }
    quiet.dispose();
}

// One statement's rows, message by message, in transaction: bind fills the
// input message, each gets the output layout first (message null), then
// every row. The statement is the session's prepared one.
template <typename Bind, typename Each>
void query(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
           Bind bind, Each each)
{
    FirebirdSession::Prepared statement = session.prepare(transaction, sql, status);
    IMessageMetadata *input = statement->getInputMetadata(&status);
    IMessageMetadata *output = nullptr;
    IResultSet *cursor = nullptr;
    try {
        std::vector<unsigned char> in(input->getMessageLength(&status));
        bind(input, in.data());
        output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> out(output->getMessageLength(&status));
        cursor = statement->openCursor(&status, transaction, input, in.empty() ? nullptr : in.data(), output, 0);
        each(output, nullptr); // the layout first
        while (cursor->fetchNext(&status, out.data()) == IStatus::RESULT_OK)
            each(output, out.data());
        IResultSet *done = cursor;
        cursor = nullptr;
        done->close(&status);
    } catch (...) {
        // A kept statement must not stay with a cursor open: it is let go.
        abandonCursor(session, cursor);
        statement.discard();
        if (output)
            output->release();
        input->release();
        throw;
    }
    output->release();
    input->release();
}

// The same with values for the statement's parameters, each described as
// it is (see bindValues), so that the server compares them whole.
template <typename Each>
void queryWith(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
               const QList<SqlValue> &values, Each each)
{
    FirebirdSession::Prepared statement = session.prepare(transaction, sql, status);
    IMessageMetadata *output = nullptr;
    IResultSet *cursor = nullptr;
    try {
        Input input = bindValues(statement.get(), session.attachment(), transaction, status, values);
        output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> out(output->getMessageLength(&status));
        cursor = statement->openCursor(&status, transaction, input.meta, input.data(), output, 0);
        each(output, nullptr);
        while (cursor->fetchNext(&status, out.data()) == IStatus::RESULT_OK)
            each(output, out.data());
        IResultSet *done = cursor;
        cursor = nullptr;
        done->close(&status);
    } catch (...) {
        abandonCursor(session, cursor);
        statement.discard();
        if (output)
            output->release();
        throw;
    }
    output->release();
}

// Runs body in a read-only transaction of the session; commits it, or rolls
// it back and turns the client library's failure into a DbError.
template <typename Body>
void inTransaction(FirebirdSession &session, FirebirdSession::Isolation isolation, Body body)
{
    if (isolation == FirebirdSession::Isolation::Shared) {
        ITransaction *shared = session.sharedRead();
        ThrowStatusWrapper status(session.master()->getStatus());
        try {
            body(session.attachment(), shared, status);
        } catch (const FbException &failure) {
            status.dispose();
            session.dropSharedRead();
            throw session.error(failure);
        }
        status.dispose();
        return;
    }
    ITransaction *transaction = session.startRead(isolation);
    IAttachment *attachment = session.attachment();
    ThrowStatusWrapper status(session.master()->getStatus());
    auto abandon = [&] {
        ThrowStatusWrapper quiet(session.master()->getStatus());
        try {
            transaction->rollback(&quiet);
        } catch (const FbException &) {
            transaction->release(); // the connection is gone with it
        }
        quiet.dispose();
        status.dispose();
    };
    try {
        body(attachment, transaction, status);
        transaction->commit(&status);
    } catch (const FbException &failure) {
        abandon();
        throw session.error(failure);
    } catch (...) {
        abandon();
        throw;
    }
    status.dispose();
}
} // namespace FbMessage
