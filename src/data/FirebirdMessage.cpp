/*
 * Moves data between Firebird's message buffers and the application's columns and rows. layoutOf
 * turns output metadata into column definitions plus Slots, which hold each column's offset and
 * null-indicator offset. addCell and keyOf read a fetched message through those Slots into stored
 * form. bindKey, bindInt64 and bindValues fill input messages, and bindValues rebuilds the
 * parameter metadata from the Qt types of the values. selectRows, runStatement and runReturning
 * each prepare, bind and execute a statement, and on any exception they discard the prepared
 * statement and release their metadata before rethrowing.
 */
#include "data/FirebirdMessage.h"

#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/Transaction.h"
#include "platform/Win1252.h"

#include <QDateTime>

namespace FbMessage {
namespace {
// Fills one column's definition and its Slot from the metadata. The alias wins over the field
// name, so a column selected as "X AS Y" is named Y. An integer type with a negative scale becomes
// a decimal of that many places: NUMERIC(15,4), sent as SQL_INT64 with scale -4, gives a Decimal
// column with scale 4.
FieldDef fieldOf(IMessageMetadata *meta, ThrowStatusWrapper &status, unsigned i, Slot &slot)
{
    FieldDef def;
    def.name = QString::fromUtf8(meta->getAlias(&status, i));
    if (def.name.isEmpty())
        def.name = QString::fromUtf8(meta->getField(&status, i));
    def.required = !meta->isNullable(&status, i);
    // Clearing the low bit drops the nullable flag that Firebird ORs into the type code, so the
    // switches below can compare against the plain SQL_ constants.
    slot.type = meta->getType(&status, i) & ~1u;
    slot.subType = unsigned(meta->getSubType(&status, i));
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

// Firebird's day 0 is 17 November 1858.
const QDate dayZero(1858, 11, 17);

// A QByteArray is taken as already stored bytes. Anything else is encoded to Windows-1252, and an
// encoding failure is rethrown as a DbError so that callers see only one error type.
QByteArray textBytes(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    try {
        return encodeWin1252(v.toString());
    } catch (const TextEncodingError &error) {
        throw DbError(DbErrorKind::TextEncoding, QString::fromUtf8(error.what()));
    }
}
} // namespace

// With withVersion the last output column is a row version: it gets a Slot but no FieldDef, and
// its index goes into layout.version. For 5 columns, fields holds indexes 0 to 3, version is 4,
// and cells holds 5 entries, so cells stays indexed by message position. Only a blob whose name
// matches onDemand, ignoring case, is marked to be read later.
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

// Reads a whole blob into memory. The id is copied because openBlob takes a non-const pointer.
// RESULT_SEGMENT means the segment was larger than the 16384-byte buffer and the rest comes on the
// next call. Any other result, such as the end of the blob, ends the loop.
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

// A scaled column is a decimal, kept as its scaled integer; others are whole numbers.
void addWhole(RowBuilder &row, const Slot &slot, qint64 value)
{
    // A decimal is always stored as an 8-byte scaled integer, whatever its width in the message.
    // NUMERIC(9,2) 123.45 arrives as SQL_LONG 12345 and is stored as qint64 12345. Unscaled values
    // are narrowed to 32 bits.
    if (slot.scale < 0)
        row.addInt64(value);
    else
        row.addInt32(qint32(value));
}

// Appends one message column to the row in stored form. A nonzero null indicator stores a null,
// whatever the type. Types not listed below are also stored as null.
void addCell(RowBuilder &row, const Slot &slot, const unsigned char *message, IAttachment *attachment,
             ITransaction *transaction, ThrowStatusWrapper &status)
{
    if (at<short>(message, slot.nullOffset)) {
        row.addNull();
        return;
    }
    switch (slot.type) {
    case SQL_VARYING: {
        // A VARCHAR carries a 2-byte length and then that many bytes, so trailing spaces the user
        // typed are kept.
        const auto size = at<quint16>(message, slot.offset);
        row.addBytes(reinterpret_cast<const char *>(message + slot.offset + 2), size);
        return;
    }
    // A CHAR is copied at its full declared length, including Firebird's space padding.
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
    // A TIME has no date, so it is stored as a timestamp on day 0.
    case SQL_TYPE_TIME: row.addTimestamp(0, at<quint32>(message, slot.offset)); return;
    case SQL_BLOB:
        // An on-demand blob leaves only a marker in the row, and its id is not kept. Every other
        // blob is read completely while the row is built.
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
    // Builds a key cell with the same widening addCell uses, so that it can be compared against
    // cached cells. A scaled key of any width becomes 8 bytes and an unscaled one becomes 4.
    // SMALLINT 7 gives 4 bytes, and NUMERIC(4,1) 1.5, sent as SQL_SHORT 15, gives the 8-byte value
    // 15. Text keys keep their raw bytes, padding included.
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
    // The parameter's own type and length are read from the metadata, so the key's widened form is
    // narrowed back to whatever the statement declared. Clearing the null indicator marks the
    // parameter as present.
    const unsigned type = meta->getType(&status, i) & ~1u;
    const unsigned offset = meta->getOffset(&status, i);
    const unsigned length = meta->getLength(&status, i);
    std::memset(message + meta->getNullOffset(&status, i), 0, sizeof(short));
    if (type == SQL_VARYING) {
        // A key longer than the declared length is cut to it.
        const auto size = quint16(qMin<qsizetype>(key.size(), length));
        std::memcpy(message + offset, &size, 2);
        std::memcpy(message + offset + 2, key.constData(), size);
    } else if (type == SQL_TEXT) {
        // A CHAR parameter is filled with spaces first, so a shorter key is padded the way
        // Firebird pads stored CHAR values.
        std::memset(message + offset, ' ', length);
        std::memcpy(message + offset, key.constData(), size_t(qMin<qsizetype>(key.size(), length)));
    } else {
        // Whole-number keys: stored as 4 bytes (integers) or 8 (decimals).
        qint64 v = 0;
        // 8 bytes are read only for a decimal column and 4 bytes for any other. A key of another
        // size leaves v at 0.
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
    // The info reply is laid out as the item code, a 2-byte little-endian length, and then the
    // value in little-endian bytes. -1 means the reply did not hold the item or its length was
    // outside 1 to 8.
    const unsigned char items[] = {isc_info_tra_oldest_active, isc_info_end};
    unsigned char buffer[32] = {};
    transaction->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    if (buffer[0] != isc_info_tra_oldest_active)
        return -1;
    const int length = buffer[1] | (buffer[2] << 8);
    if (length < 1 || length > 8)
        return -1;
    quint64 value = 0;
    // Walks from the last byte down so that the first byte ends up least significant. Length 2
    // with bytes 0x10 0x27 gives 0x2710, which is 10000.
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | buffer[3 + i];
    return qint64(value);
}

// Clears the null indicator. A LONG parameter gets the value narrowed to 4 bytes, and every other
// type gets the full 8 bytes.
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

// Decodes one column for ad-hoc queries. Binary blobs (subtype other than 1) come back as raw
// bytes. Every other value goes through a one-cell stored row, so it decodes exactly as a cached
// cell would. Decimals are then turned into doubles, so callers get a number rather than scaled
// units.
QVariant valueOf(const FieldDef &def, const Slot &slot, const unsigned char *message, IAttachment *attachment,
                 ITransaction *transaction, ThrowStatusWrapper &status)
{
    if (at<short>(message, slot.nullOffset))
        return {};
    if (slot.type == SQL_BLOB && slot.subType != 1)
        return readBlob(attachment, transaction, status, at<ISC_QUAD>(message, slot.offset));
    RowBuilder row(1);
    addCell(row, slot, message, attachment, transaction, status);
    const QVariant v = row.finish().value(0, def);
    if (def.type == FieldType::Decimal)
        return Decimal::toDouble(v.toLongLong(), def.scale);
    return v;
}

// Builds input metadata from the values instead of from the declared parameters. A parameter count
// that differs from the number of values releases the declared metadata and throws.
Input bindValues(IStatement *statement, IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status,
                 const QList<SqlValue> &values)
{
    Input input;
    IMessageMetadata *declared = statement->getInputMetadata(&status);
    const unsigned count = declared->getCount(&status);
    if (count != unsigned(values.size())) {
        declared->release();
        throw DbError(DbErrorKind::Statement,
                      QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(count).arg(values.size()));
    }
    IMetadataBuilder *builder = declared->getBuilder(&status);
    std::vector<QByteArray> texts(count);
    for (unsigned i = 0; i < count; ++i) {
        const SqlValue &v = values.at(qsizetype(i));
        const unsigned declaredType = declared->getType(&status, i) & ~1u;
        unsigned type = declaredType;
        // Nulls and blob parameters keep their declared type. Every other parameter is retyped
        // from the QVariant: whole numbers and bools become INT64 with the SqlValue's scale, and
        // texts become VARCHAR.
        if (!v.value.isNull() && declaredType != SQL_BLOB) {
            switch (v.value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                type = SQL_INT64;
                builder->setLength(&status, i, 8);
                builder->setScale(&status, i, -v.scale);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = SQL_DOUBLE;
                builder->setLength(&status, i, 8);
                builder->setScale(&status, i, 0);
                break;
            case QMetaType::QDate:
                type = SQL_TYPE_DATE;
                builder->setLength(&status, i, 4);
                break;
            case QMetaType::QDateTime:
                type = SQL_TIMESTAMP;
                builder->setLength(&status, i, 8);
                break;
            default:
                type = SQL_VARYING;
                // Texts are encoded in this first pass because their byte length is needed for the
                // metadata, and the second pass copies the same bytes. The length is at least 1,
                // so an empty text still gets a sized VARCHAR.
                texts[i] = textBytes(v.value);
                builder->setLength(&status, i, unsigned(qMax<qsizetype>(texts[i].size(), 1)));
                break;
            }
        }
        // Marking every parameter nullable gives each one a null indicator that the second pass
        // can set.
        builder->setType(&status, i, type | 1);
        if (type == SQL_INT64)
            builder->setScale(&status, i, -v.scale);
    }
    declared->release();
    input.meta = builder->getMetadata(&status);
    builder->release();
    // The buffer is laid out by the rebuilt metadata and starts zero-filled.
    input.buffer.assign(input.meta->getMessageLength(&status), 0);
    unsigned char *message = input.buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &v = values.at(qsizetype(i)).value;
        const unsigned offset = input.meta->getOffset(&status, i);
        // -1 in the null indicator tells Firebird the parameter is null. A null parameter needs no
        // data bytes.
        const short null = v.isNull() ? -1 : 0;
        std::memcpy(message + input.meta->getNullOffset(&status, i), &null, sizeof null);
        if (v.isNull())
            continue;
        switch (input.meta->getType(&status, i) & ~1u) {
        case SQL_INT64: {
            const qint64 n = v.toLongLong();
            std::memcpy(message + offset, &n, 8);
            break;
        }
        case SQL_DOUBLE: {
            const double d = v.toDouble();
            std::memcpy(message + offset, &d, 8);
            break;
        }
        case SQL_TYPE_DATE: {
            // Days are counted from dayZero: 1858-11-17 gives 0 and 1858-11-18 gives 1.
            const auto day = qint32(dayZero.daysTo(v.toDate()));
            std::memcpy(message + offset, &day, 4);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime when = v.toDateTime();
            const auto day = qint32(dayZero.daysTo(when.date()));
            // Firebird keeps time in tenths of a millisecond. 01:00:00 is 3,600,000 ms, which
            // gives 36,000,000.
            const auto tenths = quint32(when.time().msecsSinceStartOfDay()) * 10u;
            std::memcpy(message + offset, &day, 4);
            std::memcpy(message + offset + 4, &tenths, 4);
            break;
        }
        case SQL_VARYING: {
            const auto size = quint16(texts[i].size());
            std::memcpy(message + offset, &size, 2);
            std::memcpy(message + offset + 2, texts[i].constData(), size);
            break;
        }
        // A blob parameter is created in this transaction and written in segments of up to 32000
        // bytes. 70000 bytes go as 32000, 32000 and 6000. An empty value creates a blob with no
        // segments. The message then carries the new blob's id.
        case SQL_BLOB: {
            const QByteArray bytes = textBytes(v);
            ISC_QUAD id{};
            IBlob *blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
            for (qsizetype from = 0; from < bytes.size(); from += 32000) {
                const auto part = unsigned(qMin<qsizetype>(32000, bytes.size() - from));
                blob->putSegment(&status, part, bytes.constData() + from);
            }
            blob->close(&status);
            std::memcpy(message + offset, &id, sizeof id);
            break;
        }
        default: break;
        }
    }
    return input;
}
// Runs a query and returns up to maxRows decoded rows, with no limit when maxRows is negative.
// When columns is given it is replaced with the column names. Input is declared inside the try, so
// its buffer lives until the fetching is done.
QList<QVector<QVariant>> selectRows(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status,
                                    const QString &sql, const QList<SqlValue> &values, int maxRows,
                                    QStringList *columns)
{
    FirebirdSession::Prepared statement = session.prepare(transaction, sql, status);
    IAttachment *attachment = session.attachment();
    QList<QVector<QVariant>> rows;
    IMessageMetadata *output = nullptr;
    IResultSet *cursor = nullptr;
    try {
        Input input = bindValues(statement.get(), attachment, transaction, status, values);
        output = statement->getOutputMetadata(&status);
        const Layout layout = layoutOf(output, status, false, QString());
        if (columns) {
            columns->clear();
            for (const FieldDef &def : layout.fields)
                *columns << def.name;
        }
        std::vector<unsigned char> out(output->getMessageLength(&status));
        cursor = statement->openCursor(&status, transaction, input.meta, input.data(), output, 0);
        // The limit is tested before fetchNext, so no row past maxRows is fetched.
        while ((maxRows < 0 || rows.size() < maxRows) && cursor->fetchNext(&status, out.data()) == IStatus::RESULT_OK) {
            QVector<QVariant> row(qsizetype(layout.fields.size()));
            for (size_t i = 0; i < layout.fields.size(); ++i)
                row[qsizetype(i)] =
                    valueOf(layout.fields[i], layout.cells[i], out.data(), attachment, transaction, status);
            rows << row;
        }
        // The cursor pointer is cleared before close, so if close throws, the catch does not
        // abandon a cursor that is already closing.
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
    return rows;
}

// Executes a statement that returns no rows. With count false it returns 0 without asking for the
// affected records. Otherwise the record count is narrowed to int.
int runStatement(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
                 const QList<SqlValue> &values, bool count)
{
    FirebirdSession::Prepared statement = session.prepare(transaction, sql, status);
    try {
        Input input = bindValues(statement.get(), session.attachment(), transaction, status, values);
        statement->execute(&status, transaction, input.meta, input.data(), nullptr, nullptr);
        if (!count)
            return 0;
        const ISC_UINT64 affected = statement->getAffectedRecords(&status);
        return int(affected);
    } catch (...) {
        statement.discard();
        throw;
    }
}

// Executes a statement that produces one output row and reports whether the first output column
// came back non-null. The null offset is read before execute, so metadata is not queried after a
// failed run.
bool runReturning(FirebirdSession &session, ITransaction *transaction, ThrowStatusWrapper &status, const QString &sql,
                  const QList<SqlValue> &values)
{
    FirebirdSession::Prepared statement = session.prepare(transaction, sql, status);
    IMessageMetadata *output = nullptr;
    try {
        Input input = bindValues(statement.get(), session.attachment(), transaction, status, values);
        output = statement->getOutputMetadata(&status);
        std::vector<unsigned char> out(output->getMessageLength(&status));
        const unsigned nullOffset = output->getNullOffset(&status, 0);
        statement->execute(&status, transaction, input.meta, input.data(), output, out.data());
        output->release();
        return at<short>(out.data(), nullOffset) == 0;
    } catch (...) {
        statement.discard();
        if (output)
            output->release();
        throw;
    }
}
} // namespace FbMessage
