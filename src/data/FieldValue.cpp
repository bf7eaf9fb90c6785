/*
 * Converts field values between the forms the record sets use: QVariant cells typed by a FieldDef,
 * text for display and entry in the system locale, and packed byte rows. fromText(), fromFloat()
 * and fromValue() validate incoming values and throw RecordSetError when input is malformed or out
 * of range; decimal cells they produce hold scaled qint64 units. StoredRow reads rows packed by
 * RowBuilder, whose finish() chooses 2- or 4-byte offsets. storeRow() feeds a list of values
 * through a RowBuilder, and addCell() copies a cell between rows without decoding it.
 */
#include "data/FieldValue.h"

#include "data/Decimal.h"
#include "platform/Win1252.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace FieldValue {

// The message wording shared by the integer and floating-point checks here and in DirectQuery.
QString invalidNumber(const QString &text, const char *kind)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind));
}

namespace {
// A decimal column holds 15 digits: 7 whole ones at scale 8.
QString outOfRange(const QString &text, const FieldDef &def)
{
    // The stated range is symmetric: from -largest to largest, where largest is shown grouped in
    // the system locale.
    const QString largest = Decimal::largestText(def.scale, QLocale::system());
    return QStringLiteral("'%1' is not a valid value for field '%2'. The allowed range is -%3 to %3")
        .arg(text, def.name, largest);
}

// Orders characters by their Windows-1252 byte value rather than by Unicode code point; when one
// text is a prefix of the other, the shorter one sorts first.
int compareText(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = win1252Byte(a.at(i));
        const int cb = win1252Byte(b.at(i));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

std::optional<int> strictInteger(const QString &text)
{
    // The pattern refuses spaces, separators and decimals before toInt runs, and toInt then
    // refuses values beyond int, such as "2147483648".
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Nulls sort before every value and equal each other. If either side is text, both sides are
// compared as text. Otherwise the left side's type decides: dates as QDateTime, two LongLongs
// exactly, and any other mix as doubles.
int compare(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return compareText(a.toString(), b.toString());
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x == y ? 0 : (x < y ? -1 : 1);
}

// Null gives an empty string. Decimals drop trailing zeros through Decimal::toText. Floats use 15
// significant digits with the group separator removed, so the text carries no grouping. Dates and
// timestamps use the locale's short format.
QString text(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return {};
    const QLocale locale = QLocale::system();
    switch (def.type) {
    case FieldType::Decimal: return Decimal::toText(v.toLongLong(), def.scale, locale);
    case FieldType::Float: return locale.toString(v.toDouble(), 'g', 15).remove(locale.groupSeparator());
    case FieldType::Integer: return QString::number(v.toInt());
    case FieldType::Timestamp: return locale.toString(v.toDateTime(), QLocale::ShortFormat);
    case FieldType::Date: return locale.toString(v.toDate(), QLocale::ShortFormat);
    default: return v.toString();
    }
}

// Null reads as 0. Text and blob cells are parsed as locale numbers; dates and timestamps cannot
// convert, and the error shows their displayed text.
double toFloat(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return 0;
    switch (def.type) {
    case FieldType::Decimal: return Decimal::toDouble(v.toLongLong(), def.scale);
    case FieldType::Float:
    case FieldType::Integer: return v.toDouble();
    case FieldType::Text:
    case FieldType::Blob: {
        const auto value = Decimal::parseFloat(v.toString(), QLocale::system());
        if (!value)
            throw RecordSetError(invalidNumber(v.toString(), "floating point"));
        return *value;
    }
    default: throw RecordSetError(invalidNumber(text(v, def), "floating point"));
    }
}

// Null reads as 0. Decimals and floats round to the nearest integer through qRound64; every other
// type must be strict whole-number text, so a date value throws.
int toInteger(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return 0;
    switch (def.type) {
    case FieldType::Integer: return v.toInt();
    case FieldType::Decimal: return int(qRound64(Decimal::toDouble(v.toLongLong(), def.scale)));
    case FieldType::Float: return int(qRound64(v.toDouble()));
    default: {
        const auto n = strictInteger(v.toString());
        if (!n)
            throw RecordSetError(invalidNumber(v.toString(), "integer"));
        return *n;
    }
    }
}

QString display(const QVariant &v, const FieldDef &def)
{
    if (v.isNull() || def.displayFormat.isEmpty())
        return text(v, def);
    // "#,##0.0000": grouping and exactly as many decimals as the picture has.
    const QString &format = def.displayFormat;
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // Counts every character after the point, so "#,##0.0000" gives 4 and a format with no point
    // gives 0.
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const QLocale locale = QLocale::system();
    if (def.type == FieldType::Decimal)
        return Decimal::toGrouped(v.toLongLong(), def.scale, decimals, locale);
    // A double keeps its whole range: no scaled integer in between.
    return locale.toString(toFloat(v, def), 'f', decimals);
}

QVariant fromText(const QString &input, const FieldDef &def)
{
    // Empty input means null, for every type.
    if (input.isEmpty())
        return {};
    const QLocale locale = QLocale::system();
    switch (def.type) {
    case FieldType::Decimal: {
        const Decimal::Parsed parsed = Decimal::parse(input, def.scale, locale);
        if (parsed.status == Decimal::Parsed::Malformed)
            throw RecordSetError(invalidNumber(input, "floating point"));
        if (parsed.status == Decimal::Parsed::OutOfRange)
            throw RecordSetError(outOfRange(input, def));
        return QVariant(parsed.units);
    }
    case FieldType::Float: {
        const auto value = Decimal::parseFloat(input, locale);
        if (!value)
            throw RecordSetError(invalidNumber(input, "floating point"));
        return QVariant(*value);
    }
    case FieldType::Integer: {
        const auto n = strictInteger(input.trimmed());
        if (!n)
            throw RecordSetError(invalidNumber(input, "integer"));
        return QVariant(*n);
    }
    case FieldType::Timestamp:
    case FieldType::Date: {
        // Tried in order: the locale's short date-time form, then ISO 8601, then the locale's
        // short date at the start of the day; the first valid result wins.
        QDateTime when = locale.toDateTime(input, QLocale::ShortFormat);
        if (!when.isValid())
            when = QDateTime::fromString(input, Qt::ISODate);
        if (!when.isValid()) {
            const QDate day = locale.toDate(input, QLocale::ShortFormat);
            if (day.isValid())
                when = day.startOfDay();
        }
        if (!when.isValid())
            throw RecordSetError(QStringLiteral("'%1' is not a valid date and time").arg(input));
        // A Date field keeps only the day and drops any time of day.
        return def.type == FieldType::Date ? QVariant(when.date()) : QVariant(when);
    }
    case FieldType::Text:
        // Like the fixed-width fields it stands for, a text keeps only what the column holds.
        return def.size > 0 ? input.left(def.size) : input;
    case FieldType::Blob: return input;
    }
    return {};
}

QVariant fromFloat(double value, const FieldDef &def)
{
    switch (def.type) {
    case FieldType::Decimal: {
        const double scaled = value * double(Decimal::factor(def.scale));
        // Checks the scaled value before converting it: it must be finite, below 9e18 so that
        // llround stays within qint64, and within 15 digits. For example, 1e7 at scale 8 gives
        // 10^15 units and is refused.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18 || !Decimal::fits(std::llround(scaled)))
            throw RecordSetError(outOfRange(QLocale::system().toString(value, 'g', 17), def));
        return QVariant(Decimal::fromDouble(value, def.scale));
    }
    case FieldType::Integer: return QVariant(int(qRound64(value)));
    case FieldType::Float: return QVariant(value);
    default:
        // Other types go through text: 15 significant digits in the system locale with grouping
        // removed, then the usual fromText() checks.
        return fromText(QLocale::system().toString(value, 'g', 15).remove(QLocale::system().groupSeparator()), def);
    }
}

QVariant fromValue(const QVariant &value, const FieldDef &def)
{
    // Both invalid and null inputs become null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (def.type) {
    // A decimal accepts a double, which is scaled and checked, or text, which is parsed; any other
    // type is taken as units already scaled and is only range-checked.
    case FieldType::Decimal:
        if (value.typeId() == QMetaType::Double)
            return fromFloat(value.toDouble(), def);
        if (value.typeId() == QMetaType::QString)
            return fromText(value.toString(), def);
        // For example, a qint64 of 10^15 is refused whatever the scale.
        if (!Decimal::fits(value.toLongLong()))
            throw RecordSetError(outOfRange(Decimal::toText(value.toLongLong(), def.scale, QLocale::system()), def));
        return QVariant(value.toLongLong());
    case FieldType::Float: return QVariant(value.toDouble());
    // Text is parsed strictly; any other type goes through toInt with no range check.
    case FieldType::Integer:
        if (value.typeId() == QMetaType::QString)
            return fromText(value.toString(), def);
        return QVariant(value.toInt());
    case FieldType::Timestamp: return QVariant(value.toDateTime());
    case FieldType::Date: return QVariant(value.toDate());
    default: return fromText(value.toString(), def);
    }
}
} // namespace FieldValue

// ---------------------------------------------------------------- stored rows
//
// Layout: field count (2 bytes), offset width (1 byte: 2 or 4), two flag bits
// per field (null, on demand), count + 1 offsets into the payload, payload.

namespace {
constexpr int headerSize = 3;
// Firebird counts days from 17 November 1858.
constexpr qint64 firebirdEpochJulianDay = 2400001;

// Two bits per field, rounded up to whole bytes: 5 fields need 10 bits, so 2 bytes.
int flagBytes(int count)
{
    return (2 * count + 7) / 8;
}

// memcpy avoids unaligned reads from the byte array; values are in the machine's own byte order,
// the same order RowBuilder writes them in.
template <typename T>
T readAt(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace

int StoredRow::fieldCount() const
{
    // An empty buffer counts as zero fields.
    return m_data.isEmpty() ? 0 : readAt<quint16>(m_data.constData());
}

// The offset table starts after the header and flags. offset(i) and offset(i+1) bound field i
// within the payload, so index may equal the field count.
quint32 StoredRow::offset(int index) const
{
    const char *base = m_data.constData();
    const int count = readAt<quint16>(base);
    const int wide = quint8(base[2]);
    const char *offsets = base + headerSize + flagBytes(count);
    return wide == 4 ? readAt<quint32>(offsets + 4 * index) : readAt<quint16>(offsets + 2 * index);
}

// Out-of-range fields read as null. Field n's null bit is bit 2n of the flag bytes, so field 5
// uses byte 1, bit 2.
bool StoredRow::isNull(int field) const
{
    if (field < 0 || field >= fieldCount())
        return true;
    const quint8 flags = quint8(m_data.constData()[headerSize + (2 * field) / 8]);
    return flags & (1u << ((2 * field) % 8));
}

// The on-demand bit is the odd bit next to the null bit: field 5 uses byte 1, bit 3.
bool StoredRow::isOnDemand(int field) const
{
    if (field < 0 || field >= fieldCount())
        return false;
    const quint8 flags = quint8(m_data.constData()[headerSize + (2 * field + 1) / 8]);
    return flags & (1u << ((2 * field + 1) % 8));
}

// The payload starts after the count+1 offsets. A null or on-demand cell has an empty span,
// because mark() records the offset without adding any bytes.
QByteArray StoredRow::raw(int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    const int count = fieldCount();
    const int wide = quint8(m_data.constData()[2]);
    const qsizetype payload = headerSize + flagBytes(count) + qsizetype(count + 1) * wide;
    const quint32 from = offset(field), to = offset(field + 1);
    return QByteArray(m_data.constData() + payload + from, qsizetype(to - from));
}

// Compares both flags and the raw bytes, so two cells match without being decoded; two on-demand
// cells always compare equal.
bool StoredRow::sameCell(int field, const StoredRow &other) const
{
    return isNull(field) == other.isNull(field) && isOnDemand(field) == other.isOnDemand(field)
        && raw(field) == other.raw(field);
}

// On-demand cells read as null here, because they have no bytes in the row.
QVariant StoredRow::value(int field, const FieldDef &def) const
{
    if (isNull(field) || isOnDemand(field))
        return {};
    const QByteArray bytes = raw(field);
    const char *p = bytes.constData();
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Blob: return decodeWin1252(bytes);
    case FieldType::Decimal: return QVariant(readAt<qint64>(p));
    case FieldType::Float: return QVariant(readAt<double>(p));
    case FieldType::Integer: return QVariant(int(readAt<qint32>(p)));
    case FieldType::Date: return QDate::fromJulianDay(firebirdEpochJulianDay + readAt<qint32>(p));
    case FieldType::Timestamp: {
        const QDate day = QDate::fromJulianDay(firebirdEpochJulianDay + readAt<qint32>(p));
        // The time is kept in tenths of a millisecond, and dividing by 10 drops anything finer:
        // 36000000 tenths is 01:00.
        const quint32 tenths = readAt<quint32>(p + 4);
        return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(tenths / 10)));
    }
    }
    return {};
}

