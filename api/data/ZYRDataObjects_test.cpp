// Tests of the data objects, data tables, computed fields, value mappings,
// discretizations and function declarations: checks, keeping a table
// consistent, refused deletions, the mining-base text, the order clause,
// use modes and identity, import-aware look-ups and type forcing.
#include "api/data/ZYRDataObjectsTestSupport.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRVantraTable.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

// The library's look-up of a stored mapping never warns; this test program
// puts a wrapper in its place (the program's definition comes before the
// library's) that can turn a success into a warning.
namespace {
// Zero is the neutral value: the wrapper below then hands on the look-up's own result. The
// variable is shared by the whole program, so a test that plants another value must put 0 back
// before it ends.
short gvOriginalResult = 0;
void zyrTestOriginalNmpResult(short rc) {
    gvOriginalResult = rc;
}
} // namespace

// The real look-up runs first and fills stored and exc. A result other than 0 from it wins over
// the planted one, so a planted 1 reaches the caller only together with a look-up that succeeded.
short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc) {
    const short rc = mapping->originalPtr(stored, exc, 1);
    return rc == 0 ? gvOriginalResult : rc;
}

namespace {

class DataObjects : public ZYRDataObjectsTest {
protected:
    // The fields of the customers table plus computed fields.
    ZYRDataTable customerTable(const std::vector<ZYRComputedField*>& fields = {},
                               short expected = 0) {
        // The static table is deleted before the data table is returned, so the result must not
        // depend on the caller's object. The other tests delete their flat tables right after
        // table() in the same way.
        ZYRFlatFileTable* st = customersTable();
        ZYRDataTable t = table(st, fields, expected);
        delete st;
        return t;
    }
    // The field set is taken by value because the writer adds the fields it needs to the set it is
    // given. A test that wants to see those additions calls writeParameterDataSource itself, as
    // DataSourcePartGolden does.
    static std::string dataSource(ZYRData& data, std::set<std::string> fields = {},
                                  const ZYRSelections& selections = {},
                                  const std::vector<ZYRSortSpec>& sorts = {},
                                  const std::string& outputParameterFile = "", short expected = 0) {
        std::ostringstream out;
        // A wrong result is recorded without leaving the helper, and the text is returned after a
        // refused write as well. OrderClause uses this to look at what was written before the
        // refusal.
        EXPECT_EQ(data.writeParameterDataSource(out, fields, selections, sorts, "", nullptr, {},
                                                outputParameterFile, 0),
                  expected);
        return out.str();
    }
    // Saves the mining base and closes it; the text saved.
    std::string saveAndClose() {
        // The file is read after the save and before the base is deleted. The pointer is then set
        // to null, so a load that fails later leaves no pointer to the destroyed base behind.
        EXPECT_EQ(base_->save(), 0);
        std::string text = read(mnb("mnb1.dat"));
        delete base_;
        base_ = nullptr;
        return text;
    }
    // Reads the mining base again: the first computed field of A's table
    // uses the object ZB that the base reads after A.
    template <class T, class F> void expectAUsesZbAfterReload(T* (F::*used)() const) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // ask HasFatalFailure() before they go on to use the reloaded base.
        ASSERT_EQ(ZYRMiningBase::load("B", base_), 0);
        T* loadedA = nullptr;
        T* loadedZb = nullptr;
        ZYRGetElement(base_, "A", loadedA);
        ZYRGetElement(base_, "ZB", loadedZb);
        ASSERT_NE(loadedA, nullptr);
        ASSERT_NE(loadedZb, nullptr);
        ASSERT_EQ(loadedA->getDataTable().getComputedFields().size(), 1u);
        // The cast is not checked at run time. The caller must pass the field class F that the
        // first computed field really has, together with a getter of that class.
        const auto* field = static_cast<const F*>(loadedA->getDataTable().getComputedFields()[0]);
        // Pointers are compared, not names: the field must be connected to the very object the
        // base holds, even though that object did not exist yet when A was read.
        EXPECT_EQ((field->*used)(), loadedZb);
    }
};

TEST_F(DataObjects, DataTableChecks) {
    short rc = 0;
    ZYRDataTable t = customerTable();
    // The argument INCOME exists and the function is declared, which leaves the name as the only
    // reason for a refusal: AGE is already a column of the static table.
    ZYRFunctionField age(rc, "AGE", "abs", {"INCOME"}, 4, 0);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(t.addComputedField(&age), -2);
    EXPECT_EQ(number(), 1341);
    EXPECT_EQ(insert(), "AGE");
    EXPECT_TRUE(t.getComputedFields().empty());
    EXPECT_EQ(t.addComputedField(nullptr), -1);
    EXPECT_EQ(number(), 1271);

    ZYRDataTable none(rc, nullptr, {});
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1231);
    // A column beyond the record length makes the static table invalid.
    std::vector<std::string> files{root_ + "/customers.dat"};
    ZYRFlatFileFieldSet fields;
    // The field covers columns 1 to 5 while the table below gets a record length of 3, so its end
    // lies two columns outside the record.
    fields["X"] = new ZYRFlatFileField(rc, "X", 0, {1, 5}, 0);
    ZYRFlatFileTable bad(rc, files, 3, fields);
    // The field descriptions are freed as soon as the table is built. The table has to work with
    // its own copies from here on.
    zyrDeleteFields(fields);
    ASSERT_LT(bad.getState(), 0);
    ZYRDataTable invalid(rc, &bad, {});
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1230);
    std::set<std::string> names;
    ZYR_TableType kind = 0;
    // The braces run the three calls from left to right before the first pass of the loop. In the
    // loop, got is the result of each call, while number() reads the state left after all three.
    for (short got : {invalid.addComputedField(&age), invalid.getFieldNames(names),
                      invalid.getTableType(kind)}) {
        EXPECT_EQ(got, -2);
        EXPECT_EQ(number(), 1240);
    }
    EXPECT_EQ(invalid.getField("X"), nullptr);
}

