/*
 * Reads several record sets with one query: a UNION ALL of one select per set, each filtered by
 * the same text value. batchSql places every set's columns side by side after a leading set
 * number. readTogether runs that SQL in a shared-isolation transaction, slices the result fields
 * into each set's range, and sends each row, by its number, to the matching result. Both functions
 * walk the sets' columns() in the same order, so the first[] offsets line up with the SQL's items.
 */
#include "data/SetBatch.h"

#include "data/Connection.h"
#include "data/FirebirdMessage.h"
#include "data/FirebirdSession.h"
#include "data/Transaction.h"

using namespace Firebird;
using namespace FbMessage;

// With sets A(a1, a2) and B(b1), branch one is "select 1 as BATCH_SET, a1, a2, null as b1" plus
// A's tail. Branch two is "select 2, null, null, b1" plus B's tail. Aliases are written only in
// the first branch, because UNION ALL takes column names from its first select.
QString batchSql(const std::vector<const SetDefinition *> &sets)
{
    // Each branch fills its own set's columns and leaves the others null;
    // the first column tells which set a row belongs to.
    std::vector<QStringList> columns;
    for (const SetDefinition *set : sets)
        columns.push_back(set->columns());
    QStringList branches;
    for (size_t s = 0; s < sets.size(); ++s) {
        QStringList items{QString::number(s + 1) + (s == 0 ? QStringLiteral(" as BATCH_SET") : QString())};
        for (size_t other = 0; other < sets.size(); ++other)
            for (const QString &column : columns[other])
                items << (other == s ? column : s == 0 ? QStringLiteral("null as ") + column : QStringLiteral("null"));
        QString tail = sets[s]->filteredTail;
        // Every %1 in a tail becomes a ? placeholder. readTogether binds one value per set, so the
        // counts agree only when each tail holds exactly one %1.
        branches << QStringLiteral("select ") + items.join(QStringLiteral(", "))
                        + tail.replace(QStringLiteral("%1"), QStringLiteral("?"));
    }
    return branches.join(QStringLiteral(" union all "));
}

std::vector<ReadResult> readTogether(Connection &connection, const std::vector<const SetDefinition *> &sets,
                                     const QString &value)
{
    checkStorableText(value);
    const QString sql = batchSql(sets);
    SqlValues values;
    for (size_t s = 0; s < sets.size(); ++s)
        values << value;
    return connection.reattaching([&] {
        std::vector<ReadResult> results(sets.size());
        // first[s] is the result column where set s begins. Column 0 is the set number, so the
        // first set starts at 1. For example, sets of 2 and 1 columns give first = {1, 3, 4}.
        std::vector<int> first(sets.size() + 1, 1); // where each set's columns start
        for (size_t s = 0; s < sets.size(); ++s)
            first[s + 1] = first[s] + int(sets[s]->columns().size());
        connection.open();
        inTransaction(connection.firebird(), FirebirdSession::Isolation::Shared,
                      [&](IAttachment *attachment, ITransaction *transaction, ThrowStatusWrapper &status) {
                          Layout layout;
                          queryWith(connection.firebird(), transaction, status, sql, values,
                                    [&](IMessageMetadata *meta, const unsigned char *message) {
                                        // A call without a message carries only metadata. The
                                        // layout built here is reused for every row that follows,
                                        // and each set's fields are sliced from it.
                                        if (!message) {
                                            layout = layoutOf(meta, status, false, QString());
                                            for (size_t s = 0; s < sets.size(); ++s)
                                                results[s].fields.assign(layout.fields.begin() + first[s],
                                                                         layout.fields.begin() + first[s + 1]);
                                            return;
                                        }
                                        // The leading integer minus one is the set index. It
                                        // selects both the result to fill and the range of cells
                                        // copied into the row.
                                        const size_t s = size_t(at<qint32>(message, layout.cells[0].offset) - 1);
                                        RowBuilder row(first[s + 1] - first[s]);
                                        for (int i = first[s]; i < first[s + 1]; ++i)
                                            addCell(row, layout.cells[size_t(i)], message, attachment, transaction,
                                                    status);
                                        results[s].rows.push_back(row.finish());
                                    });
                      });
        return results;
    });
}
