#pragma once
// The row source over a Firebird connection, through the client library's own
// interface: texts arrive as their stored Windows-1252 bytes and go into the
// cache as they are. A set with a one-column key is re-read by one light
// query of keys and record versions, and only new or changed rows are
// fetched whole; a blob kept for demand (the technical sheet) is read when
// something reads it, and kept by row and record version.
#include "data/RowSource.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <optional>

class Connection;

class FirebirdRowSource : public RowSource {
public:
    explicit FirebirdRowSource(Connection &connection);
    ~FirebirdRowSource() override;

    ReadResult read(const ReadRequest &request) override;
    ReadResult readStart(const ReadRequest &request, int firstRows, bool *more) override;
    bool readMore(std::vector<StoredRow> &rows, int count) override;
    void readAbandon() override;
    ReadResult reread(const ReadRequest &request) override;
    QVariant blob(const ReadRequest &request, const std::vector<FieldDef> &fields, const StoredRow &row,
                  int field) override;
    void forget() override;
    qsizetype memory() const override;

    // How the last read went: whole; by the keys and versions of every row;
    // or by the rows changed since the read before. fetchedRows were read whole.
    struct LastRead {
        bool byVersions = false;
        bool byChanges = false;
        int fetchedRows = 0;
    };
    const LastRead &lastRead() const { return m_lastRead; }

private:
    struct Known {
        qint64 version = 0;
        StoredRow row;
    };
    struct Pending;
    ReadResult readWhole(const ReadRequest &request);
    ReadResult readStartOnce(const ReadRequest &request, int firstRows, bool *more);
    // Fetches up to count rows of the pending read; finishes it at its end.
    bool fetchPending(std::vector<StoredRow> &rows, int count);
    void readAbandon(bool failed);
    ReadResult rereadOnce(const ReadRequest &request);
    QVariant blobOnce(const ReadRequest &request, const std::vector<FieldDef> &fields, const StoredRow &row, int field);
    ReadResult rereadByKeys(const ReadRequest &request);
    // The rows changed since the last read, merged into its order; nullopt
    // when that cannot be told exactly (rows gone, equal order values).
    std::optional<ReadResult> rereadChanges(const ReadRequest &request);
    int compareOrder(const StoredRow &a, const StoredRow &b) const;
    void keep(const std::vector<QByteArray> &order, QHash<QByteArray, Known> known, qint64 since);

    Connection *m_connection;
    QString m_tail; // the rows m_known describes; empty: none
    std::vector<FieldDef> m_fields;
    QHash<QByteArray, Known> m_known; // key as stored -> the row as last read
    std::vector<QByteArray> m_order;  // their keys in the set's order
    // Every row version written after the last read has a transaction
    // number at least this (the oldest transaction active when it read).
    qint64 m_since = -1;
    std::vector<std::pair<int, bool>> m_orderColumns; // field, descending
    QHash<QByteArray, QByteArray> m_blobs;            // key and record version -> blob bytes
    LastRead m_lastRead;
    std::unique_ptr<Pending> m_pending; // a read begun, its cursor open
};
