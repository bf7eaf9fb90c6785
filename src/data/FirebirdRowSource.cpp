/*
 * Keeps a set's rows between reads and refreshes them from a Firebird database by what changed,
 * reading the set whole when that cannot be trusted. A refresh first tries rereadChanges, which
 * lists the keys and record versions written since the kept bound, fetches those rows and merges
 * them into the kept order on the client. If that gives up, rereadByKeys reads every key and
 * version in the server's order and fetches only new or changed rows; when even that fails,
 * readWhole runs. Each successful path ends in keep, which replaces the kept order, the key-to-row
 * map and the bound, and drops cached long texts of rows no longer kept at their version. The
 * public calls run their work through the connection's reattaching wrapper, and blob reads long
 * texts on demand, caching them by key and record version.
 */
#include "data/FirebirdRowSource.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FirebirdMessage.h"
#include "data/FirebirdSession.h"
#include "platform/Win1252.h"

#include <firebird/Interface.h>

#include <cstring>

using namespace Firebird;
using namespace FbMessage;

namespace {
// The most keys bound into one row-by-key query; 450 keys go as queries of 200, 200 and 50, each
// prepared by rowsByKeySql for its own count of parameters.
constexpr int keysPerQuery = 200;

// Index of the field whose name matches the set's first key column, ignoring case; -1 when no
// field matches, so callers that index fields with the result rely on the key being among them.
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
void fetchByKeys(FirebirdSession &session, IAttachment *attachment, ITransaction *transaction,
                 ThrowStatusWrapper &status, const SetDefinition &def, const QList<QByteArray> &keys,
                 const FieldDef &keyDef, Take take)
{
    // mid takes at most keysPerQuery keys starting at from, so only the last batch can be shorter;
    // with no keys the loop does not run and no query is sent.
    for (qsizetype from = 0; from < keys.size(); from += keysPerQuery) {
        const QList<QByteArray> batch = keys.mid(from, keysPerQuery);
        Layout layout;
        // The layout is filled by the first each call, with a null message, before any row
        // arrives; it ends with the record version (withVersion true) and leaves the set's
        // on-demand blob unread.
        query(
            session, transaction, status, def.rowsByKeySql(int(batch.size())),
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
                // The version comes from the slot layoutOf marked as the record version, and
                // finish turns the builder's cells into the stored row handed to take.
                take(at<qint64>(message, layout.cells[size_t(layout.version)].offset), row.finish());
            });
    }
}
} // namespace

// Replaces the kept state after a successful read. Cached texts are keyed as key, \x1f, version,
// and the version is a number, so the last \x1f splits them correctly; an entry "A7\x1f12"
// survives only while row A7 is kept at version 12.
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

// Compares two rows by the set's declared order columns, the first difference deciding. A null
// sorts before any value, and a DESC column flips the result, nulls included. The merge in
// rereadChanges places rows by this, so it has to agree with the server's order.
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
            // Trailing blanks are dropped, so "AB " equals "AB"; the rest compares as unsigned
            // bytes, so a byte of 0xE9 sorts after 'z'.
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
    return m_connection->reattaching([&] { return readWhole(request); });
}

ReadResult FirebirdRowSource::reread(const ReadRequest &request)
{
    return m_connection->reattaching([&] { return rereadOnce(request); });
}

