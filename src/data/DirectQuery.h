#pragma once
// A query opened directly, without cache or write-back: close it, give it
// its SQL, open it and read its first row. The rows are read at open and the
// statement finished at once, so no transaction stays open behind it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Connection;

class DirectQuery {
public:
    explicit DirectQuery(Connection &connection) : m_connection(&connection) {}
    void close();
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void open(); // throws DbError
    bool active() const { return m_active; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int rowCount() const { return int(m_rows.size()); }
    // Value of a column of the first row (null when there is no row).
    QVariant value(const QString &column) const;
    // The first row's column read as an integer; fails when it is no whole number.
    int asInteger(const QString &column) const;

private:
    Connection *m_connection;
    QString m_sql;
    bool m_active = false;
    QStringList m_columns;
    QList<QVector<QVariant>> m_rows;
};
