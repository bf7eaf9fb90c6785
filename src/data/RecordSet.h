#pragma once
// A cached, client-side set of rows fed by one SQL query, edited locally and
// written back to its table on request. Every screen reads and writes
// through it; it knows nothing of widgets. It keeps the cursor, the states,
// the events and the change log; its rows come from a row source and its
// changes go out through a change writer.
#include "data/ChangeWriter.h"
#include "data/DirectQuery.h"
#include "data/FieldValue.h"
#include "data/RowSource.h"
#include "data/SetDefinition.h"
#include "platform/SilentAbort.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class Connection;
class RecordSet;

enum class DataSetState { Closed, Browse, Edit, Insert };

// One column of the current row. Reads give the empty text for a missing value.
class Field {
public:
    Field(RecordSet &set, int index) : m_set(&set), m_index(index) {}

    const FieldDef &def() const;
    const QString &name() const { return def().name; }
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const;      // text, qint64 units for decimals, double, int, QDateTime
    QString asString() const;    // decimals and floats with the system's decimal separator
    double asFloat() const;      // 0 for a missing value
    int asInteger() const;       // fails for a text that is not a whole number
    QString displayText() const; // the display format when the column has one

    void setAsString(const QString &text); // empty text clears the value
    void setAsFloat(double value);
    void setValue(const QVariant &value); // same kinds as value(); invalid clears
    void clear();

private:
    RecordSet *m_set;
    int m_index;
};

// What bound controls hear from the set through its data source.
class DataLink {
public:
    virtual ~DataLink() = default;
    virtual void recordChanged() {}             // another row is current, or rows were re-read
    virtual void fieldChanged(int /*field*/) {} // a value of the current row changed
    virtual void stateChanged() {}
    virtual void updateRecord() {} // before a post: write the shown text into the column
};

// The event hooks. A hook that throws stops the operation there.
struct RecordSetHooks {
    std::function<void()> beforeInsert, afterInsert, beforeEdit, beforePost, afterPost, afterCancel, beforeDelete,
        afterDelete, afterScroll, beforeClose;
    // The rows were read again (Refresh) or pending ones dropped
    // (CancelUpdates): the row now current may be another, with no AfterScroll.
    std::function<void()> afterRowsReread;
    std::function<void(const std::exception &)> onPostError;
    // Statements written with the deletion of a stored row (given as
    // fetched), in the same transaction just before it: they commit with it
    // or not at all.
    std::function<QStringList(const QVector<QVariant> &row)> deleteStatements;
    // Writes the changes a lost connection left pending, before a refresh
    // (the set's own rules, which may ask about refusals); without it the
    // refresh applies them itself.
    std::function<void()> writePending;
};

