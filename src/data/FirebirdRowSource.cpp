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
    int version = -1; // the slot of RDB$RECORD_VERSION, when read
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
            if (def.type == FieldType::Blob && !onDemand.isEmpty()
                && def.name.compare(onDemand, Qt::CaseInsensitive) == 0) {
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

// A scaled column is a decimal, kept as its scaled integer; others are whole numbers.
void addWhole(RowBuilder &row, const Slot &slot, qint64 value)
{
    if (slot.scale < 0)
        row.addInt64(value);
    else
        row.addInt32(qint32(value));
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
    case SQL_SHORT: addWhole(row, slot, at<qint16>(message, slot.offset)); return;
    case SQL_LONG: addWhole(row, slot, at<qint32>(message, slot.offset)); return;
    case SQL_INT64: addWhole(row, slot, at<qint64>(message, slot.offset)); return;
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
        null = true; // no key of this kind is looked up again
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
            v = [&] {
                qint32 n;
                std::memcpy(&n, key.constData(), 4);
                return qint64(n);
            }();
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

// The oldest transaction active when transaction started: every row version
// it could not see was written by that one or a later one.
qint64 oldestActive(ITransaction *transaction, ThrowStatusWrapper &status)
{
    const unsigned char items[] = {isc_info_tra_oldest_active, isc_info_end};
    unsigned char buffer[32] = {};
    transaction->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    if (buffer[0] != isc_info_tra_oldest_active)
        return -1;
    const int length = buffer[1] | (buffer[2] << 8);
    if (length < 1 || length > 8)
        return -1;
    quint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | buffer[3 + i];
    return qint64(value);
}

void bindInt64(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, unsigned char *message, qint64 value)
{
    std::memset(message + meta->getNullOffset(&status, i), 0, sizeof(short));
    const unsigned type = meta->getType(&status, i) & ~1u;
    if (type == SQL_LONG) {
        const auto n = qint32(value);
        std::memcpy(message + meta->getOffset(&status, i), &n, 4);
    } else {
        std::memcpy(message + meta->getOffset(&status, i), &value, 8);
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
    IResultSet *cursor =
        statement->openCursor(&status, transaction, input, in.empty() ? nullptr : in.data(), output, 0);
    each(output, nullptr); // the layout first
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

int keyField(const std::vector<FieldDef> &fields, const SetDefinition &def)
{
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)].name.compare(def.key.first(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads the full rows of the given keys, a batch of keys per query, handing
// each row with its record version to take.
template <typename Take>
void fetchByKeys(IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status,
                 const SetDefinition &def, const QList<QByteArray> &keys, const FieldDef &keyDef, Take take)
{
    for (qsizetype from = 0; from < keys.size(); from += keysPerQuery) {
        const QList<QByteArray> batch = keys.mid(from, keysPerQuery);
        Layout layout;
        query(
            attachment, transaction, status, def.rowsByKeySql(int(batch.size())),
            [&](IMessageMetadata *input, unsigned char *message) {
                for (int i = 0; i < int(batch.size()); ++i)
                    bindKey(input, status, unsigned(i), message, batch.at(i), keyDef);
            },
            [&](IMessageMetadata *meta, const unsigned char *message) {
                if (!message) {
                    layout = layoutOf(meta, status, true, def.onDemandBlob);
                    return;
                }
                RowBuilder row(int(layout.fields.size()));
                for (size_t i = 0; i < layout.fields.size(); ++i)
                    addCell(row, layout.cells[i], message, attachment, transaction, status);
                take(at<qint64>(message, layout.cells[size_t(layout.version)].offset), row.finish());
            });
    }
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
    qint64 since = -1;
    std::vector<QByteArray> order;
    inTransaction(
        m_connection->firebird(), FirebirdSession::Isolation::ReadCommitted,
        [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
            if (byVersions)
                since = oldestActive(transaction, status);
            Layout layout;
            query(
                attachment, transaction, status, sql, [](IMessageMetadata *, unsigned char *) {},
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
                        if (stored.isNull(key) || known.contains(k)) {
                            keysUsable = false; // no key to find the row again by
                        } else {
                            known.insert(
                                k, Known{at<qint64>(message, layout.cells[size_t(layout.version)].offset), stored});
                            order.push_back(k);
                        }
                    }
                });
        });
    m_fields = result.fields;
    if (keysUsable) {
        keep(order, std::move(known), since);
        m_tail = request.tail;
    } else {
        keep({}, {}, -1);
        m_tail.clear();
    }
    m_lastRead = LastRead{false, false, int(result.rows.size())};
    return result;
}

void FirebirdRowSource::keep(const std::vector<QByteArray> &order, QHash<QByteArray, Known> known, qint64 since)
{
    m_order = order;
    m_known = std::move(known);
    m_since = since;
    // The blobs of rows that are gone or changed are dropped with them.
    QHash<QByteArray, QByteArray> blobs;
    for (auto it = m_blobs.cbegin(); it != m_blobs.cend(); ++it) {
        const qsizetype cut = it.key().lastIndexOf('\x1f');
        const auto row = m_known.constFind(it.key().left(cut));
        if (row != m_known.constEnd() && QByteArray::number(row->version) == it.key().mid(cut + 1))
            blobs.insert(it.key(), it.value());
    }
    m_blobs = std::move(blobs);
}

int FirebirdRowSource::compareOrder(const StoredRow &a, const StoredRow &b) const
{
    for (size_t i = 0; i < m_orderColumns.size(); ++i) {
        const int field = m_orderColumns[i].first;
        const FieldDef &def = m_fields[size_t(field)];
        int c = 0;
        if (a.isNull(field) || b.isNull(field)) {
            c = a.isNull(field) == b.isNull(field) ? 0 : (a.isNull(field) ? -1 : 1);
        } else if (def.type == FieldType::Text) {
            // The columns compare padded with blanks, by their byte values.
            QByteArray x = a.raw(field), y = b.raw(field);
            while (x.endsWith(' '))
                x.chop(1);
            while (y.endsWith(' '))
                y.chop(1);
            c = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                             [](char p, char q) { return uchar(p) < uchar(q); })
                  ? -1
                  : (x == y ? 0 : 1);
        } else {
            c = FieldValue::compare(a.value(field, def), b.value(field, def));
        }
        if (m_orderColumns[i].second)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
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
    if (std::optional<ReadResult> merged = rereadChanges(request))
        return std::move(*merged);
    return rereadByKeys(request);
}

std::optional<ReadResult> FirebirdRowSource::rereadChanges(const ReadRequest &request)
{
    const SetDefinition *def = request.definition;
    // The order is merged on the client, so it must be the declared one over columns of the set.
    m_orderColumns.clear();
    for (const QString &column : def->order) {
        const QString name = column.section(QLatin1Char(' '), 0, 0);
        int field = -1;
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (m_fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        if (field < 0)
            return std::nullopt;
        m_orderColumns.push_back({field, column.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)});
    }
    if (m_orderColumns.empty() || m_since < 0)
        return std::nullopt;
    const int key = keyField(m_fields, *def);
    const FieldDef keyDef = m_fields[size_t(key)];

    QHash<QByteArray, Known> changed;
    int newRows = 0;
    qint64 count = -1, since = -1;
    bool usable = true;
    inTransaction(
        m_connection->firebird(), FirebirdSession::Isolation::Snapshot,
        [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
            since = oldestActive(transaction, status);
            QList<QByteArray> keys;
            auto consider = [&](const QByteArray &k, qint64 version) {
                const auto hit = m_known.constFind(k);
                if (hit == m_known.constEnd() || hit->version != version) {
                    newRows += hit == m_known.constEnd();
                    keys << k;
                }
            };
            Layout layout;
            const QString list = keyDef.type == FieldType::Text ? def->changeListSql(request.tail) : QString();
            if (!list.isEmpty()) {
                // One pass over the rows: a text key and its version, as one list.
                query(
                    attachment, transaction, status, list,
                    [&](IMessageMetadata *input, unsigned char *message) {
                        bindInt64(input, status, 0, message, m_since);
                    },
                    [&](IMessageMetadata *meta, const unsigned char *message) {
                        if (!message) {
                            layout = layoutOf(meta, status, false, QString());
                            return;
                        }
                        count = layout.cells[0].type == SQL_INT64 ? at<qint64>(message, layout.cells[0].offset)
                                                                  : qint64(at<qint32>(message, layout.cells[0].offset));
                        RowBuilder cell(1);
                        addCell(cell, layout.cells[1], message, attachment, transaction, status);
                        const StoredRow changes = cell.finish();
                        if (changes.isNull(0))
                            return; // nothing written since
                        for (const QByteArray &item : changes.raw(0).split('\x01')) {
                            const qsizetype cut = item.lastIndexOf('\x02');
                            bool ok = cut >= 0;
                            const qint64 version = ok ? item.mid(cut + 1).toLongLong(&ok) : 0;
                            if (!ok)
                                usable = false; // a key holding the list's own marks
                            else
                                consider(item.left(cut), version);
                        }
                    });
            } else {
                query(
                    attachment, transaction, status, def->changesSql(request.tail),
                    [&](IMessageMetadata *input, unsigned char *message) {
                        bindInt64(input, status, 0, message, m_since);
                    },
                    [&](IMessageMetadata *meta, const unsigned char *message) {
                        if (!message) {
                            layout = layoutOf(meta, status, false, QString());
                            return;
                        }
                        count = layout.cells[2].type == SQL_INT64 ? at<qint64>(message, layout.cells[2].offset)
                                                                  : qint64(at<qint32>(message, layout.cells[2].offset));
                        if (at<short>(message, layout.cells[1].nullOffset))
                            return; // nothing written since
                        bool null = false;
                        const QByteArray k = keyOf(layout.cells[0], message, null);
                        if (null)
                            usable = false;
                        else
                            consider(k, at<qint64>(message, layout.cells[1].offset));
                    });
            }
            // Rows gone from the set (deleted, or changed out of its filter) are not
            // among the changes: then the count falls short.
            if (!usable || since < 0 || count != qint64(m_known.size()) + newRows) {
                usable = false;
                return;
            }
            fetchByKeys(attachment, transaction, status, *def, keys, keyDef, [&](qint64 version, StoredRow row) {
                const QByteArray k = row.raw(key);
                changed.insert(k, Known{version, std::move(row)});
            });
            usable = changed.size() == keys.size();
        });
    if (!usable)
        return std::nullopt;

    // The changed rows leave their places and go where their order values
    // put them; a value equal to a neighbour's leaves the order to the
    // server, so then the keys are read again.
    std::vector<QByteArray> order;
    order.reserve(m_order.size() + size_t(newRows));
    for (const QByteArray &k : m_order)
        if (!changed.contains(k))
            order.push_back(k);
    QHash<QByteArray, Known> known = m_known;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        const StoredRow &row = it->row;
        const auto place =
            std::lower_bound(order.begin(), order.end(), row, [&](const QByteArray &k, const StoredRow &r) {
                return compareOrder(known.value(k).row, r) < 0;
            });
        if ((place != order.end() && compareOrder(known.value(*place).row, row) == 0)
            || (place != order.begin() && compareOrder(known.value(*(place - 1)).row, row) == 0))
            return std::nullopt;
        known.insert(it.key(), *it);
        order.insert(place, it.key());
    }

    ReadResult result;
    result.fields = m_fields;
    result.rows.reserve(order.size());
    for (const QByteArray &k : order)
        result.rows.push_back(known.value(k).row);
    keep(order, std::move(known), since);
    m_lastRead = LastRead{true, true, int(changed.size())};
    return result;
}

ReadResult FirebirdRowSource::rereadByKeys(const ReadRequest &request)
{
    const SetDefinition *def = request.definition;
    const int key = keyField(m_fields, *def);
    const FieldDef keyDef = m_fields[size_t(key)];

    // Keys and record versions in the set's order, then the rows that are
    // new or changed, all in one snapshot so that both see one state.
    std::vector<QByteArray> order;
    std::vector<qint64> versions;
    QHash<QByteArray, Known> fetched;
    bool usable = true;
    qint64 since = -1;
    inTransaction(
        m_connection->firebird(), FirebirdSession::Isolation::Snapshot,
        [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
            since = oldestActive(transaction, status);
            Layout versionLayout;
            query(
                attachment, transaction, status, def->versionsSql(request.tail),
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
            fetchByKeys(attachment, transaction, status, *def, missing, keyDef, [&](qint64 version, StoredRow row) {
                const QByteArray k = row.raw(key);
                fetched.insert(k, Known{version, std::move(row)});
            });
        });
    if (!usable)
        return readWhole(request);

    ReadResult result;
    result.fields = m_fields;
    result.rows.reserve(order.size());
    QHash<QByteArray, Known> known;
    known.reserve(qsizetype(order.size()));
    std::vector<QByteArray> kept;
    kept.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (known.contains(order[i]))
            return readWhole(request); // a key twice: rows cannot be told apart by it
        auto hit = m_known.constFind(order[i]);
        Known entry;
        if (hit != m_known.constEnd() && hit->version == versions[i]) {
            entry = *hit;
        } else {
            const auto got = fetched.constFind(order[i]);
            if (got == fetched.constEnd())
                continue; // gone between the two statements: cannot happen in one snapshot
            entry = *got;
        }
        result.rows.push_back(entry.row);
        known.insert(order[i], entry);
        kept.push_back(order[i]);
    }
    keep(kept, std::move(known), since);
    m_lastRead = LastRead{true, false, int(fetched.size())};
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
                      query(
                          attachment, transaction, status, sql,
                          [&](IMessageMetadata *input, unsigned char *message) {
                              bindKey(input, status, 0, message, k, fields[size_t(key)]);
                          },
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
                              m_blobs.insert(
                                  k + '\x1f' + QByteArray::number(at<qint64>(message, layout.cells[1].offset)), bytes);
                          });
                  });
    return text;
}

void FirebirdRowSource::forget()
{
    m_known.clear();
    m_order.clear();
    m_since = -1;
    m_blobs.clear();
    m_tail.clear();
    m_fields.clear();
}

qsizetype FirebirdRowSource::memory() const
{
    qsizetype bytes = 0;
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
        bytes += it.key().capacity() + 48;
    bytes += qsizetype(m_order.capacity() * sizeof(QByteArray));
    for (auto it = m_blobs.cbegin(); it != m_blobs.cend(); ++it)
        bytes += it.key().capacity() + it.value().capacity() + 64;
    return bytes;
}
