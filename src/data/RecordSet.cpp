/*
 * Keeps a query's rows in memory with a cursor, a one-row edit buffer and a log of pending
 * changes. Rows come in through the RowSource, all at once by open() or progressively by
 * openProgressively() and readOn(). Every move, edit, insert, delete and refresh first calls
 * finishRead, so a set with rows still to come is never edited. insert/edit copy a row into the
 * buffer, and post writes it back and marks its status. remove moves a stored row into m_deleted.
 * Linked controls hear of each change through notifyRecord, notifyState and notifyField, and
 * screens react through the hooks.
 */
#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/Decimal.h"
#include "data/FirebirdRowSource.h"

#include <algorithm>

RecordSet::RecordSet(QString name, Connection &connection, SetDefinition definition)
    : RecordSet(std::move(name), std::make_shared<FirebirdRowSource>(connection),
                std::make_shared<SqlChangeWriter>(connection), std::move(definition))
{
    // The delegated constructor leaves m_connection null, so only a set built from a Connection
    // may call connection().
    m_connection = &connection;
}

RecordSet::RecordSet(QString name, std::shared_ptr<RowSource> source, std::shared_ptr<ChangeWriter> writer,
                     SetDefinition definition)
    : m_name(std::move(name)),
      m_source(std::move(source)),
      m_writer(std::move(writer)),
      m_definition(std::move(definition)),
      m_commandText(m_definition.sql()),
      m_tail(m_definition.tail)
{
    // A definition with no select gives an empty command text rather than whatever sql() builds
    // from an empty select.
    if (m_definition.select.isEmpty())
        m_commandText.clear();
}

RecordSet::~RecordSet() = default;

void RecordSet::setCommandText(const QString &sql)
{
    if (active())
        throw RecordSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_commandText = sql;
    // Only the definition's own text is known well enough to re-read by versions.
    m_tail = !m_definition.select.isEmpty() && sql == m_definition.sql() ? m_definition.tail : QString();
}

void RecordSet::setFilterValue(const QString &value)
{
    // setCommandText throws while the set is open, and it clears the tail because the filtered SQL
    // differs from sql(), so the filtered tail is set after it.
    setCommandText(m_definition.sqlFor(value));
    m_tail = m_definition.tailFor(value);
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
    // Linear search ignoring case; with duplicate names the first column wins.
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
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

ReadRequest RecordSet::request() const
{
    return ReadRequest{&m_definition, m_commandText, m_tail};
}

// An out-of-range field reads as an invalid QVariant; a cell left for demand is fetched through
// the source on every read.
QVariant RecordSet::stored(const StoredRow &row, int field) const
{
    if (field < 0 || field >= int(m_fields.size()))
        return {};
    if (row.isOnDemand(field))
        return m_source->blob(request(), m_fields, row, field);
    return row.value(field, m_fields[size_t(field)]);
}

QVariant RecordSet::cell(int field) const
{
    // While editing, a changed cell wins over the buffer's base row; unchanged cells read as the
    // row was when editing began.
    if (editing()) {
        const auto changed = m_bufferChanges.constFind(field);
        return changed != m_bufferChanges.constEnd() ? *changed : stored(m_bufferBase, field);
    }
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return {};
    return stored(m_rows[size_t(m_current)].values, field);
}

bool RecordSet::cellIsNull(int field) const
{
    if (editing()) {
        const auto changed = m_bufferChanges.constFind(field);
        if (changed != m_bufferChanges.constEnd())
            return changed->isNull();
        return m_bufferBase.isNull(field);
    }
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return true;
    // A sheet left for demand had a value when the row was read: no need to read it.
    return m_rows[size_t(m_current)].values.isNull(field);
}

void RecordSet::setCell(int field, const QVariant &value)
{
    if (!editing())
        throw RecordSetError(QStringLiteral("Dataset not in edit or insert mode"));
    // Text passes checkStorableText before it enters the buffer. Any set marks the buffer
    // modified, even one that repeats the current value.
    if (value.typeId() == QMetaType::QString)
        checkStorableText(value.toString());
    m_bufferChanges.insert(field, value);
    m_bufferModified = true;
    notifyField(field);
}

void RecordSet::startBuffer(const StoredRow &base)
{
    m_bufferBase = base;
    m_bufferChanges.clear();
    m_bufferModified = false;
}

StoredRow RecordSet::bufferRow() const
{
    // Builds the row that post stores: each column comes from the change map when set there,
    // otherwise from the base row.
    RowBuilder row(int(m_fields.size()));
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const auto changed = m_bufferChanges.constFind(i);
        if (changed != m_bufferChanges.constEnd())
            row.addValue(*changed, m_fields[size_t(i)]);
        else
            row.addCell(m_bufferBase, i);
    }
    return row.finish();
}