// Flags start all clear; the offsets begin with 0, so each mark() appends the end of the cell just
// added.
RowBuilder::RowBuilder(int fieldCount) : m_count(fieldCount), m_flags(flagBytes(fieldCount), '\0')
{
    m_offsets.reserve(size_t(fieldCount) + 1);
    m_offsets.push_back(0);
}

// Sets this field's bits and records where the payload now ends; fields must be added strictly in
// order, one mark() per field.
void RowBuilder::mark(bool null, bool onDemand)
{
    if (null)
        m_flags[(2 * m_index) / 8] = char(quint8(m_flags[(2 * m_index) / 8]) | (1u << ((2 * m_index) % 8)));
    if (onDemand)
        m_flags[(2 * m_index + 1) / 8] = char(quint8(m_flags[(2 * m_index + 1) / 8]) | (1u << ((2 * m_index + 1) % 8)));
    ++m_index;
    m_offsets.push_back(quint32(m_payload.size()));
}

void RowBuilder::addNull()
{
    mark(true, false);
}
void RowBuilder::addOnDemand()
{
    mark(false, true);
}

void RowBuilder::addBytes(const char *data, int size)
{
    m_payload.append(data, size);
    mark(false, false);
}

void RowBuilder::addInt32(qint32 v)
{
    addBytes(reinterpret_cast<const char *>(&v), sizeof v);
}
void RowBuilder::addInt64(qint64 v)
{
    addBytes(reinterpret_cast<const char *>(&v), sizeof v);
}
void RowBuilder::addDouble(double v)
{
    addBytes(reinterpret_cast<const char *>(&v), sizeof v);
}

