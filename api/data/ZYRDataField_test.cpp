// Tests of the data fields: parameter lines, mining-base text, name-mapping
// references (at once and deferred), setters and the column-range check.
#include "api/data/ZYRDataField.h"

#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks data fields by comparing the text they write, character by character, with literals, and
// by loading such text back. The fixture opens a mining base B for each test, and the name
// mappings used by the tests are stored there, so fields reach them by name through base_. A
// refused call is checked in three steps: the negative return, then number() and insert() for the
// message, then the field's unchanged state.
class DataField : public ZYRMiningBaseTest {
protected:
    // The assertion is fatal: when B cannot be created, the test body is skipped, but TearDown
    // still runs and deletes a null base_, which does nothing.
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ASSERT_EQ(ZYRMiningBase::createObject("B", base_), 0);
    }
    // The reverse order of SetUp: the base goes before the directory fixture is taken down.
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    // ranges holds pairs of first and last column, so {10, 12} is one field of three columns. The
    // cardinality is fixed at 0, because column pairs with cardinality 1 can be refused with 1269.
    static ZYRFlatFileField flat(const std::string& name, ZYR_FieldType type,
                                 std::vector<long> ranges) {
        short rc = 0;
        ZYRFlatFileField f(rc, name, type, ranges, 0);
        EXPECT_EQ(rc, 0);
        return f;
    }
    static ZYRDataField plain(const std::string& name, ZYR_FieldType type) {
        short rc = 0;
        ZYRDataField f(rc, name, type);
        EXPECT_EQ(rc, 0);
        return f;
    }
    // Takes the field by non-const reference because writeDataFieldParameters is not const. A
    // nonzero return is reported here, and the text written so far is still returned for
    // comparison.
    static std::string params(ZYRDataField& f, int withNameMappings = 1) {
        std::ostringstream out;
        ZYRException* exc = nullptr;
        EXPECT_EQ(f.writeDataFieldParameters(out, withNameMappings, exc), 0);
        return out.str();
    }
    ZYRMiningBase* base_ = nullptr;
};

// A computed field: only the flag differs.
class ComputedTestField : public ZYRDataField {
public:
    // The flag is set after the base constructor has stored the type, so only later calls of
    // setFieldType meet the rule for computed fields.
    ComputedTestField(short& rc, ZYR_FieldType type) : ZYRDataField(rc, "C", type) {
        ivComputedFlag = 1;
    }
};

