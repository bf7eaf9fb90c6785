/*
 * Keeps a query's SQL, its column names and all of its rows as returned by
 * Connection::selectRows(), and answers value lookups from the first row. open() and setSql() both
 * close first, so old rows never survive a new text or a reopen.
 */
#include "data/DirectQuery.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FieldValue.h"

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
    // If selectRows throws, the query stays closed with no rows and no columns.
    m_rows = m_connection->selectRows(m_sql, {}, &m_columns);
    m_active = true;
}

QVariant DirectQuery::value(const QString &column) const
{
    // Without rows, a column name is not checked at all: any name yields null.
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
    // Integer columns are returned directly; any other value must be whole-number text with an
    // optional sign.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toInt();
    const auto n = FieldValue::strictInteger(v.toString());
    if (!n)
        throw RecordSetError(FieldValue::invalidNumber(v.toString(), "integer"));
    return *n;
}
