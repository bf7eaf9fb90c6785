#pragma once
// A table held in memory that serves as a record set's row source and
// change writer, so that states, events and the change log can be tested
// without a server. It refuses what a table with a primary key would: a
// duplicate key, and an update or delete that finds no row.
#include "data/ChangeWriter.h"
#include "data/RowSource.h"

#include <QVector>
#include <memory>

class MemoryTable : public RowSource, public ChangeWriter {
public:
    // fields: the columns; the set definition's key names the primary key.
    MemoryTable(std::vector<FieldDef> fields, QStringList key);

    void add(const QVector<QVariant> &row);
    const QList<QVector<QVariant>> &rows() const { return m_rows; }
    int reads() const { return m_reads; }

    ReadResult read(const ReadRequest &request) override;
    ReadResult reread(const ReadRequest &request) override { return read(request); }
    QVariant blob(const ReadRequest &, const std::vector<FieldDef> &, const StoredRow &, int) override { return {}; }
    void forget() override {}

    ApplyResult apply(const WriteTarget &target, const std::vector<Change> &changes, int maxErrors) override;

private:
    int find(const QVector<QVariant> &row) const;
    std::vector<FieldDef> m_fields;
    QList<int> m_key;
    QList<QVector<QVariant>> m_rows;
    int m_reads = 0;
};

// A set over a new memory table, and the table.
struct MemorySet {
    MemorySet(const QString &name, std::vector<FieldDef> fields, SetDefinition definition);
    std::shared_ptr<MemoryTable> table;
    std::unique_ptr<class RecordSet> set;
    ~MemorySet();
};
