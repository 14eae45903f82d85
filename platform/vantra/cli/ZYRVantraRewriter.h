// Dialect adaptation of the call-level layer.
//
// Turns one statement text that the system wrote for a Vantra server into
// what PostgreSQL with the stand-in's SQL runs: function calls of the
// dialect become calls of the installed functions (zyrvantra."name"),
// FOR FETCH ONLY becomes FOR READ ONLY, column types and subtype clauses
// PostgreSQL lacks are mapped or removed, the placement tails of CREATE
// TABLE, the clustering and storage tails of CREATE INDEX and the table
// space statements become procedure calls that record them. It works on
// tokens, so literals, delimited identifiers and comments stay as written;
// whatever the rules do not know passes unchanged.
#pragma once

#include "platform/vantra/cli/ZYRVantraPlan.h"

#include <string_view>

class ZYRVantraRewriter {
public:
    // mainframe: the data source is the mainframe edition, where a name
    // after " IN " is a table space of the default database.
    static ZYRVantraPlan plan(std::string_view text, bool mainframe);
};
