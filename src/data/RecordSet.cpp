#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "platform/Win1252.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace {
constexpr int SqlBlobType = 520;  // Firebird's SQL_BLOB

QString invalidNumber(const QString &text, const char *kind)
{
    return QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind));
}

// A decimal column holds 15 digits: 7 whole ones at scale 8.
QString outOfRange(const QString &text, const FieldDef &def)
{
    const QString largest = Decimal::largestText(def.scale, QLocale::system());
    return QStringLiteral("'%1' is not a valid value for field '%2'. The allowed range is -%3 to %3")
        .arg(text, def.name, largest);
}

// Whole number, optional sign, nothing else (blanks are not allowed).
std::optional<int> strictInteger(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Texts sort as the WIN1252 columns do: by their Windows-1252 byte values.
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

int compareValues(const QVariant &a, const QVariant &b)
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

// The SQL with its WHERE clause left out: replaced queries of a set differ
// only there, and their columns stay the same.
QString shapeOf(const QString &sql)
{
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b.*?(?=\\border\\s+by\\b|$)"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    return QString(sql).remove(where);
}

FieldDef defFromDriver(const QSqlField &f)
{
    FieldDef def;
    def.name = f.name();
    def.required = f.requiredStatus() == QSqlField::Required;
    switch (f.metaType().id()) {
    case QMetaType::Double:
        if (f.precision() > 0) {
            def.type = FieldType::Decimal;
            def.scale = f.precision();
        } else {
            def.type = FieldType::Float;
        }
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        def.type = FieldType::Integer;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        def.type = FieldType::Timestamp;
        break;
    case QMetaType::QDate:
        def.type = FieldType::Date;
        break;
    case QMetaType::QByteArray:
        def.type = f.typeID() == SqlBlobType ? FieldType::Blob : FieldType::Text;
        break;
    default:
        def.type = FieldType::Text;
        // The attachment speaks UTF-8: four bytes per character.
        def.size = int(f.length() / 4);
        break;
    }
    return def;
}

QVariant fromDriver(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return {};
    switch (def.type) {
    case FieldType::Decimal: return QVariant(Decimal::fromDouble(v.toDouble(), def.scale));
    case FieldType::Float: return QVariant(v.toDouble());
    case FieldType::Integer: return QVariant(v.toInt());
    case FieldType::Timestamp: return QVariant(v.toDateTime());
    case FieldType::Date: return QVariant(v.toDate());
    case FieldType::Blob: return QVariant(QString::fromUtf8(v.toByteArray()));
    case FieldType::Text: return QVariant(v.toString());
    }
    return {};
}

QVariant toDriver(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return {};
    if (def.type == FieldType::Decimal)
        return Decimal::toDouble(v.toLongLong(), def.scale);
    return v;
}

// A row's key with its record version: names one state of the row.
QString versionKey(const QString &key, qint64 version)
{
    return key + QChar(0x1F) + QString::number(version);
}

// A placeholder; blobs are bound as UTF-8 text the server converts into the
// column's Windows-1252 (a blob written raw would keep UTF-8 bytes).
QString placeholder(const FieldDef &def)
{
    return def.type == FieldType::Blob ? QStringLiteral("cast(? as blob sub_type text character set utf8)")
                                       : QStringLiteral("?");
}
} // namespace

// ---------------------------------------------------------------- Field

const FieldDef &Field::def() const
{
    return m_set->m_fields.at(m_index);
}

bool Field::isNull() const
{
    return m_set->cell(m_index).isNull();
}

QVariant Field::value() const
{
    return m_set->cell(m_index);
}

// The text forms of a value, shared by the current row and rows read by position.
namespace {
QString textOf(const QVariant &v, const FieldDef &def)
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

double floatOf(const QVariant &v, const FieldDef &def)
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
    default: throw RecordSetError(invalidNumber(textOf(v, def), "floating point"));
    }
}