// The cheapest refresh that can be trusted: with no definition, no tail, a tail other than the one
// the kept rows were read with, or nothing kept, the set is read whole; otherwise the changes
// merge is tried, then the key-and-version pass.
ReadResult FirebirdRowSource::rereadOnce(const ReadRequest &request)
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
        // Each order entry is a column name, optionally followed by a blank and DESC; only the
        // word before the first blank is matched, and when several fields match, the last one
        // wins.
        const QString name = column.section(QLatin1Char(' '), 0, 0);
        int field = -1;
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (m_fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                field = i;
        if (field < 0)
            return std::nullopt;
        m_orderColumns.push_back({field, column.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)});
    }
    // Without order columns there is no place to merge into; forget leaves m_since at -1, and then
    // no bound exists to ask changes from.
    if (m_orderColumns.empty() || m_since < 0)
        return std::nullopt;
    const int key = keyField(m_fields, *def);
    const FieldDef keyDef = m_fields[size_t(key)];

    QHash<QByteArray, Known> changed;
    int newRows = 0;
    qint64 count = -1, since = -1;
    bool usable = true;
    // In the shared read transaction, as the set's whole read: its bound
    // covers every transaction whose writes the check may not see yet, so
    // they come with a later refresh. A changed row is read again with its
    // version as it is then; one gone meanwhile sends the refresh to the keys.
    since = m_connection->firebird().sharedSince();
    // The bound is taken before the check runs and is kept only when the merge succeeds; when this
    // returns nothing, the kept bound stays as it was.
    inTransaction(
        m_connection->firebird(), FirebirdSession::Isolation::Shared,
        [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
            QList<QByteArray> keys;
            // A key not kept, or kept at another version, is to be fetched; only an unknown one
            // counts as new, which the count check below needs.
            auto consider = [&](const QByteArray &k, qint64 version) {
                const auto hit = m_known.constFind(k);
                if (hit == m_known.constEnd() || hit->version != version) {
                    newRows += hit == m_known.constEnd();
                    keys << k;
                }
            };
            Layout layout;
            // The single-list form is used only for a text key and only when the set gives such a
            // statement; otherwise the changes come one row per key.
            const QString list = keyDef.type == FieldType::Text ? def->changeListSql(request.tail) : QString();
            if (!list.isEmpty()) {
                // One pass over the rows: a text key and its version, as one list.
                query(
                    m_connection->firebird(), transaction, status, list,
                    [&](IMessageMetadata *input, unsigned char *message) {
                        bindInt64(input, status, 0, message, m_since);
                    },
                    [&](IMessageMetadata *meta, const unsigned char *message) {
                        if (!message) {
                            layout = layoutOf(meta, status, false, QString());
                            return;
                        }
                        // Each row also carries the set's current row count, as a 64- or 32-bit
                        // integer by the column's type.
                        count = layout.cells[0].type == SQL_INT64 ? at<qint64>(message, layout.cells[0].offset)
                                                                  : qint64(at<qint32>(message, layout.cells[0].offset));
                        RowBuilder cell(1);
                        // A list that fits comes in the text column, cell 1; when that is null,
                        // the list is read from the blob column, cell 2.
                        const bool asText = !at<short>(message, layout.cells[1].nullOffset);
                        addCell(cell, layout.cells[asText ? 1 : 2], message, attachment, transaction, status);
                        const StoredRow changes = cell.finish();
                        if (changes.isNull(0) || changes.raw(0).isEmpty())
                            return; // nothing written since
                        // Items are separated by \x01, and in each the last \x02 splits key from
                        // version, so "K1\x0215\x01K2\x027" gives K1 at 15 and K2 at 7; one item
                        // whose version does not parse makes the whole list unusable.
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
                    m_connection->firebird(), transaction, status, def->changesSql(request.tail),
                    [&](IMessageMetadata *input, unsigned char *message) {
                        bindInt64(input, status, 0, message, m_since);
                    },
                    [&](IMessageMetadata *meta, const unsigned char *message) {
                        if (!message) {
                            layout = layoutOf(meta, status, false, QString());
                            return;
                        }
                        // Here each row is key, version and set count; a null version means
                        // nothing was written since, so only the count is taken.
                        count = layout.cells[2].type == SQL_INT64 ? at<qint64>(message, layout.cells[2].offset)
                                                                  : qint64(at<qint32>(message, layout.cells[2].offset));
                        if (at<short>(message, layout.cells[1].nullOffset))
                            return; // nothing written since
                        bool null = false;
                        const QByteArray k = keyOf(layout.cells[0], message, null);
                        // A null key cannot be matched to a kept row, so the merge is given up.
                        if (null)
                            usable = false;
                        else
                            consider(k, at<qint64>(message, layout.cells[1].offset));
                    });
            }
            // Rows gone from the set (deleted, or changed out of its filter) are not
            // among the changes: then the count falls short.
            if (!usable || since < 0 || count != qint64(m_known.size()) + newRows) {
                // Every kept row plus every new one must still be in the set: 100 kept and 2 new
                // with a count of 102 passes, while a deletion makes it 101. With no rows from the
                // check, count stays -1 and the check fails as well.
                usable = false;
                return;
            }
            // Changed and new rows are read whole in the same shared transaction; a row gone
            // between check and fetch leaves fewer rows than keys, and the merge is given up.
            fetchByKeys(m_connection->firebird(), attachment, transaction, status, *def, keys, keyDef,
                        [&](qint64 version, StoredRow row) {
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
    // Unchanged keys keep their relative order; the changed ones are then inserted one at a time.
    for (const QByteArray &k : m_order)
        if (!changed.contains(k))
            order.push_back(k);
    QHash<QByteArray, Known> known = m_known;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        const StoredRow &row = it->row;
        // The binary search needs order sorted by compareOrder; known holds the kept rows and
        // those already inserted, so every key in order has a row there.
        const auto place =
            std::lower_bound(order.begin(), order.end(), row, [&](const QByteArray &k, const StoredRow &r) {
                return compareOrder(known.value(k).row, r) < 0;
            });
        // A neighbour with equal order values means the server's order among them cannot be
        // reproduced, so the whole merge is dropped in favour of the key pass.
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
    // The merged state is kept with the bound taken before the check.
    keep(order, std::move(known), since);
    m_lastRead = LastRead{true, true, int(changed.size())};
    return result;
}

// Reads every key with its record version in the server's order, then fetches only rows that are
// unknown or at another version. The result follows that order, so no order columns are needed,
// and rows no longer listed drop out because known is rebuilt from the list.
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
            // The oldest transaction active at this snapshot's start becomes the bound the next
            // changes check passes as its parameter.
            since = oldestActive(transaction, status);
            Layout versionLayout;
            query(
                m_connection->firebird(), transaction, status, def->versionsSql(request.tail),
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
                    // A single null key makes this pass unusable, and the set is then read whole.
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
            // With nothing new or changed, missing is empty and no row query is sent.
            fetchByKeys(m_connection->firebird(), attachment, transaction, status, *def, missing, keyDef,
                        [&](qint64 version, StoredRow row) {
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
        // A kept row at the same version is reused without being read again.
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
    // kept holds only the keys that produced a row, so the kept order and map agree.
    keep(kept, std::move(known), since);
    m_lastRead = LastRead{true, false, int(fetched.size())};
    return result;
}

QVariant FirebirdRowSource::blob(const ReadRequest &request, const std::vector<FieldDef> &fields, const StoredRow &row,
                                 int field)
{
    return m_connection->reattaching([&] { return blobOnce(request, fields, row, field); });
}

// Reads one text column of a row on demand, only for incremental sets with a non-null key. The
// cache is looked up by key and kept version; a row not kept looks up version -1.
QVariant FirebirdRowSource::blobOnce(const ReadRequest &request, const std::vector<FieldDef> &fields,
                                     const StoredRow &row, int field)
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

    // Cell 0 holds a text of up to 32000 bytes, cell 1 a longer one as a blob, cell 2 the record
    // version; a 40000-byte text comes in cell 1, a 500-byte one in cell 0.
    QVariant text;
    // A short text comes in the statement's answer; only a long one as a
    // blob, whose reading costs two round trips more.
    const QString sql = QStringLiteral("select iif(octet_length(%1) <= 32000, cast(%1 as varchar(32000)), null),"
                                       " iif(octet_length(%1) > 32000, %1, null), RDB$RECORD_VERSION"
                                       " from %2 where %3 = ?")
                            .arg(fields[size_t(field)].name, def->table, def->key.first());
    inTransaction(m_connection->firebird(), FirebirdSession::Isolation::Shared,
                  [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
                      Layout layout;
                      query(
                          m_connection->firebird(), transaction, status, sql,
                          [&](IMessageMetadata *input, unsigned char *message) {
                              bindKey(input, status, 0, message, k, fields[size_t(key)]);
                          },
                          [&](IMessageMetadata *meta, const unsigned char *message) {
                              if (!message) {
                                  layout = layoutOf(meta, status, true, QString());
                                  return;
                              }
                              RowBuilder cell(1);
                              const bool asText = !at<short>(message, layout.cells[0].nullOffset);
                              addCell(cell, layout.cells[asText ? 0 : 1], message, attachment, transaction, status);
                              const StoredRow stored = cell.finish();
                              if (stored.isNull(0))
                                  return;
                              const QByteArray bytes = stored.raw(0);
                              text = decodeWin1252(bytes);
                              // Stored under the version just read, which keep later drops unless
                              // the row is kept at that version; with no row or a null value, text
                              // stays an empty QVariant.
                              m_blobs.insert(
                                  k + '\x1f' + QByteArray::number(at<qint64>(message, layout.cells[2].offset)), bytes);
                          });
                  });
    return text;
}

// After readAbandon, all kept state is cleared; an empty m_known sends the next reread to a whole
// read.
void FirebirdRowSource::forget()
{
    readAbandon();
    m_known.clear();
    m_order.clear();
    m_since = -1;
    m_blobs.clear();
    m_tail.clear();
    m_fields.clear();
}

// An estimate: each kept entry counts its key's capacity plus a fixed 48 bytes, the order its
// element slots, and each cached text its key and bytes plus 64; the kept rows' cells are not
// added here.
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