TEST_F(DataObjects, ValueMappingChecks) {
    short rc = 0;
    // The mapping exists only to give the table a field V whose values come from a value mapping.
    // The last case below needs such a field.
    ZYRValueMapping* inner = ageMap("INNER");
    ZYRValueMappingField v(rc, "V", inner, std::vector<std::string>{"KEY"});
    ASSERT_EQ(rc, 0);
    ZYRFlatFileTable* st = flat("agemap.dat", 10, {{"KEY", 4, 1, 3}, {"GRP", 0, 4, 9}});
    ZYRDataTable good = table(st, {&v});
    // F is a plain function field, but its argument V comes from a value mapping. A check that
    // looked at F alone would miss the dependency.
    ZYRFunctionField f(rc, "F", "stringToUpper", {"V"}, 0, 0);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(good.addComputedField(&f), 0);
    delete st;
    ZYRDataTable invalid;
    // The rows show the order of the checks. The first has an empty name and an invalid table and
    // reports the name (1001); the second has an invalid table and an unknown value field and
    // reports the table (1240). In the fourth, KEY exists, so only the missing arguments are
    // joined to "A, B". In the last, F is traced back to V, and V is the name reported with 1338.
    struct Case {
        std::string name;
        const ZYRDataTable* table;
        std::vector<std::string> arguments;
        std::string value;
        long number;
        std::string insert2;
    } cases[] = {
        {"", &invalid, {}, "", 1001, ""},
        {"M", &invalid, {}, "NOPE", 1240, ""},
        {"M", &good, {}, "GRP", 1339, ""},
        {"M", &good, {"A", "KEY", "B"}, "GRP", 1331, "A, B"},
        {"M", &good, {"KEY"}, "NOPE", 1332, "NOPE"},
        {"M", &good, {"F"}, "GRP", 1338, "V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRValueMapping::checkParameters(c.name, *c.table, c.arguments, c.value), -1)
            << c.number;
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(insert(2), c.insert2) << c.number;
    }
    // Repetition is no error: KEY may be given twice as an argument and be the value field as
    // well.
    EXPECT_EQ(ZYRValueMapping::checkParameters("M", good, {"KEY", "KEY"}, "KEY"), 0);
}

TEST_F(DataObjects, DiscretizationChecks) {
    ZYRFlatFileTable* st =
        flat("incdisc.dat", 10, {{"B", 4, 1, 6}, {"F", 0, 7, 7}, {"V", 4, 8, 9}});
    ZYRDataTable t = table(st);
    delete st;
    // The first failing field ends the check, in the order b, f, v. With X, Y and Z all unknown
    // only 1361 is reported; 1362 appears once B is right, and 1363 once F is right too.
    struct Case {
        std::string b, f, v;
        long number;
    } cases[] = {{"X", "Y", "Z", 1361}, {"B", "Y", "V", 1362}, {"B", "F", "Z", 1363}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRDiscretization::checkParameters("D", t, c.b, c.f, c.v), -1);
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(insert(1), "");
    }
    ZYRDiscretization* inner = incDisc("INNER");
    short rc = 0;
    // DF is computed by another discretization from column B of this same table. Naming it as the
    // value field would make one discretization depend on another, which is refused with 1369 and
    // the name DF.
    ZYRDiscretizationField df(rc, "DF", inner, "B");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(t.addComputedField(&df), 0);
    EXPECT_EQ(ZYRDiscretization::checkParameters("D", t, "B", "F", "DF"), -1);
    EXPECT_EQ(number(), 1369);
    EXPECT_EQ(insert(2), "DF");
}

