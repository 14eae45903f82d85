// The mapping objects of the parameter file: value mappings (missing and
// repeated keys, value fields without dictionary, initialisation, keys too
// many to number), discretizations, name mappings and the descriptions they
// give, item constraints and the generic-kernel parameters.
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDDiscretization.h"
#include "kernel/input/ZYRDFieldParameters.h"
#include "kernel/input/ZYRDFieldUsage.h"
#include "kernel/input/ZYRDGlobalParameter.h"
#include "kernel/input/ZYRDItemConstraints.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDOutputFieldParameter.h"
#include "kernel/input/ZYRDTaxonomyPath.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A matrix table of text cells, one field per column.
std::string matrixTable(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                        const std::vector<std::string>& fields) {
    // The size line holds rows, columns and a 0: one row with two fields gives "1 2 0".
    std::string text = name + "\ndatatype MATRIX\n" + std::to_string(rows.size()) + " " +
                       std::to_string(fields.size()) + " 0\n";
    for (const auto& row : rows) {
        // Cells go out row by row, one to a line, so an empty cell becomes an empty line and still
        // keeps its place in the row.
        for (const std::string& cell : row) {
            text += cell + "\n";
        }
    }
    text += "datafields " + std::to_string(fields.size()) + "\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Matrix columns count from 1 while i counts from 0. An entry carries its name line and
        // its type, so "K\ncat single" at i = 0 becomes the line "K" and then "cat single 1".
        text += fields[i] + " " + std::to_string(i + 1) + " \n";
    }
    return text + "computed-fields 0\nrecord-filter-disjunctions 0\n";
}

ZYRDValueMapping* valueMapping(const std::string& text, short& rc) {
    std::istringstream in(text);
    // The tokenizer takes a pushed-back token before it reads the stream, so the flag is cleared;
    // a token left by an earlier test would otherwise be read ahead of this text.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    return new ZYRDValueMapping(rc, in);
}

std::string mapped(ZYRDValueMapping* m, const std::vector<const char*>& keys, long& result) {
    std::vector<ZYRCategoricalField*> fields;
    std::vector<const ZYRField*> args;
    for (const char* k : keys) {
        fields.push_back(new ZYRCategoricalField(k));
        // An empty key stands for a missing value: its field is made invalid instead of holding an
        // empty text.
        if (*k == '\0') {
            fields.back()->setAlwaysValid(0);
            fields.back()->setValid(0);
        }
        args.push_back(fields.back());
    }
    char* value = nullptr;
    result = m->evalCurrentRecord(static_cast<long>(args.size()), args.data(), value);
    // The fields are gone before value is turned into a string below, so the text the mapping
    // returns must not point into its arguments.
    for (ZYRCategoricalField* f : fields) {
        delete f;
    }
    return value != nullptr ? value : "<none>";
}

} // namespace

TEST(ValueMapping, MissingKeysRepeatedKeysAndUnknownCombinations) {
    short rc = 0;
    ZYRDValueMapping* m =
        valueMapping(matrixTable("VM1",
                                 {{"a1", "b1", "x"},
                                  {"a1", "b2", "y"},
                                  {"a2", "b1", "z"},
                                  {"a2", "b1", "later"},
                                  {"", "b2", "missing-a"}},
                                 {"A\ncat single", "B\ncat single", "V\ncat single"}) +
                         "argument-fields 2\nA\nB\nvalue-field V\n",
                     rc);
    ASSERT_EQ(rc, 0);
    long result = 0;
    // No arguments at all have no combination number, which is reported as -1.
    EXPECT_EQ(m->indexOfAllArgValues(0, nullptr), -1);
    // Before initialize() even a pair that is in the table finds nothing, with the same -10 that
    // an unknown combination gives later.
    EXPECT_EQ(mapped(m, {"a1", "b1"}, result), "<none>");
    EXPECT_EQ(result, -10);
    ASSERT_EQ(m->initialize("VM1"), 0);
    // The first call returns 0; a repeated one returns 1, which is not a failure.
    EXPECT_EQ(m->initialize("VM1"), 1);
    EXPECT_EQ(mapped(m, {"a1", "b2"}, result), "y");
    // Rows three and four share the key a2, b1, and the later row wins.
    EXPECT_EQ(mapped(m, {"a2", "b1"}, result), "later");
    // Both values occur in the table but no row joins them, so knowing each key is not enough.
    EXPECT_EQ(mapped(m, {"a2", "b2"}, result), "<none>");
    EXPECT_EQ(result, -10);
    EXPECT_EQ(mapped(m, {"", "b2"}, result), "missing-a");
    // A value absent from column A is looked up as a missing one, so it meets the row whose A cell
    // is empty. The next line does the same in column B, where no row pairs a1 with a missing B,
    // and finds nothing.
    EXPECT_EQ(mapped(m, {"unknown", "b2"}, result), "missing-a");
    EXPECT_EQ(mapped(m, {"a1", "unknown"}, result), "<none>");
    EXPECT_EQ(ZYRDValueMapping::get("VM1"), m);
}

