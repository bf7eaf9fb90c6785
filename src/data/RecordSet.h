#pragma once
// A cached, client-side set of rows fed by one SQL query, edited locally and
// written back to the table of its FROM clause on request. Every screen reads
// and writes through it; it knows nothing of widgets.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/SilentAbort.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class Connection;
class RecordSet;

// A failure of a record-set operation with a message of its own
// ("Field 'CODIGO' must have a value", ...).
class RecordSetError : public std::runtime_error {
public:
    explicit RecordSetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
private:
    QString m_message;
};


enum class DataSetState { Closed, Browse, Edit, Insert };

enum class FieldType { Text, Decimal, Float, Integer, Timestamp, Date, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // characters of a text column
    int scale = 0;                // decimals of a decimal column
    bool required = false;
    QString displayFormat;        // "#,##0.0000" or empty
};

// One column of the current row. Reads give the empty text for a missing value.
class Field {
public:
    Field(RecordSet &set, int index) : m_set(&set), m_index(index) {}

    const FieldDef &def() const;
    const QString &name() const { return def().name; }
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const;       // text, qint64 units for decimals, double, int, QDateTime
    QString asString() const;     // decimals and floats with the system's decimal separator
    double asFloat() const;       // 0 for a missing value
    int asInteger() const;        // fails for a text that is not a whole number
    QString displayText() const;  // the display format when the column has one

    void setAsString(const QString &text);  // empty text clears the value
    void setAsFloat(double value);
    void setValue(const QVariant &value);   // same kinds as value(); invalid clears
    void clear();

private:
    RecordSet *m_set;
    int m_index;
};

// What bound controls hear from the set through its data source.
class DataLink {
public:
    virtual ~DataLink() = default;
    virtual void recordChanged() {}          // another row is current, or rows were re-read
    virtual void fieldChanged(int /*field*/) {}  // a value of the current row changed
    virtual void stateChanged() {}
    virtual void updateRecord() {}           // before a post: write the shown text into the column
};

// The event hooks. A hook that throws stops the operation there.
struct RecordSetHooks {
    std::function<void()> beforeInsert, afterInsert, beforeEdit, beforePost, afterPost,
        afterCancel, beforeDelete, afterDelete, afterScroll, beforeClose;
    std::function<void(const std::exception &)> onPostError;
    // Statements written with the deletion of a stored row (given as
    // fetched), in the same transaction just before it: they commit with it
    // or not at all.
    std::function<QStringList(const QVector<QVariant> &row)> deleteStatements;
};

class RecordSet {
public:
    // keyColumns: the write-back key (empty: all columns identify a row).
    RecordSet(QString name, Connection &connection, QString commandText, QStringList keyColumns = {});
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    const QString &name() const { return m_name; }
    Connection &connection() const { return *m_connection; }
    RecordSetHooks hooks;

    // Declared properties of columns, applied at every open (the database
    // may be wider or allow NULLs that the set does not).
    void setRequired(const QStringList &columns);
    void setFieldSize(const QString &column, int size);
    void setDisplayFormat(const QStringList &columns, const QString &format);
    // Reads this blob column only for rows whose record version changed
    // since the last read (needs a write-back key); the rest comes from a
    // cache. Opening and refreshing then cost what the other columns cost.
    void setLazyBlob(const QString &column) { m_lazyBlob = column; }

    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &sql);   // only while closed

    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Closed; }
    bool editing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool modified() const { return m_bufferModified; }

    void open();
    void close();
    void refresh();

    void first();
    void prior();
    void next();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current; }   // 0-based; -1 when empty
    // Any row read without moving (the row being edited reads its buffer).
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field) const;
    // Makes a row current as navigation does: an edit in progress ends first.
    void moveToRow(int row);

    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();                  // Delete
    void checkBrowseMode();         // ends an edit: post when changed, cancel otherwise

    int applyUpdates(int maxErrors);
    // A row the database refused at the last apply, and why.
    struct Rejection {
        enum Action { Insert, Update, Delete } action;
        enum Cause {
            Missing,     // an update or delete found no row: removed (or re-keyed) elsewhere
            Conflict,    // another transaction changed or locks the row
            Duplicate,   // its key is taken
            Refused,     // anything else the database (or the text check) said
        } cause;
        QVector<QVariant> values;   // the row as it was to be written (as fetched, for a delete)
        QString serverText;
    };
    const QList<Rejection> &rejections() const { return m_rejections; }
    // Drops every pending change: modified rows as fetched, deleted rows back
    // where they stood, inserted rows gone.
    void cancelUpdates();
    bool hasPendingChanges() const;
    int pendingCount() const;

    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);
    bool locate(const QString &column, const QVariant &value);

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const;   // -1 when missing; without regard to case
    Field fieldByName(const QString &name);      // throws when missing
    Field field(int index) { return Field(*this, index); }
    QStringList orderKey() const;                // columns of the ORDER BY (" DESC" marks kept)
    QString tableName() const;                   // the write-back table

    void addLink(DataLink *link);
    void removeLink(DataLink *link);

private:
    friend class Field;
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;   // as fetched: the WHERE of an update or delete
        enum Status { Unchanged, Inserted, Modified } status = Unchanged;
        int position = 0;             // where a deleted row stood
    };

    void requireActive() const;
    void requireRows() const;
    const QVector<QVariant> &currentValues() const;
    QVariant cell(int field) const;
    void setCell(int field, const QVariant &value);
    void moveTo(int row);
    void scrolled();
    void startInsert(int position);
    void backToBrowse();
    void fetch();
    void fillLazyBlobs(std::vector<Row> &rows, const QVector<qint64> &versions);
    void notifyRecord();
    void notifyState();
    void notifyField(int field);
    bool matches(const Row &row, const QVariantList &values, const QVector<int> &columns) const;
    QVector<int> orderColumns(int count) const;
    int compareKey(const Row &row, const QVariantList &values, const QVector<int> &columns) const;

    QString m_name;
    Connection *m_connection;
    QString m_commandText;
    QStringList m_keyColumns;
    QStringList m_required;
    QList<QPair<QString, int>> m_sizes;
    QList<QPair<QStringList, QString>> m_formats;
    QString m_lazyBlob;
    QHash<QString, QString> m_blobCache;   // key + record version -> text

    std::vector<FieldDef> m_fields;
    QString m_fieldsFor;                 // the SQL the field definitions came from
    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;          // pending deletions
    QList<Rejection> m_rejections;       // of the last apply
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Closed;

    QVector<QVariant> m_buffer;          // the row being edited or inserted
    bool m_bufferModified = false;

    QList<DataLink *> m_links;
};

// A query opened directly, without cache or write-back: close it, give it
// its SQL, open it and read its first row. The rows are read at open and the
// statement finished at once, so no transaction stays open behind it.
class DirectQuery {
public:
    explicit DirectQuery(Connection &connection) : m_connection(&connection) {}
    void close();
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void open();                          // throws DbError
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
