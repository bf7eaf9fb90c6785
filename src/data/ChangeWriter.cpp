#include "data/ChangeWriter.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Decimal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Why the database refused a row, from its SQL code.
Rejection::Cause causeOf(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("-803"))
        return Rejection::Duplicate;
    if (code == QLatin1String("-913") || code == QLatin1String("-901"))
        return Rejection::Conflict;
    return Rejection::Refused;
}

QVariant toDriver(const QVariant &v, const FieldDef &def)
{
    if (v.isNull())
        return {};
    if (def.type == FieldType::Decimal)
        return Decimal::toDouble(v.toLongLong(), def.scale);
    return v;
}

// A placeholder; blobs are bound as UTF-8 text the server converts into the
// column's Windows-1252 (a blob written raw would keep UTF-8 bytes).
QString placeholder(const FieldDef &def)
{
    return def.type == FieldType::Blob ? QStringLiteral("cast(? as blob sub_type text character set utf8)")
                                       : QStringLiteral("?");
}

// One transaction of the Qt driver: rolled back unless committed, so that
// no path out of an apply leaves it open or half-written.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection &connection) : m_connection(&connection), m_db(connection.database())
    {
        if (!m_db.transaction())
            throw m_connection->failure(m_db.lastError());
    }
    ~TransactionGuard()
    {
        if (!m_done)
            m_db.rollback();
    }
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    QSqlDatabase &db() { return m_db; }
    void commit()
    {
        m_done = true;
        if (!m_db.commit()) {
            const QSqlError error = m_db.lastError();
            m_db.rollback();
            throw m_connection->failure(error);
        }
    }
    void rollback()
    {
        m_done = true;
        m_db.rollback();
    }
    // A statement of the transaction's own (savepoints); its failure ends the apply.
    void control(const char *sql)
    {
        QSqlQuery statement(m_db);
        if (!statement.exec(QLatin1String(sql)) || statement.lastError().isValid())
            throw m_connection->failure(statement.lastError());
    }

private:
    Connection *m_connection;
    QSqlDatabase m_db;
    bool m_done = false;
};
} // namespace

QVector<QVariant> decodeRow(const StoredRow &row, const std::vector<FieldDef> &fields)
{
    QVector<QVariant> values(int(fields.size()));
    for (int i = 0; i < int(fields.size()); ++i)
        values[i] = row.value(i, fields[size_t(i)]);
    return values;
}

ApplyResult SqlChangeWriter::apply(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors)
{
    const std::vector<FieldDef> &fields = *target.fields;
    auto indexOf = [&](const QString &name) {
        for (int i = 0; i < int(fields.size()); ++i)
            if (fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QVector<int> keyColumns;
    for (const QString &key : target.key)
        keyColumns << indexOf(key);
    QVector<int> allColumns;
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)].type != FieldType::Blob)
            allColumns << i;

    TransactionGuard transaction(*m_connection);
    // Runs one statement of the apply; on refusal records why and returns false.
    auto run = [&](const QString &sql, const QVariantList &values, bool needsRow, Rejection &why) {
        try {
            checkStorableValues(values);
        } catch (const DbError &error) {
            why.cause = Rejection::Refused;
            why.serverText = error.serverText();
            return false;
        }
        QSqlQuery statement(transaction.db());
        bool ok = statement.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                statement.addBindValue(v);
            ok = statement.exec() && !statement.lastError().isValid();
        }
        if (!ok) {
            const DbError error = m_connection->failure(statement.lastError());
            // A lost connection is no refusal of this row: the apply itself fails.
            if (error.kind() == QLatin1String("ConnectionError"))
                throw error;
            why.cause = causeOf(statement.lastError());
            why.serverText = error.serverText();
            return false;
        }
        if (needsRow && statement.numRowsAffected() <= 0) {
            why.cause = Rejection::Missing;
            return false;
        }
        return true;
    };
    // The row as fetched, by its key; a key with an empty part could also
    // match rows this set never fetched (a nameless synonym of another
    // excipient), so then every column as fetched, and one row at most.
    auto where = [&](const QVector<QVariant> &original, QVariantList &values) {
        bool keyComplete = !keyColumns.isEmpty();
        for (int i : keyColumns)
            keyComplete = keyComplete && i >= 0 && !original.at(i).isNull();
        QStringList terms;
        for (int i : keyComplete ? keyColumns : allColumns) {
            const QVariant &v = original.at(i);
            if (v.isNull()) {
                terms << fields[size_t(i)].name + QStringLiteral(" is null");
            } else {
                terms << fields[size_t(i)].name + QStringLiteral(" = ?");
                values << toDriver(v, fields[size_t(i)]);
            }
        }
        return QStringLiteral(" where ") + terms.join(QStringLiteral(" and "))
             + (keyComplete ? QString() : QStringLiteral(" rows 1"));
    };

    ApplyResult result;
    result.written.assign(changes.size(), false);
    for (size_t c = 0; c < changes.size(); ++c) {
        const Change &change = changes[c];
        const QVector<QVariant> original = decodeRow(change.original, fields);
        bool ok = true;
        if (change.action == Rejection::Delete) {
            Rejection why{Rejection::Delete, Rejection::Refused, original, QString()};
            // Statements that go with the deletion share its fate.
            const QStringList companions = target.deleteStatements ? target.deleteStatements(original) : QStringList();
            if (!companions.isEmpty())
                transaction.control("savepoint ROW_DELETE");
            for (const QString &sql : companions)
                ok = ok && run(sql, {}, false, why);
            QVariantList values;
            ok = ok && run(QStringLiteral("delete from ") + target.table + where(original, values), values, true, why);
            if (!companions.isEmpty())
                transaction.control(ok ? "release savepoint ROW_DELETE" : "rollback to savepoint ROW_DELETE");
            if (!ok)
                result.rejections << why;
        } else {
            const QVector<QVariant> values = decodeRow(change.values, fields);
            QStringList columns, marks;
            QVariantList bound;
            QString sql;
            if (change.action == Rejection::Insert) {
                for (int i = 0; i < int(fields.size()); ++i) {
                    if (values.at(i).isNull())
                        continue;
                    columns << fields[size_t(i)].name;
                    marks << placeholder(fields[size_t(i)]);
                    bound << toDriver(values.at(i), fields[size_t(i)]);
                }
                sql = QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(target.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            } else {
                for (int i = 0; i < int(fields.size()); ++i) {
                    if (change.values.sameCell(i, change.original))
                        continue;
                    columns << fields[size_t(i)].name + QStringLiteral(" = ") + placeholder(fields[size_t(i)]);
                    bound << toDriver(values.at(i), fields[size_t(i)]);
                }
                if (columns.isEmpty()) {
                    result.written[c] = true;
                    continue;
                }
                sql = QStringLiteral("update ") + target.table + QStringLiteral(" set ")
                    + columns.join(QStringLiteral(", "));
                sql += where(original, bound);
            }
            Rejection why{change.action, Rejection::Refused, values, QString()};
            ok = run(sql, bound, change.action != Rejection::Insert, why);
            if (!ok)
                result.rejections << why;
        }
        result.written[c] = ok;
    }

    const int errors = int(result.rejections.size());
    if (maxErrors != -1 && errors > maxErrors) {
        transaction.rollback();
        result.written.assign(changes.size(), false);
        return result;
    }
    transaction.commit();
    result.committed = true;
    return result;
}
