#include "data/RecordSet.h"

#include "data/Connection.h"
#include "data/Decimal.h"
#include "data/FirebirdRowSource.h"

#include <algorithm>

// ---------------------------------------------------------------- Field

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
    m_set->setCell(m_index, QVariant());
}

// ---------------------------------------------------------------- RecordSet

RecordSet::RecordSet(QString name, Connection &connection, SetDefinition definition)
    : RecordSet(std::move(name), std::make_shared<FirebirdRowSource>(connection),
                std::make_shared<SqlChangeWriter>(connection), std::move(definition))
{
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
        rows[r].original = rows[r].values;
    }
    m_rows = std::move(rows);
}

void RecordSet::open()
{
    if (active())
        return;
    checkStorableText(m_commandText);
    takeRows(m_source->read(request()));
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    m_state = DataSetState::Browse;
    notifyState();
    notifyRecord();
    if (!m_rows.empty())
        scrolled();
}

void RecordSet::close()
{
    if (!active())
        return;
    if (hooks.beforeClose)
        hooks.beforeClose();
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

void RecordSet::refresh()
{
    requireActive();
    checkBrowseMode();
    if (hasPendingChanges())
        throw RecordSetError(QStringLiteral("Must apply updates before refreshing data"));
    const int keep = m_current;
    takeRows(m_source->reread(request()));
    m_current = m_rows.empty() ? -1 : std::clamp(keep, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    notifyRecord();
    if (hooks.afterRowsReread)
        hooks.afterRowsReread();
}

void RecordSet::scrolled()
{
    if (hooks.afterScroll)
        hooks.afterScroll();
}

void RecordSet::moveTo(int row)
{
    m_current = row;
    notifyRecord();
    scrolled();
}

void RecordSet::first()
{
    requireActive();
    checkBrowseMode();
    m_eof = m_rows.empty();
    moveTo(m_rows.empty() ? -1 : 0);
}

void RecordSet::last()
{
    requireActive();
    checkBrowseMode();
    m_eof = true;
    moveTo(int(m_rows.size()) - 1);
}

void RecordSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_current + 1 < int(m_rows.size())) {
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
        scrolled();
    }
}

void RecordSet::prior()
{
    requireActive();
    checkBrowseMode();
    m_eof = false;
    if (m_current > 0)
        moveTo(m_current - 1);
    else
        scrolled();
}

void RecordSet::startInsert(int position)
{
    requireActive();
    checkBrowseMode();
    if (hooks.beforeInsert)
        hooks.beforeInsert();
    Row row;
    row.values = RowBuilder(int(m_fields.size())).finish();
    row.status = Row::Inserted;
    position = std::clamp(position, 0, int(m_rows.size()));
    m_rows.insert(m_rows.begin() + position, row);
    m_current = position;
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
    startInsert(m_current < 0 ? 0 : m_current);
}

void RecordSet::append()
{
    startInsert(int(m_rows.size()));
}

void RecordSet::edit()
{
    requireActive();
    if (editing())
        return;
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
    if (!editing())
        return;
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforePost)
        hooks.beforePost();
    if (!editing())
        return;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[size_t(i)].required && cellIsNull(i)) {
            const RecordSetError error(QStringLiteral("Field '%1' must have a value").arg(m_fields[size_t(i)].name));
            if (hooks.onPostError)
                hooks.onPostError(error);
            throw error;
        }
    }
    Row &row = m_rows[size_t(m_current)];
    row.values = bufferRow();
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
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    requireRows();
    for (DataLink *link : QList<DataLink *>(m_links))
        link->updateRecord();
    if (hooks.beforeDelete)
        hooks.beforeDelete();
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
    if (m_bufferModified)
        post();
    else
        cancel();
}

bool RecordSet::hasPendingChanges() const
{
    return pendingCount() > 0;
}

int RecordSet::pendingCount() const
{
    int n = int(m_deleted.size());
    for (const Row &row : m_rows)
        n += row.status != Row::Unchanged;
    return n;
}

int RecordSet::applyUpdates(int maxErrors)
{
    m_rejections.clear();
    if (!active())
        return 0;
    checkBrowseMode();
    if (!hasPendingChanges())
        return 0;

    // Deletions first, then the rows in their order, as the log holds them.
    std::vector<Change> changes;
    std::vector<Row *> rows;
    for (Row &row : m_deleted) {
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
    WriteTarget target{m_definition.table, m_definition.key, &m_fields, hooks.deleteStatements};
    const ApplyResult result = m_writer->apply(target, changes, maxErrors);
    m_rejections = result.rejections;
    if (!result.committed)
        return int(result.rejections.size());

    const size_t deletions = m_deleted.size();
    std::vector<Row> stillDeleted;
    for (size_t c = 0; c < changes.size(); ++c) {
        Row &row = *rows[c];
        if (c < deletions) {
            if (!result.written[c])
                stillDeleted.push_back(std::move(row));
        } else if (result.written[c]) {
            row.status = Row::Unchanged;
            row.original = row.values;
        }
    }
    m_deleted = std::move(stillDeleted);
    return int(result.rejections.size());
}

void RecordSet::cancelUpdates()
{
    if (!active())
        return;
    if (editing())
        cancel();
    bool changed = !m_deleted.empty();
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
        const qsizetype at = std::clamp<qsizetype>(it->position, 0, qsizetype(m_rows.size()));
        it->status = Row::Unchanged;
        m_rows.insert(m_rows.begin() + at, std::move(*it));
    }
    m_deleted.clear();
    m_rejections.clear();
    if (!changed)
        return;
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    notifyRecord();
    if (hooks.afterRowsReread)
        hooks.afterRowsReread();
}

QVector<int> RecordSet::orderColumns(int count) const
{
    QVector<int> columns;
    const QStringList key = m_definition.orderColumns();
    for (int i = 0; i < count && i < key.size(); ++i)
        columns << fieldIndex(key.at(i));
    return columns;
}

int RecordSet::compareKey(const Row &row, const QVariantList &values, const QVector<int> &columns) const
{
    const QStringList &key = m_definition.order;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0)
            continue;
        const FieldDef &def = m_fields[size_t(columns[i])];
        QVariant wanted = values.at(i);
        if (def.type == FieldType::Decimal && !wanted.isNull() && wanted.typeId() != QMetaType::LongLong)
            wanted = Decimal::fromDouble(wanted.toDouble(), def.scale);
        int c = FieldValue::compare(stored(row.values, columns[i]), wanted);
        if (key.at(i).endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive))
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

bool RecordSet::findKey(const QVariantList &values)
{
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
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    const QVector<int> columns = orderColumns(int(values.size()));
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
    requireActive();
    checkBrowseMode();
    const int index = fieldIndex(column);
    if (index < 0)
        throw RecordSetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, column));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const QVariant v = stored(m_rows[size_t(r)].values, index);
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
    requireActive();
    checkBrowseMode();
    if (m_rows.empty())
        return;
    m_eof = false;
    moveTo(std::clamp(row, 0, int(m_rows.size()) - 1));
}

qsizetype RecordSet::memoryUse() const
{
    qsizetype bytes = qsizetype(m_rows.capacity() * sizeof(Row));
    for (const Row &row : m_rows) {
        bytes += row.values.memory();
        if (row.original != row.values)
            bytes += row.original.memory();
    }
    return bytes + m_source->memory();
}

void RecordSet::addLink(DataLink *link)
{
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
