// The record set's columns and its look-ups by value.
#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/Decimal.h"
#include "data/FirebirdRowSource.h"

#include <algorithm>

const FieldDef &Field::def() const
{
    return m_set->m_fields.at(size_t(m_index));
}

bool Field::isNull() const
{
    return m_set->cellIsNull(m_index);
}

QVariant Field::value() const
{
    return m_set->cell(m_index);
}

QString Field::asString() const
{
    return FieldValue::text(value(), def());
}

double Field::asFloat() const
{
    return FieldValue::toFloat(value(), def());
}

int Field::asInteger() const
{
    return FieldValue::toInteger(value(), def());
}

QString Field::displayText() const
{
    return FieldValue::display(value(), def());
}

// The text is converted through this field's definition before setCell stores it, so the
// conversion rules come from FieldValue and not from the caller.
void Field::setAsString(const QString &text)
{
    m_set->setCell(m_index, FieldValue::fromText(text, def()));
}

void Field::setAsFloat(double value)
{
    m_set->setCell(m_index, FieldValue::fromFloat(value, def()));
}

void Field::setValue(const QVariant &value)
{
    m_set->setCell(m_index, FieldValue::fromValue(value, def()));
}

void Field::clear()
{
    // Clearing stores a null variant directly, without going through the definition's conversion.
    m_set->setCell(m_index, QVariant());
}

// Maps the definition's first count order columns to field indexes. The list stops at the
// definition's order length even when more values are given. An unknown name gives a negative
// index, which compareKey skips.
QVector<int> RecordSet::orderColumns(int count) const
{
    QVector<int> columns;
    const QStringList key = m_definition.orderColumns();
    for (int i = 0; i < count && i < key.size(); ++i)
        columns << fieldIndex(key.at(i));
    return columns;
}

// Compares a row with the search values, column by column. It returns the first nonzero result, so
// earlier order columns decide. A result of 0 means every usable column matched.
int RecordSet::compareKey(const Row &row, const QVariantList &values, const QVector<int> &columns) const
{
    const QStringList &key = m_definition.order;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0)
            continue;
        const FieldDef &def = m_fields[size_t(columns[i])];
        QVariant wanted = values.at(i);
        // A decimal column searched with any non-null value that is not already a LongLong is
        // converted by Decimal::fromDouble at the column's scale. A value that is already a
        // LongLong is compared as it stands.
        if (def.type == FieldType::Decimal && !wanted.isNull() && wanted.typeId() != QMetaType::LongLong)
            wanted = Decimal::fromDouble(wanted.toDouble(), def.scale);
        int c = FieldValue::compare(stored(row.values, columns[i]), wanted);
        // An order entry ending in " DESC" (case ignored) flips the sign, so descending columns
        // compare in their own direction.
        if (key.at(i).endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive))
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

// A linear scan for the first row that equals the values on the given key columns. The cursor and
// m_eof change only when a match is found.
bool RecordSet::findKey(const QVariantList &values)
{
    finishRead();
    requireActive();
    checkBrowseMode();
    const QVector<int> columns = orderColumns(int(values.size()));
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (compareKey(m_rows[size_t(r)], values, columns) == 0) {
            m_eof = false;
            moveTo(r);
            return true;
        }
    return false;
}

void RecordSet::findNearest(const QVariantList &values)
{
    finishRead();
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    const QVector<int> columns = orderColumns(int(values.size()));
    // Defaults to the last row, so values beyond every row still land somewhere.
    int found = int(m_rows.size()) - 1;
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (compareKey(m_rows[size_t(r)], values, columns) >= 0) {
            found = r;
            break;
        }
    m_eof = false;
    moveTo(found);
}

bool RecordSet::locate(const QString &column, const QVariant &value)
{
    finishRead();
    requireActive();
    checkBrowseMode();
    const int index = fieldIndex(column);
    if (index < 0)
        throw RecordSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, column));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const QVariant v = stored(m_rows[size_t(r)].values, index);
        // String cells match on exact text after converting the search value to a string. All
        // other cells go through FieldValue::compare, and in that branch a null cell never
        // matches.
        const bool equal = v.typeId() == QMetaType::QString ? v.toString() == value.toString()
                                                            : FieldValue::compare(v, value) == 0 && !v.isNull();
        if (equal) {
            m_eof = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

QVariant RecordSet::valueAt(int row, int field) const
{
    // The current row, while it is being edited, answers through cell() instead of from its stored
    // values.
    if (row == m_current && editing())
        return cell(field);
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return stored(m_rows[size_t(row)].values, field);
}

QVariant RecordSet::originalValue(int field) const
{
    if (m_current < 0 || m_current >= int(m_rows.size()) || field < 0 || field >= int(m_fields.size()))
        return {};
    const Row &row = m_rows[size_t(m_current)];
    // An inserted row has no read values, so its original value is null.
    return row.status == Row::Inserted ? QVariant() : stored(row.original, field);
}

QString RecordSet::displayTextAt(int row, int field) const
{
    if (field < 0 || field >= int(m_fields.size()))
        return {};
    return FieldValue::display(valueAt(row, field), m_fields[size_t(field)]);
}

void RecordSet::moveToRow(int row)
{
    finishRead();
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    m_eof = false;
    // Out-of-range rows are clamped: 10 on a 4-row set goes to row 3, and -2 goes to row 0.
    moveTo(std::clamp(row, 0, int(m_rows.size()) - 1));
}