TEST_F(DataObjects, ValueMappingFieldChecks) {
    short rc = 0;
    // KEY and KEY2 read the same columns 1 to 3. This gives a mapping with two argument fields
    // without a second data file.
    ZYRFlatFileTable* st =
        flat("agemap.dat", 10, {{"KEY", 4, 1, 3}, {"KEY2", 4, 1, 3}, {"GRP", 0, 4, 9}});
    ZYRDataTable mt = table(st);
    delete st;
    ZYRValueMapping* two = nullptr;
    ASSERT_EQ(ZYRValueMapping::createObject("TWO", base_, mt, {"KEY", "KEY2"}, "GRP", two), 0);
    // Three arguments meet a mapping with two argument fields. The inserts give the field, the
    // number given (3), the mapping and the number it needs (2). The refused constructor leaves an
    // object with an empty name.
    ZYRValueMappingField three(rc, "F3", two, std::vector<std::string>{"AGE", "AGE", "AGE"});
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1340);
    EXPECT_EQ(insert(1), "F3");
    EXPECT_EQ(insert(2), "3");
    EXPECT_EQ(insert(3), "TWO");
    EXPECT_EQ(insert(4), "2");
    EXPECT_EQ(three.getName(), "");

    ZYRDataTable t = customerTable();
    // An argument that starts with a blank is a constant, not a field name: " num 5" is the number
    // 5. It counts as the second argument and passes the check although the table has no such
    // field.
    ZYRValueMappingField ok(rc, "OK", two, std::vector<std::string>{"AGE", " num 5"});
    ASSERT_EQ(rc, 0);
    ZYRException* exc = nullptr;
    EXPECT_EQ(ok.checkField(t, 1, exc, 1), 0);
    // update applies the same count rule as the constructor: one argument for a mapping with two
    // is refused with -1 and 1340.
    ASSERT_EQ(ok.update(std::vector<std::string>{"AGE"}), -1);
    EXPECT_EQ(number(), 1340);
    // The count mismatch is reported without reporting too.
    ZYRValueMapping* one = ageMap();
    // The constructor sees no data table, so it accepts NOPE. That the field is missing comes out
    // only when checkField is given a table.
    ZYRValueMappingField f(rc, "F", one, std::vector<std::string>{"NOPE"});
    ASSERT_EQ(rc, 0);
    // Clearing the pending exception first gives the 0 expected below its meaning: the silent
    // check failed and left no message of its own.
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(f.checkField(t, 0, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(f.checkField(t, 1, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(number(), 1273);
    EXPECT_EQ(insert(1), "NOPE");
    EXPECT_EQ(insert(2), "F");
    ZYRValueMappingField wrongCount(rc, "W", one, std::vector<std::string>{"AGE"});
    ASSERT_EQ(rc, 0);
    ZYRDataTable vt = customerTable();
    ZYRValueMappingField kind(rc, "K", one, std::vector<std::string>{"NAME"});
    ASSERT_EQ(rc, 0);
    // NAME is categorical and the mapping's argument is numeric. With -2 as the last argument the
    // mismatch is a refusal; through addComputedField the same mismatch is a warning, 1, and the
    // field still goes into the table.
    EXPECT_EQ(kind.checkField(vt, 1, ZYRBase::pcvException, -2), -2);
    EXPECT_EQ(number(), 1275);
    EXPECT_EQ(vt.addComputedField(&kind), 1);
    EXPECT_EQ(number(), 1275);
    EXPECT_EQ(vt.getComputedFields().size(), 1u);
    // A mapping with two argument fields and a field with one.
    ZYRValueMappingField short2(rc, "S", two, std::string("AGE"));
    ASSERT_EQ(rc, 0);
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(short2.checkField(t, 0, ZYRBase::pcvException, 1), -1);
    EXPECT_EQ(number(), 1340);
}

TEST_F(DataObjects, DiscretizationAndFunctionFieldChecks) {
    short rc = 0;
    ZYRDataTable t = customerTable();
    ZYRDiscretization* d = incDisc();
    // NAME is a categorical column, which does not fit a discretization. Adding the field gives
    // the warning 1, while checkField with -2 as its last argument refuses it.
    ZYRDiscretizationField cat(rc, "C", d, "NAME");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(t.addComputedField(&cat), 1);
    EXPECT_EQ(number(), 1277);
    EXPECT_EQ(cat.checkField(t, 1, ZYRBase::pcvException, -2), -2);

    // The inserts follow a fixed order: function, field, the number of arguments declared (1) and
    // the number given (2).
    ZYRFunctionField two(rc, "A2", "abs", {"AGE", "AGE"}, 4, 0);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(number(), 1296);
    EXPECT_EQ(insert(1), "abs");
    EXPECT_EQ(insert(2), "A2");
    EXPECT_EQ(insert(3), "1");
    EXPECT_EQ(insert(4), "2");
    // The result type is checked at construction as well: abs is refused with type 0, while type 4
    // is accepted elsewhere in this test.
    ZYRFunctionField type0(rc, "A0", "abs", {"AGE"}, 0, 0);
    EXPECT_EQ(number(), 1297);
    ZYRFunctionField undeclared(rc, "U", "nope", {"AGE"}, 4, 0);
    EXPECT_EQ(number(), 1295);
    // The leading blank marks a constant, but xyz is neither num nor cat. The constructor lets it
    // pass; checkField refuses it with 1273, the number also used for an unknown field.
    ZYRFunctionField bad(rc, "X", "abs", {" xyz 5"}, 4, 0);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(bad.checkField(t, 1, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(number(), 1273);
    // Fields are saved as lines of text, one argument to a line. A line break inside a constant
    // would put every following line out of step on reading, so it is refused at construction.
    ZYRFunctionField linebreak(rc, "L", "abs", {" num 5\nX"}, 4, 0);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1017);

    // mix: argument 1 only categorical, 2 and later only numeric.
    struct Case {
        std::vector<std::string> arguments;
        int report;
        short expected;
        long number;
    } cases[] = {
        {{"NAME", "AGE", " num 1"}, 1, 0, 0}, {{"AGE"}, 1, -2, 1299},
        {{"NAME", "NAME"}, 1, -2, 1298},      {{" num 3"}, 1, -2, 1299},
        {{" cat x", " cat y"}, 1, -2, 1298},  {{"AGE", "MISSING"}, 0, 0, 0},
        {{"NAME", "MISSING"}, 0, -2, 0},
    };
    // Constants follow the same rule as fields: " num 3" fails at argument 1 with 1299, " cat y"
    // at argument 2 with 1298. In the silent rows AGE mismatches at argument 1, which ends the
    // check with 0 before MISSING is reached. NAME fits, so the check goes on to MISSING and
    // returns -2, still without a message.
    for (const Case& c : cases) {
        ZYRFunctionField f(rc, "M", "mix", c.arguments, 4, 0);
        ASSERT_EQ(rc, 0);
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(f.checkField(t, c.report, ZYRBase::pcvException, 1), c.expected)
            << c.arguments[0];
        EXPECT_EQ(number(), c.number) << c.arguments[0];
    }
    // An undeclared function: reported, or silent.
    ZYRFunctionField later(rc, "LATER", "abs", {"AGE"}, 4, 0);
    ASSERT_EQ(rc, 0);
    // The field was built while abs was declared. The new file declares no functions, and it takes
    // effect only because the declarations already read are forgotten afterwards.
    declare("0\n0\n");
    ZYRUndeclareFunctions();
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(later.checkField(t, 0, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(later.checkField(t, 1, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(number(), 1295);
}

TEST_F(DataObjects, TheWriterRefusesWhatTheSilentCheckKept) {
    // The mismatch at argument 1 ends the silent check before the missing
    // argument 2; the writer's reporting check refuses the field.
    short rc = 0;
    ZYRFunctionField f(rc, "M", "mix", {"AGE", "MISSING"}, 4, 0);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t = customerTable();
    // Put the field in through a text, as a loaded base would.
    std::ostringstream text;
    ASSERT_EQ(t.save(text, base_), 0);
    std::string s = text.str();
    std::ostringstream fieldText;
    f.save(fieldText);
    // rfind takes the last "0\n", the count of computed fields, because the same characters may
    // occur earlier in the text. The count becomes 1 and the field's own text follows it.
    s.replace(s.rfind("0\n"), 2, "1\n" + fieldText.str());
    std::istringstream in(s);
    ZYRDataTable loaded;
    ASSERT_EQ(loaded.load(in, base_), 0);
    // Simplifying drops computed fields that fail the silent check. This one stays, because the
    // mismatch of AGE ends that check with 0 before the missing argument is seen.
    loaded.simplify();
    ASSERT_EQ(loaded.getComputedFields().size(), 1u);
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("D", base_, loaded, 0, data), 0);
    dataSource(*data, {}, {}, {}, "", -2);
    EXPECT_EQ(number(), 1299);
}

TEST_F(DataObjects, KeepingTheTableConsistent) {
    short rc = 0;
    ZYRValueMapping* m = ageMap();
    ZYRDiscretization* d = incDisc();
    // The fields form two chains: F over V over AGE, and G over DI over INCOME. Each field is
    // added after the one it uses, since its arguments are looked up in the table as it stands.
    ZYRValueMappingField v(rc, "V", m, std::vector<std::string>{"AGE"});
    ZYRFunctionField f(rc, "F", "stringToUpper", {"V"}, 0, 0);
    ZYRDiscretizationField di(rc, "DI", d, "INCOME");
    ZYRFunctionField g(rc, "G", "abs", {"DI"}, 4, 0);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t = customerTable({&v, &f, &di, &g});
    ASSERT_EQ(t.getComputedFields().size(), 4u);

    std::string found;
    // F itself is a function field. The search follows its argument to V and reports the name of
    // that field, not the name it started from.
    EXPECT_TRUE(t.containsVmpDiscrFields({"F"}, found));
    EXPECT_EQ(found, "V");
    // The preset text shows that the output is left alone when nothing is found.
    found = "unchanged";
    EXPECT_FALSE(t.containsVmpDiscrFields({"AGE"}, found));
    EXPECT_EQ(found, "unchanged");
    std::set<std::string> names{"G"};
    // The names are completed over the whole chain: G needs DI, and DI needs the column INCOME.
    // The names already in the set stay in it.
    t.addCompParamFields(names);
    EXPECT_EQ(names, (std::set<std::string>{"G", "DI", "INCOME"}));

    // F reads V and goes with it, which takes the table from four computed fields to two.
    EXPECT_EQ(t.removeComputedField("V"), 0);
    ASSERT_EQ(t.getComputedFields().size(), 2u);
    EXPECT_EQ(t.getComputedFields()[0]->getName(), "DI");
    // Removing a name the table does not hold counts as success and changes nothing.
    EXPECT_EQ(t.removeComputedField("NOPE"), 0);

    // A static table without INCOME drops DI and G.
    ZYRFlatFileTable* without = flat("customers.dat", 19, {{"NAME", 0, 1, 8}, {"AGE", 4, 9, 11}});
    // Without INCOME, DI has no argument, and without DI neither has G. The update succeeds and
    // drops both; it does not refuse the new static table.
    EXPECT_EQ(t.update(without), 0);
    EXPECT_TRUE(t.getComputedFields().empty());
    delete without;

    // All or nothing: a refused second field keeps the old table and fields.
    ZYRDataTable u = customerTable({&di});
    ZYRFunctionField bad(rc, "BAD", "abs", {"NOPE"}, 4, 0);
    ASSERT_EQ(rc, 0);
    // The columns tell the two tables apart: NAME exists only in the old one and X only in the new
    // one. The look-ups after the refused update thus show which table is in place.
    ZYRFlatFileTable* other = flat("customers.dat", 19, {{"INCOME", 4, 12, 17}, {"X", 0, 1, 1}});
    EXPECT_EQ(u.update(other, {&g, &bad}), -2);
    EXPECT_EQ(number(), 1273);
    delete other;
    EXPECT_NE(u.getField("NAME"), nullptr);
    EXPECT_EQ(u.getField("X"), nullptr);
    ASSERT_EQ(u.getComputedFields().size(), 1u);
    EXPECT_EQ(u.getComputedFields()[0]->getName(), "DI");
}

// A user of another class: a plain object that holds a use relation of a
// given typed-pointer type.
struct StandInUser {
    StandInUser(ZYRTypedPointer::Type type, void* object)
        : relation(ZYRTypedPointer(this, type), object) {}
    ZYRUseRel relation;
};

// The registered deleter captures nothing, so it counts in a variable outside the test. The count
// is set back to 0 before use.
int gvDeletedUsers = 0;

TEST_F(DataObjects, RefusedDeletions) {
    ZYRData* data = customers();
    ZYRValueMapping* m = nullptr;
    ZYRDiscretization* d = nullptr;
    ZYRGetElement(base_, "AGEMAP", m);
    ZYRGetElement(base_, "INCDISC", d);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m->deleteObject(), -2);
    EXPECT_EQ(number(), 1336);
    EXPECT_EQ(insert(), "AGEMAP");
    EXPECT_EQ(d->deleteObject(), -2);
    EXPECT_EQ(number(), 1367);

    // Refused through a copy: both the copy and the stored object stay.
    ZYRData* copy = new ZYRData(*data);
    // The type code of the user alone decides the message: the same object gives 1208 for a user
    // of type 4 and 1210 for one of type 17.
    struct Case {
        ZYRTypedPointer::Type type;
        long number;
    } cases[] = {{4, 1208}, {17, 1210}, {19, 1205}, {0, 1201}, {26, 1218}};
    for (const Case& c : cases) {
        // The user refers to the stored object while the deletion is asked of the copy. The
        // refusal shows that the copy's deletion looks at the uses of the stored object with its
        // name.
        StandInUser user(c.type, data);
        EXPECT_EQ(copy->deleteObject(), -2);
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(insert(), "Customers");
    }
    ZYRData* stored = nullptr;
    ZYRGetElement(base_, "Customers", stored);
    EXPECT_EQ(stored, data);
    EXPECT_EQ(copy->getName(), "Customers");

    ZYRValueMapping* free = ageMap("FREE");
    ZYRDiscretization* freeD = incDisc("FREED");
    // The message depends on the user's type and on the class of the object used: type 7 gives
    // 1335 for a value mapping and 1366 for a discretization. Once the loop's users are gone, both
    // objects can be deleted.
    struct Other {
        ZYRMiningClass* object;
        ZYRTypedPointer::Type type;
        long number;
    } others[] = {{free, 2, 1342}, {free, 13, 1343}, {free, 7, 1335}, {freeD, 7, 1366}};
    for (const Other& c : others) {
        StandInUser user(c.type, c.object);
        EXPECT_EQ(c.object->deleteObject(), -2);
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(insert(), c.object->getName());
    }

    // A copy whose name the base no longer knows is destroyed with the
    // not-found result.
    ZYRValueMapping* freeCopy = new ZYRValueMapping(*free);
    EXPECT_EQ(free->deleteObject(), 0);
    ZYRMiningClass* found = nullptr;
    ZYRGetElement(base_, "FREE", 6, found);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(freeCopy->deleteObject(), -2);
    EXPECT_EQ(number(), 1333);
    EXPECT_EQ(freeD->deleteObject(), 0);

    // Deleting through a copy of an unused object removes both.
    ZYRData* other = nullptr;
    ZYRDataTable t = customerTable();
    ASSERT_EQ(ZYRData::createObject("OTHER", base_, t, 0, other), 0);
    // Both the copy and the stored object are gone after the next line, so neither pointer may be
    // used again.
    ZYRData* otherCopy = new ZYRData(*other);
    EXPECT_EQ(otherCopy->deleteObject(), 0);
    ZYRGetElement(base_, "OTHER", 1, found);
    EXPECT_EQ(found, nullptr);
    // The deletions asked of this copy were all refused, so it is still alive and has to be freed
    // here.
    delete copy;
    ZYRData* lone = new ZYRData(*data);
    // ZYRDelete removes the stored object without asking for its uses. The copy then carries a
    // name the base no longer knows, which gives 1203.
    ZYRDelete(data);
    EXPECT_EQ(lone->deleteObject(), -2);
    EXPECT_EQ(number(), 1203);
}

// A clustering settings stand-in that the data object's destruction may
// delete through its registered deleter.
struct ClusteringStandIn {
    explicit ClusteringStandIn(void* data) : relation(ZYRTypedPointer(this, 4), data) {}
    ZYRUseRel relation;
};

TEST_F(DataObjects, DestroyingUsedObjectsDirectly) {
    // A used value mapping only loses its relations; the next save drops
    // the field that used it.
    ZYRData* data = customers();
    ZYRValueMapping* m = nullptr;
    ZYRGetElement(base_, "AGEMAP", m);
    ASSERT_NE(m, nullptr);
    // The field over the destroyed mapping is still counted right after this, so the table has
    // three fields. The save removes it, and INCCLASS moves to the front.
    ZYRDelete(m);
    ASSERT_EQ(data->getDataTable().getComputedFields().size(), 3u);
    EXPECT_EQ(base_->save(), 0);
    const std::vector<ZYRComputedField*>& fields = data->getDataTable().getComputedFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->getName(), "INCCLASS");

    // A used data object deletes its users.
    auto previous = ZYRTypedPointer::registerDeleter(4, [](void* object) {
        ++gvDeletedUsers;
        delete static_cast<ClusteringStandIn*>(object);
    });
    gvDeletedUsers = 0;
    new ClusteringStandIn(data);
    new ClusteringStandIn(data);
    ZYRDelete(data);
    EXPECT_EQ(gvDeletedUsers, 2);
    // The object is already destroyed; its address serves only as a key for the look-up and must
    // not be followed.
    EXPECT_EQ(ZYRUseRel::isReferenced(data), 0);
    ZYRTypedPointer::registerDeleter(4, previous);
}

TEST_F(DataObjects, DataSourcePartGolden) {
    ZYRData* data = customers();
    // The environment variable ZYR_SOURCE_DIR must be set: getenv returns null otherwise, and a
    // std::string cannot be built from null.
    std::string expected =
        read(std::string(std::getenv("ZYR_SOURCE_DIR")) + "/tests/data/customers.par");
    size_t at;
    // The expected file holds a marker where the test's own directory belongs. Each pass replaces
    // one marker and searches again from the start, so the directory name must not contain the
    // marker itself.
    while ((at = expected.find("@DIR@")) != std::string::npos)
        expected.replace(at, 5, root_);
    EXPECT_EQ(dataSource(*data, {}, ageAtLeast40()), expected);

    // A value mapping the settings use as well is written once; an unused
    // field writes no section.
    ZYRValueMapping* m = nullptr;
    ZYRGetElement(base_, "AGEMAP", m);
    std::ostringstream once;
    std::set<std::string> fields{"UNAME"};
    // AGEMAP is passed as a mapping the settings need, and the one field asked for does not use
    // it. The section still lists it once, and the field set grows by NAME, the argument of UNAME.
    ASSERT_EQ(data->writeParameterDataSource(once, fields, {}, {}, "", nullptr, {m}, "", 0), 0);
    EXPECT_EQ(once.str().find("value-mappings 1\nAGEMAP\n"), 0u);
    EXPECT_NE(once.str().find("discretizations 0\n"), std::string::npos);
    EXPECT_NE(once.str().find("computed-fields 1\nUNAME\n"), std::string::npos);
    EXPECT_EQ(fields, (std::set<std::string>{"UNAME", "NAME"}));
}

TEST_F(DataObjects, DefaultValueLines) {
    short rc = 0;
    ZYRValueMapping* m = ageMap();
    ZYRValueMappingField plain(rc, "P", m, std::vector<std::string>{"AGE"});
    ASSERT_EQ(rc, 0);
    std::ostringstream text;
    plain.save(text);
    std::string s = text.str();
    // The default value comes from the text only.
    s.replace(s.rfind("\n\n"), 2, "\nX\n");
    // The first two characters are the line with the kind of the field. ZYRComputedField::load
    // reads that line to choose the class, so a field's own load starts after it.
    std::istringstream in(s.substr(2));
    ZYRValueMappingField loaded;
    ASSERT_EQ(loaded.load(in, base_, 0), 0);
    ZYRValueMappingField copy(loaded);
    // The copy is checked beside the loaded field because the default value has to survive the
    // copy constructor too.
    for (ZYRValueMappingField* f : {&loaded, &copy}) {
        std::ostringstream out;
        ZYRException* exc = nullptr;
        ASSERT_EQ(f->writeComputedFieldParameters(out, 1, exc), 0);
        EXPECT_EQ(out.str(), "P\ncat single value AGEMAP\ndefault-value X\nFAGE\n\n");
    }
    std::ostringstream out;
    ZYRException* exc = nullptr;
    ASSERT_EQ(plain.writeComputedFieldParameters(out, 1, exc), 0);
    EXPECT_EQ(out.str(), "P\ncat single value AGEMAP\nFAGE\n\n");

    // The first line of a field's text selects its class. Kind 3 is unknown, so nothing is
    // created, the pointer stays null and the message carries the 3.
    std::istringstream unknown("3\n");
    ZYRComputedField* field = nullptr;
    EXPECT_EQ(ZYRComputedField::load(unknown, base_, field, 0), -2);
    EXPECT_EQ(number(), 1272);
    EXPECT_EQ(insert(), "3");
    EXPECT_EQ(field, nullptr);
}

TEST_F(DataObjects, MiningBaseTextRoundTrip) {
    customers();
    // A value mapping A whose table uses a value mapping B that is read
    // after it.
    ZYRValueMapping* b = ageMap("ZB");
    short rc = 0;
    ZYRValueMappingField overB(rc, "GRP2", b, std::vector<std::string>{"KEY"});
    ASSERT_EQ(rc, 0);
    ZYRFlatFileTable* st = flat("agemap.dat", 10, {{"KEY", 4, 1, 3}, {"GRP", 0, 4, 9}});
    ZYRDataTable at = table(st, {&overB});
    delete st;
    ZYRValueMapping* a = nullptr;
    ASSERT_EQ(ZYRValueMapping::createObject("A", base_, at, {"KEY"}, "GRP", a), 0);
    const std::string first = saveAndClose();
    expectAUsesZbAfterReload<ZYRValueMapping, ZYRValueMappingField>(
        &ZYRValueMappingField::getValueMapping);
    if (HasFatalFailure())
        return;
    ZYRData* data = nullptr;
    ZYRGetElement(base_, "Customers", data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getDataTable().getComputedFields().size(), 3u);
    ASSERT_EQ(base_->save(), 0);
    // Saving the reloaded base must give the same text character by character. Anything lost,
    // added or put in another order while reading would show up here.
    EXPECT_EQ(read(mnb("mnb1.dat")), first);
}

TEST_F(DataObjects, OldFormat) {
    // A data object over a flat file and a value mapping with its one
    // argument field, each in its old-format section.
    const std::string path = root_ + "/old.txt";
    write(path, "1\nOLD\n0\n1\n" + root_ +
                    "/customers.dat\n19\n1\n"
                    "AGE\n4 0 1 0 0 0\n0\n2 9 11\n0\n"
                    "1\nVOLD\n0\n1\n" +
                    root_ +
                    "/agemap.dat\n10\n2\n"
                    "KEY\n4 0 1 0 0 0\n0\n2 1 3\nGRP\n0 0 1 0 0 0\n0\n2 4 9\n0\nKEY\nGRP\n"
                    "sentinel\n");
    ZYRException* exc = nullptr;
    ZYRIFStream in(path, "", exc);
    ASSERT_EQ(exc, nullptr);
    // Both loaders read from the same stream, one after the other, so their calls must follow the
    // order of the sections in the text.
    EXPECT_EQ(ZYRData::loadV1(in, base_), 0);
    EXPECT_EQ(ZYRValueMapping::loadV1(in, base_), 0);
    std::string rest;
    std::getline(in, rest);
    // The line after the sections must still be there, unread: each loader has to take exactly its
    // own lines, neither fewer nor more.
    EXPECT_EQ(rest, "sentinel");
    ZYRData* data = nullptr;
    ZYRGetElement(base_, "OLD", data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getDataUseMode(), 0);
    EXPECT_NE(data->getDataTable().getField("AGE"), nullptr);
    ZYRValueMapping* m = nullptr;
    ZYRGetElement(base_, "VOLD", m);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getArgumentFields(), std::vector<std::string>{"KEY"});
    EXPECT_EQ(m->getValueField(), "GRP");
}

TEST_F(DataObjects, ObjectsADataObjectDependsOn) {
    short rc = 0;
    ZYRValueMapping* m = ageMap();
    auto* nm = zyrTestNameMapping(base_, "NM", root_);
    auto* computedNm = zyrTestNameMapping(base_, "CNM", root_);
    ZYRValueMappingField one(rc, "G1", m, std::vector<std::string>{"AGE"});
    ZYRValueMappingField two(rc, "G2", m, std::vector<std::string>{"AGE"});
    ASSERT_EQ(rc, 0);
    // One name mapping is attached to a computed field here, the other to the static column NAME
    // below. The result tells the two places apart.
    ASSERT_EQ(two.setNameMapping(computedNm), 0);
    ZYRFlatFileFieldSet fields;
    fields["AGE"] = new ZYRFlatFileField(rc, "AGE", 4, {9, 11}, 0);
    fields["NAME"] = new ZYRFlatFileField(rc, "NAME", 0, {1, 8}, 0);
    ASSERT_EQ(fields["NAME"]->setNameMapping(nm), 0);
    std::vector<std::string> files{root_ + "/customers.dat"};
    ZYRFlatFileTable st(rc, files, 19, fields);
    zyrDeleteFields(fields);
    ZYRDataTable t = table(&st, {&one, &two});
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("D", base_, t, 0, data), 0);
    // There is one map for each class of object, found through ZYRGetMclIndex. Since the maps are
    // keyed by name, a mapping that two fields use appears once.
    std::map<std::string, ZYRMiningClass*> sets[46];
    EXPECT_EQ(data->getVmpDisNmpObjs(sets), 0);
    const auto& mappings = sets[ZYRGetMclIndex(base_, 6)];
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings.begin()->second, m);
    // Only NM, attached to the static column, is collected. CNM, attached to the computed field
    // G2, does not appear.
    const auto& nameMappings = sets[ZYRGetMclIndex(base_, 2)];
    ASSERT_EQ(nameMappings.size(), 1u);
    EXPECT_EQ(nameMappings.begin()->first, "NM");
}

TEST_F(DataObjects, ADiscretizationReadLaterIsConnected) {
    // A's table holds a discretization field over ZB, which the base reads
    // after A.
    ZYRDiscretization* zb = incDisc("ZB");
    short rc = 0;
    ZYRDiscretizationField overZb(rc, "DV", zb, "B");
    ASSERT_EQ(rc, 0);
    ZYRFlatFileTable* st =
        flat("incdisc.dat", 10, {{"B", 4, 1, 6}, {"F", 0, 7, 7}, {"V", 4, 8, 9}});
    ZYRDataTable at = table(st, {&overZb});
    delete st;
    ZYRDiscretization* a = nullptr;
    ASSERT_EQ(ZYRDiscretization::createObject("A", base_, at, "B", "F", "V", a), 0);
    const std::string text = saveAndClose();
    expectAUsesZbAfterReload<ZYRDiscretization, ZYRDiscretizationField>(
        &ZYRDiscretizationField::getDiscretization);
    if (HasFatalFailure())
        return;
    delete base_;
    base_ = nullptr;
    // A name that is never found fails the load with the look-up's message.
    std::string broken = text;
    // The search text includes the argument name B after ZB, which aims it at the reference inside
    // a discretization field. Only the three characters of the ZB line are replaced, so the
    // argument stays.
    const size_t at2 = broken.find("ZB\nB\n");
    ASSERT_NE(at2, std::string::npos);
    broken.replace(at2, 3, "NEVER\n");
    write(mnb("mnb1.dat"), broken);
    ZYRMiningBase::load("B", base_);
    EXPECT_EQ(number(), 1364);
    EXPECT_EQ(insert(), "NEVER");
}

TEST_F(DataObjects, CyclesEnd) {
    ZYRData* data = customers();
    std::string text = saveAndClose();
    // UNAME's argument becomes UNAME itself.
    const std::string from = "stringToUpper\n1\nNAME\n";
    // The cycle is written into the saved text, so it enters the base by way of loading. The field
    // reads its own result instead of NAME.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "stringToUpper\n1\nUNAME\n");
    write(mnb("mnb1.dat"), text);
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0);
    ZYRGetElement(base_, "Customers", data);
    ASSERT_NE(data, nullptr);
    std::set<std::string> names{"UNAME"};
    std::ostringstream out;
    // The result is not compared: what counts is that the call returns at all. The search for
    // mapping fields below must likewise come to an end, and it finds none.
    data->writeParameterDataSource(out, names, {}, {}, "", nullptr, {}, "", 0);
    std::string found;
    EXPECT_FALSE(data->getDataTable().containsVmpDiscrFields({"UNAME"}, found));
}

TEST_F(DataObjects, UseModesAndIdentity) {
    ZYRDataTable t = customerTable();
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("D", base_, t, 2, data), 0);
    // The temporary setting makes the mode 1 and remembers the 2 the object was created with, so
    // the reset can bring it back.
    data->setTmpInputOnly();
    EXPECT_EQ(data->getDataUseMode(), 1);
    EXPECT_EQ(data->getTmpInputOnly(), 1);
    data->resetTmpInputOnly();
    EXPECT_EQ(data->getDataUseMode(), 2);
    EXPECT_EQ(data->getTmpInputOnly(), 0);
    // A mode of 1 that was set directly is not temporary, so the reset that follows leaves it
    // alone.
    data->setDataUseMode(1);
    data->resetTmpInputOnly();
    EXPECT_EQ(data->getDataUseMode(), 1);
    data->setTmpInputOnly();
    // Setting a mode directly ends the temporary state. That is why the saved text below ends in
    // "2 0": mode 2, temporary flag 0.
    data->setDataUseMode(2);
    EXPECT_EQ(data->getTmpInputOnly(), 0);
    std::ostringstream out;
    ASSERT_EQ(data->save(out), 0);
    const std::string s = out.str();
    EXPECT_EQ(s.substr(s.size() - 4), "2 0\n");
    EXPECT_EQ(data->getVantraInfoString(), "");

    // A text whose use-mode line holds only 1.
    std::string text = s.substr(0, s.size() - 4) + "1\n";
    // The text starts with the object's name, D. Changing that one character makes the load create
    // a second object E beside D.
    text.replace(0, 1, "E");
    std::istringstream in(text);
    ASSERT_EQ(ZYRData::load(in, base_), 0);
    ZYRData* e = nullptr;
    ZYRGetElement(base_, "E", e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getDataUseMode(), 1);
    EXPECT_EQ(e->getTmpInputOnly(), 0);
}