TEST_F(DataField, ParameterLines) {
    ZYRFlatFileField age = flat("AGE", 4, {10, 12});
    std::ostringstream out;
    ZYRException* exc = nullptr;
    EXPECT_EQ(age.writeFlatFileFieldParameters(out, 1, exc), 0);
    // The first 1 after single counts column pairs, here 10 to 12. A new field has no limits and
    // width 0, so the count form with its defaults 10, -2 and 2 is the one written.
    EXPECT_EQ(out.str(), "AGE\nnum single 1 10 12 nb-buckets 10 lowest-highest-limits -2 2 "
                         "width-unit nice-stand-dev \n");

    auto* nm = zyrTestNameMapping(base_, "NM", root_);
    // expected leaves out the name line, which is the same for all cases; the loop puts "F\n" in
    // front.
    struct Case {
        const char* what;
        std::function<void(ZYRDataField&)> set;
        ZYR_FieldType type;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"categorical with values",
         [](ZYRDataField& f) {
             f.setValueRange({"M", "F"});
         },
         0, "cat single \nvalue-range 2\nM\nF\n"},
        {"continuous: limits, no values, no mapping",
         [&](ZYRDataField& f) {
             // The setters accept values and a mapping whatever the type is; it is the writer that
             // drops both for type 1. The limits also win over the default count of 10.
             f.setBucketLimits({1, 5, 9}, 0);
             f.setValueRange({"a"});
             f.setNameMapping(nm);
         },
         1, "cont single bucket-limits 3 1 5 9 width-unit absolute \n"},
        {"discrete with precision and cycle",
         [](ZYRDataField& f) {
             // Type 2 writes no bucket part, although the field still holds the default count of
             // 10. The precision appears because 4 differs from the default 12.
             f.setPrecision(4);
             f.setCycleVars(7, 1);
         },
         2, "discr-num single precision 4 cycle-length 7 cycle-begin 1 \n"},
        {"nothing but the unit",
         [](ZYRDataField& f) {
             // Loading gives the field a lowest limit of 5 and a highest of 1, an order
             // setNbOfBuckets refuses with 1293. With the empty limits set next, no bucket form is
             // left to write, just the unit.
             std::istringstream text("F\n4 0 1 10 0 4 12 5 1 0\n0\n0\n0\n");
             f.load(text, nullptr, 0);
             f.setBucketLimits({}, 4);
         },
         4, "num single width-unit nice-stand-dev \n"},
        {"precision 13", [](ZYRDataField& f) { f.setPrecision(13); }, 2,
         "discr-num single precision 13 \n"},
        {"precision 12", [](ZYRDataField& f) { f.setPrecision(12); }, 2, "discr-num single \n"},
        {"unit 9", [](ZYRDataField& f) { f.setBucketWidth(0.5, 9); }, 4,
         "num single bucket-width 0.5 width-unit stand-dev \n"},
        {"unit 14", [](ZYRDataField& f) { f.setBucketWidth(2, 14); }, 4,
         "num single bucket-width 2 width-unit \n"},
        {"binary without values", [](ZYRDataField&) {}, 5, "bin single \nvalue-range 2\n0\n1\n"},
        {"binary with three values",
         [](ZYRDataField& f) {
             // A binary field needs exactly two values. With three, as with none, the writer puts
             // 0 and 1 in their place; the pair A and B of the next case is kept.
             f.setValueRange({"a", "b", "c"});
         },
         5, "bin single \nvalue-range 2\n0\n1\n"},
        {"binary with A and B",
         [](ZYRDataField& f) {
             f.setValueRange({"A", "B"});
         },
         5, "bin single \nvalue-range 2\nA\nB\n"},
        {"quoted value", [](ZYRDataField& f) { f.setValueRange({"\"x y \""}); }, 0,
         "cat single \nvalue-range 1\nx y\n"},
        {"binary with a mapping",
         [&](ZYRDataField& f) {
             f.setValueRange({"A", "B"});
             f.setNameMapping(nm);
         },
         5, "bin single \nvalue-range 2\nA\nB\nname-mapping \nNM : \n"},
        {"categorical with a mapping", [&](ZYRDataField& f) { f.setNameMapping(nm); }, 0,
         "cat single \nname-mapping \nNM : cat\n"},
        {"limits beyond six digits",
         [](ZYRDataField& f) {
             // Plain "%g" would turn both limits into 1e+06 and the bucket between them would
             // vanish. Eight digits are the fewest that read back to the same values.
             f.setBucketLimits({1000000.4, 1000000.6}, 4);
         },
         4, "num single bucket-limits 2 1000000.4 1000000.6 width-unit nice-stand-dev \n"},
        {"a limit of seven digits", [](ZYRDataField& f) { f.setBucketLimits({0.1234567}, 0); }, 1,
         "cont single bucket-limits 1 0.1234567 width-unit absolute \n"},
    };
    for (const Case& c : cases) {
        ZYRDataField f = plain("F", c.type);
        c.set(f);
        // Setting the same type again must leave the settings alone, since the expected lines
        // still show them.
        f.setFieldType(c.type);
        EXPECT_EQ(params(f), "F\n" + c.expected) << c.what;
    }
    // Without name mappings the reference lines are left out.
    ZYRDataField f = plain("F", 0);
    f.setNameMapping(nm);
    EXPECT_EQ(params(f, 0), "F\ncat single \n");
    f.setNameMapping(nullptr);
}

