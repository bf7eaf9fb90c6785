#include "data/FirebirdRowSource.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FirebirdSession.h"
#include "platform/Win1252.h"

#include <firebird/Interface.h>


#include <cstring>

using namespace Firebird;

namespace {
constexpr int keysPerQuery = 200;

// Where one column sits in a fetched message and how it is kept.
struct Slot {
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int scale = 0;
    bool onDemand = false;
};

struct Layout {
    std::vector<FieldDef> fields;
    std::vector<Slot> cells;
    int version = -1;   // the slot of RDB$RECORD_VERSION, when read
};

FieldDef fieldOf(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, Slot &slot)
{
    FieldDef def;
    def.name = QString::fromUtf8(meta->getAlias(&status, i));
    if (def.name.isEmpty())
        def.name = QString::fromUtf8(meta->getField(&status, i));
    def.required = !meta->isNullable(&status, i);
    slot.type = meta->getType(&status, i) & ~1u;
    slot.offset = meta->getOffset(&status, i);
    slot.nullOffset = meta->getNullOffset(&status, i);
    slot.length = meta->getLength(&status, i);
    slot.scale = meta->getScale(&status, i);
    switch (slot.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (slot.scale < 0) {
            def.type = FieldType::Decimal;
            def.scale = -slot.scale;
        } else {
            def.type = FieldType::Integer;
        }
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: def.type = FieldType::Float; break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME: def.type = FieldType::Timestamp; break;
    case SQL_TYPE_DATE: def.type = FieldType::Date; break;
    case SQL_BLOB: def.type = FieldType::Blob; break;
    case SQL_BOOLEAN: def.type = FieldType::Integer; break;
    default:
        def.type = FieldType::Text;
        // The attachment speaks the columns' single-byte character set.
        def.size = int(slot.length);
        break;
    }
    return def;
}

Layout layoutOf(IMessageMetadata *meta, ThrowStatusWrapper &status, bool withVersion, const QString &onDemand)
{
    Layout layout;
    const unsigned count = meta->getCount(&status);
    const unsigned columns = withVersion ? count - 1 : count;
    for (unsigned i = 0; i < count; ++i) {
        Slot slot;
        FieldDef def = fieldOf(meta, status, i, slot);
        if (i < columns) {
            if (def.type == FieldType::Blob && !onDemand.isEmpty() && def.name.compare(onDemand, Qt::CaseInsensitive) == 0) {
                slot.onDemand = true;
                def.onDemand = true;
            }
            layout.fields.push_back(def);
        } else {
            layout.version = int(i);
        }
        layout.cells.push_back(slot);
    }
    return layout;
}

QByteArray readBlob(IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status, const ISC_QUAD &id)
{
    ISC_QUAD blobId = id;
    IBlob *blob = attachment->openBlob(&status, transaction, &blobId, 0, nullptr);
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, sizeof buffer, buffer, &got);
        if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT)
            bytes.append(buffer, got);
        else
            break;
    }
    blob->close(&status);
    return bytes;
}

template <typename T>
T at(const unsigned char *message, unsigned offset)
{
    T v;
    std::memcpy(&v, message + offset, sizeof v);
    return v;
}

void addCell(RowBuilder &row, const Slot &slot, const unsigned char *message, IAttachment *attachment,
             ITransaction *transaction, ThrowStatusWrapper &status)
{
    if (at<short>(message, slot.nullOffset)) {
        row.addNull();
        return;
    }
    switch (slot.type) {
    case SQL_VARYING: {
        const auto size = at<quint16>(message, slot.offset);
        row.addBytes(reinterpret_cast<const char *>(message + slot.offset + 2), size);
        return;
    }
    case SQL_TEXT: row.addBytes(reinterpret_cast<const char *>(message + slot.offset), int(slot.length)); return;
    case SQL_SHORT:
        if (slot.scale < 0)
            row.addInt64(at<qint16>(message, slot.offset));
        else
            row.addInt32(at<qint16>(message, slot.offset));
        return;
    case SQL_LONG:
        if (slot.scale < 0)
            row.addInt64(at<qint32>(message, slot.offset));
        else
            row.addInt32(at<qint32>(message, slot.offset));
        return;
    case SQL_INT64:
        if (slot.scale < 0)
            row.addInt64(at<qint64>(message, slot.offset));
        else
            row.addInt32(qint32(at<qint64>(message, slot.offset)));
        return;
    case SQL_BOOLEAN: row.addInt32(message[slot.offset] ? 1 : 0); return;
    case SQL_FLOAT: row.addDouble(double(at<float>(message, slot.offset))); return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: row.addDouble(at<double>(message, slot.offset)); return;
    case SQL_TIMESTAMP:
        row.addTimestamp(at<qint32>(message, slot.offset), at<quint32>(message, slot.offset + 4));
        return;
    case SQL_TYPE_DATE: row.addInt32(at<qint32>(message, slot.offset)); return;
    case SQL_TYPE_TIME: row.addTimestamp(0, at<quint32>(message, slot.offset)); return;
    case SQL_BLOB:
        if (slot.onDemand) {
            row.addOnDemand();
        } else {
            const QByteArray bytes = readBlob(attachment, transaction, status, at<ISC_QUAD>(message, slot.offset));
            row.addBytes(bytes.constData(), int(bytes.size()));
        }
        return;
    default: row.addNull(); return;
    }
}

