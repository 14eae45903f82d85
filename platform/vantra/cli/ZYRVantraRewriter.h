// Dialect adaptation of the call-level layer.
//
// Turns one statement text that the system wrote for a Vantra server into
// what PostgreSQL with the stand-in's SQL runs: function calls of the
// dialect become calls of the installed functions (zyrvantra."name"),
// FOR FETCH ONLY becomes FOR READ ONLY, column types and subtype clauses
// PostgreSQL lacks are mapped or removed, the placement tails of CREATE
// TABLE, the clustering and storage tails of CREATE INDEX and the table
// space statements become procedure calls that record them, and unquoted
// names fold to upper case as the dialect folds them (sent delimited, so
// that PostgreSQL keeps the case). It works on tokens, so literals,
// delimited identifiers and comments stay as written; keywords and the
// names of called functions stay unquoted.
#pragma once

#include "platform/vantra/cli/ZYRVantraPlan.h"

#include <string>
#include <string_view>
#include <vector>

class ZYRVantraRewriter {
public:
    // mainframe: the data source is the mainframe edition, where a name
    // after " IN " is a table space of the default database.
    // nodeKey: the partitioning key's columns of the plan's nodeTable, which
    // every NODENUMBER call then takes in place of its argument.
    static ZYRVantraPlan plan(std::string_view text, bool mainframe,
                              const std::vector<std::string>& nodeKey = {});
};
