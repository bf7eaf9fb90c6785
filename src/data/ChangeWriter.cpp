/*
 * Turns a record set's change log into SQL inside one write transaction. apply hands applyOnce to
 * the connection's writing wrapper. applyOnce resolves the key and non-blob columns once, then
 * builds an insert, update or delete for each change, binding decimals as scaled integers.
 * Statements go through a helper that turns a database refusal into a Rejection but rethrows a
 * lost connection. Detail rows are first checked against their locked master, and deletes with
 * companion statements run under a savepoint. At the end, the refusal count against maxErrors
 * decides between commit and rollback.
 */
#include "data/ChangeWriter.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Decimal.h"

#include "data/Transaction.h"

#include <QHash>

namespace {
// Why the database refused a row, from its SQL code.
Rejection::Cause causeOf(const DbError &error)
{
    const QString &code = error.sqlCode();
    if (code == QLatin1String("-803"))
        return Rejection::Duplicate;
    // Any other code counts as Refused.
    if (code == QLatin1String("-913") || code == QLatin1String("-901"))
        return Rejection::Conflict;
    return Rejection::Refused;
}

// Decimals go by their scaled units, exactly.
SqlValue toParameter(const QVariant &v, const FieldDef &def)
{
    // The variant already holds scaled units, so a null decimal passes through as null and any
    // other is bound as an exact decimal with the field's scale.
    if (!v.isNull() && def.type == FieldType::Decimal)
        return SqlValue::decimal(v.toLongLong(), def.scale);
    return v;
}
} // namespace

QVector<QVariant> decodeRow(const StoredRow &row, const std::vector<FieldDef> &fields)
{
    // One value per field in field order, so an index into the result is the same index into
    // fields.
    QVector<QVariant> values(int(fields.size()));
    for (int i = 0; i < int(fields.size()); ++i)
        values[i] = row.value(i, fields[size_t(i)]);
    return values;
}

ApplyResult SqlChangeWriter::apply(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors)
{
    return m_connection->writing([&] { return applyOnce(target, changes, maxErrors); });
}

