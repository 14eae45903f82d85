// The mainframe manager's task condition: each MPI task reads a contiguous
// block of the table's partitions, bounded by the limit keys of the
// partitioning index. Limit keys come from the catalog as text; every value
// is checked against its column's type before it enters a statement.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPDbOrvan.h"

#include <algorithm>

namespace {
const char* CN = "ZYRPDbOrvan";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

// Decides which key columns take the text path in getNextLimitKey. Dates, times and timestamps
// count as text here, so their limit values may be quoted and are rebuilt as constants instead of
// being checked as numbers.
bool characterLike(ZYRP_SQL_DATA_TYPE t) {
    return t == ZYRP_CHARACTER || t == ZYRP_DATE || t == ZYRP_GRAPHIC || t == ZYRP_TIME ||
           t == ZYRP_TIMESTAMP || t == ZYRP_VARCHAR || t == ZYRP_VARGRAPHIC;
}

bool floating(ZYRP_SQL_DATA_TYPE t) {
    return t == ZYRP_DOUBLE || t == ZYRP_FLOAT || t == ZYRP_REAL;
}

// A number as the catalog writes it, a decimal comma allowed.
bool catalogNumber(const std::string& v) {
    std::string t = zyrStrip(v);
    std::replace(t.begin(), t.end(), ',', '.');
    return !t.empty() && zyrIsSQLNumber(t) != 0;
}

// A quoted value: opening and closing apostrophe, inner ones doubled.
bool quotedValue(const std::string& v, std::string& inner) {
    if (v.size() < 2 || v.front() != '\'' || v.back() != '\'')
        return false;
    inner.clear();
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\'') {
            // An apostrophe inside must be followed by its twin, and the twin may not be the
            // closing one. For the four characters 'A'' the apostrophe at index 2 has just the
            // closing one behind it, so the value is refused.
            if (i + 2 >= v.size() || v[i + 1] != '\'')
                return false;
            ++i;
        }
        inner += v[i];
    }
    return true;
}
} // namespace

// Compares the two partition counts and nothing else; limit keys and quantities that differ do not
// change the answer.
int ZYRPDbOrvan::isPartitioningInfoOK(const ZYRPIndexInfo& index,
                                      const ZYRPTableSpaceInfo& tableSpace) const {
    return index.numberOfPartitions == tableSpace.numberOfPartitions ? 1 : 0;
}