TEST_F(DataObjects, DiscretizationTypeForcing) {
    // The types are the wrong way round on purpose: B, to be compared with limits, is categorical
    // (0), and F is numeric (4). Creating the discretization turns B into 4 and F into 0.
    ZYRFlatFileTable* st =
        flat("incdisc.dat", 10, {{"B", 0, 1, 6}, {"F", 4, 7, 7}, {"V", 4, 8, 9}});
    ZYRDataTable t = table(st);
    delete st;
    ZYRDiscretization* d = nullptr;
    ASSERT_EQ(ZYRDiscretization::createObject("D", base_, t, "B", "F", "V", d), 0);
    EXPECT_EQ(d->getDataTable().getField("B")->getFieldType(), 4);
    EXPECT_EQ(d->getDataTable().getField("F")->getFieldType(), 0);
    // The types are changed in the discretization's own table only. The caller's table keeps 0 for
    // B and 4 for F, after update as well.
    EXPECT_EQ(t.getField("B")->getFieldType(), 0);
    EXPECT_EQ(d->update("D2", t, "B", "F", "V"), 0);
    EXPECT_EQ(d->getName(), "D2");
    EXPECT_EQ(t.getField("B")->getFieldType(), 0);
    EXPECT_EQ(t.getField("F")->getFieldType(), 4);

    // A computed field of categorical kind cannot become numeric: the
    // constructor fails and a refused update keeps the old name.
    short rc = 0;
    ZYRFunctionField upper(rc, "U", "stringToUpper", {"F"}, 0, 0);
    ASSERT_EQ(rc, 0);
    ZYRFlatFileTable* st2 =
        flat("incdisc.dat", 10, {{"B", 4, 1, 6}, {"F", 0, 7, 7}, {"V", 4, 8, 9}});
    ZYRDataTable withU = table(st2, {&upper});
    delete st2;
    ZYRDiscretization* refused = nullptr;
    // U stands where a numeric field is needed, but its type follows from stringToUpper and cannot
    // be changed the way a column's type can. The refused object must not stay in the base under
    // the name R either.
    EXPECT_EQ(ZYRDiscretization::createObject("R", base_, withU, "U", "F", "V", refused), -2);
    EXPECT_EQ(number(), 1279);
    ZYRMiningClass* found = nullptr;
    ZYRGetElement(base_, "R", 7, found);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(d->update("D3", withU, "U", "F", "V"), -2);
    EXPECT_EQ(d->getName(), "D2");
}

