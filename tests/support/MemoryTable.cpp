/*
 * Keeps rows as variant vectors and matches them by their key columns. read hands back a copy,
 * sorted by the definition's first order column when there is one. apply checks each change
 * against the current rows, then rolls all of them back if the rejections exceed maxErrors.
 * MemorySet builds one table and passes it to its record set as both the row source and the change
 * writer.
 */
#include "support/MemoryTable.h"

#include "data/RecordSet.h"

#include <algorithm>

MemoryTable::MemoryTable(std::vector<FieldDef> fields, QStringList key) : m_fields(std::move(fields))
{
    // Key names match field names regardless of case. A key name with no matching field adds
    // nothing. Key positions follow the order of the key list, not the order of the fields.
    for (const QString &k : key)
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (m_fields[size_t(i)].name.compare(k, Qt::CaseInsensitive) == 0)
                m_key << i;
}

void MemoryTable::add(const QVector<QVariant> &row)
{
    m_rows << row;
}

int MemoryTable::find(const QVector<QVariant> &row) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        bool same = true;
        // With an empty key every row matches, so find returns 0 whenever the table has any row.
        for (int i : m_key)
            same = same && m_rows[r].at(i) == row.at(i);
        if (same)
            return r;
    }
    return -1;
}

ReadResult MemoryTable::read(const ReadRequest &request)
{
    ++m_reads;
    ReadResult result;
    result.fields = m_fields;
    QList<QVector<QVariant>> rows = m_rows;
    const QStringList order = request.definition ? request.definition->orderColumns() : QStringList();
    if (!order.isEmpty()) {
        int column = -1;
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (m_fields[size_t(i)].name.compare(order.first(), Qt::CaseInsensitive) == 0)
                column = i;
        // stable_sort keeps the order in which rows were added among rows with equal values in the
        // order column.
        std::stable_sort(rows.begin(), rows.end(), [column](const QVector<QVariant> &a, const QVector<QVariant> &b) {
            return FieldValue::compare(a.at(column), b.at(column)) < 0;
        });
    }
    for (const QVector<QVariant> &row : rows)
        result.rows.push_back(storeRow(row, m_fields));
    return result;
}

ApplyResult MemoryTable::apply(const WriteTarget &, const std::vector<Change> &changes, int maxErrors)
{
    const QList<QVector<QVariant>> before = m_rows;
    ApplyResult result;
    result.written.assign(changes.size(), false);
    for (size_t c = 0; c < changes.size(); ++c) {
        const QVector<QVariant> values = decodeRow(changes[c].values, m_fields);
        // Update and delete look up their row by the original values, so a change to the key
        // itself still finds the old row.
        const int at = find(decodeRow(changes[c].original, m_fields));
        Rejection why{changes[c].action, Rejection::Refused, values, QString()};
        bool ok = true;
        switch (changes[c].action) {
        case Rejection::Insert:
            ok = find(values) < 0;
            why.cause = Rejection::Duplicate;
            if (ok)
                m_rows << values;
            break;
        case Rejection::Update:
            ok = at >= 0;
            why.cause = Rejection::Missing;
            if (ok)
                m_rows[at] = values;
            break;
        case Rejection::Delete:
            ok = at >= 0;
            why.cause = Rejection::Missing;
            if (ok)
                m_rows.removeAt(at);
            break;
        }
        result.written[c] = ok;
        if (!ok)
            result.rejections << why;
    }
    // A maxErrors of -1 means no limit. Otherwise, with maxErrors 0 and one rejection, for
    // example, every row returns to its earlier state, written becomes all false, and committed is
    // left unset.
    if (maxErrors != -1 && result.rejections.size() > maxErrors) {
        m_rows = before;
        result.written.assign(changes.size(), false);
        return result;
    }
    result.committed = true;
    return result;
}

MemorySet::MemorySet(const QString &name, std::vector<FieldDef> fields, SetDefinition definition)
    : table(std::make_shared<MemoryTable>(fields, definition.key)),
      set(std::make_unique<RecordSet>(name, table, table, std::move(definition)))
{
}

MemorySet::~MemorySet() = default;