// Picks the partitioning index out of all indexes of the table. index is assigned only when one is
// found, so a caller's object keeps its old content on every error. Both refusals at the top
// return before the commit step.
short ZYRPDbOrvan::getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                                      int commit) const {
    const char* method = "getPartitioningKey";
    if (table.isPartitioned == 0) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(CN, "::getPartitioningKey.  Partitioning keys cannot be queried "
                              "non-partitioned tables.");
    }
    if (table.name.empty()) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(
            CN, "::getPartitioningKey.  Cannot find Partitioning Key without a table name!");
    }
    // Works on a copy because table is const. An empty schema stands for the current user, and the
    // resolved name is also the one shown in message 4800.
    std::string schema = table.schema;
    short rc = 0;
    if (schema.empty())
        rc = getCurrentUser(schema);
    if (rc >= 0) {
        std::vector<ZYRPIndexInfo> indexes;
        rc = getIndexes(indexes, table.name, schema, 0);
        if (rc >= 0) {
            auto it = std::find_if(indexes.begin(), indexes.end(), [](const ZYRPIndexInfo& i) {
                return i.isPartitioningIndex != 0;
            });
            if (it != indexes.end())
                index = *it;
            else
                rc = ZYRMsg::exception(-2, 1, 4800, schema.c_str(), table.name.c_str());
        }
    }
    // Reached after a failed lookup as well as after a good one, so a commit the caller asked for
    // does not depend on rc.
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Works in three steps: find the comma that ends the first value, cut the value off key, then
// check it by type. key is shortened even when the check then fails, so a caller that wants the
// full text for a message must keep a copy.
short ZYRPDbOrvan::getNextLimitKey(const ZYRPColumnInfo& column, std::string& key,
                                   std::string& value) const {
    value.clear();
    std::size_t start = key.find_first_not_of(' ');
    key = start == std::string::npos ? std::string() : key.substr(start);
    short rc = 0;
    const ZYRP_SQL_DATA_TYPE t = column.dataType;
    const bool numericType =
        t == ZYRP_DECIMAL || floating(t) || t == ZYRP_INTEGER || t == ZYRP_SMALLINT;
    // A blank key, or a column type that is neither text nor number, skips the whole block and
    // returns 0 with an empty value. Callers therefore test for an empty value as well as for a
    // negative code.
    if (!key.empty() && (characterLike(t) || numericType)) {
        std::size_t sep = std::string::npos;
        bool unterminated = false;
        if (characterLike(t)) {
            // A comma inside apostrophes belongs to the value, so the closing apostrophe is found
            // first and the separator is searched behind it. With 'A,B',5 the scan stops at index
            // 4 and the separator is index 5.
            if (key[0] == '\'') {
                std::size_t i = 1;
                for (; i < key.size(); ++i) {
                    if (key[i] == '\'') {
                        // A doubled apostrophe is part of the value; stepping over its second half
                        // keeps the scan from ending there.
                        if (i + 1 < key.size() && key[i + 1] == '\'')
                            ++i;
                        else
                            break;
                    }
                }
                if (i >= key.size())
                    unterminated = true;
                else
                    sep = key.find(',', i + 1);
            } else {
                sep = key.find(',');
            }
        } else if (t == ZYRP_DECIMAL) {
            std::size_t first = key.find(',');
            std::size_t dot = key.find('.');
            // A comma may be a decimal comma or a separator. In 1.5,7 the point comes before the
            // first comma, so that comma separates and the value is 1.5. In 1,5,7 no point comes
            // first, so the second comma separates and the value is 1,5. With a single comma, as
            // in 1,7, it is the separator.
            if (first != std::string::npos && dot != std::string::npos && dot < first) {
                sep = first;
            } else if (first != std::string::npos) {
                std::size_t second = key.find(',', first + 1);
                sep = second != std::string::npos ? second : first;
            }
        } else if (floating(t)) {
            // With an exponent present the search starts at the E, which skips a decimal comma in
            // the mantissa: 1,5E3,7 yields 1,5E3. Without one, the first comma separates.
            std::size_t e = key.find_first_of("Ee");
            sep = key.find(',', e == std::string::npos ? 0 : e);
        } else {
            sep = key.find(',');
        }
        if (unterminated) {
            rc = -2;
        } else {
            if (sep == std::string::npos) {
                value = key;
                key.clear();
            } else {
                value = key.substr(0, sep);
                key = key.substr(sep + 1);
            }
            if (characterLike(t)) {
                std::string inner;
                std::string v = zyrStrip(value);
                if (!v.empty() && v[0] == '\'') {
                    // Quoted text is reduced to its plain value before a constant is built from
                    // it, so the doubled apostrophes are not taken as content. Anything between
                    // the closing apostrophe and the comma, as in 'A'B, fails here.
                    if (quotedValue(v, inner))
                        value = asSQLConstant(inner, ZYRP_NONE);
                    else
                        rc = -2;
                } else {
                    value = asSQLConstant(v, ZYRP_NONE);
                }
            } else if (!catalogNumber(value)) {
                rc = -2;
            } else {
                value = zyrStrip(value);
            }
        }
        if (rc < 0)
            value.clear();
    }
    zyrpTrace(CN, "getNextLimitKey", returnCode(rc));
    return rc;
}