TEST_F(DataObjects, ImportAwareLookUps) {
    // B holds N and D with a field over N; it is imported into C, which
    // has an N of its own: the imported field uses the imported N_1.
    ZYRValueMapping* n = ageMap("N");
    short rc = 0;
    ZYRValueMappingField f(rc, "GRP", n, std::vector<std::string>{"AGE"});
    ASSERT_EQ(rc, 0);
    ZYRDataTable t = customerTable({&f});
    ZYRData* d = nullptr;
    ASSERT_EQ(ZYRData::createObject("D", base_, t, 0, d), 0);
    ASSERT_EQ(base_->save(), 0);
    std::filesystem::create_directories(root_ + "/port");
    ASSERT_EQ(base_->exportBase(root_ + "/port", "E"), 0);
    delete base_;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", base_), 0);
    ZYRValueMapping* own = ageMap("N");
    // A result above 0 is accepted, because the import may warn; only a failure ends the test. The
    // name N is taken in C, so the imported mapping is stored as N_1.
    ASSERT_GE(base_->import(root_ + "/port", "E"), 0);
    ZYRValueMapping* imported = nullptr;
    ZYRGetElement(base_, "N_1", imported);
    ASSERT_NE(imported, nullptr);
    ZYRData* loaded = nullptr;
    ZYRGetElement(base_, "D", loaded);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getDataTable().getComputedFields().size(), 1u);
    const auto* field =
        static_cast<const ZYRValueMappingField*>(loaded->getDataTable().getComputedFields()[0]);
    EXPECT_EQ(field->getValueMapping(), imported);
    EXPECT_NE(field->getValueMapping(), own);
}