TEST(ValueMapping, ContinuousValueFieldGivesMissing) {
    short rc = 0;
    ZYRDValueMapping* m =
        valueMapping(matrixTable("VM2", {{"a", "1.5"}}, {"K\ncat single", "V\ncont single"}) +
                         "argument-fields 1\nK\nvalue-field V\n",
                     rc);
    ASSERT_EQ(rc, 0);
    // A continuous value field does not stop the initialisation; it shows only in the lookup,
    // which returns -2 although the key "a" is in the table.
    ASSERT_EQ(m->initialize("VM2"), 0);
    long result = 0;
    mapped(m, {"a"}, result);
    EXPECT_EQ(result, -2);
}

TEST(ValueMapping, KeysTooManyToNumberAreRefused) {
    // 40 argument fields of two values each: 3^40 combinations pass 2^63.
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows(2);
    std::string names;
    // Each key counts three ways: p, q or missing. 3^39 is about 4.05e18 and still below 2^63,
    // about 9.22e18, while 3^40 is about 1.22e19, so 40 is the smallest number of such fields that
    // overflows. Fewer fields would make the test pass through a different path.
    for (int i = 0; i < 40; ++i) {
        fields.push_back("K" + std::to_string(i) + "\ncat single");
        rows[0].push_back("p");
        rows[1].push_back("q");
        names += "K" + std::to_string(i) + "\n";
    }
    fields.push_back("V\ncat single");
    rows[0].push_back("v");
    rows[1].push_back("w");
    short rc = 0;
    ZYRDValueMapping* m = valueMapping(
        matrixTable("VM3", rows, fields) + "argument-fields 40\n" + names + "value-field V\n", rc);
    // Reading the mapping succeeds; the refusal belongs to initialize(), which numbers the
    // combinations.
    ASSERT_EQ(rc, 0);
    // Asking for the last message also clears it, so the 2233 expected below can only come from
    // initialize().
    zyrTestLastMessage();
    EXPECT_LT(m->initialize("VM3"), 0);
    EXPECT_EQ(zyrTestLastMessage(), 2233);
    EXPECT_EQ(m->isInitialized(), 0);
}

TEST(ValueMapping, ReadingErrors) {
    struct Case {
        std::string text;
        long message;
    };
    // Each case spoils one thing after a good table: an argument field the table lacks, a value
    // field it lacks, and the keyword "value-fields" in place of "value-field".
    const Case cases[] = {
        {matrixTable("VM4", {{"a", "x"}}, {"K\ncat single", "V\ncat single"}) +
             "argument-fields 1\nNOPE\nvalue-field V\n",
         2009},
        {matrixTable("VM5", {{"a", "x"}}, {"K\ncat single", "V\ncat single"}) +
             "argument-fields 1\nK\nvalue-field NOPE\n",
         2009},
        {matrixTable("VM6", {{"a", "x"}}, {"K\ncat single", "V\ncat single"}) +
             "argument-fields 1\nK\nvalue-fields V\n",
         2001},
    };
    for (const Case& c : cases) {
        short rc = 0;
        zyrTestLastMessage();
        // The object is deleted although its constructor reported an error, so a half-read mapping
        // must still be destructible.
        delete valueMapping(c.text, rc);
        EXPECT_EQ(rc, -2);
        EXPECT_EQ(zyrTestLastMessage(), c.message);
    }
    // A refused mapping must not stay registered under its name, or get() would hand out a deleted
    // object.
    EXPECT_EQ(ZYRDValueMapping::get("VM4"), nullptr);
}