// A key column's cell in its stored form, straight from the message; empty
// for a null (a key that finds no row again).
QByteArray keyOf(const Slot &slot, const unsigned char *message, bool &null)
{
    null = at<short>(message, slot.nullOffset) != 0;
    if (null)
        return {};
    switch (slot.type) {
    case SQL_VARYING:
        return QByteArray(reinterpret_cast<const char *>(message + slot.offset + 2), at<quint16>(message, slot.offset));
    case SQL_TEXT: return QByteArray(reinterpret_cast<const char *>(message + slot.offset), int(slot.length));
    case SQL_SHORT: {
        const qint16 v = at<qint16>(message, slot.offset);
        if (slot.scale < 0) {
            const qint64 w = v;
            return QByteArray(reinterpret_cast<const char *>(&w), 8);
        }
        const qint32 w = v;
        return QByteArray(reinterpret_cast<const char *>(&w), 4);
    }
    case SQL_LONG: {
        const qint32 v = at<qint32>(message, slot.offset);
        if (slot.scale < 0) {
            const qint64 w = v;
            return QByteArray(reinterpret_cast<const char *>(&w), 8);
        }
        return QByteArray(reinterpret_cast<const char *>(&v), 4);
    }
    case SQL_INT64: {
        const qint64 v = at<qint64>(message, slot.offset);
        if (slot.scale < 0)
            return QByteArray(reinterpret_cast<const char *>(&v), 8);
        const qint32 w = qint32(v);
        return QByteArray(reinterpret_cast<const char *>(&w), 4);
    }
    default:
        null = true;   // no key of this kind is looked up again
        return {};
    }
}

// Writes a key, given in its stored form, into an input parameter.
void bindKey(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, unsigned char *message,
             const QByteArray &key, const FieldDef &def)
{
    const unsigned type = meta->getType(&status, i) & ~1u;
    const unsigned offset = meta->getOffset(&status, i);
    const unsigned length = meta->getLength(&status, i);
    std::memset(message + meta->getNullOffset(&status, i), 0, sizeof(short));
    if (type == SQL_VARYING) {
        const auto size = quint16(qMin<qsizetype>(key.size(), length));
        std::memcpy(message + offset, &size, 2);
        std::memcpy(message + offset + 2, key.constData(), size);
    } else if (type == SQL_TEXT) {
        std::memset(message + offset, ' ', length);
        std::memcpy(message + offset, key.constData(), size_t(qMin<qsizetype>(key.size(), length)));
    } else {
        // Whole-number keys: stored as 4 bytes (integers) or 8 (decimals).
        qint64 v = 0;
        if (def.type == FieldType::Decimal && key.size() == 8)
            std::memcpy(&v, key.constData(), 8);
        else if (key.size() == 4)
            v = [&] { qint32 n; std::memcpy(&n, key.constData(), 4); return qint64(n); }();
        if (type == SQL_SHORT) {
            const auto n = qint16(v);
            std::memcpy(message + offset, &n, 2);
        } else if (type == SQL_LONG) {
            const auto n = qint32(v);
            std::memcpy(message + offset, &n, 4);
        } else {
            std::memcpy(message + offset, &v, 8);
        }
    }
}