// Takes the key apart column by column and joins the accepted values with commas. A key may have
// fewer values than there are key columns, but not more. After a refusal text can still hold the
// values accepted before the bad one, so it counts only when the result is not negative.
short ZYRPDbOrvan::checkedLimitKey(const ZYRPTableInfo& table,
                                   const std::vector<ZYRPColumnInfo>& keyColumns,
                                   const ZYRPPartInfo& part, std::string& text) const {
    text.clear();
    std::string rest = part.limitKey;
    short rc = 0;
    for (std::size_t i = 0; rc >= 0 && i < keyColumns.size() && !zyrStrip(rest).empty(); ++i) {
        std::string value;
        rc = getNextLimitKey(keyColumns[i], rest, value);
        // An empty value with code 0 means the column's type is not handled; letting it pass would
        // put a bare gap into the list.
        if (rc >= 0 && value.empty())
            rc = -2;
        if (rc >= 0)
            text += (i == 0 ? "" : ",") + value;
    }
    if (rc >= 0 && (keyColumns.empty() || !zyrStrip(rest).empty()))
        rc = -2;
    if (rc < 0)
        rc = ZYRMsg::exception(-2, 1, 4813, qualifiedName(table.schema, table.name).c_str(),
                               std::to_string(part.partition).c_str(), part.limitKey.c_str());
    return rc;
}

namespace {
// The operators of one key column: strict lower, strict upper, inclusive
// upper, by its ordering.
struct Ops {
    const char* above;
    const char* below;
    const char* belowOrEqual;
};

// Along a descending column the limit keys fall as partition numbers rise, so the operators swap.
// With limits 60 and 30 around a block, its rows satisfy C<60 and C>=30. Any order other than ASC
// is treated as descending.
Ops opsFor(const std::string& order) {
    if (order == "ASC")
        return {">", "<", "<="};
    return {"<", ">", ">="};
}

// Lexicographic bound over values[0..]: for the lower side
//   C1 > L1 OR (C1 = L1 AND (C2 > L2 ...)), strict on the last value;
// for the upper side the same with < and, on the last value, <=.
std::string lexicographic(const std::vector<std::string>& names, const std::vector<Ops>& ops,
                          const std::vector<std::string>& values, bool lower, std::size_t i) {
    const std::string& c = names[i];
    if (i + 1 == values.size())
        return c + (lower ? ops[i].above : ops[i].belowOrEqual) + values[i];
    return c + (lower ? ops[i].above : ops[i].below) + values[i] + " OR (" + c + "=" + values[i] +
           " AND (" + lexicographic(names, ops, values, lower, i + 1) + "))";
}
} // namespace