TEST_F(DataField, MiningBaseText) {
    ZYRFlatFileField age = flat("AGE", 4, {10, 12});
    std::ostringstream out;
    EXPECT_EQ(age.save(out), 0);
    // After the settings line come the counts of limits, values and mappings, all 0 here. The
    // flat-file field adds its own last line, whose 2 counts column numbers, whereas the parameter
    // line counts pairs.
    EXPECT_EQ(out.str(), "AGE\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 10 12\n");
    // The extra line shows that load stops right after the field's own lines and leaves the stream
    // at the start of the next object.
    std::istringstream in(out.str() + "sentinel\n");
    ZYRFlatFileField back;
    EXPECT_EQ(back.load(in, base_, 0), 0);
    std::ostringstream again;
    back.save(again);
    EXPECT_EQ(again.str(), out.str());
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");

    // Every setting travels; doubles with 15 digits.
    auto* nm = zyrTestNameMapping(base_, "NM", root_);
    ZYRDataField f = plain("F", 2);
    // Thirteen digits would not survive "%g", which keeps six; "%.15g" carries them through.
    f.setCycleVars(7.123456789012, 1.5);
    f.setPrecision(3);
    // The mining-base text keeps the quotes, and with them the trailing blank. Parameter lines
    // drop both.
    f.setValueRange({"\"a \"", "b"});
    f.setNameMapping(nm);
    std::ostringstream text;
    f.save(text);
    EXPECT_EQ(text.str(), "F\n2 7.123456789012 1.5 10 0 4 3 -2 2 0\n0\n2\n\"a \"\nb\n1\nNM\n");
    std::istringstream back2(text.str());
    ZYRDataField g;
    EXPECT_EQ(g.load(back2, base_, 0), 0);
    std::ostringstream text2;
    g.save(text2);
    EXPECT_EQ(text2.str(), text.str());
    ZYRNameMapping* used = nullptr;
    g.getNameMapping(used);
    EXPECT_EQ(used, nm);

    // No limits, width and count 0: the count defaults come back.
    std::istringstream bare("G\n4 0 1 0 0 0 12 5 7 0\n0\n0\n0\n");
    ZYRDataField h;
    EXPECT_EQ(h.load(bare, base_, 0), 0);
    long count = 0;
    double lowest = 0, highest = 0;
    ZYR_WidthUnit unit = 0;
    h.getNbOfBuckets(count, lowest, highest, unit);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(lowest, -2.0);
    EXPECT_EQ(highest, 2.0);
    EXPECT_EQ(unit, 4);

    // A broken line is an error, not a guess.
    std::istringstream broken("G\n4 0 1 x 0 0 12 5 7 0\n0\n0\n0\n");
    EXPECT_EQ(h.load(broken, base_, 0), -2);
    EXPECT_EQ(number(), 1257);
    f.setNameMapping(nullptr);
    g.setNameMapping(nullptr);
}