void RecordSet::takeRows(ReadResult result)
{
    // Declared properties of columns, over what the database says.
    for (FieldDef &def : result.fields) {
        // Later displayFormats entries whose key contains the column name override earlier ones.
        if (m_definition.required.contains(def.name, Qt::CaseInsensitive))
            def.required = true;
        for (const auto &size : m_definition.sizes)
            if (size.first.compare(def.name, Qt::CaseInsensitive) == 0)
                def.size = size.second;
        for (const auto &format : m_definition.displayFormats)
            if (format.first.contains(def.name, Qt::CaseInsensitive))
                def.displayFormat = format.second;
    }
    m_fields = std::move(result.fields);
    std::vector<Row> rows(result.rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r].values = std::move(result.rows[r]);
        // The original copy is what post compares against to mark a row Modified.
        rows[r].original = rows[r].values;
    }
    m_rows = std::move(rows);
}

void RecordSet::open()
{
    if (active())
        return;
    checkStorableText(m_commandText);
    open(m_source->read(request()));
}

// Does nothing on an open set; otherwise the first row becomes current, or -1 with eof for no
// rows, and afterScroll runs only when there is a row.
void RecordSet::open(ReadResult rows)
{
    if (active())
        return;
    takeRows(std::move(rows));
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    m_state = DataSetState::Browse;
    notifyState();
    notifyRecord();
    if (!m_rows.empty())
        scrolled();
}

void RecordSet::openProgressively(int firstRows)
{
    if (active())
        return;
    checkStorableText(m_commandText);
    bool more = false;
    ReadResult rows = m_source->readStart(request(), firstRows, &more);
    // m_readPending is set before open(), so the rows read so far already count in recordCount.
    m_readPending = more;
    m_readAgain = false;
    open(std::move(rows));
}

bool RecordSet::readOn(int count)
{
    if (!m_readPending)
        return false;
    bool more = false;
    // After a lost cursor the whole read replaces the rows. No row can have been edited meanwhile,
    // since edits finish the read first. more stays false, so this call ends the read. Example: 50
    // rows read, cursor lost, the whole read gives 120, and the current row 30 stays. If it gives
    // 20, the current row 49 becomes 19.
    if (m_readAgain) {
        // The rows already read are the first of the same read, in its order.
        ReadResult whole = m_source->read(request());
        takeRows(std::move(whole));
        if (m_current >= int(m_rows.size()))
            m_current = int(m_rows.size()) - 1;
    } else {
        std::vector<StoredRow> rows;
        try {
            more = m_source->readMore(rows, count);
        } catch (const DbError &error) {
            // Only a lost connection turns into a whole read, by one recursive call through the
            // branch above; any other database error propagates.
            if (!error.connectionLost())
                throw;
            m_readAgain = true;
            return readOn(count);
        }
        m_rows.reserve(m_rows.size() + rows.size());
        for (StoredRow &values : rows) {
            Row row;
            row.values = std::move(values);
            row.original = row.values;
            m_rows.push_back(std::move(row));
        }
    }
    if (more)
        return true;
    m_readPending = false;
    m_readAgain = false;
    // A progressive open whose first batch was empty had no current row; the first row read later
    // becomes current.
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    notifyRecord(); // the count changed; the current row did not
    return false;
}

void RecordSet::finishRead()
{
    // A count this large asks for the rest in one call; the loop repeats while readOn reports
    // more.
    while (readOn(1 << 30)) {}
}