ApplyResult SqlChangeWriter::applyOnce(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors)
{
    const std::vector<FieldDef> &fields = *target.fields;
    // A case-insensitive search; a name not in fields gives -1, which later makes the key
    // incomplete.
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
    // Blobs are left out of the all-columns match, since decodeRow gives a demand-read blob as
    // null and that would not match its stored value.
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)].type != FieldType::Blob)
            allColumns << i;

    // All statements of this apply share this one transaction, and the commit or rollback at the
    // end decides them all together.
    Transaction transaction(*m_connection);
    // Runs one statement of the apply; on refusal records why and returns false.
    auto run = [&](const QString &sql, const SqlValues &values, bool needsRow, Rejection &why) {
        int affected = 0;
        try {
            // Statements that must hit a row report their affected count; the others count as one
            // row once they run without error.
            affected = needsRow ? int(transaction.changesARow(sql, values)) : (transaction.run(sql, values), 1);
        } catch (const DbError &error) {
            // A lost connection is no refusal of this row: the apply itself fails.
            if (error.connectionLost())
                throw;
            // A text that fails the encoding check is Refused, whatever the SQL code says.
            why.cause = error.kind() == DbErrorKind::TextEncoding ? Rejection::Refused : causeOf(error);
            why.serverText = error.serverText();
            return false;
        }
        // An update or delete that matched nothing becomes Missing, for example a row deleted or
        // re-keyed elsewhere since the fetch.
        if (needsRow && affected <= 0) {
            why.cause = Rejection::Missing;
            return false;
        }
        return true;
    };
    // The row as fetched, by its key; a key with an empty part could also
    // match rows this set never fetched (a nameless synonym of another
    // excipient), so then every column as fetched, and one row at most.
    auto where = [&](const QVector<QVariant> &original, SqlValues &values) {
        // The key is complete only when every key name resolved and none of its fetched values is
        // null; an empty key is never complete.
        bool keyComplete = !keyColumns.isEmpty();
        for (int i : keyColumns)
            keyComplete = keyComplete && i >= 0 && !original.at(i).isNull();
        QStringList terms;
        for (int i : keyComplete ? keyColumns : allColumns) {
            const QVariant &v = original.at(i);
            // A null needs "is null", since "= ?" bound to a null never matches.
            if (v.isNull()) {
                terms << fields[size_t(i)].name + QStringLiteral(" is null");
            } else {
                terms << fields[size_t(i)].name + QStringLiteral(" = ?");
                values << toParameter(v, fields[size_t(i)]);
            }
        }
        // For example, key ID fetched as 7 gives " where ID = ?" with 7 bound. Without a complete
        // key, NAME null and QTY 3 give " where NAME is null and QTY = ? rows 1".
        return QStringLiteral(" where ") + terms.join(QStringLiteral(" and "))
             + (keyComplete ? QString() : QStringLiteral(" rows 1"));
    };

    // Whether the master row of a detail row is still there, asked once per
    // master and locked until the end: a delete elsewhere then waits for
    // this transaction and is refused, or has already removed the master.
    const int linkColumn = target.lockMaster.isEmpty() ? -1 : indexOf(target.link);
    struct Master {
        bool present = false;
        Rejection::Cause cause = Rejection::ParentGone;
        QString serverText;
    };
    // Cached by the link's text, so the lock statement runs once per master however many detail
    // rows share it.
    QHash<QString, Master> masters;
    auto masterMissing = [&](const QVector<QVariant> &values, Rejection &why) {
        // A row with no link value has no master to check.
        if (linkColumn < 0 || values.at(linkColumn).isNull())
            return false;
        const QString value = values.at(linkColumn).toString();
        auto known = masters.constFind(value);
        if (known == masters.constEnd()) {
            Master master;
            try {
                // The master is present when the lock statement returns a row. A lock error leaves
                // present false with the database's cause, so every detail row of that master is
                // refused the same way.
                master.present = !transaction.firstRow(target.lockMaster, {value}).isEmpty();
            } catch (const DbError &error) {
                if (error.connectionLost())
                    throw;
                master.cause = causeOf(error); // held by a delete still under way
                master.serverText = error.serverText();
            }
            known = masters.insert(value, master);
        }
        if (known->present)
            return false;
        why.cause = known->cause;
        why.serverText = known->serverText;
        return true;
    };

    ApplyResult result;
    // All entries start false; each is set after its change runs.
    result.written.assign(changes.size(), false);
    for (size_t c = 0; c < changes.size(); ++c) {
        const Change &change = changes[c];
        // Decoded once: it builds the where clause and is what a delete's rejection reports.
        const QVector<QVariant> original = decodeRow(change.original, fields);
        bool ok = true;
        if (change.action == Rejection::Delete) {
            Rejection why{Rejection::Delete, Rejection::Refused, original, QString()};
            // Statements that go with the deletion share its fate.
            const QStringList companions = target.deleteStatements ? target.deleteStatements(original) : QStringList();
            // The savepoint is set only when companions exist, so a failing companion or delete
            // undoes just this row's statements and keeps the earlier changes of the transaction.
            if (!companions.isEmpty())
                ok = run(QStringLiteral("savepoint ROW_DELETE"), {}, false, why);
            for (const QString &sql : companions)
                ok = ok && run(sql, {}, false, why);
            SqlValues values;
            ok = ok && run(QStringLiteral("delete from ") + target.table + where(original, values), values, true, why);
            if (!companions.isEmpty())
                transaction.run(ok ? QStringLiteral("release savepoint ROW_DELETE")
                                   : QStringLiteral("rollback to savepoint ROW_DELETE"));
            if (!ok)
                result.rejections << why;
        } else {
            const QVector<QVariant> values = decodeRow(change.values, fields);
            QStringList columns, marks;
            SqlValues bound;
            QString sql;
            if (change.action == Rejection::Insert) {
                for (int i = 0; i < int(fields.size()); ++i) {
                    // Null columns are left out of the insert, so the table's column defaults
                    // apply to them.
                    if (values.at(i).isNull())
                        continue;
                    columns << fields[size_t(i)].name;
                    marks << QStringLiteral("?");
                    bound << toParameter(values.at(i), fields[size_t(i)]);
                }
                sql = QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(target.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            } else {
                for (int i = 0; i < int(fields.size()); ++i) {
                    // Only cells that differ from the fetched row are set; editing only QTY gives
                    // "update T set QTY = ? where ...".
                    if (change.values.sameCell(i, change.original))
                        continue;
                    columns << fields[size_t(i)].name + QStringLiteral(" = ?");
                    bound << toParameter(values.at(i), fields[size_t(i)]);
                }
                // When nothing changed, the change counts as written without any statement.
                if (columns.isEmpty()) {
                    result.written[c] = true;
                    continue;
                }
                sql = QStringLiteral("update ") + target.table + QStringLiteral(" set ")
                    + columns.join(QStringLiteral(", "));
                // The where clause's values are appended after the set values in bound, matching
                // the order of the marks in the SQL.
                sql += where(original, bound);
            }
            Rejection why{change.action, Rejection::Refused, values, QString()};
            // A missing master skips the statement entirely. An insert does not require an
            // affected row, but an update does.
            ok = !masterMissing(values, why) && run(sql, bound, change.action != Rejection::Insert, why);
            if (!ok)
                result.rejections << why;
        }
        result.written[c] = ok;
    }

    const int errors = int(result.rejections.size());
    // A maxErrors of -1 means no limit. With maxErrors 0 and one rejection, everything is rolled
    // back and every change is marked unwritten, while the rejections are still returned.
    if (maxErrors != -1 && errors > maxErrors) {
        transaction.rollback();
        result.written.assign(changes.size(), false);
        return result;
    }
    // The transaction commits even with rejections within the limit; the refused rows just stay
    // unwritten.
    transaction.commit();
    result.committed = true;
    return result;
}