TEST_F(DataField, NameMappingReferences) {
    // Not yet registered: the pair goes to the base and is resolved later.
    std::istringstream text("F\n0 0 1 10 0 4 12 -2 2 0\n0\n0\n1\nNM\n");
    // The base resolves this very object later, so f has to stay alive and in place until
    // loadExtends has run.
    ZYRDataField f;
    EXPECT_EQ(f.load(text, base_, 0), 0);
    ZYRNameMapping* used = nullptr;
    f.getNameMapping(used);
    EXPECT_EQ(used, nullptr);
    auto* nm = zyrTestNameMapping(base_, "NM", root_);
    std::istringstream none("0\n0\n");
    // The text brings no entries of its own; the call is made for its last step, which resolves
    // the waiting references.
    EXPECT_EQ(base_->loadExtends(none, "Version6.1.00"), 0);
    f.getNameMapping(used);
    EXPECT_EQ(used, nm);
    EXPECT_EQ(ZYRUseRel::isReferenced(nm), 1);

    // A name that never appears.
    EXPECT_EQ(f.refreshUseRel(base_, "XX"), -2);
    EXPECT_EQ(number(), 1306);
    EXPECT_EQ(insert(), "XX");

    // A run's output description: the extended name, looked up at once.
    std::istringstream output("F\n0 0 1 10 0 4 12 -2 2 0\n0\n0\n1\nNM : cat\n");
    ZYRDataField g;
    EXPECT_EQ(g.load(output, base_, 1), 0);
    g.getNameMapping(used);
    EXPECT_EQ(used, nm);
    std::istringstream missing("F\n0 0 1 10 0 4 12 -2 2 0\n0\n0\n1\nNX : cat\n");
    ZYRDataField h;
    EXPECT_EQ(h.load(missing, base_, 1), -2);
    EXPECT_EQ(number(), 1306);

    // A copy of the mapping resolves to the stored one, with information 1307.
    ZYRNameMapping copy(*nm);
    ZYRDataField k = plain("K", 0);
    EXPECT_EQ(k.setNameMapping(&copy), 0);
    k.getNameMapping(used);
    EXPECT_EQ(used, nm);

    // Copies use the stored mapping too; assigning a field without mapping
    // removes the relation.
    {
        ZYRDataField c(k);
        c.getNameMapping(used);
        EXPECT_EQ(used, nm);
        std::set<void*> relations;
        ZYRUseRel::getReferences(nm, relations);
        // The four relations belong to f, g, k and c. The failed load left h without one.
        EXPECT_EQ(relations.size(), 4u);
        c = plain("P", 0);
        c.getNameMapping(used);
        EXPECT_EQ(used, nullptr);
        // The set still holds four entries from the first call, so getting three shows that
        // getReferences replaces its content.
        ZYRUseRel::getReferences(nm, relations);
        EXPECT_EQ(relations.size(), 3u);
    }
    f.setNameMapping(nullptr);
    g.setNameMapping(nullptr);
    k.setNameMapping(nullptr);
    EXPECT_EQ(ZYRUseRel::isReferenced(nm), 0);
}

TEST_F(DataField, ColumnRangeRules) {
    struct Case {
        std::vector<long> ranges;
        ZYR_Cardinality cardinality;
        long message;
    };
    // In order: last column before first, a start below column 1, an odd number of columns, no
    // columns, and a pair with cardinality 1. The last case breaks two rules, and the zero start
    // is reported rather than the reversed pair 6, 5.
    const std::vector<Case> cases = {
        {{3, 2}, 0, 1262}, {{0, 4}, 0, 1261}, {{1, 4, 6}, 0, 1265},
        {{}, 0, 1265},     {{1, 4}, 1, 1269}, {{0, 4, 6, 5}, 0, 1261},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRFlatFileField::checkParameters("X", c.ranges, c.cardinality), -1);
        EXPECT_EQ(number(), c.message);
        EXPECT_EQ(insert(), "X");
        short rc = 0;
        ZYRFlatFileField f(rc, "X", 4, c.ranges, c.cardinality);
        EXPECT_EQ(rc, -1);
        EXPECT_FALSE(f.checkField());
        EXPECT_TRUE(f.getRanges().empty());
    }
    // Pairs may overlap and need no order: columns 2 to 3 lie inside 1 to 4.
    EXPECT_EQ(ZYRFlatFileField::checkParameters("X", {1, 4, 2, 3}, 0), 0);
    ZYRFlatFileField f = flat("X", 4, {1, 4});
    // The new ranges are checked before they replace the old ones, so a refused update keeps 1 to
    // 4.
    EXPECT_EQ(f.update({5, 4}), -1);
    EXPECT_EQ(f.getRanges(), (std::vector<long>{1, 4}));
    EXPECT_EQ(f.update({5, 6}), 0);
    EXPECT_EQ(f.getRanges(), (std::vector<long>{5, 6}));
    // A text whose ranges break the rules loads with the check's result.
    std::istringstream text("X\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 4 3\n");
    ZYRFlatFileField g;
    EXPECT_EQ(g.load(text, base_, 0), -1);
    EXPECT_EQ(number(), 1262);
}