// What a reference to the data object N resolves to while a settings
// object (class 8, read after the data objects) is read during an import.
ZYRData* gvResolvedData = nullptr;
// The value starts at 1 so that the 0 expected later can come only from a look-up that really ran.
short gvResolveRc = 1;

short loadSettingsResolvingN(std::istream& in, ZYRMiningBase* base, const std::string&, long,
                             long) {
    // The settings object is read first so that the import's stream stands at the right place
    // afterwards. The look-up then uses a stream of its own, while the import is still going on.
    const short rc = ZYRTestSettings::load(in, base, 8);
    std::istringstream reference("N\n");
    gvResolveRc = ZYRData::load(reference, base, gvResolvedData);
    return rc;
}

TEST_F(DataObjects, ADataObjectReferenceWhileImporting) {
    ZYRDataTable t = customerTable();
    ZYRData* n = nullptr;
    ASSERT_EQ(ZYRData::createObject("N", base_, t, 0, n), 0);
    // The exported base needs an object of class 8: reading its section during the import is what
    // calls the loader registered below.
    new ZYRTestSettings(base_, 8, "S");
    ASSERT_EQ(base_->save(), 0);
    std::filesystem::create_directories(root_ + "/port");
    ASSERT_EQ(base_->exportBase(root_ + "/port", "E"), 0);
    delete base_;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", base_), 0);
    ZYRData* own = nullptr;
    ASSERT_EQ(ZYRData::createObject("N", base_, t, 0, own), 0);
    ZYRRegisterSectionLoader(8, loadSettingsResolvingN);
    gvResolvedData = nullptr;
    ASSERT_GE(base_->import(root_ + "/port", "E"), 0);
    ZYRData* imported = nullptr;
    ZYRGetElement(base_, "N_1", imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(gvResolveRc, 0);
    // C has an N of its own, and the imported one was renamed N_1. During the import the reference
    // N must lead to the object that came with it, not to the one already there.
    EXPECT_EQ(gvResolvedData, imported);
    // Outside an import the name is the object's own.
    std::istringstream reference("N\n");
    ZYRData* plain = nullptr;
    EXPECT_EQ(ZYRData::load(reference, base_, plain), 0);
    EXPECT_EQ(plain, own);
    std::istringstream missing("NOPE\n");
    EXPECT_EQ(ZYRData::load(missing, base_, plain), -2);
    EXPECT_EQ(number(), 1203);
}

TEST_F(DataObjects, Declarations) {
    // The text has two blocks, and f stands in both: first with two arguments and the codes 1 and
    // 3, then with one argument. The first declaration wins, and f appears once among the names.
    declare("1\nf\n2\n2 1 3\n2\nf\n1\n1 2\ng\n0\n0\n");
    ZYRUndeclareFunctions();
    const ZYRFunctionDeclaration* f = ZYRFunctionDeclaration::getFunctionDeclaration("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getDataType(), ZYR_CategoricalData);
    EXPECT_EQ(f->getArgumentCount(), 2);
    EXPECT_EQ(f->getCodes(), (std::vector<long>{1, 3}));
    const ZYRFunctionDeclaration* g = ZYRFunctionDeclaration::getFunctionDeclaration("g");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getCodes().empty());
    // A function without codes fails the check of its first argument.
    short rc = 0;
    ZYRFunctionField noCodes(rc, "G", "g", {"AGE"}, 4, 0);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t = customerTable();
    EXPECT_EQ(noCodes.checkField(t, 0, ZYRBase::pcvException, 1), -2);
    EXPECT_EQ(ZYRFunctionDeclaration::getAllFunctionNames(), (std::set<std::string>{"f", "g"}));

    // A missing file: null, an empty set, and read again at the next call.
    std::filesystem::remove(binDir_ + "/zyrdfnct.dcl");
    // Removing the file is not enough, since declarations already read stay in use. They have to
    // be forgotten before the missing file is noticed.
    ZYRUndeclareFunctions();
    EXPECT_EQ(ZYRFunctionDeclaration::getFunctionDeclaration("f"), nullptr);
    EXPECT_TRUE(ZYRFunctionDeclaration::getAllFunctionNames().empty());
    declare("1\nh\n1\n1 1\n0\n");
    // No call to forget the declarations is needed here: a failed reading is not remembered, so
    // the next look-up tries the file again and finds h.
    EXPECT_NE(ZYRFunctionDeclaration::getFunctionDeclaration("h"), nullptr);
    // A changed file is read again after the declarations are forgotten.
    declare("1\nk\n1\n1 1\n0\n");
    // After a successful reading the file is not looked at again, so k stays unknown although it
    // is already in the file.
    EXPECT_EQ(ZYRFunctionDeclaration::getFunctionDeclaration("k"), nullptr);
    ZYRUndeclareFunctions();
    EXPECT_NE(ZYRFunctionDeclaration::getFunctionDeclaration("k"), nullptr);

    ZYR_Cardinality cardinality = 0;
    // The values start at -1, which is neither of the expected results, so both outputs must
    // really be set. Code 5 means cardinality 1, not numeric, categorical.
    int numeric = -1, categorical = -1;
    ZYRFunctionDeclaration::decodeArgType(5, cardinality, numeric, categorical);
    EXPECT_EQ(cardinality, 1);
    EXPECT_EQ(numeric, 0);
    EXPECT_EQ(categorical, 1);

    // A huge count on a short file declares what is there and ends.
    declare("1000000000\nf\n");
    ZYRUndeclareFunctions();
    EXPECT_EQ(ZYRFunctionDeclaration::getAllFunctionNames(), (std::set<std::string>{"f"}));
}

TEST_F(DataObjects, FunctionFieldsSurviveAnUnreadableDeclarationFile) {
    ZYRData* data = customers();
    std::filesystem::remove(binDir_ + "/zyrdfnct.dcl");
    ZYRUndeclareFunctions();
    // Saving drops computed fields whose check fails. With no declaration file nothing can be said
    // about stringToUpper, and UNAME is kept, so a missing file costs no fields.
    ASSERT_EQ(base_->save(), 0);
    EXPECT_NE(data->getDataTable().getComputedField("UNAME"), nullptr);
    declare("1\nstringToUpper\n1\n1 1\n1\nabs\n1\n1 2\n");
    ZYRUndeclareFunctions();
    ASSERT_EQ(base_->save(), 0);
    ASSERT_NE(data->getDataTable().getComputedField("UNAME"), nullptr);
    const std::string part = dataSource(*data);
    // The F before NAME marks the argument as a field, and the 1 is the number of arguments. The
    // function is known again, so the field is written in full.
    EXPECT_NE(part.find("UNAME\ncat single function stringToUpper 1\nFNAME\n\n"),
              std::string::npos);
    // A function the readable file no longer declares is dropped.
    declare("0\n1\nabs\n1\n1 2\n");
    ZYRUndeclareFunctions();
    // This time the file is read and does not contain stringToUpper. That is a definite answer,
    // unlike a missing file, and the field is removed.
    data->simplify();
    EXPECT_EQ(data->getDataTable().getComputedField("UNAME"), nullptr);
}

// A database table for the order clause: plain fields, a one-line section.
class TestDbTable : public ZYRStaticTable {
public:
    explicit TestDbTable(const std::vector<std::string>& columns) {
        // A state below 0 would mark the table as invalid. Type 2 is the table kind that the test
        // registers its copy and identity functions for.
        ivState = 0;
        ivTableType = 2;
        short rc = 0;
        for (const std::string& c : columns)
            fields_[c] = new ZYRDataField(rc, c, 4);
    }
    // Each copy gets its own fields because the destructor deletes them; sharing the pointers
    // would free them twice.
    TestDbTable(const TestDbTable& other) : ZYRStaticTable(other) {
        for (const auto& [name, field] : other.fields_)
            fields_[name] = new ZYRDataField(*field);
    }
    ~TestDbTable() override {
        for (auto& [name, field] : fields_)
            delete field;
    }
    short getNmpFTypes(std::set<ZYRNmpFType>&, const std::set<std::string>&,
                       ZYRException*&) override {
        return 0;
    }
    short getFieldNames(std::set<std::string>& names) override {
        for (const auto& [name, field] : fields_)
            names.insert(name);
        return 0;
    }
    // The table keeps ownership of the field it returns. An unknown name gives null.
    ZYRDataField* getField(const std::string& name) const override {
        auto it = fields_.find(name);
        return it != fields_.end() ? it->second : nullptr;
    }
    short writeStaticTableParameters(std::ostream& os, const std::set<std::string>&,
                                     const ZYRSelections&, const std::vector<ZYRSortSpec>&,
                                     const std::string&, int, int, ZYRException*&) override {
        // Fields, selections and sort order are ignored, so the order clause in the finished text
        // can come only from the data object's writer.
        os << "datatype TESTDB\n";
        return 0;
    }
    short writeOutputParameters(std::ostream&, const std::string&, ZYRException*&) override {
        return 0;
    }
    short save(std::ostream& os, ZYRMiningBase*) const override {
        os << "2\n";
        return 0;
    }
    short isUlvarnTable(const std::string&, int, int& onUlvarn, ZYRException*&) override {
        onUlvarn = 0;
        return 0;
    }

private:
    std::map<std::string, ZYRDataField*> fields_;
};

TEST_F(DataObjects, OrderClause) {
    // A data table copies and identifies its static table through the functions registered for the
    // table's type. They must be in place before the first table over a TestDbTable is built.
    ZYRStaticTableKind kind;
    kind.copy = [](const ZYRStaticTable& t) -> ZYRStaticTable* {
        // The cast relies on type 2 belonging to TestDbTable alone while this registration holds.
        return new TestDbTable(static_cast<const TestDbTable&>(t));
    };
    kind.identity = [](const ZYRStaticTable& t, std::string& database, std::string& schema,
                       std::string& name, int& hasFields) -> short {
        database = "D";
        schema = "S";
        name = "T";
        std::set<std::string> names;
        // getFieldNames is not const, so the constness is cast away. The call only reads the
        // fields of a TestDbTable and changes nothing.
        const_cast<ZYRStaticTable&>(t).getFieldNames(names);
        hasFields = names.empty() ? 0 : 1;
        return 0;
    };
    ZYRDataTable::registerTableKind(2, kind);
    // The identity of a database table without field descriptions.
    TestDbTable bare({});
    ZYRDataTable bareTable = table(&bare);
    ZYRData* bareData = nullptr;
    ASSERT_EQ(ZYRData::createObject("BARE", base_, bareTable, 0, bareData), 0);
    // The three parts of the identity are quoted and joined with plus signs. The table with fields
    // gives an empty text further down, so only a table without field descriptions is identified
    // in this way.
    EXPECT_EQ(bareData->getVantraInfoString(), "\"D\"+\"S\"+\"T\"");
    ZYRDiscretization* d = incDisc();
    short rc = 0;
    ZYRDiscretizationField b(rc, "B", d, "C");
    ASSERT_EQ(rc, 0);
    TestDbTable db({"A", "C"});
    ZYRDataTable t = table(&db, {&b});
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("DB", base_, t, 0, data), 0);
    // B is computed and unknown to the database, so the clause names the column behind it, C. The
    // flag 1 becomes ASC and 0 becomes DESC.
    const std::string sorted = dataSource(*data, {}, ageAtLeast40(), {{"A", 1}, {"B", 0}});
    EXPECT_NE(sorted.find("DB\ndatatype TESTDB\norderClause 1\nORDER BY \"A\" ASC, \"C\" DESC\n"
                          "endofVantrasettings\ncomputed-fields 1\nB\n"),
              std::string::npos)
        << sorted;
    const std::string plain = dataSource(*data);
    EXPECT_NE(plain.find("datatype TESTDB\norderClause 0\nendofVantrasettings\ncomputed-fields 1"),
              std::string::npos);
    // A sort field the clause cannot name is refused before the clause.
    const std::string refused = dataSource(*data, {}, {}, {{"Z", 1}}, "", -2);
    EXPECT_EQ(number(), 1270);
    EXPECT_EQ(insert(1), "Z");
    EXPECT_EQ(insert(2), "DB");
    EXPECT_EQ(refused.find("orderClause"), std::string::npos);
    // An output-parameter file replaces the section and the clause.
    const std::string described = dataSource(*data, {}, ageAtLeast40(), {{"A", 1}}, "out.par");
    EXPECT_NE(described.find("DB\noutput-parameter-file out.par\ncomputed-fields 1\nB\n"),
              std::string::npos)
        << described;
    EXPECT_EQ(described.find("orderClause"), std::string::npos);
    EXPECT_NE(described.find("record-filter-disjunctions 1\nconjunctions 1\n"), std::string::npos);
    EXPECT_EQ(data->getVantraInfoString(), "");
    // A flat-file table writes no clause.
    ZYRDataTable flatTable = customerTable();
    ZYRData* flatData = nullptr;
    ASSERT_EQ(ZYRData::createObject("FLAT", base_, flatTable, 0, flatData), 0);
    EXPECT_EQ(dataSource(*flatData).find("orderClause"), std::string::npos);
    // The test's functions for type 2 would stay registered after this test. Registering the kind
    // again here replaces them for whatever runs next.
    ZYRVantraTable::registerKind();
}

