// Discretization using ranges: the parameter lines, the choice of columns,
// the type alignment, the target table and the three statements, then the
// merge of the input cursor (ordered by the input value) with the range
// cursor (ordered by the boundary). The INSERT reads its values from the
// buffers the two cursors fetch into.
#include "prep/ZYRPDiscretizationUsingRanges.h"

#include "embsql/zyrpsdur_package.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPEmbeddedSql.h"
#include "prep/ZYRPRowSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Assigns source records to ranges by merging two ordered cursors, with one INSERT for each record
// that has an input value. The constructor reads the parameter lines and checks that the range
// table exists; execute then picks the carried columns, aligns the operand types, creates the
// target, prepares the statements and runs the merge. Column positions tie these steps together:
// the source yields k carried columns and then the input, the range yields boundary, flag and
// value. The INSERT descriptor points into the fetch buffers of both cursors, so a fetch is enough
// to change the next inserted row.
constexpr ZYR_Component component = 1;

// Sections of the package ZYRPSDUR.
enum { sectionSource = 1, sectionRange = 2, sectionInsert = 3 };

// One package identity serves both autoBind and execute, so the package that gets bound is the one
// whose sections are run.
const ZYREmbPackage& package() {
    static const ZYREmbPackage p{ZYRPSDUR_CREATOR, ZYRPSDUR_PACKAGE, ZYRPSDUR_TOKEN};
    return p;
}

// An empty line counts as blank too, since the search finds no other character in it; a tab does
// not count as blank.
bool blank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// An empty wrap leaves the operand as it is, otherwise DOUBLE and "AGE" give DOUBLE("AGE"). The
// wrap must not be null, because its first character is read.
std::string wrapped(const char* wrap, const std::string& quoted) {
    return *wrap == '\0' ? quoted : std::string(wrap) + "(" + quoted + ")";
}

} // namespace

const char* ZYRPDiscretizationUsingRanges::ClassName = "ZYRPDiscretizationUsingRanges";
// The same text stands in the DUR row of the dispatch table, so the two have to be changed
// together.
const char* ZYRPDiscretizationUsingRanges::FunctionName = "DiscretizationUsingRanges";