QString displayOf(const QVariant &v, const FieldDef &def)
{
    if (v.isNull() || def.displayFormat.isEmpty())
        return textOf(v, def);
    // "#,##0.0000": grouping and exactly as many decimals as the picture has.
    const QString &format = def.displayFormat;
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const QLocale locale = QLocale::system();
    if (def.type == FieldType::Decimal)
        return Decimal::toGrouped(v.toLongLong(), def.scale, decimals, locale);
    // A double keeps its whole range: no scaled integer in between.
    return locale.toString(floatOf(v, def), 'f', decimals);
}

} // namespace

QString Field::asString() const
{
    return textOf(value(), def());
}

double Field::asFloat() const
{
    return floatOf(value(), def());
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (def().type) {
    case FieldType::Integer: return v.toInt();
    case FieldType::Decimal: return int(qRound64(Decimal::toDouble(v.toLongLong(), def().scale)));
    case FieldType::Float: return int(qRound64(v.toDouble()));
    default: {
        const auto n = strictInteger(v.toString());
        if (!n)
            throw RecordSetError(invalidNumber(v.toString(), "integer"));
        return *n;
    }
    }
}

QString Field::displayText() const
{
    return displayOf(value(), def());
}

void Field::setAsString(const QString &text)
{
    if (text.isEmpty()) {
        clear();
        return;
    }
    const QLocale locale = QLocale::system();
    switch (def().type) {
    case FieldType::Decimal: {
        const Decimal::Parsed parsed = Decimal::parse(text, def().scale, locale);
        if (parsed.status == Decimal::Parsed::Malformed)
            throw RecordSetError(invalidNumber(text, "floating point"));
        if (parsed.status == Decimal::Parsed::OutOfRange)
            throw RecordSetError(outOfRange(text, def()));
        m_set->setCell(m_index, QVariant(parsed.units));
        return;
    }
    case FieldType::Float: {
        const auto value = Decimal::parseFloat(text, locale);
        if (!value)
            throw RecordSetError(invalidNumber(text, "floating point"));
        m_set->setCell(m_index, QVariant(*value));
        return;
    }
    case FieldType::Integer: {
        const auto n = strictInteger(text.trimmed());
        if (!n)
            throw RecordSetError(invalidNumber(text, "integer"));
        m_set->setCell(m_index, QVariant(*n));
        return;
    }
    case FieldType::Timestamp:
    case FieldType::Date: {
        QDateTime when = locale.toDateTime(text, QLocale::ShortFormat);
        if (!when.isValid())
            when = QDateTime::fromString(text, Qt::ISODate);
        if (!when.isValid()) {
            const QDate day = locale.toDate(text, QLocale::ShortFormat);
            if (day.isValid())
                when = day.startOfDay();
        }
        if (!when.isValid())
            throw RecordSetError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        m_set->setCell(m_index, def().type == FieldType::Date ? QVariant(when.date()) : QVariant(when));
        return;
    }
    case FieldType::Text:
        // Like the fixed-width fields it stands for, a text keeps only what the column holds.
        m_set->setCell(m_index, def().size > 0 ? text.left(def().size) : text);
        return;
    case FieldType::Blob:
        m_set->setCell(m_index, text);
        return;
    }
}

void Field::setAsFloat(double value)
{
    switch (def().type) {
    case FieldType::Decimal: {
        const double scaled = value * double(Decimal::factor(def().scale));
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18
            || !Decimal::fits(std::llround(scaled)))
            throw RecordSetError(outOfRange(QLocale::system().toString(value, 'g', 17), def()));
        m_set->setCell(m_index, QVariant(Decimal::fromDouble(value, def().scale)));
        return;
    }
    case FieldType::Integer: m_set->setCell(m_index, QVariant(int(qRound64(value)))); return;
    case FieldType::Float: m_set->setCell(m_index, QVariant(value)); return;
    default: setAsString(QLocale::system().toString(value, 'g', 15).remove(QLocale::system().groupSeparator()));
    }
}

