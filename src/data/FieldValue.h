#pragma once
// Column values: their definitions, their text and number forms, and the
// compact form in which the cache keeps a row (texts as their stored
// Windows-1252 bytes, decimals as scaled integers), decoded when read.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

// A failure of a record-set operation with a message of its own
// ("Field 'CODIGO' must have a value", ...).
class RecordSetError : public std::runtime_error {
public:
    explicit RecordSetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
private:
    QString m_message;
};

enum class FieldType { Text, Decimal, Float, Integer, Timestamp, Date, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters of a text column
    int scale = 0; // decimals of a decimal column
    bool required = false;
    QString displayFormat; // "#,##0.0000" or empty
    bool onDemand = false; // a blob read only when something reads it
};

// Decoded values are QVariants: QString for texts and blobs, qint64 units
// for decimals, double, int, QDateTime, QDate; null for a missing value.
namespace FieldValue {
QString text(const QVariant &v, const FieldDef &def);    // decimals and floats with the system's separator
double toFloat(const QVariant &v, const FieldDef &def);  // 0 for a missing value
int toInteger(const QVariant &v, const FieldDef &def);   // fails for a text that is no whole number
QString display(const QVariant &v, const FieldDef &def); // the display format when the column has one

// What a write stores; each throws RecordSetError for what the column cannot hold.
QVariant fromText(const QString &text, const FieldDef &def); // empty text: null
QVariant fromFloat(double value, const FieldDef &def);
QVariant fromValue(const QVariant &value, const FieldDef &def);

// As the WIN1252 columns sort: texts by their byte values; nulls first.
int compare(const QVariant &a, const QVariant &b);

// Whole number, optional sign, nothing else (blanks are not allowed).
std::optional<int> strictInteger(const QString &text);
QString invalidNumber(const QString &text, const char *kind);
} // namespace FieldValue

// One cached row in its stored form. Copies share their bytes, so a row and
// its as-fetched original cost one buffer until the row is edited.
class StoredRow {
public:
    StoredRow() = default;
    int fieldCount() const;
    bool isNull(int field) const;
    // A blob the source has not read yet (see FieldDef::onDemand).
    bool isOnDemand(int field) const;
    QVariant value(int field, const FieldDef &def) const;
    QByteArray raw(int field) const;
    bool sameCell(int field, const StoredRow &other) const;
    bool isEmpty() const { return m_data.isEmpty(); }
    // Bytes this row holds on the heap.
    qsizetype memory() const { return m_data.capacity() + 16; }
    bool operator==(const StoredRow &other) const { return m_data == other.m_data; }
    bool operator!=(const StoredRow &other) const { return !(*this == other); }

private:
    friend class RowBuilder;
    explicit StoredRow(QByteArray data) : m_data(std::move(data)) {}
    quint32 offset(int index) const;
    QByteArray m_data;
};

// Builds a row cell by cell, in column order.
class RowBuilder {
public:
    explicit RowBuilder(int fieldCount);
    void addNull();
    void addOnDemand();
    void addBytes(const char *data, int size); // a text's stored bytes
    void addInt32(qint32 v);
    void addInt64(qint64 v);
    void addDouble(double v);
    void addTimestamp(qint32 day, quint32 tenthsOfMillisecond); // Firebird's own form
    void addValue(const QVariant &v, const FieldDef &def);      // a decoded value
    void addCell(const StoredRow &row, int field);              // copied as it is
    StoredRow finish();

private:
    void mark(bool null, bool onDemand);
    int m_count;
    int m_index = 0;
    QByteArray m_flags;
    std::vector<quint32> m_offsets;
    QByteArray m_payload;
};

// A row of decoded values in stored form, and back.
StoredRow storeRow(const QVector<QVariant> &values, const std::vector<FieldDef> &fields);
