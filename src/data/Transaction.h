#pragma once
// The one way the program writes: a read-committed write transaction on the
// connection's one attachment, rolled back unless committed, so that no path
// out of a write leaves it open or half-written. A row that another
// transaction holds is waited for LockTimeoutSeconds at most, then refused
// as a lock conflict.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

class Connection;
namespace Firebird {
class ITransaction;
}

// A value of a statement: as its QVariant says (text, whole number, double,
// date, timestamp, null), or a decimal given by its scaled units.
struct SqlValue {
    template <typename T>
    SqlValue(const T &v) : value(QVariant::fromValue(v))
    {
    }
    SqlValue(const char *) = delete;
    static SqlValue decimal(qint64 units, int scale)
    {
        SqlValue v(units);
        v.scale = scale;
        return v;
    }
    QVariant value;
    int scale = 0;
};
using SqlValues = QList<SqlValue>;

class Transaction {
public:
    explicit Transaction(Connection &connection); // throws DbError
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Connection &connection() const { return *m_connection; }

    // Runs one statement. Throws DbError (the transaction stays usable
    // unless the connection was lost).
    void run(const QString &sql, const SqlValues &values = {});
    // The same, and the number of rows it changed.
    int execute(const QString &sql, const SqlValues &values = {});
    // Runs an update or delete; whether it changed a row at all. Asked by
    // RETURNING, so the execute's own answer tells it.
    bool changesARow(const QString &sql, const SqlValues &values = {});
    // The first row of a query, decoded as a direct query reads it; empty when none.
    QVector<QVariant> firstRow(const QString &sql, const SqlValues &values = {});

    void commit();
    void rollback();

private:
    enum class Answer { None, Count, Returned };
    int perform(const QString &sql, const SqlValues &values, Answer answer);
    // Runs one statement of the transaction: the text and values checked
    // first, a lost connection rolling the transaction back.
    template <typename Result, typename Body>
    Result statement(const QString &sql, const SqlValues &values, Body body);

    Connection *m_connection;
    Firebird::ITransaction *m_transaction = nullptr;
};