void Field::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        clear();
        return;
    }
    switch (def().type) {
    case FieldType::Decimal:
        if (value.typeId() == QMetaType::Double)
            setAsFloat(value.toDouble());
        else if (value.typeId() == QMetaType::QString)
            setAsString(value.toString());
        else if (!Decimal::fits(value.toLongLong()))
            throw RecordSetError(outOfRange(Decimal::toText(value.toLongLong(), def().scale, QLocale::system()), def()));
        else
            m_set->setCell(m_index, QVariant(value.toLongLong()));
        return;
    case FieldType::Float: m_set->setCell(m_index, QVariant(value.toDouble())); return;
    case FieldType::Integer:
        if (value.typeId() == QMetaType::QString)
            setAsString(value.toString());
        else
            m_set->setCell(m_index, QVariant(value.toInt()));
        return;
    case FieldType::Timestamp: m_set->setCell(m_index, QVariant(value.toDateTime())); return;
    case FieldType::Date: m_set->setCell(m_index, QVariant(value.toDate())); return;
    default: setAsString(value.toString()); return;
    }
}

void Field::clear()
{
    m_set->setCell(m_index, QVariant());
}

// ---------------------------------------------------------------- RecordSet

RecordSet::RecordSet(QString name, Connection &connection, QString commandText, QStringList keyColumns)
    : m_name(std::move(name)), m_connection(&connection), m_commandText(std::move(commandText)),
      m_keyColumns(std::move(keyColumns))
{
}

RecordSet::~RecordSet() = default;

void RecordSet::setRequired(const QStringList &columns) { m_required = columns; }
void RecordSet::setFieldSize(const QString &column, int size) { m_sizes.append({column, size}); }
void RecordSet::setDisplayFormat(const QStringList &columns, const QString &format) { m_formats.append({columns, format}); }

void RecordSet::setCommandText(const QString &sql)
{
    if (active())
        throw RecordSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_commandText = sql;
}