// One statement's rows, message by message, in transaction.
template <typename Bind, typename Each>
void query(IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
           Bind bind, Each each)
{
    const QByteArray text = encodeWin1252(sql);
    IStatement *statement = attachment->prepare(&status, transaction, unsigned(text.size()), text.constData(),
                                                SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *input = statement->getInputMetadata(&status);
    std::vector<unsigned char> in(input->getMessageLength(&status));
    bind(input, in.data());
    IMessageMetadata *output = statement->getOutputMetadata(&status);
    std::vector<unsigned char> out(output->getMessageLength(&status));
    IResultSet *cursor = statement->openCursor(&status, transaction, input, in.empty() ? nullptr : in.data(), output, 0);
    each(output, nullptr);   // the layout first
    while (cursor->fetchNext(&status, out.data()) == IStatus::RESULT_OK)
        each(output, out.data());
    cursor->close(&status);
    output->release();
    input->release();
    statement->free(&status);
}

// Runs body in a read-only transaction of the session; commits it, or rolls
// it back and turns the client library's failure into a DbError.
template <typename Body>
void inTransaction(FirebirdSession &session, FirebirdSession::Isolation isolation, Body body)
{
    ITransaction *transaction = session.startRead(isolation);
    IAttachment *attachment = session.attachment();
    ThrowStatusWrapper status(session.master()->getStatus());
    auto abandon = [&] {
        ThrowStatusWrapper quiet(session.master()->getStatus());
        try {
            transaction->rollback(&quiet);
        } catch (const FbException &) {
            transaction->release();   // the connection is gone with it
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

int keyField(const std::vector<FieldDef> &fields, const SetDefinition &def)
{
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)].name.compare(def.key.first(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

ReadResult FirebirdRowSource::readWhole(const ReadRequest &request)
{
    checkStorableText(request.sql);
    const SetDefinition *def = request.definition;
    const bool byVersions = def && def->incremental() && !request.tail.isEmpty();
    const QString sql = byVersions ? def->select + QStringLiteral(", RDB$RECORD_VERSION") + request.tail : request.sql;
    ReadResult result;
    QHash<QByteArray, Known> known;
    bool keysUsable = byVersions;
    int key = -1;
    inTransaction(m_connection->firebird(), FirebirdSession::Isolation::ReadCommitted,
                  [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
        Layout layout;
        query(attachment, transaction, status, sql, [](IMessageMetadata *, unsigned char *) {},
              [&](IMessageMetadata *meta, const unsigned char *message) {
            if (!message) {
                layout = layoutOf(meta, status, byVersions, byVersions ? def->onDemandBlob : QString());
                result.fields = layout.fields;
                if (byVersions)
                    key = keyField(result.fields, *def);
                keysUsable = keysUsable && key >= 0;
                return;
            }
            RowBuilder row(int(result.fields.size()));
            for (size_t i = 0; i < result.fields.size(); ++i)
                addCell(row, layout.cells[i], message, attachment, transaction, status);
            result.rows.push_back(row.finish());
            if (keysUsable) {
                const StoredRow &stored = result.rows.back();
                const QByteArray k = stored.raw(key);
                if (stored.isNull(key) || known.contains(k))
                    keysUsable = false;   // no key to find the row again by
                else
                    known.insert(k, Known{at<qint64>(message, layout.cells[size_t(layout.version)].offset), stored});
            }
        });
    });
    m_fields = result.fields;
    if (keysUsable) {
        m_known = std::move(known);
        m_tail = request.tail;
    } else {
        m_known.clear();
        m_tail.clear();
    }
    m_lastRead = LastRead{false, int(result.rows.size())};
    return result;
}

ReadResult FirebirdRowSource::read(const ReadRequest &request)
{
    return readWhole(request);
}

ReadResult FirebirdRowSource::reread(const ReadRequest &request)
{
    const SetDefinition *def = request.definition;
    if (!def || request.tail.isEmpty() || request.tail != m_tail || m_known.isEmpty())
        return readWhole(request);
    const int key = keyField(m_fields, *def);
    const FieldDef keyDef = m_fields[size_t(key)];

    // Keys and record versions in the set's order, then the rows that are
    // new or changed, all in one snapshot so that both see one state.
    std::vector<QByteArray> order;
    std::vector<qint64> versions;
    QHash<QByteArray, Known> fetched;
    bool usable = true;
    inTransaction(m_connection->firebird(), FirebirdSession::Isolation::Snapshot,
                  [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
        Layout versionLayout;
        query(attachment, transaction, status, def->versionsSql(request.tail),
              [](IMessageMetadata *, unsigned char *) {},
              [&](IMessageMetadata *meta, const unsigned char *message) {
            if (!message) {
                versionLayout = layoutOf(meta, status, true, QString());
                order.reserve(size_t(m_known.size()) + 16);
                versions.reserve(size_t(m_known.size()) + 16);
                return;
            }
            bool null = false;
            order.push_back(keyOf(versionLayout.cells[0], message, null));
            versions.push_back(at<qint64>(message, versionLayout.cells[size_t(versionLayout.version)].offset));
            usable = usable && !null;
        });
        if (!usable)
            return;
        QList<QByteArray> missing;
        for (size_t i = 0; i < order.size(); ++i) {
            const auto hit = m_known.constFind(order[i]);
            if (hit == m_known.constEnd() || hit->version != versions[i])
                missing << order[i];
        }
        for (qsizetype from = 0; from < missing.size(); from += keysPerQuery) {
            const QList<QByteArray> batch = missing.mid(from, keysPerQuery);
            Layout layout;
            query(attachment, transaction, status, def->rowsByKeySql(int(batch.size())),
                  [&](IMessageMetadata *input, unsigned char *message) {
                for (int i = 0; i < int(batch.size()); ++i)
                    bindKey(input, status, unsigned(i), message, batch.at(i), keyDef);
            },
                  [&](IMessageMetadata *meta, const unsigned char *message) {
                if (!message) {
                    layout = layoutOf(meta, status, true, def->onDemandBlob);
                    return;
                }
                RowBuilder row(int(layout.fields.size()));
                for (size_t i = 0; i < layout.fields.size(); ++i)
                    addCell(row, layout.cells[i], message, attachment, transaction, status);
                const StoredRow stored = row.finish();
                fetched.insert(stored.raw(key),
                               Known{at<qint64>(message, layout.cells[size_t(layout.version)].offset), stored});
            });
        }
    });
    if (!usable)
        return readWhole(request);

    ReadResult result;
    result.fields = m_fields;
    result.rows.reserve(order.size());
    QHash<QByteArray, Known> known;
    known.reserve(qsizetype(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        if (known.contains(order[i]))
            return readWhole(request);   // a key twice: rows cannot be told apart by it
        auto hit = m_known.constFind(order[i]);
        Known entry;
        if (hit != m_known.constEnd() && hit->version == versions[i]) {
            entry = *hit;
        } else {
            const auto got = fetched.constFind(order[i]);
            if (got == fetched.constEnd())
                continue;   // gone between the two statements: cannot happen in one snapshot
            entry = *got;
        }
        result.rows.push_back(entry.row);
        known.insert(order[i], entry);
    }
    // The blobs of rows that are gone or changed are dropped with them.
    QHash<QByteArray, QByteArray> blobs;
    for (auto it = m_blobs.cbegin(); it != m_blobs.cend(); ++it) {
        const qsizetype cut = it.key().lastIndexOf('\x1f');
        const auto row = known.constFind(it.key().left(cut));
        if (row != known.constEnd() && QByteArray::number(row->version) == it.key().mid(cut + 1))
            blobs.insert(it.key(), it.value());
    }
    m_blobs = std::move(blobs);
    m_known = std::move(known);
    m_lastRead = LastRead{true, int(fetched.size())};
    return result;
}

QVariant FirebirdRowSource::blob(const ReadRequest &request, const std::vector<FieldDef> &fields, const StoredRow &row,
                                 int field)
{
    const SetDefinition *def = request.definition;
    if (!def || !def->incremental())
        return {};
    const int key = keyField(fields, *def);
    if (key < 0 || row.isNull(key))
        return {};
    const QByteArray k = row.raw(key);
    const auto knownRow = m_known.constFind(k);
    const qint64 version = knownRow != m_known.constEnd() ? knownRow->version : -1;
    const QByteArray cacheKey = k + '\x1f' + QByteArray::number(version);
    const auto hit = m_blobs.constFind(cacheKey);
    if (hit != m_blobs.constEnd())
        return decodeWin1252(*hit);

    QVariant text;
    const QString sql = QStringLiteral("select %1, RDB$RECORD_VERSION from %2 where %3 = ?")
                            .arg(fields[size_t(field)].name, def->table, def->key.first());
    inTransaction(m_connection->firebird(), FirebirdSession::Isolation::ReadCommitted,
                  [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
        Layout layout;
        query(attachment, transaction, status, sql,
              [&](IMessageMetadata *input, unsigned char *message) { bindKey(input, status, 0, message, k, fields[size_t(key)]); },
              [&](IMessageMetadata *meta, const unsigned char *message) {
            if (!message) {
                layout = layoutOf(meta, status, true, QString());
                return;
            }
            RowBuilder cell(1);
            addCell(cell, layout.cells[0], message, attachment, transaction, status);
            const StoredRow stored = cell.finish();
            if (stored.isNull(0))
                return;
            const QByteArray bytes = stored.raw(0);
            text = decodeWin1252(bytes);
            m_blobs.insert(k + '\x1f' + QByteArray::number(at<qint64>(message, layout.cells[1].offset)), bytes);
        });
    });
    return text;
}

void FirebirdRowSource::forget()
{
    m_known.clear();
    m_blobs.clear();
    m_tail.clear();
    m_fields.clear();
}

qsizetype FirebirdRowSource::memory() const
{
    qsizetype bytes = 0;
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
        bytes += it.key().capacity() + 48;
    for (auto it = m_blobs.cbegin(); it != m_blobs.cend(); ++it)
        bytes += it.key().capacity() + it.value().capacity() + 64;
    return bytes;
}
