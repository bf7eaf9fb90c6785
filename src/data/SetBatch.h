#pragma once
// Several sets, each filtered by the same value, read in one statement: one
// round trip where each set's own read takes one. Each set gets the rows
// and columns its own read would give, in the server's order.
#include "data/RowSource.h"

#include <vector>

class Connection;

// The statement: the sets' own selects side by side, one after the other,
// each with its filter value as a parameter.
QString batchSql(const std::vector<const SetDefinition *> &sets);

// What each set's select + filteredTail reads for value, in the sets' order.
std::vector<ReadResult> readTogether(Connection &connection, const std::vector<const SetDefinition *> &sets,
                                     const QString &value);