void RecordSet::requireActive() const
{
    if (!active())
        throw RecordSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void RecordSet::requireRows() const
{
    if (m_rows.empty())
        throw RecordSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field RecordSet::fieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw RecordSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    return Field(*this, index);
}

const QVector<QVariant> &RecordSet::currentValues() const
{
    static const QVector<QVariant> none;
    if (editing())
        return m_buffer;
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return none;
    return m_rows[m_current].values;
}

QVariant RecordSet::cell(int field) const
{
    const QVector<QVariant> &values = currentValues();
    return field < values.size() ? values.at(field) : QVariant();
}

void RecordSet::setCell(int field, const QVariant &value)
{
    if (!editing())
        throw RecordSetError(QStringLiteral("Dataset not in edit or insert mode"));
    if (value.typeId() == QMetaType::QString)
        checkStorableText(value.toString());
    m_buffer[field] = value;
    m_bufferModified = true;
    notifyField(field);
}

void RecordSet::fetch()
{
    checkStorableText(m_commandText);
    const bool lazy = !m_lazyBlob.isEmpty() && !m_keyColumns.isEmpty();
    QString sql = m_commandText;
    // With nothing cached yet the blobs are read in the same pass, with each
    // row's record version as an extra last column; afterwards the blob
    // column is read as that version and only new versions are fetched.
    const bool cold = lazy && m_blobCache.isEmpty();
    if (lazy) {
        static const QRegularExpression selectList(QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\b"),
                                                   QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = selectList.match(sql);
        QString columns = m.captured(1);
        if (cold)
            columns += QStringLiteral(", RDB$RECORD_VERSION");
        else
            columns.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(m_lazyBlob),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("RDB$RECORD_VERSION as ") + m_lazyBlob);
        sql.replace(m.capturedStart(1), m.capturedLength(1), columns);
    }
    std::vector<Row> rows;
    QVector<qint64> versions;
    {
        QSqlQuery query(m_connection->database());
        query.setForwardOnly(true);
        if (!query.exec(sql) || query.lastError().isValid())
            throw DbError::fromSql(query.lastError());
        // Column definitions cost the driver a catalogue query per decimal
        // column, so they are read once per shape of query.
        const QString shape = shapeOf(m_commandText);
        if (shape != m_fieldsFor) {
            const QSqlRecord record = query.record();
            std::vector<FieldDef> fields;
            for (int i = 0; i < record.count() - (cold ? 1 : 0); ++i) {
                FieldDef def = defFromDriver(record.field(i));
                if (lazy && def.name.compare(m_lazyBlob, Qt::CaseInsensitive) == 0)
                    def = FieldDef{def.name, FieldType::Blob, 0, 0, false, QString()};
                if (m_required.contains(def.name, Qt::CaseInsensitive))
                    def.required = true;
                for (const auto &size : m_sizes)
                    if (size.first.compare(def.name, Qt::CaseInsensitive) == 0)
                        def.size = size.second;
                for (const auto &format : m_formats)
                    if (format.first.contains(def.name, Qt::CaseInsensitive))
                        def.displayFormat = format.second;
                fields.push_back(def);
            }
            m_fields = std::move(fields);
            m_fieldsFor = shape;
        }
        const int n = int(m_fields.size());
        const int blob = lazy ? fieldIndex(m_lazyBlob) : -1;
        while (query.next()) {
            Row row;
            row.values.resize(n);
            for (int i = 0; i < n; ++i)
                if (i != blob || cold)
                    row.values[i] = fromDriver(query.value(i), m_fields[i]);
            if (blob >= 0)
                versions << query.value(cold ? n : blob).toLongLong();
            rows.push_back(std::move(row));
        }
        if (query.lastError().isValid())
            throw DbError::fromSql(query.lastError());
    }   // the statement and its transaction end here
    if (cold) {
        const int key = fieldIndex(m_keyColumns.first());
        const int blob = fieldIndex(m_lazyBlob);
        for (size_t r = 0; r < rows.size(); ++r)
            if (!rows[r].values.at(blob).isNull())
                m_blobCache.insert(versionKey(rows[r].values.at(key).toString(), versions[r]),
                                   rows[r].values.at(blob).toString());
    } else if (lazy) {
        fillLazyBlobs(rows, versions);
    }
    for (Row &row : rows)
        row.original = row.values;
    m_rows = std::move(rows);
}

void RecordSet::fillLazyBlobs(std::vector<Row> &rows, const QVector<qint64> &versions)
{
    const int blob = fieldIndex(m_lazyBlob);
    const int key = fieldIndex(m_keyColumns.first());
    if (blob < 0 || key < 0)
        return;
    QHash<QString, QString> seen;
    QStringList missing;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString k = rows[r].values.at(key).toString();
        const auto hit = m_blobCache.constFind(versionKey(k, versions[r]));
        if (hit != m_blobCache.constEnd())
            seen.insert(hit.key(), hit.value());
        else
            missing << k;
    }
    // Rows whose version is new: their blobs, a thousand keys at a time.
    QHash<QString, QString> fetchedByKey;
    for (qsizetype from = 0; from < missing.size(); from += 1000) {
        const QStringList batch = missing.mid(from, 1000);
        QStringList marks(batch.size(), QStringLiteral("?"));
        QSqlQuery query(m_connection->database());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("select %1, RDB$RECORD_VERSION, %2 from %3 where %1 in (%4)")
                          .arg(m_fields[key].name, m_fields[blob].name, tableName(), marks.join(QLatin1Char(','))));
        for (const QString &k : batch)
            query.addBindValue(k);
        if (!query.exec() || query.lastError().isValid())
            throw DbError::fromSql(query.lastError());
        while (query.next()) {
            const QString k = query.value(0).toString();
            const QVariant text = query.value(2);
            const QString value = text.isNull() ? QString() : QString::fromUtf8(text.toByteArray());
            fetchedByKey.insert(k, value);
            if (!text.isNull())
                seen.insert(versionKey(k, query.value(1).toLongLong()), value);
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString k = rows[r].values.at(key).toString();
        const auto hit = seen.constFind(versionKey(k, versions[r]));
        const QString text = hit != seen.constEnd() ? hit.value() : fetchedByKey.value(k);
        rows[r].values[blob] = text.isNull() ? QVariant() : QVariant(text);
    }
    m_blobCache = std::move(seen);   // only what the latest read still shows
}

void RecordSet::open()
{
    if (active())
        return;
    fetch();
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_state = DataSetState::Browse;
    notifyState();
    notifyRecord();
    if (!m_rows.empty())
        scrolled();
}