TEST_F(DataObjects, AWarningOfAComputedFieldDoesNotEndTheTable) {
    // The first field's name-mapping reference warns; the field after it
    // is still read and the text stays in step.
    short rc = 0;
    auto* nm = zyrTestNameMapping(base_, "NM", root_);
    (void)nm;
    ZYRFunctionField upper(rc, "UNAME", "stringToUpper", {"NAME"}, 0, 0);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(upper.setNameMapping(nm), 0);
    ZYRFunctionField absolute(rc, "AINC", "abs", {"INCOME"}, 4, 0);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t = customerTable({&upper, &absolute});
    std::ostringstream text;
    ASSERT_EQ(t.save(text, base_), 0);
    // The extra line shows where reading stopped: it must still be unread after the table, or a
    // field was left half read.
    std::istringstream in(text.str() + "next\n");
    // From here on a successful look-up of a stored name mapping counts as a warning. Nothing
    // before the reset can leave the test early, so the value is put back even when the
    // expectation fails.
    zyrTestOriginalNmpResult(1);
    ZYRDataTable loaded;
    // The warning of the first field becomes the result of the whole table and does not cut the
    // reading short: the second field is counted below.
    EXPECT_EQ(loaded.load(in, base_), 1);
    zyrTestOriginalNmpResult(0);
    EXPECT_EQ(loaded.getComputedFields().size(), 2u);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next");
}

} // namespace
