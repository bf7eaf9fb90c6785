#pragma once
// Where a record set's rows come from. The set asks for a read or a re-read
// and gets the rows in their stored form; a blob kept for demand is read
// when something reads it.
#include "data/FieldValue.h"
#include "data/SetDefinition.h"

#include <QString>
#include <vector>

struct ReadRequest {
    const SetDefinition *definition = nullptr;
    QString sql;  // what the set runs
    QString tail; // select + tail == sql when the SQL is the definition's own; empty otherwise
};

struct ReadResult {
    std::vector<FieldDef> fields;
    std::vector<StoredRow> rows;
};

class RowSource {
public:
    virtual ~RowSource() = default;
    // Every row of the request.
    virtual ReadResult read(const ReadRequest &request) = 0;
    // The first rows of a read, the rest kept for readMore(); *more says
    // whether any are left. A source may give every row at once.
    virtual ReadResult readStart(const ReadRequest &request, int firstRows, bool *more)
    {
        (void)firstRows;
        *more = false;
        return read(request);
    }
    // Up to count further rows of the read begun, appended to rows; false
    // once the read is complete. Throws as read() does, the read then dropped.
    virtual bool readMore(std::vector<StoredRow> &rows, int count)
    {
        (void)rows;
        (void)count;
        return false;
    }
    // Lets go of a read begun and not finished.
    virtual void readAbandon() {}
    // The same rows as read() would give now. A source may cost only what
    // changed since its last read of the same request.
    virtual ReadResult reread(const ReadRequest &request) = 0;
    // A blob cell the last read left for demand: its text (null when the row is gone).
    virtual QVariant blob(const ReadRequest &request, const std::vector<FieldDef> &fields, const StoredRow &row,
                          int field) = 0;
    // Forgets what it keeps between reads (the set was closed).
    virtual void forget() = 0;
    // Bytes kept between reads, beyond the rows handed out.
    virtual qsizetype memory() const { return 0; }
};
