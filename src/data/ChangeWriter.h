#pragma once
// Writes a record set's change log to its table: every change in one
// transaction, each refused row kept with its reason, committed or rolled
// back as the caller's error limit says.
#include "data/FieldValue.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

class Connection;

// A row the database refused at an apply, and why.
struct Rejection {
    enum Action { Insert, Update, Delete } action;
    enum Cause {
        Missing,    // an update or delete found no row: removed (or re-keyed) elsewhere
        Conflict,   // another transaction changed or locks the row
        Duplicate,  // its key is taken
        ParentGone, // the master row it belongs to was removed elsewhere
        Refused,    // anything else the database (or the text check) said
    } cause;
    QVector<QVariant> values; // the row as it was to be written (as fetched, for a delete)
    QString serverText;
};

struct Change {
    Rejection::Action action;
    StoredRow values;   // as it is to be written
    StoredRow original; // as fetched: what finds it in the table
};

struct WriteTarget {
    QString table;
    QStringList key; // empty: every column as fetched
    const std::vector<FieldDef> *fields = nullptr;
    // Statements that go with the deletion of a stored row (given as
    // fetched), in the same transaction: they commit with it or not at all.
    std::function<QStringList(const QVector<QVariant> &row)> deleteStatements;
    // A detail set's link column and the statement that finds its master
    // row by that value and locks it for the rest of the transaction, so
    // that a row is never written for a master removed elsewhere.
    QString link;
    QString lockMaster;
};

struct ApplyResult {
    std::vector<bool> written; // per change, once committed
    QList<Rejection> rejections;
    bool committed = false;
};

class ChangeWriter {
public:
    virtual ~ChangeWriter() = default;
    // Commits when maxErrors is -1 or the refusals do not exceed it; rolls
    // back otherwise. Throws DbError when the transaction itself fails.
    virtual ApplyResult apply(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors) = 0;
};

// The writer over a connection, in one write transaction per apply.
class SqlChangeWriter : public ChangeWriter {
public:
    explicit SqlChangeWriter(Connection &connection) : m_connection(&connection) {}
    ApplyResult apply(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors) override;

private:
    ApplyResult applyOnce(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors);

    Connection *m_connection;
};

// Decoded values of a stored row (a blob kept for demand reads as null).
QVector<QVariant> decodeRow(const StoredRow &row, const std::vector<FieldDef> &fields);
