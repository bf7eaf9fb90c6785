// The record set's change log: written back, or dropped.
#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FirebirdRowSource.h"

#include <algorithm>

bool RecordSet::hasPendingChanges() const
{
    return pendingCount() > 0;
}

// Counts every row in the deleted list plus each live row whose status is not Unchanged. The bool
// from the comparison adds 0 or 1. For example, two deletions, one inserted row and one modified
// row give 4.
int RecordSet::pendingCount() const
{
    int n = int(m_deleted.size());
    for (const Row &row : m_rows)
        n += row.status != Row::Unchanged;
    return n;
}

// Returns how many rejections the writer reported. It returns 0 when the set is inactive or
// nothing is pending. maxErrors is handed to the writer unchanged.
int RecordSet::applyUpdates(int maxErrors)
{
    // A set still reading its rows has nothing pending: every change reads them first.
    m_rejections.clear();
    // Rejections are cleared before this early return, so an inactive set never reports rejections
    // left from an earlier call.
    if (!active())
        return 0;
    checkBrowseMode();
    if (!hasPendingChanges())
        return 0;

    // Deletions first, then the rows in their order, as the log holds them.
    std::vector<Change> changes;
    // changes and rows run in parallel: rows[c] is the row that change c was built from. The loop
    // after the write relies on this to match result.written[c] to its row.
    std::vector<Row *> rows;
    for (Row &row : m_deleted) {
        // A deletion carries the row's original values as both its new and its old values.
        changes.push_back(Change{Rejection::Delete, row.original, row.original});
        rows.push_back(&row);
    }
    for (Row &row : m_rows) {
        if (row.status == Row::Unchanged)
            continue;
        changes.push_back(
            Change{row.status == Row::Inserted ? Rejection::Insert : Rejection::Update, row.values, row.original});
        rows.push_back(&row);
    }
    WriteTarget target{m_definition.table,     m_definition.key,  &m_fields,
                       hooks.deleteStatements, m_definition.link, m_definition.lockMaster};
    ApplyResult result;
    try {
        result = m_writer->apply(target, changes, maxErrors);
    } catch (const DbError &error) {
        // Nothing was written; the changes wait for the server to come back.
        m_pendingAfterLoss = error.connectionLost();
        throw;
    }
    // This is reached only after a successful apply, so a lost-connection flag from an earlier
    // failed attempt is cleared here.
    m_pendingAfterLoss = false;
    m_rejections = result.rejections;
    // Without a commit, no row status and no part of the deleted list is touched, so every change
    // stays pending for the next call.
    if (!result.committed)
        return int(result.rejections.size());

    // Deletions fill the first slots of changes. With 2 deletions and 3 changed rows, c = 0..1 are
    // deletions and c = 2..4 are rows.
    const size_t deletions = m_deleted.size();
    std::vector<Row> stillDeleted;
    for (size_t c = 0; c < changes.size(); ++c) {
        Row &row = *rows[c];
        if (c < deletions) {
            // A deletion that was not written moves into stillDeleted and stays pending. Written
            // deletions vanish when m_deleted is replaced below.
            if (!result.written[c])
                stillDeleted.push_back(std::move(row));
        } else if (result.written[c]) {
            // A written insert or update becomes the new baseline, so a later cancel reverts to
            // these values.
            row.status = Row::Unchanged;
            row.original = row.values;
        }
    }
    m_deleted = std::move(stillDeleted);
    return int(result.rejections.size());
}

// Returns the set to its last applied state: inserted rows are removed, modified rows get their
// original values back, and deleted rows are put back.
void RecordSet::cancelUpdates()
{
    if (!active())
        return;
    if (editing())
        cancel();
    bool changed = !m_deleted.empty();
    // Walks from the end, so erasing an inserted row never shifts an index still to be visited.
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
        // Works through the deleted list back to front. Each saved position is clamped into
        // 0..size, so the insert is always in range. For example, position 7 with 5 rows present
        // inserts at the end.
        const qsizetype at = std::clamp<qsizetype>(it->position, 0, qsizetype(m_rows.size()));
        it->status = Row::Unchanged;
        m_rows.insert(m_rows.begin() + at, std::move(*it));
    }
    m_deleted.clear();
    m_rejections.clear();
    // When nothing was pending, the cursor, notifications and the reread hook are left alone.
    if (!changed)
        return;
    // Clamps the current row into the new range, or sets -1 when no rows remain. For example,
    // current 9 with 4 rows left becomes 3.
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    notifyRecord();    if (hooks.afterRowsReread)
        hooks.afterRowsReread();
}