void RecordSet::close()
{
    if (!active())
        return;
    if (hooks.beforeClose)
        hooks.beforeClose();
    m_rows.clear();
    m_deleted.clear();
    m_rejections.clear();
    // A set opened again (perhaps on another database) never shows a sheet read before.
    m_blobCache.clear();
    m_buffer.clear();
    m_bufferModified = false;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = DataSetState::Closed;
    notifyState();
    notifyRecord();
}

void RecordSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (hasPendingChanges())
        throw RecordSetError(QStringLiteral("Must apply updates before refreshing data"));
    const int keep = m_current;
    fetch();
    m_current = m_rows.empty() ? -1 : std::clamp(keep, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    notifyRecord();
}

void RecordSet::scrolled()
{
    if (hooks.afterScroll)
        hooks.afterScroll();
}

void RecordSet::moveTo(int row)
{
    m_current = row;
    notifyRecord();
    scrolled();
}

void RecordSet::first()
{
    requireActive();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_rows.empty();
    moveTo(m_rows.empty() ? -1 : 0);
}

void RecordSet::last()
{
    requireActive();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_rows.empty();
    moveTo(int(m_rows.size()) - 1);
}

void RecordSet::next()
{
    requireActive();
    checkBrowseMode();
    m_bof = false;
    if (m_current + 1 < int(m_rows.size())) {
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
        scrolled();
    }
}

void RecordSet::prior()
{
    requireActive();
    checkBrowseMode();
    m_eof = false;
    if (m_current > 0) {
        m_bof = false;
        moveTo(m_current - 1);
    } else {
        m_bof = true;
        scrolled();
    }
}

void RecordSet::startInsert(int position)
{
    requireActive();
    checkBrowseMode();
    if (hooks.beforeInsert)
        hooks.beforeInsert();
    Row row;
    row.values.resize(int(m_fields.size()));
    row.status = Row::Inserted;
    position = std::clamp(position, 0, int(m_rows.size()));
    m_rows.insert(m_rows.begin() + position, row);
    m_current = position;
    m_buffer = row.values;
    m_bufferModified = false;
    m_eof = m_bof = false;
    m_state = DataSetState::Insert;
    notifyState();
    notifyRecord();
    if (hooks.afterInsert)
        hooks.afterInsert();
    scrolled();
}

void RecordSet::insert()
{
    startInsert(m_current < 0 ? 0 : m_current);
}

void RecordSet::append()
{
    startInsert(int(m_rows.size()));
}

void RecordSet::edit()
{
    requireActive();
    if (editing())
        return;
    if (m_rows.empty()) {
        insert();
        return;
    }
    if (hooks.beforeEdit)
        hooks.beforeEdit();
    m_buffer = m_rows[m_current].values;
    m_bufferModified = false;
    m_state = DataSetState::Edit;
    notifyState();
}

void RecordSet::post()
{
    if (!editing())
        return;
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforePost)
        hooks.beforePost();
    if (!editing())
        return;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[i].required && m_buffer.at(i).isNull()) {
            const RecordSetError error(QStringLiteral("Field '%1' must have a value").arg(m_fields[i].name));
            if (hooks.onPostError)
                hooks.onPostError(error);
            throw error;
        }
    }
    Row &row = m_rows[m_current];
    row.values = m_buffer;
    if (row.status == Row::Unchanged && row.values != row.original)
        row.status = Row::Modified;
    backToBrowse();
    if (hooks.afterPost)
        hooks.afterPost();
}

void RecordSet::backToBrowse()
{
    m_buffer.clear();
    m_bufferModified = false;
    m_state = DataSetState::Browse;
    notifyState();
    notifyRecord();
}

void RecordSet::cancel()
{
    if (!editing())
        return;
    const bool inserting = m_state == DataSetState::Insert;
    if (inserting) {
        m_rows.erase(m_rows.begin() + m_current);
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_bof = m_rows.empty();
    }
    backToBrowse();
    if (hooks.afterCancel)
        hooks.afterCancel();
    if (inserting)
        scrolled();
}