TEST(NameMapping, DescriptionsComeFromTheMappingTable) {
    short rc = 0;
    // The rows list b before a, the reverse of the order in which the field meets the values
    // below. Descriptions matched by position instead of by value would come out swapped.
    std::istringstream in(matrixTable("TEXTS : cat", {{"b", "second"}, {"a", "first"}},
                                      {"CODE\ncat single", "TEXT\ncat single"}) +
                          "argument-field CODE\ndescription-field TEXT\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDNameMapping* m = new ZYRDNameMapping(rc, in);
    ASSERT_EQ(rc, 0);
    // The whole line is the name, blanks and colon included, and the field refers to it by the
    // same text.
    EXPECT_EQ(ZYRDNameMapping::get("TEXTS : cat"), m);
    std::istringstream field("name-mapping \nTEXTS : cat\n");
    ZYRCategoricalField f(rc, field, "F", ZYR_FT_CATEGORICAL, new ZYRFieldDescr(5));
    ASSERT_EQ(rc, 0);
    EXPECT_STREQ(f.getNameMappingName(), "TEXTS : cat");
    f.setValueByIndex(-1);
    // The indexes follow the order of asking: a, b and c get 0, 1 and 2.
    ASSERT_EQ(f.getRangeIndexValue("a"), 0);
    ASSERT_EQ(f.getRangeIndexValue("b"), 1);
    ASSERT_EQ(f.getRangeIndexValue("c"), 2);
    f.initDescriptions();
    EXPECT_STREQ(f.getDescriptionOfValue("a"), "first");
    EXPECT_STREQ(f.getDescriptionOfValue("b"), "second");
    // The table has no row for c, so the value's own text serves as its description.
    EXPECT_STREQ(f.getDescriptionOfValue("c"), "c");
}

TEST(NameMapping, UnknownAndMismatchedReferences) {
    short rc = 0;
    std::istringstream in(
        matrixTable("CODES : num", {{"1", "one"}}, {"CODE\nnum single", "TEXT\ncat single"}) +
        "argument-field CODE\ndescription-field TEXT\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The pointer is not kept, because the cases below reach the mapping by name.
    new ZYRDNameMapping(rc, in);
    ASSERT_EQ(rc, 0);
    struct Case {
        const char* text;
        bool numeric;
        long message;
    };
    // The last two cases name the same mapping, whose code field is numeric: a categorical field
    // is refused with 2031, and a numeric one is accepted.
    const Case cases[] = {
        {"name-mapping NOWHERE\n", false, 2018},
        {"name-mapping CODES : num\n", false, 2031},
        {"name-mapping CODES : num\n", true, 0},
    };
    for (const Case& c : cases) {
        std::istringstream field(c.text);
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        zyrTestLastMessage();
        if (c.numeric) {
            ZYRNumericField f(rc, field, "N", ZYR_FT_NUMERIC, new ZYRFieldDescr(5));
        } else {
            ZYRCategoricalField f(rc, field, "C", ZYR_FT_CATEGORICAL, new ZYRFieldDescr(5));
        }
        EXPECT_EQ(rc, c.message == 0 ? 0 : -2) << c.text;
        if (c.message != 0) {
            EXPECT_EQ(zyrTestLastMessage(), c.message) << c.text;
        }
    }
    // A field that names a mapping nobody registered warns once when it
    // loads its descriptions.
    ZYRCategoricalField lone("L", ZYR_FT_CATEGORICAL, new ZYRFieldDescr(5), zyrNewStr("NOWHERE"));
    zyrTestLastMessage();
    lone.initDescriptions();
    EXPECT_EQ(zyrTestLastMessage(), 2018);
    lone.initDescriptions();
    // -1 means that no message has come since the previous query, so the second load stayed
    // silent.
    EXPECT_EQ(zyrTestLastMessage(), -1);
}

TEST(Discretization, LimitsInAnyOrderAndMissingValuesAboveTheLast) {
    short rc = 0;
    // The limits are given out of order and 10 appears twice, which tests both the sorting and the
    // handling of repeated limits.
    std::istringstream in(
        matrixTable("DISC2", {{"20", "", "second"}, {"10", "<", "first"}, {"10", "", "dropped"}},
                    {"LIMIT\nnum single", "FLAG\ncat single", "VALUE\ncat single"}) +
        "boundary-field LIMIT\ninterval-flag-field FLAG\nvalue-field VALUE\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The computed field D finds this discretization by the name DISC2, so it has to exist before
    // the input is read.
    new ZYRDDiscretization(rc, in);
    ASSERT_EQ(rc, 0);
    auto input = zyrTestInput("M\ndatatype MATRIX\n4 1 0\n9\n10\n20\n21\ndatafields 1\n"
                              "X\nnum single 1 \ncomputed-fields 1\nD\ncat single discr DISC2\n"
                              "FX\n\nrecord-filter-disjunctions 0\n",
                              rc);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    ZYRCategoricalField* d = input->findDiscrNonNumField("D");
    std::vector<std::string> values;
    while (input->getNextRecord()) {
        values.push_back(d->hasValidValue() ? d->getStringValue() : "?");
    }
    // 9 lies below 10 and gives "first". The "<" flag leaves 10 itself out of that interval, so 10
    // goes on to "second", as does 20, whose limit has no flag and is included. 21 is above the
    // last limit and has no valid value. Had the repeated limit been kept, 10 would have given
    // "dropped".
    EXPECT_EQ(values, (std::vector<std::string>{"first", "second", "second", "?"}));
}

TEST(TaxonomyPath, PathFieldsWithTheirCategories) {
    short rc = 0;
    std::istringstream in(
        matrixTable("TAX", {{"apple", "fruit"}}, {"CHILD\ncat single", "PARENT\ncat single"}) +
        "taxonomy-path-fields 2\n1\nCHILD\n2\nPARENT\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDTaxonomyPath path(rc, in);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(path.getPathFields()->numberOfElements(), 2);
    // Positions count from 0, so get(1) is the second path field; its category number 2 comes from
    // the line before PARENT.
    EXPECT_STREQ(path.getPathFields()->get(1)->getName(), "PARENT");
    EXPECT_EQ(path.getCategoryNumbers()->get(1), 2);
    // Apart from the table's name and the cell, only the type of PARENT differs from the accepted
    // text above: a numeric path field is refused with 2032.
    std::istringstream bad(
        matrixTable("TAX2", {{"apple", "1"}}, {"CHILD\ncat single", "PARENT\nnum single"}) +
        "taxonomy-path-fields 2\n1\nCHILD\n2\nPARENT\n");
    zyrTestLastMessage();
    ZYRDTaxonomyPath refused(rc, bad);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(zyrTestLastMessage(), 2032);
}

TEST(ItemConstraints, ValuesKeepTheirBlanksAndTheListingIsExact) {
    struct Case {
        const char* text;
        short rc;
        const char* listing;
    };
    // The number after the sign counts conjunctions, and each conjunction gives the number of its
    // own items. In the third case "above" is refused after its conjunction was begun, so the
    // listing ends with an "and" that has no items. In the last case the sign itself is refused
    // and the listing shows "+".
    const Case cases[] = {
        {"- 0\n", 0, "ItemConstraints: \n- or\n"},
        {"+ 2\nconjunctions 2\nequal red  wine\nequal cheese\nconjunctions 1\nequal bread\n", 0,
         "ItemConstraints: \n+ or\n    and\n      equal  red  wine\n      equal  cheese\n"
         "    and\n      equal  bread\n"},
        {"+ 2\nconjunctions 1\nequal a\nconjunctions 1\nabove b\n", -2,
         "ItemConstraints: \n+ or\n    and\n      equal  a\n    and\n"},
        {"* 1\n", -2, "ItemConstraints: \n+ or\n"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        short rc = 0;
        ZYRDItemConstraints constraints(rc, in);
        EXPECT_EQ(rc, c.rc) << c.text;
        std::ostringstream out;
        // The listing is also taken after a failed read, so show() must cope with constraints that
        // were only partly filled.
        constraints.show(out);
        EXPECT_EQ(out.str(), c.listing) << c.text;
    }
}

TEST(GenericParameters, ReadWholeLinesAndList) {
    std::istringstream in("usage one\n2\n first field\nsecond\nAGE\n1\nweight\n 2.5\n"
                          "alpha\n0.1\nscore\nOUT SCORE\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The four objects read one after another from the same stream, so each must consume exactly
    // its own lines. The usage takes two field names after its count, the parameters take AGE with
    // one name and value, and the last two take a pair of lines each.
    ZYRDFieldUsage usage(in);
    ZYRDFieldParameters parameters(in);
    ZYRDGlobalParameter global(in);
    ZYRDOutputFieldParameter output(in);
    std::ostringstream out;
    usage.show(out);
    parameters.show(out);
    global.show(out);
    output.show(out);
    // Leading blanks are part of a value: " first field" is listed one column further right than
    // "second", and " 2.5" shows two blanks after the colon where "0.1" shows one.
    EXPECT_EQ(out.str(), "    Usage: usage one\n    Field names: \n          first field\n"
                         "         second\n"
                         "     Field name: AGE\n     Parameters: \n"
                         "         Name:  weight\n         Value:  2.5\n"
                         "    Name:  alpha\n    Value: 0.1\n"
                         "     Name:              score\n     Output field name: OUT SCORE\n");
}