class RecordSet {
public:
    // A set over a database connection, reading and writing through it.
    RecordSet(QString name, Connection &connection, SetDefinition definition);
    // A set over any row source and change writer (an in-memory one in tests).
    RecordSet(QString name, std::shared_ptr<RowSource> source, std::shared_ptr<ChangeWriter> writer,
              SetDefinition definition);
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    const QString &name() const { return m_name; }
    Connection &connection() const { return *m_connection; }
    const SetDefinition &definition() const { return m_definition; }
    RecordSetHooks hooks;

    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &sql); // only while closed
    // The definition's filtered SQL for one value (a detail set's master
    // code, the workstations' user), the value quoted as a literal.
    void setFilterValue(const QString &value); // only while closed

    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Closed; }
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool modified() const { return m_bufferModified; }

    void open();
    // Opens on rows read already, as the set's own read would give them now
    // (several sets read in one statement).
    void open(ReadResult rows);
    // Opens on the first rows of the read, with the events open() has; the
    // rest come by readOn(), or all at once at the first use that needs
    // them (moving, editing, searching, a refresh, an apply). Meanwhile
    // recordCount() counts the rows read so far.
    void openProgressively(int firstRows);
    // Up to count more rows of that read; false once every row is in.
    bool readOn(int count);
    void finishRead();
    bool readPending() const { return m_readPending; }
    void close();
    // Re-reads the rows and keeps the current row number. A list the
    // operator types into keeps its row instead (found by its key): in a
    // list read in the server's order the same number may be another row.
    enum class Keep { RowNumber, Row };
    void refresh(Keep keep = Keep::RowNumber);

    void first();
    void prior();
    void next();
    void last();
    bool eof() const { return m_eof; }
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    // Any row read without moving (the row being edited reads its buffer).
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field) const;
    // A column of the current row as last read from or written to the
    // database, whatever is being edited; null for a row never stored.
    QVariant originalValue(int field) const;
    // Makes a row current as navigation does: an edit in progress ends first.
    void moveToRow(int row);

    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();          // Delete
    void checkBrowseMode(); // ends an edit: post when changed, cancel otherwise

    int applyUpdates(int maxErrors);
    using Rejection = ::Rejection;
    // The rows the database refused at the last apply, and why.
    const QList<Rejection> &rejections() const { return m_rejections; }
    // Drops every pending change: modified rows as fetched, deleted rows back
    // where they stood, inserted rows gone.
    void cancelUpdates();
    bool hasPendingChanges() const;
    // The pending changes are there because the connection was lost at
    // their apply, not because the database refused them.
    bool pendingAfterLostConnection() const { return m_pendingAfterLoss && hasPendingChanges(); }
    int pendingCount() const;

    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);
    bool locate(const QString &column, const QVariant &value);

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(size_t(index)); }
    int fieldIndex(const QString &name) const; // -1 when missing; without regard to case
    Field fieldByName(const QString &name);    // throws when missing
    Field field(int index) { return Field(*this, index); }
    QStringList orderKey() const { return m_definition.order; } // " DESC" marks kept

    void addLink(DataLink *link);
    void removeLink(DataLink *link);

    // Bytes the cached rows take on the heap, with what the source keeps.
    qsizetype memoryUse() const;

private:
    friend class Field;
    struct Row {
        StoredRow values;
        StoredRow original; // as fetched: the WHERE of an update or delete
        enum Status { Unchanged, Inserted, Modified } status = Unchanged;
        int position = 0; // where a deleted row stood
    };

    void requireActive() const;
    void requireRows() const;
    ReadRequest request() const;
    QVariant stored(const StoredRow &row, int field) const;
    QVariantList keyOf(int row) const; // the write-back key's values, or the whole row without one
    QVariant cell(int field) const;
    bool cellIsNull(int field) const;
    void setCell(int field, const QVariant &value);
    void moveTo(int row);
    void scrolled();
    void startInsert(int position);
    void startBuffer(const StoredRow &base);
    StoredRow bufferRow() const;
    void backToBrowse();
    void takeRows(ReadResult result);
    void notifyRecord();
    void notifyState();
    void notifyField(int field);
    QVector<int> orderColumns(int count) const;
    int compareKey(const Row &row, const QVariantList &values, const QVector<int> &columns) const;

    QString m_name;
    Connection *m_connection = nullptr;
    std::shared_ptr<RowSource> m_source;
    std::shared_ptr<ChangeWriter> m_writer;
    SetDefinition m_definition;
    QString m_commandText;
    QString m_tail; // the definition's tail in effect; empty for other SQL

    std::vector<FieldDef> m_fields;
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;    // pending deletions
    QList<Rejection> m_rejections; // of the last apply
    bool m_pendingAfterLoss = false;
    bool m_readPending = false; // rows of a progressive open still to come
    bool m_readAgain = false;   // its cursor was lost: the rest comes by a whole read
    int m_current = -1;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Closed;

    // The row being edited or inserted: as it was, and the cells changed since.
    StoredRow m_bufferBase;
    QHash<int, QVariant> m_bufferChanges;
    bool m_bufferModified = false;

    QList<DataLink *> m_links;
};

// What screen controls bind to: a named handle on one record set.
class DataSource {
public:
    DataSource(QString name, RecordSet &set) : m_name(std::move(name)), m_set(&set) {}
    const QString &name() const { return m_name; }
    RecordSet &dataSet() const { return *m_set; }

private:
    QString m_name;
    RecordSet *m_set;
};
