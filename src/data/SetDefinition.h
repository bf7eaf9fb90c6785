#pragma once
// What a record set is, declared rather than read back out of its SQL: the
// table it writes to, its key, its order, the column that links it to its
// master, and the pieces its SQL texts are made of.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct SetDefinition {
    QString table;     // the write-back table
    QStringList key;   // the write-back key; empty: all columns identify a row
    QStringList order; // the order key ("COMPONENTE", "DESCRICAO DESC"); empty: the server's order
    QString link;      // a detail set's column filled from its master at insert
    // The master row of a detail set, found by the link's value and locked
    // while a detail row is written: "select CODIGO from COMPONEN where CODIGO = ? with lock".
    QString lockMaster;
    // The SQL at load is select + tail. A set filtered by one value (a detail
    // set by its master's code, the workstations by their user) reads
    // select + filteredTail, with %1 the value as a quoted literal.
    QString select;       // "select CODIGO, COMPONENTE ..."
    QString tail;         // " from COMPONEN where GRUPO = 'EXC' order by COMPONENTE"
    QString filteredTail; // " from SINONIMO where CODIGO = %1"

    // Declared properties of columns, over what the database says.
    QStringList required;
    QList<QPair<QString, int>> sizes;
    QList<QPair<QStringList, QString>> displayFormats;
    QString onDemandBlob; // a blob column read only when something reads it

    QString sql() const { return select + tail; }
    QString sqlFor(const QString &value) const; // value quoted here and nowhere else
    QString tailFor(const QString &value) const;
    // One light query over the same rows: key, order columns and record version.
    QString versionsSql(const QString &tailInUse) const;
    // What changed since a transaction: the keys and record versions of the
    // rows written by it or later, and the number of rows in the set now
    // (one row at least; a null key when nothing changed).
    QString changesSql(const QString &tailInUse) const;
    // The same in one pass over the rows, for a text key: the count, and the
    // changed keys with their versions as one list (key, 2, version, 1, ...):
    // a text when short, else a blob in the third column.
    QString changeListSql(const QString &tailInUse) const;
    // The full rows of some keys (as many markers as keys): key in (?, ...).
    QString rowsByKeySql(int keys) const;
    // Whether a refresh can read only what changed.
    bool incremental() const { return key.size() == 1 && !table.isEmpty() && !select.isEmpty(); }
    QStringList orderColumns() const; // without their DESC marks
    // The select list, item by item ("APELIDO", "CODIGO", "GRUPO").
    QStringList columns() const;
};

// The declared sets of the data modules.
namespace SetDefinitions {
SetDefinition componentes();
SetDefinition compNome();
SetDefinition sinonimos();
SetDefinition incompat();
SetDefinition itensAss();
SetDefinition unidades();
SetDefinition corCap();
SetDefinition scratch(); // CDS_SQLDataSet1: given its SQL by its user
SetDefinition usuarios();
SetDefinition estacoes();
SetDefinition ensaios();
SetDefinition especificacoes(); // the specifications editor's catalogue, by test name
SetDefinition tutorial();
SetDefinition dcb();
SetDefinition cotDolar();
SetDefinition forneced();
SetDefinition fabric();
SetDefinition listas();
} // namespace SetDefinitions