void RecordSet::remove()
{
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    requireRows();
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforeDelete)
        hooks.beforeDelete();
    Row row = std::move(m_rows[m_current]);
    row.position = m_current;
    m_rows.erase(m_rows.begin() + m_current);
    // A row never stored has nothing to delete in the database.
    if (row.status != Row::Inserted)
        m_deleted.push_back(std::move(row));
    m_current = std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    backToBrowse();
    if (hooks.afterDelete)
        hooks.afterDelete();
    scrolled();
}

void RecordSet::checkBrowseMode()
{
    if (!editing())
        return;
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (m_bufferModified)
        post();
    else
        cancel();
}

bool RecordSet::hasPendingChanges() const
{
    return pendingCount() > 0;
}

int RecordSet::pendingCount() const
{
    int n = int(m_deleted.size());
    for (const Row &row : m_rows)
        n += row.status != Row::Unchanged;
    return n;
}

QString RecordSet::tableName() const
{
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return from.match(m_commandText).captured(1).toUpper();
}

QStringList RecordSet::orderKey() const
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\s+(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const QString clause = orderBy.match(m_commandText).captured(1);
    QStringList key;
    for (QString part : clause.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        QString column = words.value(0).section(QLatin1Char('.'), -1);
        const bool descending = words.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        key << (descending ? column + QStringLiteral(" DESC") : column);
    }
    return key;
}

namespace {
// Why the database refused a row, from its SQL code.
RecordSet::Rejection::Cause causeOf(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("-803"))
        return RecordSet::Rejection::Duplicate;
    if (code == QLatin1String("-913") || code == QLatin1String("-901"))
        return RecordSet::Rejection::Conflict;
    return RecordSet::Rejection::Refused;
}
} // namespace

