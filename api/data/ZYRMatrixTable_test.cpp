// Tests of the matrix table and its fields: the parameter block, the
// mining-base text, checks, copies in and out, and name-mapping pairs.
#include "api/data/ZYRMatrixTable.h"

#include "api/data/ZYRFieldSet.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The library's look-up of a stored mapping never warns; this test program
// puts a wrapper in its place (the program's definition comes before the
// library's) that can turn a success into a warning.
namespace {
// Shared by the whole test program, so a test that sets it must put it back to 0.
short gvOriginalResult = 0;
void zyrTestOriginalNmpResult(short rc) {
    gvOriginalResult = rc;
}
} // namespace

// Just a result of 0 is replaced; real errors and warnings of originalPtr pass through unchanged.
short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc) {
    const short rc = mapping->originalPtr(stored, exc, 1);
    return rc == 0 ? gvOriginalResult : rc;
}

namespace {

// Fixture whose fields_ set owns the fields made by add. Tables copy them, so a test may destroy
// the set while a table lives on. Some tests empty the set themselves with zyrDeleteFields, and
// TearDown then finds nothing left to destroy.
class MatrixTable : public ZYRMiningBaseTest {
protected:
    void TearDown() override {
        zyrDeleteFields(fields_);
        ZYRMiningBaseTest::TearDown();
    }
    static ZYRStringMatrix matrix(long rows, long columns) {
        long rc = 0;
        ZYRStringMatrix m(rc, rows, columns, "", 0);
        EXPECT_EQ(rc, 0);
        // Each value spells its own position, so v23 is row 2, column 3, and a mix-up of rows and
        // columns shows in the output.
        for (long r = 1; r <= rows; ++r)
            for (long c = 1; c <= columns; ++c)
                m.setValue(r, c, "v" + std::to_string(r) + std::to_string(c));
        return m;
    }
    // The name must not be in fields_ yet, since the assignment would drop the earlier pointer
    // without destroying it.
    void add(const std::string& name, ZYR_FieldType type, long column) {
        short rc = 0;
        auto* f = new ZYRMatrixField(rc, name, type, column, 0);
        EXPECT_EQ(rc, 0);
        fields_[name] = f;
    }
    ZYRMatrixFieldSet fields_;
};

TEST_F(MatrixTable, ParameterBlock) {
    ZYRStringMatrix m = matrix(2, 3);
    // The quotes and the trailing blank tell the two text forms apart: the parameter block has ab,
    // the saved text the element unchanged.
    m.setValue(2, 3, "\"ab \"");
    // B is added before A, yet A is written first, because the set is ordered by name.
    add("B", 0, 2);
    add("A", 4, 1);
    short rc = 0;
    ZYRMatrixTable table(rc, m, fields_);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(table.getTableType(), 3);
    std::ostringstream out;
    ZYRException* exc = nullptr;
    EXPECT_EQ(table.writeStaticTableParameters(out, {}, {}, {}, "", 1, 0, exc), 0);
    EXPECT_EQ(out.str(), "datatype MATRIX\n2 3 0\nv11\nv12\nv13\nv21\nv22\nab\ndatafields 2\n"
                         "A\nnum single 1 lowest-highest-limits -2 2 width-unit nice-stand-dev \n"
                         "B\ncat single 2 \n");
    // A name set: unlisted fields are left out, unknown names passed over.
    std::ostringstream some;
    // X matches no field and must not be counted, so the block says one data field rather than
    // two.
    EXPECT_EQ(table.writeStaticTableParameters(some, {"B", "X"}, {}, {}, "", 1, 0, exc), 0);
    EXPECT_EQ(some.str(), "datatype MATRIX\n2 3 0\nv11\nv12\nv13\nv21\nv22\nab\ndatafields 1\n"
                          "B\ncat single 2 \n");
    EXPECT_EQ(table.writeOutputParameters(some, "o.par", exc), -2);
    ZYR_ExceptionType type;
    long n = 0;
    exc->get(type, n);
    EXPECT_EQ(n, 1254);
    ZYRException::clear(exc);

    // The text keeps the element as it is, and loads back equal.
    std::ostringstream text;
    EXPECT_EQ(table.save(text, nullptr), 0);
    EXPECT_EQ(text.str(), "3\n2 3 0\nv11\nv12\nv13\nv21\nv22\n\"ab \"\n2\n"
                          "A\n4 0 1 0 0 4 12 -2 2 0\n0\n0\n0\n1\n"
                          "B\n0 0 1 0 0 4 12 -2 2 0\n0\n0\n0\n2\n");
    // Dropping two characters removes the type line "3", which load expects to be read already.
    // The extra line at the end shows that load stops right after the last field.
    std::istringstream in(text.str().substr(2) + "sentinel\n");
    ZYRMatrixTable* back = nullptr;
    ASSERT_EQ(ZYRMatrixTable::load(in, nullptr, back, 0), 0);
    std::ostringstream again;
    back->save(again, nullptr);
    EXPECT_EQ(again.str(), text.str());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");
    delete back;
}

// With no elements, the text still has an empty line after the dimensions. Load must consume it,
// or the field count and the sentinel would be read one line too early.
TEST_F(MatrixTable, EmptyMatrix) {
    ZYRMatrixTable table;
    std::ostringstream text;
    table.save(text, nullptr);
    EXPECT_EQ(text.str(), "3\n0 0 0\n\n0\n");
    std::ostringstream block;
    table.writeMatrixParamFile(block);
    EXPECT_EQ(block.str(), "0 0 0\n\n");
    std::istringstream in(text.str().substr(2) + "sentinel\n");
    ZYRMatrixTable* back = nullptr;
    ASSERT_EQ(ZYRMatrixTable::load(in, nullptr, back, 0), 0);
    EXPECT_EQ(back->getMatrix().getNbRows(), 0);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");
    delete back;

    // The negative row count makes the matrix reader fail. The pointer still holds the address of
    // the deleted table, so the null check proves that a failed load resets it.
    std::istringstream bad("-1 2 0\n0\n");
    EXPECT_EQ(ZYRMatrixTable::load(bad, nullptr, back, 0), -2);
    EXPECT_EQ(number(), 1030);
    EXPECT_EQ(back, nullptr);
}

TEST_F(MatrixTable, ChecksAndCopies) {
    short rc = 0;
    // Columns count from 1, so 0 is the nearest value that is refused.
    ZYRMatrixField zero(rc, "Z", 0, 0, 0);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1252);
    EXPECT_EQ(insert(2), "0");
    // Column 1 is valid, which leaves the last argument, multiple cardinality, as the cause of the
    // refusal.
    ZYRMatrixField multiple(rc, "M", 0, 1, 1);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1269);

    // One past the last of three columns; the inserts are the field's name, its column and the
    // number of columns.
    add("F", 0, 4);
    ZYRStringMatrix m = matrix(2, 3);
    ZYRMatrixTable refused(rc, m, fields_);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1251);
    EXPECT_EQ(insert(1), "F");
    EXPECT_EQ(insert(2), "4");
    EXPECT_EQ(insert(3), "3");
    // The state keeps the -1 of the check, while later calls on the refused table answer -2 with
    // 1250.
    EXPECT_EQ(refused.getState(), -1);
    std::set<std::string> names;
    EXPECT_EQ(refused.getFieldNames(names), -2);
    EXPECT_EQ(number(), 1250);

    // The cast picks the pointer overload.
    ZYRMatrixTable none(rc, static_cast<const ZYRStringMatrix*>(nullptr), fields_);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(number(), 1253);
    EXPECT_EQ(none.getState(), -2);

    // A line break in an element is refused, and nothing changes.
    ZYRMatrixTable table(rc, m, {});
    ASSERT_EQ(rc, 0);
    ZYRStringMatrix broken = matrix(1, 1);
    broken.setValue(1, 1, "a\nb");
    EXPECT_EQ(table.update(broken, {}), -1);
    EXPECT_EQ(number(), 1017);
    // The refused matrix has one row, so two rows prove that the old one is still there.
    EXPECT_EQ(table.getMatrix().getNbRows(), 2);
    EXPECT_EQ(table.update(static_cast<const ZYRStringMatrix*>(nullptr), {}), -2);
    EXPECT_EQ(number(), 1253);

    // get: the pointer form keeps the caller's entries, the reference form
    // empties the set without destroying them.
    zyrDeleteFields(fields_);
    // Column 3 is the last one and just within the bound, so the update succeeds.
    add("F", 0, 3);
    ASSERT_EQ(table.update(m, fields_), 0);
    // This field lives on the stack, so nothing may delete it through the set; that is why just F
    // is deleted below.
    ZYRMatrixField mine;
    ZYRMatrixFieldSet out{{"MINE", &mine}};
    ZYRStringMatrix* copy = nullptr;
    EXPECT_EQ(table.get(copy, out), 0);
    // MINE stays and the copy of F joins it.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(copy->getValue(2, 3), "v23");
    delete copy;
    // The copy belongs to the test and must go before the next assignment to the set drops its
    // pointer.
    delete out["F"];
    out = {{"MINE", &mine}};
    ZYRStringMatrix assigned;
    EXPECT_EQ(table.get(assigned, out), 0);
    // MINE was taken out and just the copy of F is left, so zyrDeleteFields can safely destroy the
    // whole set at the end.
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out.count("F"), 1u);
    EXPECT_EQ(assigned.getNbColumns(), 3);
    zyrDeleteFields(out);
}