// Reads column definitions, splits both keys into checked values and turns each list into a bound.
// An empty key gives an empty clause and no error, which is how the caller asks for a one-sided
// block. An index without key columns gives two empty clauses.
short ZYRPDbOrvan::prepareWhereClause(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                                      std::string& lowKey, std::string& highKey,
                                      std::string& lowClause, std::string& highClause, long lowPart,
                                      long highPart) const {
    const char* method = "prepareWhereClause";
    lowClause.clear();
    highClause.clear();
    short rc = 0;
    // Columns with order INC carry no limit value, so they are left out before values are matched
    // to columns by position. The pointers refer into index.columns and stay valid as long as
    // index does.
    std::vector<const ZYRPIndexColumnInfo*> keyCols;
    for (const ZYRPIndexColumnInfo& c : index.columns)
        if (c.order != "INC")
            keyCols.push_back(&c);
    const std::size_t k = keyCols.size();
    const std::string qualified = qualifiedName(table.schema, table.name);
    auto refuse = [&](long part, const std::string& text) {
        return ZYRMsg::exception(-2, 1, 4813, qualified.c_str(), std::to_string(part).c_str(),
                                 text.c_str());
    };
    if (k > 0) {
        // Without a comma in either key there can be no second value, so the definition of the
        // first key column is enough. A comma inside a quoted value also counts here; it merely
        // causes all definitions to be read.
        const bool multi = k > 1 && (lowKey.find(',') != std::string::npos ||
                                     highKey.find(',') != std::string::npos);
        std::vector<ZYRPColumnInfo> defs;
        if (multi) {
            std::vector<ZYRPColumnInfo> all;
            rc = getColumnDefs(all, table.name, table.schema, 0);
            // defs is filled in key column order, not in the order getColumnDefs returns, because
            // the values of a limit key follow the key columns.
            for (std::size_t i = 0; rc >= 0 && i < k; ++i) {
                auto it = std::find_if(all.begin(), all.end(), [&](const ZYRPColumnInfo& c) {
                    return c.name == keyCols[i]->name;
                });
                if (it == all.end())
                    rc = ZYRMsg::exception(-2, 1, 4773, keyCols[i]->name.c_str(),
                                           table.schema.c_str(), table.name.c_str());
                else
                    defs.push_back(*it);
            }
        } else {
            ZYRPColumnInfo def;
            rc = getColumnDef(def, keyCols[0]->name, table.name, table.schema, 0);
            if (rc < 0)
                rc = ZYRMsg::exception(-2, 1, 4773, keyCols[0]->name.c_str(), table.schema.c_str(),
                                       table.name.c_str());
            else
                defs.push_back(def);
        }
        std::vector<std::string> names;
        std::vector<Ops> ops;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            names.push_back(asSQLIdentifier(keyCols[i]->name));
            ops.push_back(opsFor(keyCols[i]->order));
        }
        // The values of one key text, as many as it has (at most one per
        // column); a value that does not fit its column refuses the key.
        auto valuesOf = [&](std::string& text, long part, std::vector<std::string>& values) {
            // getNextLimitKey eats the text as it goes; the copy lets message 4813 show the whole
            // key.
            const std::string original = text;
            values.clear();
            for (std::size_t i = 0; i < defs.size() && !zyrStrip(text).empty(); ++i) {
                std::string v;
                if (getNextLimitKey(defs[i], text, v) < 0 || v.empty())
                    return refuse(part, original);
                values.push_back(v);
            }
            if (!zyrStrip(text).empty() && defs.size() > 1)
                return refuse(part, original);
            text.clear();
            // Both kinds of return in the lambda must have the same type for its return type to be
            // deduced, hence the cast.
            return static_cast<short>(0);
        };
        std::vector<std::string> low, high;
        if (rc >= 0)
            rc = valuesOf(lowKey, lowPart, low);
        if (rc >= 0)
            rc = valuesOf(highKey, highPart, high);
        if (rc >= 0) {
            // An empty list must not reach lexicographic, whose end test would never match and
            // which would index past the vector.
            if (!low.empty())
                lowClause = lexicographic(names, ops, low, true, 0);
            if (!high.empty())
                highClause = lexicographic(names, ops, high, false, 0);
        }
    }
    zyrpTrace(CN, method, " Low Where Clause: " + lowClause + " High Where Clause: " + highClause);
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Divides the partitions among tasks numbered from 0 and builds a condition to append after the
// caller's own where text, which is tested only for being empty. An empty clause with code 0 means
// no restriction. An error also leaves clause empty, so the return code must be checked before the
// clause is used.
short ZYRPDbOrvan::getParallelWhereClause(const ZYRPTableInfo& table, const std::string&,
                                          const std::string& where, long tasks, long task,
                                          std::string& clause) const {
    const char* method = "getParallelWhereClause";
    clause.clear();
    const std::string connective = where.empty() ? " WHERE " : " AND ";
    const std::string nothing = connective + "(1=0)";
    // Leaves before the division by tasks below; the clause stays empty.
    if (tasks <= 0) {
        zyrpTrace(CN, method, returnCode(0));
        return 0;
    }
    if (table.isPartitioned == 0) {
        // The whole table goes to the first task only.
        if (task != 0)
            clause = nothing;
        zyrpTrace(CN, method, returnCode(0));
        return 0;
    }
    ZYRPIndexInfo index;
    short rc = getPartitioningKey(table, index, 0);
    // A count below 1 is treated like a missing index. Otherwise every task would compute an empty
    // block and the table would be read by none of them without an error.
    if (rc < 0 || index.numberOfPartitions < 1) {
        rc = ZYRMsg::exception(-2, 1, 4800, table.schema.c_str(), table.name.c_str());
        zyrpTrace(CN, method, returnCode(rc));
        return rc;
    }
    const long n = index.numberOfPartitions;
    // The first r tasks get one partition more than the rest. For 10 partitions and 3 tasks, q is
    // 3 and r is 1, giving blocks 1 to 4, 5 to 7 and 8 to 10.
    const long q = n / tasks, r = n % tasks;
    long high, size;
    if (task < r) {
        size = q + 1;
        high = (q + 1) * (task + 1);
    } else {
        size = q;
        high = r + q * (task + 1);
    }
    long low = high - size + 1;
    // With more tasks than partitions the surplus tasks have size 0. For 2 partitions and 3 tasks,
    // task 2 gets high 2 and low 3, which becomes 0 and selects no rows.
    if (low > high || low == 0 || high == 0)
        low = high = 0;
    zyrpTrace(CN, method,
              " Low Partition: " + std::to_string(low) + " High Partition: " +
                  std::to_string(high) + " TableName: " + table.schema + "." + table.name);
    if (low == 0) {
        clause = nothing;
    } else if (!(low == 1 && high == n)) {
        // A block lies strictly above the limit key of the partition before it and up to its own
        // last limit key. Blocks 1 to 4 and 5 to 7 share the key of partition 4, one with <= and
        // the other with >, so a row equal to it is read once. A bound of 0 means that side is
        // open, as for the first and last block.
        const long lowerBound = low - 1;
        const long upperBound = high == n ? 0 : high;
        std::string lowKey, highKey;
        bool haveLow = false, haveHigh = false;
        // Partitions are matched by number, so the order of the list does not matter.
        for (const ZYRPPartInfo& p : index.partitions) {
            if (!haveLow && p.partition == lowerBound) {
                lowKey = p.limitKey;
                haveLow = true;
            } else if (p.partition == upperBound) {
                highKey = p.limitKey;
                haveHigh = true;
            }
            if ((haveLow || lowerBound == 0) && (haveHigh || upperBound == 0))
                break;
        }
        std::string lowClause, highClause;
        rc = prepareWhereClause(table, index, lowKey, highKey, lowClause, highClause, lowerBound,
                                upperBound);
        // A row whose key holds a null compares as unknown with the limit
        // keys: the first block takes every such row, the others none.
        std::string anyNull, noneNull;
        if (rc >= 0) {
            std::vector<ZYRPColumnInfo> defs;
            rc = getColumnDefs(defs, table.name, table.schema, 0);
            for (const ZYRPIndexColumnInfo& c : index.columns) {
                auto def = std::find_if(defs.begin(), defs.end(),
                                        [&](const ZYRPColumnInfo& d) { return d.name == c.name; });
                // Columns that cannot be null add no test. For the others the test matters even
                // when the bound is true: with C1>5 OR (C1=5 AND (C2>20)), a row with C1=6 and C2
                // null would pass, and the first block reads that row too.
                if (rc < 0 || c.order == "INC" || def == defs.end() || def->nullable == 0)
                    continue;
                const std::string name = asSQLIdentifier(c.name);
                anyNull += (anyNull.empty() ? "" : " OR ") + name + " IS NULL";
                noneNull += " AND " + name + " IS NOT NULL";
            }
        }
        // Catches a failure from prepareWhereClause as well as from getColumnDefs; without the
        // null tests the blocks could overlap or miss rows.
        if (rc < 0) {
            zyrpTrace(CN, method, returnCode(rc));
            return rc;
        }
        // The outer parentheses keep the bounds and null tests together as one operand of the
        // connective. In the first block this is essential, since its null tests are joined with
        // OR and would otherwise escape the caller's condition.
        if (haveLow && haveHigh && !lowClause.empty() && !highClause.empty())
            clause =
                connective + " ((" + lowClause + ") AND (" + highClause + " )" + noneNull + ") ";
        else if (haveLow && !lowClause.empty())
            clause = noneNull.empty() ? connective + " (" + lowClause + " ) "
                                      : connective + " ((" + lowClause + " )" + noneNull + ") ";
        else if (haveHigh && !highClause.empty())
            clause = anyNull.empty() ? connective + " (" + highClause + " ) "
                                     : connective + " ((" + highClause + " ) OR " + anyNull + ") ";
        else
            // A block without a usable bound must not read other tasks' rows.
            clause = nothing;
    }
    zyrpTrace(CN, method, " Parallel where clause: " + clause);
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}