int RecordSet::applyUpdates(int maxErrors)
{
    m_rejections.clear();
    if (!active())
        return 0;
    checkBrowseMode();
    if (!hasPendingChanges())
        return 0;

    const QString table = tableName();
    QVector<int> keyColumns;
    for (const QString &key : m_keyColumns)
        keyColumns << fieldIndex(key);
    QVector<int> allColumns;
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[i].type != FieldType::Blob)
            allColumns << i;

    QSqlDatabase db = m_connection->database();
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());

    QList<Rejection> rejected;
    // Runs one statement of the apply; on refusal records why and returns false.
    auto run = [&](const QString &sql, const QVariantList &values, bool needsRow, Rejection &why) {
        try {
            checkStorableValues(values);
        } catch (const DbError &error) {
            why.cause = Rejection::Refused;
            why.serverText = error.serverText();
            return false;
        }
        QSqlQuery statement(db);
        bool ok = statement.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                statement.addBindValue(v);
            ok = statement.exec() && !statement.lastError().isValid();
        }
        if (!ok) {
            why.cause = causeOf(statement.lastError());
            why.serverText = DbError::fromSql(statement.lastError()).serverText();
            return false;
        }
        if (needsRow && statement.numRowsAffected() <= 0) {
            why.cause = Rejection::Missing;
            return false;
        }
        return true;
    };
    auto control = [&](const char *sql) {
        QSqlQuery statement(db);
        if (!statement.exec(QLatin1String(sql)) || statement.lastError().isValid()) {
            const DbError failure = DbError::fromSql(statement.lastError());
            db.rollback();
            throw failure;
        }
    };
    // The row as fetched, by its key; a key with an empty part could also
    // match rows this set never fetched (a nameless synonym of another
    // excipient), so then every column as fetched, and one row at most.
    auto where = [&](const Row &row, QVariantList &values) {
        bool keyComplete = !keyColumns.isEmpty();
        for (int i : keyColumns)
            keyComplete = keyComplete && !row.original.at(i).isNull();
        QStringList terms;
        for (int i : keyComplete ? keyColumns : allColumns) {
            const QVariant &v = row.original.at(i);
            if (v.isNull()) {
                terms << m_fields[i].name + QStringLiteral(" is null");
            } else {
                terms << m_fields[i].name + QStringLiteral(" = ?");
                values << toDriver(v, m_fields[i]);
            }
        }
        return QStringLiteral(" where ") + terms.join(QStringLiteral(" and "))
             + (keyComplete ? QString() : QStringLiteral(" rows 1"));
    };

    std::vector<bool> deletedOk(m_deleted.size(), false);
    std::vector<bool> rowOk(m_rows.size(), false);
    for (size_t d = 0; d < m_deleted.size(); ++d) {
        const Row &row = m_deleted[d];
        Rejection why{Rejection::Delete, Rejection::Refused, row.original, QString()};
        // Statements that go with the deletion share its fate.
        const QStringList companions = hooks.deleteStatements ? hooks.deleteStatements(row.original) : QStringList();
        if (!companions.isEmpty())
            control("savepoint ROW_DELETE");
        bool ok = true;
        for (const QString &sql : companions)
            ok = ok && run(sql, {}, false, why);
        QVariantList values;
        ok = ok && run(QStringLiteral("delete from ") + table + where(row, values), values, true, why);
        if (!companions.isEmpty())
            control(ok ? "release savepoint ROW_DELETE" : "rollback to savepoint ROW_DELETE");
        deletedOk[d] = ok;
        if (!ok)
            rejected << why;
    }
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.status == Row::Unchanged)
            continue;
        QStringList columns, marks;
        QVariantList values;
        QString sql;
        if (row.status == Row::Inserted) {
            for (int i = 0; i < int(m_fields.size()); ++i) {
                if (row.values.at(i).isNull())
                    continue;
                columns << m_fields[i].name;
                marks << placeholder(m_fields[i]);
                values << toDriver(row.values.at(i), m_fields[i]);
            }
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        } else {
            for (int i = 0; i < int(m_fields.size()); ++i) {
                if (row.values.at(i) == row.original.at(i))
                    continue;
                columns << m_fields[i].name + QStringLiteral(" = ") + placeholder(m_fields[i]);
                values << toDriver(row.values.at(i), m_fields[i]);
            }
            if (columns.isEmpty()) {
                rowOk[r] = true;
                continue;
            }
            sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + columns.join(QStringLiteral(", "));
            sql += where(row, values);
        }
        Rejection why{row.status == Row::Inserted ? Rejection::Insert : Rejection::Update, Rejection::Refused,
                      row.values, QString()};
        rowOk[r] = run(sql, values, row.status != Row::Inserted, why);
        if (!rowOk[r])
            rejected << why;
    }

    const int errors = int(rejected.size());
    m_rejections = rejected;
    const bool commit = maxErrors == -1 || errors <= maxErrors;
    if (!commit) {
        db.rollback();
        return errors;
    }
    if (!db.commit()) {
        const DbError failure = DbError::fromSql(db.lastError());
        db.rollback();
        throw failure;
    }
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (rowOk[r]) {
            m_rows[r].status = Row::Unchanged;
            m_rows[r].original = m_rows[r].values;
        }
    std::vector<Row> stillDeleted;
    for (size_t d = 0; d < m_deleted.size(); ++d)
        if (!deletedOk[d])
            stillDeleted.push_back(std::move(m_deleted[d]));
    m_deleted = std::move(stillDeleted);
    return errors;
}

void RecordSet::cancelUpdates()
{
    if (!active())
        return;
    if (editing())
        cancel();
    bool changed = !m_deleted.empty();
    for (size_t r = m_rows.size(); r-- > 0;) {
        Row &row = m_rows[r];
        if (row.status == Row::Inserted) {
            m_rows.erase(m_rows.begin() + qsizetype(r));
            changed = true;
        } else if (row.status == Row::Modified) {
            row.values = row.original;
            row.status = Row::Unchanged;
            changed = true;
        }
    }
    // Deleted rows come back where they stood.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        const qsizetype at = std::clamp<qsizetype>(it->position, 0, qsizetype(m_rows.size()));
        it->status = Row::Unchanged;
        m_rows.insert(m_rows.begin() + at, std::move(*it));
    }
    m_deleted.clear();
    m_rejections.clear();
    if (!changed)
        return;
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    notifyRecord();
}

