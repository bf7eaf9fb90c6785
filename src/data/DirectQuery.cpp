#include "data/DirectQuery.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/FieldValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
        throw m_connection->failure(query.lastError());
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
    const auto n = FieldValue::strictInteger(v.toString());
    if (!n)
        throw RecordSetError(FieldValue::invalidNumber(v.toString(), "integer"));
    return *n;
}