TEST_F(MatrixTable, NameMappingsAndFieldWarnings) {
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", base), 0);
    auto* nm = zyrTestNameMapping(base, "NM", root_);
    // Both fields use the same mapping and differ in type, 0 and 1. Only the pair for type 0 is
    // expected, and naming CONT alone gives no pair.
    add("CAT", 0, 1);
    add("CONT", 1, 2);
    fields_["CAT"]->setNameMapping(nm);
    fields_["CONT"]->setNameMapping(nm);
    short rc = 0;
    ZYRMatrixTable table(rc, matrix(1, 2), fields_);
    std::set<ZYRNmpFType> pairs;
    ZYRException* exc = nullptr;
    EXPECT_EQ(table.getNmpFTypes(pairs, {}, exc), 0);
    EXPECT_EQ(pairs, (std::set<ZYRNmpFType>{{nm, 0}}));
    pairs.clear();
    table.getNmpFTypes(pairs, {"CONT"}, exc);
    EXPECT_TRUE(pairs.empty());

    // A warning of the data-field part stays the field's state, and the
    // table's result.
    zyrTestOriginalNmpResult(1);
    std::istringstream text("1 1 0\nx\n1\nCAT\n0 0 1 0 0 4 12 -2 2 0\n0\n0\n1\nNM\n1\n");
    ZYRMatrixTable* loaded = nullptr;
    // The warning comes back as a positive result, and the table is still handed out.
    EXPECT_EQ(ZYRMatrixTable::load(text, base, loaded, 0), 1);
    // Reset before the assertion that could leave the test early, so that later tests do not see
    // the warning.
    zyrTestOriginalNmpResult(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getField("CAT")->getRc(), 1);
    // The loaded table and the fields that use the mapping are destroyed before the mining base.
    delete loaded;
    zyrDeleteFields(fields_);
    delete base;
}

} // namespace