void RecordSet::close()
{
    if (!active())
        return;
    // beforeClose may throw and keep the set open. An edit in progress is not posted: its buffer
    // is dropped below.
    if (hooks.beforeClose)
        hooks.beforeClose();
    m_readPending = false;
    m_rows.clear();
    m_deleted.clear();
    m_rejections.clear();
    // A set opened again (perhaps on another database) never shows a sheet read before.
    m_source->forget();
    m_bufferBase = StoredRow();
    m_bufferChanges.clear();
    m_bufferModified = false;
    m_current = -1;
    m_eof = true;
    m_state = DataSetState::Closed;
    notifyState();
    notifyRecord();
}

void RecordSet::refresh(Keep keepWhat)
{
    finishRead();
    requireActive();
    // An open edit is posted or cancelled first, so it cannot block the check for pending changes.
    checkBrowseMode();
    if (pendingAfterLostConnection()) {
        if (hooks.writePending)
            hooks.writePending();
        else
            applyUpdates(-1);
    }
    // Changes the database refused, or ones still pending after the write above, stop the refresh.
    if (hasPendingChanges())
        throw RecordSetError(QStringLiteral("Must apply updates before refreshing data"));
    const int keep = m_current;
    const QVariantList keptKey = keepWhat == Keep::Row ? keyOf(m_current) : QVariantList();
    takeRows(m_source->reread(request()));
    // Keeps the row number within the new count. Example: current 7 with 5 rows re-read gives 4.
    m_current = m_rows.empty() ? -1 : std::clamp(keep, 0, int(m_rows.size()) - 1);
    // With Keep::Row the row with the same key wins; if none matches, the clamped number stands.
    if (!keptKey.empty()) {
        for (int row = 0; row < int(m_rows.size()); ++row)
            if (keyOf(row) == keptKey) {
                m_current = row;
                break;
            }
    }
    m_eof = m_rows.empty();
    notifyRecord();
    if (hooks.afterRowsReread)
        hooks.afterRowsReread();
}

QVariantList RecordSet::keyOf(int row) const
{
    QVariantList key;
    if (row < 0 || row >= int(m_rows.size()))
        return key;
    const StoredRow &values = m_rows[size_t(row)].values;
    // Without a declared key every column is compared, reading columns left for demand as well. A
    // key column missing from the fields adds an invalid QVariant in its place.
    if (m_definition.key.isEmpty()) {
        for (int field = 0; field < int(m_fields.size()); ++field)
            key << stored(values, field);
        return key;
    }
    for (const QString &column : m_definition.key) {
        const int field = fieldIndex(column);
        key << (field >= 0 ? stored(values, field) : QVariant());
    }
    return key;
}

void RecordSet::scrolled()
{
    if (hooks.afterScroll)
        hooks.afterScroll();
}

// No bounds check: callers pass a valid row or -1.
void RecordSet::moveTo(int row)
{
    m_current = row;
    notifyRecord();
    scrolled();
}

void RecordSet::first()
{
    finishRead();
    requireActive();
    checkBrowseMode();
    m_eof = m_rows.empty();
    moveTo(m_rows.empty() ? -1 : 0);
}

void RecordSet::last()
{
    finishRead();
    requireActive();
    checkBrowseMode();
    // Last always sets eof, even on a set with rows.
    m_eof = true;
    moveTo(int(m_rows.size()) - 1);
}

void RecordSet::next()
{
    finishRead();
    requireActive();
    checkBrowseMode();
    if (m_current + 1 < int(m_rows.size())) {
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        // At the end the cursor stays, but afterScroll still runs.
        m_eof = true;
        scrolled();
    }
}

void RecordSet::prior()
{
    finishRead();
    requireActive();
    checkBrowseMode();
    // Prior always clears eof; at the first row afterScroll still runs without a move.
    m_eof = false;
    if (m_current > 0)
        moveTo(m_current - 1);
    else
        scrolled();
}

