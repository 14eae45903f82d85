// The fixture of the quantile tests: a run of DiscretizationIntoQuantiles
// on the stand-in and the groups it gives a one-column table.
#ifndef ZYR_TESTS_PREP_PREPDIQFIXTURE_H
#define ZYR_TESTS_PREP_PREPDIQFIXTURE_H

#include "tests/prep/PrepRowsFixture.h"

namespace preprows {

class DiqTest : public RowsTest {
protected:
    Job quantiles(const std::string& input, const std::string& output, const std::string& column,
                  const std::string& n, const std::string& dsn = "ZYRDBS1", int type = 0) {
        Job j;
        j.dsn = dsn;
        j.function = "DiscretizationIntoQuantiles";
        j.input = input;
        j.output = output;
        j.outputType = type;
        j.lines = column + "\n" + n + "\nQ\n";
        return j;
    }
    // The groups of a one-column table of values, in value order (NULLs last).
    std::string groups(const std::string& values, const std::string& type, int n) {
        drop("QV");
        drop("QVQ");
        sql("CREATE TABLE \"ZYRTEST\".\"QV\" (\"x\" " + type + ")");
        if (!values.empty()) {
            sql("INSERT INTO \"ZYRTEST\".\"QV\" VALUES " + values);
        }
        Outcome o = run(quantiles("QV", "QVQ", "x", std::to_string(n)));
        EXPECT_EQ(o.rc, 0) << o.messages;
        return query("SELECT \"Q\" FROM \"ZYRTEST\".\"QVQ\" ORDER BY \"x\" NULLS LAST, \"Q\"");
    }
};

} // namespace preprows

#endif