// The day comes first and then the time, four bytes each, matching StoredRow::value's reads at p
// and p+4.
void RowBuilder::addTimestamp(qint32 day, quint32 tenthsOfMillisecond)
{
    char bytes[8];
    std::memcpy(bytes, &day, 4);
    std::memcpy(bytes + 4, &tenthsOfMillisecond, 4);
    addBytes(bytes, 8);
}

// Null and invalid values become null cells. Text is stored as Windows-1252 bytes. Dates become
// day counts from the Firebird epoch, and the time of day becomes tenths of a millisecond, so
// 01:00 gives 36000000.
void RowBuilder::addValue(const QVariant &v, const FieldDef &def)
{
    if (v.isNull() || !v.isValid()) {
        addNull();
        return;
    }
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Blob: {
        const QByteArray bytes = encodeWin1252(v.toString());
        addBytes(bytes.constData(), int(bytes.size()));
        return;
    }
    case FieldType::Decimal: addInt64(v.toLongLong()); return;
    case FieldType::Float: addDouble(v.toDouble()); return;
    case FieldType::Integer: addInt32(v.toInt()); return;
    case FieldType::Date: addInt32(qint32(v.toDate().toJulianDay() - firebirdEpochJulianDay)); return;
    case FieldType::Timestamp: {
        const QDateTime when = v.toDateTime();
        addTimestamp(qint32(when.date().toJulianDay() - firebirdEpochJulianDay),
                     quint32(when.time().msecsSinceStartOfDay()) * 10);
        return;
    }
    }
}