TEST_F(DataField, SettersRefuseAndChangeNothing) {
    ZYRDataField f = plain(" F ", 4);
    EXPECT_EQ(f.getName(), "F");
    EXPECT_EQ(f.setNbOfBuckets(5, 3.0, 1.0, 0), -2);
    EXPECT_EQ(number(), 1293);
    EXPECT_EQ(insert(2), "3");
    EXPECT_EQ(f.setNbOfBuckets(0, 1.0, 3.0, 0), -2);
    EXPECT_EQ(number(), 1292);
    EXPECT_EQ(f.setBucketWidth(0, 0), -2);
    EXPECT_EQ(number(), 1291);
    EXPECT_EQ(f.setCycleVars(-1, 1), -2);
    EXPECT_EQ(number(), 1290);
    EXPECT_EQ(f.setBucketVars(0, 1), -2);
    EXPECT_EQ(number(), 1292);
    EXPECT_EQ(f.setBucketVars(1, 0), -2);
    EXPECT_EQ(number(), 1291);
    // After six refused calls the field still writes its defaults.
    EXPECT_EQ(params(f), "F\nnum single nb-buckets 10 lowest-highest-limits -2 2 width-unit "
                         "nice-stand-dev \n");

    // Each bucket form clears the others.
    EXPECT_EQ(f.setBucketWidth(2.5, 0), 0);
    // count starts at 1 so that the 0 expected below can only come from the getter. width holds
    // 2.5 after the first call and serves the second check in the same way.
    double count = 1, width = 0;
    f.getBucketVars(count, width);
    EXPECT_EQ(count, 0.0);
    EXPECT_EQ(f.setNbOfBuckets(4, 0, 8, 1), 0);
    f.getBucketVars(count, width);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(params(f), "F\nnum single nb-buckets 4 lowest-highest-limits 0 8 width-unit "
                         "stand-dev \n");

    // Line breaks never reach a file.
    short rc = 0;
    ZYRDataField bad(rc, "A\nB", 0);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(number(), 1017);
    EXPECT_EQ(bad.getName(), "");
    f.setValueRange({"a"});
    // All values are checked before any is stored: the valid "b" is not kept either.
    EXPECT_EQ(f.setValueRange({"b", "c\rd"}), -1);
    EXPECT_EQ(number(), 1017);
    std::vector<std::string> values;
    f.getValueRange(values);
    EXPECT_EQ(values, std::vector<std::string>{"a"});

    // Type changes: free for plain fields, by value kind for computed ones.
    EXPECT_EQ(f.setFieldType(0), 0);
    ComputedTestField c(rc, 0);
    // Types 0 and 5 are of the same value kind, type 4 is numeric. The refused change leaves type
    // 5 in place.
    EXPECT_EQ(c.setFieldType(5), 0);
    EXPECT_EQ(c.setFieldType(4), -2);
    EXPECT_EQ(number(), 1279);
    EXPECT_EQ(c.getFieldType(), 5);
}

TEST(ParameterDouble, ShortestTextThatReadsBack) {
    EXPECT_EQ(zyrParameterDouble(10), "10");
    EXPECT_EQ(zyrParameterDouble(-2), "-2");
    EXPECT_EQ(zyrParameterDouble(1e6), "1e+06");
    EXPECT_EQ(zyrParameterDouble(1000000.4), "1000000.4");
    EXPECT_EQ(zyrParameterDouble(0.1), "0.1");
    // A third needs 16 digits to read back exactly. The mining-base text stops at 15, so there the
    // value comes back slightly changed.
    EXPECT_EQ(zyrParameterDouble(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(zyrTextDouble(1.0 / 3), "0.333333333333333");
}

} // namespace