ZYRPDiscretizationUsingRanges::ZYRPDiscretizationUsingRanges(short& rc, std::istream& in) {
    // Lines are read by position: loadRowCommon must take its part of the stream before load reads
    // the lines of this function.
    rc = loadRowCommon(in, FunctionName, true);
    if (rc >= 0) {
        short r = load(in);
        if (r == 0) {
            short qrc = 0;
            int exists = ivConnection->queryTable(qrc, ivRangeName, ivRangeSchema, 0);
            if (qrc < 0) {
                r = qrc;
            } else if (!exists) {
                r = ZYRMsg::exception(-2, component, 4792, ivRangeSchema.c_str(),
                                      ivRangeName.c_str());
            }
        }
        // A result of load or of the table check replaces rc just when it is not zero, so a
        // warning above zero from loadRowCommon still reaches the caller.
        rc = r != 0 ? r : rc;
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPDiscretizationUsingRanges::~ZYRPDiscretizationUsingRanges() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

// Reads seven lines in a fixed order: input column, range schema, range name, boundary, flag,
// value and new column. Schema and new column may be blank, but their lines must still be present.
short ZYRPDiscretizationUsingRanges::load(std::istream& in) {
    traceLine("load", std::string("Input parameters:\n  Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
    short rc = checkFunctionName(FunctionName);
    std::string line;
    auto accepted = [&](const char* label, const std::string& value) {
        traceLine("load", std::string(label) + value + "'");
    };
    // A required line: stream failure, empty or blank gives the message.
    auto required = [&](long message, std::string& into, const char* label) {
        if (!std::getline(in, line) || blank(line)) {
            rc = ZYRMsg::exception(-1, component, message);
            return false;
        }
        into = line;
        accepted(label, line);
        return true;
    };
    // The body runs once; a break at the first bad line leaves it and still reaches the trace of
    // the return code.
    do {
        if (rc != 0) {
            break;
        }
        if (!required(4693, ivInputColumn, "Input column parameter           : '")) {
            break;
        }
        if (!std::getline(in, line)) {
            rc = ZYRMsg::exception(-1, component, 4753, "range table schema");
            break;
        }
        // A blank schema is stored as an empty string and not as spaces, and this form goes into
        // the qualified name and the later catalog queries.
        ivRangeSchema = blank(line) ? std::string() : line;
        accepted("Range table/view schema parameter: '", ivRangeSchema);
        if (!required(4561, ivRangeName, "Range table/view name parameter  : '")) {
            break;
        }
        ivQualifiedRange = zyrpQualifiedName(ivRangeSchema, ivRangeName);
        // The chain stops at the first line that fails, so rc keeps the result of that line and
        // the lines after it stay unread.
        if (!required(4562, ivBoundaryColumn, "Boundary column parameter        : '") ||
            !required(4563, ivFlagColumn, "Flag column parameter            : '") ||
            !required(4564, ivValueColumn, "Value column parameter           : '")) {
            break;
        }
        if (!std::getline(in, line)) {
            rc = ZYRMsg::exception(-1, component, 4753, "new column");
            break;
        }
        if (blank(line)) {
            ivNewColumn = ivValueColumn;
            // The flag permits execute to rename a defaulted column that clashes with a carried
            // one; a name given in the parameter line is used unchanged.
            ivNewColumnDefaulted = 1;
            traceLine("load", "New column parameter             : <default based on the range "
                              "value column>");
        } else {
            ivNewColumn = line;
            accepted("New column parameter             : '", line);
        }
    } while (false);
    traceLine("load", "Return code = " + std::to_string(rc));
    return rc;
}

short ZYRPDiscretizationUsingRanges::autoBind() {
    return zyrpAutoBind(package(), ClassName, "zyrpsdur");
}

// The input comes last in the select list, so it is ordered by its position, which also works for
// a wrapped operand: with k = 2 the text has ORDER BY 3 ASC. Rows without an input value are left
// out because the merge reads the input buffer without looking at an indicator.
std::string ZYRPDiscretizationUsingRanges::sourceSelectText(const std::string& carried, int k,
                                                            const std::string& input,
                                                            const std::string& source,
                                                            const std::string& inputColumn) {
    return "SELECT " + carried + ", " + input + " FROM " + source + " WHERE " +
           asSQLIdentifier(inputColumn) + " IS NOT NULL ORDER BY " + std::to_string(k + 1) +
           " ASC FOR FETCH ONLY";
}

// Boundary, flag and value must keep this order: execute addresses them as entries 0, 1 and 2, and
// ORDER BY 1 means the boundary. The merge counts on a null boundary sorting last, since such a
// row takes all records that are left.
std::string ZYRPDiscretizationUsingRanges::rangeSelectText(const std::string& boundary,
                                                           const std::string& flagColumn,
                                                           const std::string& valueColumn,
                                                           const std::string& qualifiedRange) {
    return "SELECT " + boundary + ", " + asSQLIdentifier(flagColumn) + ", " +
           asSQLIdentifier(valueColumn) + " FROM " + qualifiedRange +
           " ORDER BY 1 ASC FOR FETCH ONLY";
}

// The first marker is written up front and k more are added, so k = 2 gives VALUES (?, ?, ?): two
// carried columns and the new one.
std::string ZYRPDiscretizationUsingRanges::insertText(const std::string& target,
                                                      const std::string& carried, int k,
                                                      const std::string& newColumn) {
    std::string values = " VALUES (?";
    for (int i = 0; i < k; ++i) {
        values += ", ?";
    }
    return "INSERT INTO " + target + " (" + carried + ", " + asSQLIdentifier(newColumn) + ")" +
           values + ")";
}

short ZYRPDiscretizationUsingRanges::execute() {
    const char* method = "execute";
    const ZYREmbPackage& pkg = package();
    // This refers to the area of the runtime and is no copy, so every check below sees the result
    // of the latest call.
    const sqlca& area = zyrEmbSqlca();
    auto done = [&](short rc) {
        traceLine(method, "Return code = " + std::to_string(rc));
        return rc;
    };
    std::string server;
    ivConnection->getServer(server);
    short rc = ZYRPParameterSettings::execute();
    // The common settings come first, then the bind, and both must succeed before a section of the
    // package is used. Results above zero do not stop the function.
    if (rc < 0 || (rc = autoBind()) < 0) {
        return done(rc);
    }
    const std::string qBoundary = asSQLIdentifier(ivBoundaryColumn);
    const std::string qInput = asSQLIdentifier(ivInputColumn);

    ivTargetColumnNames.clear();
    std::string carriedList;

    ZYRPIndexInfo key;
    short krc = 0;
    // With a candidate key just its columns are carried into the target; without one, all input
    // columns are.
    int found = ivConnection->queryCandidateKey(krc, key, ivInputName, ivInputSchema, 0);
    if (krc < 0) {
        return done(krc);
    }
    // The full definitions are needed in either case: the key supplies names to look up here, and
    // the input column is sought here as well.
    std::vector<ZYRPColumnInfo> inputColumns;
    if ((rc = ivConnection->getColumnDefs(inputColumns, ivInputName, ivInputSchema, 0)) < 0) {
        return done(rc);
    }
    std::vector<ZYRPColumnInfo> columns;
    if (found) {
        for (const ZYRPIndexColumnInfo& k : key.columns) {
            auto it = std::find_if(inputColumns.begin(), inputColumns.end(),
                                   [&](const ZYRPColumnInfo& c) { return c.name == k.name; });
            // A key column that cannot be described would leave the
            // descriptors, markers and ORDER BY position out of step.
            if (it == inputColumns.end()) {
                return done(ZYRMsg::exception(-2, component, 4773, k.name.c_str(),
                                              ivInputSchema.c_str(), ivInputName.c_str()));
            }
            columns.push_back(*it);
        }
    } else {
        columns = inputColumns;
    }
    // k is fixed before the value column is appended to columns further down. The select list, the
    // markers and the descriptor positions are all counted from it.
    const int k = static_cast<int>(columns.size());
    for (const ZYRPColumnInfo& c : columns) {
        ivTargetColumnNames.push_back(c.name);
        carriedList += (carriedList.empty() ? "" : ", ") + asSQLIdentifier(c.name);
    }

    // The search covers all input columns and not just the carried ones, because the input column
    // need not belong to the key.
    auto inputIt = std::find_if(inputColumns.begin(), inputColumns.end(),
                                [&](const ZYRPColumnInfo& c) { return c.name == ivInputColumn; });
    if (inputIt == inputColumns.end()) {
        return done(ZYRMsg::exception(-2, component, 4773, ivInputColumn.c_str(),
                                      ivInputSchema.c_str(), ivInputName.c_str()));
    }
    if (inputIt->isNumeric == 0) {
        return done(ZYRMsg::exception(-2, component, 4774, ivInputColumn.c_str(),
                                      ivInputSchema.c_str(), ivInputName.c_str()));
    }
    ZYRPColumnInfo boundary;
    // Any result other than zero, a warning included, makes the boundary column unusable.
    if (ivConnection->getColumnDef(boundary, ivBoundaryColumn, ivRangeName, ivRangeSchema, 0) !=
        0) {
        return done(ZYRMsg::exception(-2, component, 4773, ivBoundaryColumn.c_str(),
                                      ivRangeSchema.c_str(), ivRangeName.c_str()));
    }
    if (boundary.isNumeric == 0) {
        return done(ZYRMsg::exception(-2, component, 4774, ivBoundaryColumn.c_str(),
                                      ivRangeSchema.c_str(), ivRangeName.c_str()));
    }
    const bool boundaryNullable = boundary.nullable != 0;
    ZYRPRangeAlignment align;
    // The result tells which side has the type that does not fit, and the message names that
    // column. On success align holds the wraps for both SELECTs and the kind of comparison for the
    // merge.
    switch (zyrpAlignRangeTypes(boundary.dataType, inputIt->dataType, align)) {
    case ZYRP_BOUNDARY_TYPE:
        return done(ZYRMsg::exception(-2, component, 4774, ivBoundaryColumn.c_str(),
                                      ivRangeSchema.c_str(), ivRangeName.c_str()));
    case ZYRP_INPUT_TYPE:
        return done(ZYRMsg::exception(-2, component, 4774, ivInputColumn.c_str(),
                                      ivInputSchema.c_str(), ivInputName.c_str()));
    case ZYRP_ALIGNED:
        break;
    }
    // If the value column is AGE and a carried column is AGE too, the default would give the
    // target two columns of one name, so a unique name is made from it.
    if (ivNewColumnDefaulted && std::find(ivTargetColumnNames.begin(), ivTargetColumnNames.end(),
                                          ivNewColumn) != ivTargetColumnNames.end()) {
        std::vector<std::string> names = ivTargetColumnNames;
        ivNewColumn = ivConnection->createUniqueName(names, ivNewColumn);
    }
    ZYRPColumnInfo value;
    if ((rc = ivConnection->getColumnDef(value, ivValueColumn, ivRangeName, ivRangeSchema, 0)) !=
        0) {
        return done(rc < 0 ? rc : -2);
    }
    {
        // The new column inherits the definition of the range value column, whose text can contain
        // the quoted name. The first occurrence is swapped: "LABEL" VARCHAR(10) becomes "GROUP"
        // VARCHAR(10) for a new column GROUP.
        const std::string from = asSQLIdentifier(value.name);
        size_t at = value.definition.find(from);
        if (at != std::string::npos) {
            value.definition.replace(at, from.size(), asSQLIdentifier(ivNewColumn));
        }
        value.name = ivNewColumn;
    }
    // From here on columns has k + 1 entries, the carried ones first and the new one last, which
    // is also the order of the INSERT column list.
    columns.push_back(value);
    ivTargetColumnNames.push_back(ivNewColumn);

    ZYRMiningParameters::writeStatus(4871, 1, -1.0, 0, -1.0, 4875, "Table", target().c_str(),
                                     server.c_str());
    // The target has to exist before the INSERT that names it is prepared.
    if ((rc = zyrpCreateRowTarget(*ivConnection, ivTarget, columns, ivInputSchema, ivInputName,
                                  ivOutputOption, ivRemark, ivReplacesTable)) < 0) {
        return done(rc);
    }
    const std::string sourceSelect =
        sourceSelectText(carriedList, k, wrapped(align.inputWrap, qInput), source(), ivInputColumn);
    const std::string rangeSelect = rangeSelectText(wrapped(align.boundaryWrap, qBoundary),
                                                    ivFlagColumn, ivValueColumn, ivQualifiedRange);
    const std::string insert = insertText(target(), carriedList, k, ivNewColumn);

    ZYRPDescriptor src;
    ZYRPDescriptor rng;
    ZYRPDescriptor ins;
    bool sourceLob = false;
    bool rangeLob = false;
    // PREPARE and DESCRIBE of one SELECT, with the doubled descriptor for
    // large objects, and its host variables.
    auto prepareSelect = [&](int section, const std::string& text, int entries, ZYRPDescriptor& da,
                             bool& lob, const char* lobTrace) -> short {
        if (short r = zyrpCheckStatementLength(text, "SQL statement"); r < 0) {
            return r;
        }
        zyrEmbPrepare(pkg, section, text.c_str());
        short r = checkSqlError(area, 0);
        if (r < 0 || (r = da.allocate(entries)) < 0) {
            return r;
        }
        zyrEmbDescribe(pkg, section, da.get());
        r = checkSqlError(area, 0);
        // SQLSTATE 01005 reports too few descriptor entries: with large objects a second set of
        // entries is needed for the long lengths. The column count is in sqld nevertheless, so
        // three columns lead to six entries and a second DESCRIBE, where even a warning is an
        // error.
        if (r >= 0 && std::strcmp(area.sqlstate, "01005") == 0) {
            lob = true;
            int described = da->sqld;
            if ((r = da.allocate(2 * described)) < 0) {
                return r;
            }
            // A '2' in the seventh byte marks the descriptor as doubled, and it must be there
            // before DESCRIBE runs again.
            da->sqldaid[6] = '2';
            traceLine(method, lobTrace);
            zyrEmbDescribe(pkg, section, da.get());
            r = checkSqlError(area, 1);
        }
        if (r < 0) {
            return r;
        }
        // Ownership is declared before the buffers are made, so that an allocation that fails
        // halfway is covered as well.
        da.owns(ZYRPDescriptor::Buffers::Allocated);
        return allocateHostVars(da.get()) < 0 ? -3 : r;
    };
    traceLine(method, "EXEC SQL PREPARE call for the SELECT statement.");
    if ((rc = prepareSelect(sectionSource, sourceSelect, k + 1, src, sourceLob,
                            "EXEC SQL DESCRIBE call for source SELECT statement containing "
                            "LOB(s).")) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL PREPARE call for the Range sql statement.");
    if ((rc = prepareSelect(sectionRange, rangeSelect, 3, rng, rangeLob,
                            "EXEC SQL DESCRIBE call for range SELECT statement containing "
                            "LOB(s).")) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL PREPARE call for the Insert sql statement.");
    if ((rc = zyrpCheckStatementLength(insert, "SQL statement")) < 0) {
        return done(rc);
    }
    zyrEmbPrepare(pkg, sectionInsert, insert.c_str());
    const bool lob = sourceLob || rangeLob;
    // One large object in either SELECT is enough to double the INSERT descriptor, since the
    // layout applies to the descriptor as a whole.
    if ((rc = checkSqlError(area, 0)) < 0 || (rc = ins.allocate(lob ? 2 * (k + 1) : k + 1)) < 0) {
        return done(rc);
    }
    if (lob) {
        ins->sqldaid[6] = '2';
    }
    zyrEmbDescribe(pkg, sectionInsert, ins.get());
    if ((rc = checkSqlError(area, 1)) < 0) {
        return done(rc);
    }
    // The number of used entries is set by hand: k carried values and the new one.
    ins->sqld = static_cast<int16_t>(k + 1);
    for (int i = 0; i < k; ++i) {
        // Copying an entry copies its pointers. The INSERT thus reads the very buffers the source
        // cursor fetches into, and the loop moves no values.
        ins->sqlvar[i] = src->sqlvar[i];
        if (sourceLob) {
            // Secondary entries follow the k + 1 primary ones in the same order. For k = 2 the
            // carried columns use 3 and 4, and the new column uses 2 * 2 + 1 = 5.
            ins->sqlvar[k + 1 + i] = src->sqlvar[src->sqld + i];
        }
    }
    // Entry 2 of the range row is its value column, and it feeds the last marker.
    ins->sqlvar[k] = rng->sqlvar[2];
    if (rangeLob) {
        ins->sqlvar[2 * k + 1] = rng->sqlvar[rng->sqld + 2];
    }

    // The merge.
    zyrEmbOpen(pkg, sectionSource);
    if ((rc = checkSqlError(area, 0)) < 0) {
        return done(rc);
    }
    zyrEmbOpen(pkg, sectionRange);
    if ((rc = checkSqlError(area, 0)) < 0) {
        return done(rc);
    }
    traceLine(method, "EXEC SQL FETCH and EXECUTE calls being made.");
    const ZYR_ValueComparisonType kind = align.kind;
    short* boundaryIndicator = [&]() -> short* {
        return boundaryNullable ? rng->sqlvar[0].sqlind : nullptr;
    }();
    // Fetches write to the same addresses each time, so these pointers are taken once and hold
    // until src and rng are reset.
    const char* boundaryData = rng->sqlvar[0].sqldata;
    const char* inputData = src->sqlvar[k].sqldata;
    ZYRPCompareFunction test = nullptr;
    auto pass = [&](long passes) {
        // The count is of loop turns, including those that just move to the next range, so the
        // number reported can exceed the rows inserted.
        if (passes % 100 == 0) {
            ZYRMiningParameters::writeStatus(
                4871, 1, -1.0, 0, -1.0, ivOutputOption == 2 ? 4879 : 4877,
                std::to_string(passes).c_str(), "Table", target().c_str(), server.c_str());
        }
    };
    zyrEmbFetch(pkg, sectionRange, rng.get());
    // Both first fetches treat a warning as an error, so an empty range table or a source without
    // any input value ends with a negative code.
    if ((rc = checkSqlError(area, 1)) >= 0) {
        determineFunction(test, boundaryIndicator, &rng->sqlvar[1], kind);
        zyrEmbFetch(pkg, sectionSource, src.get());
        rc = checkSqlError(area, 1);
    }
    bool more = true;
    long passes = 0;
    // Both cursors ascend, so neither has to go back. With boundaries 10 and 20, both flagged "<",
    // and inputs 5, 10 and 15: 5 takes the first range, 10 fails the strict test and moves on to
    // the second range, which then also takes 15. A null test ends this loop and hands over to the
    // next one.
    while (rc >= 0 && more && test != nullptr) {
        pass(++passes);
        if (test(boundaryData, inputData)) {
            zyrEmbExecute(pkg, sectionInsert, ins.get());
            if ((rc = checkSqlError(area, 0)) >= 0) {
                // The range row stays current here, because the next input may fall into the same
                // range.
                if (zyrEmbFetch(pkg, sectionSource, src.get()) == ZYREMB_NOT_FOUND) {
                    more = false;
                } else {
                    rc = checkSqlError(area, 1);
                }
            }
        } else {
            // The input lies beyond this boundary, and so will all later ones, so the range is
            // finished. If no range is left, the input is above the last boundary and the function
            // fails.
            if (zyrEmbFetch(pkg, sectionRange, rng.get()) == ZYREMB_NOT_FOUND) {
                rc = ZYRMsg::exception(-2, component, 4775);
            } else if ((rc = checkSqlError(area, 1)) >= 0) {
                // Flag and indicator belong to the row just fetched, so the comparison is chosen
                // anew for each range.
                determineFunction(test, boundaryIndicator, &rng->sqlvar[1], kind);
            }
        }
    }
    // A range row without a boundary takes every remaining record.
    while (rc >= 0 && more && test == nullptr) {
        pass(++passes);
        // The range cursor is not fetched again, so its value buffer keeps feeding the same value
        // to every insert.
        zyrEmbExecute(pkg, sectionInsert, ins.get());
        if ((rc = checkSqlError(area, 0)) < 0) {
            break;
        }
        if (zyrEmbFetch(pkg, sectionSource, src.get()) == ZYREMB_NOT_FOUND) {
            more = false;
        } else {
            rc = checkSqlError(area, 1);
        }
    }
    // The INSERT descriptor goes first, as it borrows the buffers that belong to the other two.
    ins.reset();
    src.reset();
    rng.reset();
    if (rc >= 0) {
        ivConnection->doCommit();
        // The rows are already committed at this point, so a failure of alterTable is lowered to
        // the warning 1.
        if (alterTable() < 0) {
            rc = 1;
        }
    }
    return done(rc);
}