void RecordSet::startInsert(int position)
{
    finishRead();
    requireActive();
    checkBrowseMode();
    // A throwing beforeInsert stops before any row is added.
    if (hooks.beforeInsert)
        hooks.beforeInsert();
    Row row;
    row.values = RowBuilder(int(m_fields.size())).finish();
    row.status = Row::Inserted;
    // Example: position 10 on 3 rows becomes 3, an append.
    position = std::clamp(position, 0, int(m_rows.size()));
    m_rows.insert(m_rows.begin() + position, row);
    m_current = position;
    // The buffer starts from an empty row, so cellIsNull holds for every column until one is set.
    startBuffer(row.values);
    m_eof = false;
    m_state = DataSetState::Insert;
    notifyState();
    notifyRecord();
    if (hooks.afterInsert)
        hooks.afterInsert();
    scrolled();
}

void RecordSet::insert()
{
    // On an empty set the new row goes at 0.
    startInsert(m_current < 0 ? 0 : m_current);
}

void RecordSet::append()
{
    startInsert(int(m_rows.size()));
}

void RecordSet::edit()
{
    finishRead();
    requireActive();
    if (editing())
        return;
    // Editing an empty set starts an insert instead.
    if (m_rows.empty()) {
        insert();
        return;
    }
    if (hooks.beforeEdit)
        hooks.beforeEdit();
    startBuffer(m_rows[size_t(m_current)].values);
    m_state = DataSetState::Edit;
    notifyState();
}

void RecordSet::post()
{
    finishRead();
    if (!editing())
        return;
    // Controls write their shown text into the buffer before beforePost sees it. The list is
    // copied, so a link may unregister while being called.
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforePost)
        hooks.beforePost();
    // A hook may have ended the edit, for example by cancel; there is then nothing to post.
    if (!editing())
        return;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        // Required columns are checked on the buffer. onPostError sees the error before it
        // propagates, and the set stays in its edit state.
        if (m_fields[size_t(i)].required && cellIsNull(i)) {
            const RecordSetError error(QStringLiteral("Field '%1' must have a value").arg(m_fields[size_t(i)].name));
            if (hooks.onPostError)
                hooks.onPostError(error);
            throw error;
        }
    }
    Row &row = m_rows[size_t(m_current)];
    row.values = bufferRow();
    // An inserted row stays Inserted. A Modified row stays Modified even when edited back to its
    // original values.
    if (row.status == Row::Unchanged && row.values != row.original)
        row.status = Row::Modified;
    backToBrowse();
    if (hooks.afterPost)
        hooks.afterPost();
}

void RecordSet::backToBrowse()
{
    m_bufferBase = StoredRow();
    m_bufferChanges.clear();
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
        // Cancelling an insert into an empty set leaves the current row -1.
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
    }
    backToBrowse();
    if (hooks.afterCancel)
        hooks.afterCancel();
    if (inserting)
        scrolled();
}

void RecordSet::remove()
{
    finishRead();
    requireActive();
    // Deleting in Insert state just cancels the unsaved row.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    requireRows();
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforeDelete)
        hooks.beforeDelete();
    // position records where the row stood, so cancelUpdates can put it back. An edit buffer in
    // progress is dropped by backToBrowse.
    Row row = std::move(m_rows[size_t(m_current)]);
    row.position = m_current;
    m_rows.erase(m_rows.begin() + m_current);
    // A row never stored has nothing to delete in the database.
    if (row.status != Row::Inserted)
        m_deleted.push_back(std::move(row));
    m_current = std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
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
    // m_bufferModified is read after the links updated, so text typed but not yet written counts
    // as a change.
    if (m_bufferModified)
        post();
    else
        cancel();
}

qsizetype RecordSet::memoryUse() const
{
    qsizetype bytes = qsizetype(m_rows.capacity() * sizeof(Row));
    for (const Row &row : m_rows) {
        bytes += row.values.memory();
        // An original equal to its values is not counted a second time.
        if (row.original != row.values)
            bytes += row.original.memory();
    }
    return bytes + m_source->memory();
}

void RecordSet::addLink(DataLink *link)
{
    // A link is kept once, however often it is added.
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