// Copies a cell byte for byte together with its flags, so nothing is decoded or re-encoded.
void RowBuilder::addCell(const StoredRow &row, int field)
{
    if (row.isNull(field)) {
        addNull();
    } else if (row.isOnDemand(field)) {
        addOnDemand();
    } else {
        const QByteArray bytes = row.raw(field);
        addBytes(bytes.constData(), int(bytes.size()));
    }
}

StoredRow RowBuilder::finish()
{
    // Fields never added become null, so a short row still has the declared count.
    while (m_index < m_count)
        addNull();
    // Offsets stay two bytes wide while the payload fits in 65535 bytes; a larger payload switches
    // every offset to four bytes.
    const int wide = m_payload.size() > 0xFFFF ? 4 : 2;
    QByteArray data;
    data.reserve(headerSize + m_flags.size() + qsizetype(m_offsets.size()) * wide + m_payload.size());
    const quint16 count = quint16(m_count);
    data.append(reinterpret_cast<const char *>(&count), 2);
    data.append(char(wide));
    data.append(m_flags);
    for (quint32 o : m_offsets) {
        if (wide == 4) {
            data.append(reinterpret_cast<const char *>(&o), 4);
        } else {
            const quint16 s = quint16(o);
            data.append(reinterpret_cast<const char *>(&s), 2);
        }
    }
    data.append(m_payload);
    return StoredRow(std::move(data));
}

StoredRow storeRow(const QVector<QVariant> &values, const std::vector<FieldDef> &fields)
{
    // Missing trailing values become nulls, and values beyond the field list are ignored.
    RowBuilder builder(int(fields.size()));
    for (int i = 0; i < int(fields.size()); ++i)
        builder.addValue(i < values.size() ? values.at(i) : QVariant(), fields[size_t(i)]);
    return builder.finish();
}
