// REAL columns are numeric to the data preparation: the range
// discretization (as input and as boundary) and both value encoders give
// over REAL columns the labels they give over DOUBLE ones.
#include "tests/prep/PrepSetsFixture.h"

#include <map>

namespace {

using namespace prepsets;

// Puts the same six rows through three preparation functions, first over DOUBLE PRECISION and then
// over REAL columns, and keeps each output table as text. The first pass is the reference for the
// second. Tables are dropped before each use as well as at the end, because a failed ASSERT leaves
// the test early.
class PrepRealColumns : public PrepSets {
protected:
    // The input X ("id", "x" of type) with values that REAL holds exactly.
    void input(const std::string& type) {
        drop("RX");
        sql("CREATE TABLE \"ZYRTEST\".\"RX\" (\"id\" INTEGER, \"x\" " + type + ")");
        sql("INSERT INTO \"ZYRTEST\".\"RX\" VALUES (1, 0.5), (2, 1.25), (3, 2.5), (4, NULL), (5, "
            "-3), (6, 1.5)");
    }
    std::string table(const std::string& name, const std::string& columns) {
        const std::string text =
            db.exec("SELECT " + columns + " FROM \"ZYRTEST\".\"" + name + "\" ORDER BY \"id\"")
                .text();
        // Ends the SELECT's transaction, so that no read lock on the output table outlives the
        // call.
        db.commit();
        return text;
    }
};

TEST_F(PrepRealColumns, RangesAndEncodersGiveTheLabelsOfDouble) {
    std::map<std::string, std::string> results[2];
    int k = 0;
    for (const char* type : {"DOUBLE PRECISION", "REAL"}) {
        SCOPED_TRACE(type);
        input(type);
        drop("RR");
        sql(std::string("CREATE TABLE \"ZYRTEST\".\"RR\" (\"b\" ") + type +
            ", \"f\" CHAR(2), \"v\" VARCHAR(10))");
        // Both boundaries occur in the input: 1.25 is not below the strict first one and becomes
        // mid, while 2.5 still belongs to mid through '<='. Id 4, the NULL, gets no output row.
        sql("INSERT INTO \"ZYRTEST\".\"RR\" VALUES (1.25, '<', 'lo'), (2.5, '<=', 'mid'), (NULL, "
            "'', 'hi')");
        drop("RD");
        Outcome o =
            run("DUR", "DiscretizationUsingRanges", "RX", "RD", "x\nZYRTEST\nRR\nb\nf\nv\nv\n");
        ASSERT_EQ(o.rc, 0) << o.msg;
        results[k]["ranges"] = table("RD", "\"id\", \"v\"");

        drop("RM");
        o = run("EMV", "EncodeMissingValues", "RX", "RM", "1\nx\n-1\nx_E\n");
        ASSERT_EQ(o.rc, 0) << o.msg;
        results[k]["missing"] = table("RM", "\"id\", \"x_E\"");

        drop("RV");
        sql(std::string("CREATE TABLE \"ZYRTEST\".\"RV\" (\"v\" ") + type + ")");
        sql("INSERT INTO \"ZYRTEST\".\"RV\" VALUES (0.5), (2.5)");
        drop("RN");
        o = run("ENV", "EncodeNonvalidValues", "RX", "RN", "x\nZYRTEST\nRV\nv\n-1\n\n");
        ASSERT_EQ(o.rc, 0) << o.msg;
        results[k]["nonvalid"] = table("RN", "\"id\", \"x\"");
        ++k;
    }
    // Only the range labels are held to a fixed text; the encoders are compared between the two
    // types.
    EXPECT_EQ(results[0]["ranges"], "1 lo\n2 mid\n3 mid\n5 lo\n6 mid\n");
    for (const char* what : {"ranges", "missing", "nonvalid"})
        EXPECT_EQ(results[1][what], results[0][what]) << what;
    for (const char* t : {"RX", "RR", "RD", "RM", "RV", "RN"})
        drop(t);
}

} // namespace