QVector<int> RecordSet::orderColumns(int count) const
{
    QVector<int> columns;
    const QStringList key = orderKey();
    for (int i = 0; i < count && i < key.size(); ++i)
        columns << fieldIndex(key.at(i).section(QLatin1Char(' '), 0, 0));
    return columns;
}

int RecordSet::compareKey(const Row &row, const QVariantList &values, const QVector<int> &columns) const
{
    const QStringList key = orderKey();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0)
            continue;
        const FieldDef &def = m_fields[columns[i]];
        QVariant wanted = values.at(i);
        if (def.type == FieldType::Decimal && !wanted.isNull() && wanted.typeId() != QMetaType::LongLong)
            wanted = Decimal::fromDouble(wanted.toDouble(), def.scale);
        int c = compareValues(row.values.at(columns[i]), wanted);
        if (key.at(i).endsWith(QLatin1String(" DESC")))
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

bool RecordSet::findKey(const QVariantList &values)
{
    requireActive();
    checkBrowseMode();
    const QVector<int> columns = orderColumns(int(values.size()));
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (compareKey(m_rows[r], values, columns) == 0) {
            m_eof = m_bof = false;
            moveTo(r);
            return true;
        }
    return false;
}

void RecordSet::findNearest(const QVariantList &values)
{
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    const QVector<int> columns = orderColumns(int(values.size()));
    int found = int(m_rows.size()) - 1;
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (compareKey(m_rows[r], values, columns) >= 0) {
            found = r;
            break;
        }
    m_eof = m_bof = false;
    moveTo(found);
}

bool RecordSet::locate(const QString &column, const QVariant &value)
{
    requireActive();
    checkBrowseMode();
    const int index = fieldIndex(column);
    if (index < 0)
        throw RecordSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, column));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const QVariant &v = m_rows[r].values.at(index);
        const bool equal = v.typeId() == QMetaType::QString ? v.toString() == value.toString()
                                                              : compareValues(v, value) == 0 && !v.isNull();
        if (equal) {
            m_eof = m_bof = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

QVariant RecordSet::valueAt(int row, int field) const
{
    if (row == m_current && editing())
        return field < m_buffer.size() ? m_buffer.at(field) : QVariant();
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= m_rows[row].values.size())
        return {};
    return m_rows[row].values.at(field);
}

QString RecordSet::displayTextAt(int row, int field) const
{
    if (field < 0 || field >= int(m_fields.size()))
        return {};
    return displayOf(valueAt(row, field), m_fields[field]);
}

void RecordSet::moveToRow(int row)
{
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    m_eof = m_bof = false;
    moveTo(std::clamp(row, 0, int(m_rows.size()) - 1));
}

void RecordSet::addLink(DataLink *link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void RecordSet::removeLink(DataLink *link)
{
    m_links.removeAll(link);
}

void RecordSet::notifyRecord()
{
    for (DataLink *link : QList<DataLink *>(m_links))
        link->recordChanged();
}

void RecordSet::notifyState()
{
    for (DataLink *link : QList<DataLink *>(m_links))
        link->stateChanged();
}

void RecordSet::notifyField(int field)
{
    for (DataLink *link : QList<DataLink *>(m_links))
        link->fieldChanged(field);
}

// ---------------------------------------------------------------- DirectQuery

void DirectQuery::close()
{
    m_active = false;
    m_columns.clear();
    m_rows.clear();
}

void DirectQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
}

void DirectQuery::open()
{
    close();
    checkStorableText(m_sql);
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(m_sql) || query.lastError().isValid())
        throw DbError::fromSql(query.lastError());
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    while (query.next()) {
        QVector<QVariant> row(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = query.value(i);
            row[i] = v.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray())) : v;
        }
        m_rows << row;
    }
    m_active = true;
}

QVariant DirectQuery::value(const QString &column) const
{
    if (m_rows.isEmpty())
        return {};
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_rows.first().at(i);
    throw RecordSetError(QStringLiteral("Field '%1' not found").arg(column));
}

int DirectQuery::asInteger(const QString &column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toInt();
    const auto n = strictInteger(v.toString());
    if (!n)
        throw RecordSetError(invalidNumber(v.toString(), "integer"));
    return *n;
}
