// The list members of the data-preparation settings (aggregate values,
// calculate values, case conversion, encode missing values) in local mode:
// their member lines in the parameter file and the mining-base text, their
// checks, their printed form, and the family's operations on one of them.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRAggregateValues.h"
#include "api/prep/ZYRCalculateValues.h"
#include "api/prep/ZYRCleanUpDataSources.h"
#include "api/prep/ZYRConvertToLowercaseOrUppercase.h"
#include "api/prep/ZYRDiscretizationIntoQuantiles.h"
#include "api/prep/ZYRDiscretizationUsingRanges.h"
#include "api/prep/ZYREncodeMissingValues.h"
#include "api/prep/ZYREncodeNonvalidValues.h"
#include "api/prep/ZYRPivotFieldsToRecords.h"
#include "api/prep/ZYRProcessingTestSupport.h"
#include "api/prep/ZYRRunSQL.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace zyrprep_test;
using AGG = ZYRAggregateValues;
using CVL = ZYRCalculateValues;
using CLU = ZYRConvertToLowercaseOrUppercase;
using EMV = ZYREncodeMissingValues;
using PIV = ZYRPivotFieldsToRecords;
using SQL = ZYRRunSQL;
using CDS = ZYRCleanUpDataSources;
using DIQ = ZYRDiscretizationIntoQuantiles;
using ENV = ZYREncodeNonvalidValues;
using DUR = ZYRDiscretizationUsingRanges;

// Shared ground for the tests below. They work through the inherited mining base base_ and
// directory t_, and read the last message through number() and insert(). Objects that a test
// creates without a name are called "M", which is why later lookups ask for "M".
class ProcessingMembers : public ProcessingFixture {
protected:
    ProcessingMembers() : ProcessingFixture("zyrprocm") {}
    // One line for each class alias above. A test for a further class needs both its alias and its
    // loader here.
    void registerMembers() override {
        AGG::registerLoaders();
        CVL::registerLoaders();
        CLU::registerLoaders();
        EMV::registerLoaders();
        PIV::registerLoaders();
        SQL::registerLoaders();
        CDS::registerLoaders();
        DIQ::registerLoaders();
        ENV::registerLoaders();
        DUR::registerLoaders();
    }
};

// memberPart gives the lines a class adds for its own settings. For these list classes that is the
// number of entries first, then the values of each entry, one per line and in the order of the
// struct, so two pairs give 1 + 2 * 2 = 5 lines.
TEST_F(ProcessingMembers, ParameterFileLines) {
    CVL* cvl = make<CVL>({{"SALARY*12", "YEARLY"}, {"AGE+1", "NEXT_AGE"}});
    ASSERT_NE(cvl, nullptr);
    EXPECT_EQ(memberPart(*cvl), (Lines{"2", "SALARY*12", "YEARLY", "AGE+1", "NEXT_AGE"}));
    // The name "A" keeps this object apart from the default "M". The second expression holds
    // quotes and a comma and must still come out as one line, without escaping or splitting.
    AGG* agg = make<AGG>({{"COUNT(*)", "ROWS"}, {"AVG(\"hp\"), 1", "MEAN_HP"}}, 0, "A");
    ASSERT_NE(agg, nullptr);
    EXPECT_EQ(memberPart(*agg), (Lines{"2", "COUNT(*)", "ROWS", "AVG(\"hp\"), 1", "MEAN_HP"}));
    // The flag is written as the number it was given, so -1 stays "-1" and is not turned into 0 or
    // 1.
    CLU* clu = make<CLU>({{"NAME", 1, "NAME_U"}, {"CITY", 0, "CITY_L"}, {"X", -1, "X_U"}}, 0, "C");
    ASSERT_NE(clu, nullptr);
    EXPECT_EQ(memberPart(*clu),
              (Lines{"3", "NAME", "1", "NAME_U", "CITY", "0", "CITY_L", "X", "-1", "X_U"}));
    // The two blanks of the last entry are a value like any other: they must reach the file
    // untrimmed and must not count as empty.
    EMV* emv = make<EMV>({{"AGE", "0", "AGE_E"}, {"INCOME", "-1", "INCOME_E"}, {"T", "  ", "T_E"}},
                         0, "E");
    ASSERT_NE(emv, nullptr);
    EXPECT_EQ(memberPart(*emv),
              (Lines{"3", "AGE", "0", "AGE_E", "INCOME", "-1", "INCOME_E", "T", "  ", "T_E"}));
}

// Each row creates an object that must be refused and names the message it must leave. Several
// rows break more than one rule at once, which pins the order in which the checks run.
TEST_F(ProcessingMembers, Checks) {
    struct Row {
        const char* what;
        // Kept as a function so that the creation runs inside the loop, directly before number()
        // and insert() are read. Created while the table is built, only the last row's message
        // would be left to look at.
        std::function<short()> create;
        long number;
        std::string insert;
    };
    const std::vector<Row> rows = {
        {"AGG empty", [&] { return make<AGG>({}, -1) ? 0 : -1; }, 4690, ""},
        {"AGG both empty",
         [&] {
             // A pair with both parts empty has its own number, 4691. When only the name is
             // missing, the answer is 4692, as in the next row.
             return make<AGG>({{"", ""}}, -1) ? 0 : -1;
         },
         4691, ""},
        {"AGG second name",
         [&] {
             // The faulty pair stands between two complete ones, so the check has to walk the
             // whole list and not stop at the first or look only at the last.
             return make<AGG>({{"a", "b"}, {"c", ""}, {"d", "e"}}, -1) ? 0 : -1;
         },
         4692, ""},
        {"AGG line break",
         [&] {
             // Each value takes one line in the parameter file, so a line break inside a value
             // would shift every line after it. That is why it is refused with 1017.
             return make<AGG>({{"a\nb", "c"}}, -1) ? 0 : -1;
         },
         1017, ""},
        {"CVL empty", [&] { return make<CVL>({}, -1) ? 0 : -1; }, 4531, ""},
        {"CVL both empty",
         [&] {
             return make<CVL>({{"", ""}}, -1) ? 0 : -1;
         },
         4532, ""},
        {"CVL name",
         [&] {
             // A missing new name gives the same 4692 as for aggregate values, while the empty
             // list and the empty pair have numbers of their own in each class.
             return make<CVL>({{"a", "b"}, {"c", ""}}, -1) ? 0 : -1;
         },
         4692, ""},
        {"CLU empty", [&] { return make<CLU>({}, -1) ? 0 : -1; }, 4631, ""},
        {"CLU both names",
         [&] {
             // Both names are missing, and the message is the one for the source field: it is
             // checked before the new name, which would give 4692.
             return make<CLU>({{"", 1, ""}}, -1) ? 0 : -1;
         },
         4693, "field to convert"},
        {"CLU new name",
         [&] {
             return make<CLU>({{"a", 0, ""}}, -1) ? 0 : -1;
         },
         4692, ""},
        {"EMV empty", [&] { return make<EMV>({}, -1) ? 0 : -1; }, 4571, ""},
        {"EMV field and value",
         [&] {
             // Field and value are both empty and the field is reported, so the order is field,
             // then value. The next row, with value and new name empty, continues it: value, then
             // new name.
             return make<EMV>({{"", "", "x"}}, -1) ? 0 : -1;
         },
         4693, "field to check"},
        {"EMV value",
         [&] {
             return make<EMV>({{"a", "", ""}}, -1) ? 0 : -1;
         },
         4761, ""},
        {"EMV new name",
         [&] {
             return make<EMV>({{"a", "v", ""}}, -1) ? 0 : -1;
         },
         4692, ""},
        {"EMV line break in a value",
         [&] {
             // A carriage return alone counts as a line break too, and the rule covers the
             // encoding value as well as the names.
             return make<EMV>({{"a", "v\r", "n"}}, -1) ? 0 : -1;
         },
         1017, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.create(), -1);
        EXPECT_EQ(number(), row.number);
        EXPECT_EQ(insert(), row.insert);
    }
    // After all the refusals the base must hold no object of these classes: a failed creation
    // leaves nothing behind.
    for (ZYR_MiningClass cls : {16, 19, 29, 23})
        EXPECT_EQ(count(cls), 0);
    // Blank expressions and values pass here; the executor refuses them.
    EXPECT_NE(make<CVL>({{" ", "x"}}), nullptr);
    const std::string cat = std::string(std::getenv("ZYR_BIN_DIR")) + "/zyr.cat";
    // The list goes beyond the rows above, with numbers such as 4500 and 4530 that no row
    // produces. Each needs a non-empty text in set 2 of the catalogue, and the streamed n tells
    // which one is missing.
    for (long n : {4500L, 4530L, 4531L, 4532L, 4570L, 4571L, 4630L, 4631L, 4690L, 4691L, 4692L,
                   4693L, 4761L})
        EXPECT_NE(ZYRMessageCatalogue::lookupInSet(cat, 2, n), "") << n;
}

// A round trip: save the object as text, delete it, load it from the text and compare. Then the
// same text is loaded with damaged counts.
TEST_F(ProcessingMembers, MiningBaseText) {
    // The flag 7 is neither 0 nor 1, so it shows that saving and loading keep the number itself
    // and do not reduce it to yes or no.
    CLU* clu = make<CLU>({{"NAME", 7, "NAME_U"}, {"CITY", 0, "CITY_L"}});
    ASSERT_NE(clu, nullptr);
    const std::string text = saved(*clu);
    // The member part comes last in the text, after an empty line, and starts with the count. The
    // tests below rely on this when they cut the text from its end.
    const std::string tail = "\n\n2\nNAME\n7\nNAME_U\nCITY\n0\nCITY_L\n";
    // Must stop the test here: with a shorter text the unsigned subtraction in the next line would
    // wrap around, and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The text carries the name "M", so the object has to go before the load can create one of
    // that name again. clu must not be used from here on.
    EXPECT_EQ(clu->deleteObject(), 0);
    std::istringstream back(text);
    EXPECT_EQ(CLU::load(back, base_), 0);
    CLU* loaded = nullptr;
    ASSERT_EQ(base_->getElement("M", loaded), 0);
    ASSERT_NE(loaded, nullptr);
    // Saving the loaded object must give the same text byte for byte, which covers the common
    // settings along with the member part.
    EXPECT_EQ(saved(*loaded), text);

    // A count of 0, or one beyond the text, is refused by the check.
    EXPECT_EQ(loaded->deleteObject(), 0);
    // "x" reads as 0 and so ends in 4631, the message for an empty list. With "3" the two triplets
    // are read, the text ends, and the third triplet stays empty, so its missing field name gives
    // 4693.
    for (const auto& [count, expected] :
         std::vector<std::pair<std::string, long>>{{"0", 4631}, {"x", 4631}, {"3", 4693}}) {
        // Each round starts from a fresh copy of the good text and changes only the count, so the
        // count alone can cause the refusal.
        std::string t = text;
        t.replace(t.size() - tail.size(), tail.size(),
                  "\n\n" + count + "\nNAME\n7\nNAME_U\nCITY\n0\nCITY_L\n");
        std::istringstream in(t);
        EXPECT_EQ(CLU::load(in, base_), -1) << count;
        EXPECT_EQ(number(), expected) << count;
        // this-> is needed because the loop variable count hides the fixture's count(). No object
        // may remain after a refused load.
        EXPECT_EQ(this->count(29), 0);
    }

    // The blanks around the 0 belong to the value. A reader that trimmed its lines would return
    // "0" and fail the last comparison.
    EMV* emv = make<EMV>({{"AGE", " 0 ", "AGE_E"}});
    ASSERT_NE(emv, nullptr);
    const std::string etext = saved(*emv);
    EXPECT_EQ(emv->deleteObject(), 0);
    std::istringstream ein(etext);
    EXPECT_EQ(EMV::load(ein, base_), 0);
    EMV* eloaded = nullptr;
    ASSERT_EQ(base_->getElement("M", eloaded), 0);
    ASSERT_NE(eloaded, nullptr);
    // Stops the test if the list has another size, because the next line reads element 0 without a
    // check.
    ASSERT_EQ(eloaded->own().size(), 1u);
    EXPECT_EQ(eloaded->own()[0].encodingValue, " 0 ");
}

// Printing writes to two places: the class's own part goes to the given stream, the common part to
// standard output. The loop at the end captures both and checks them separately.
TEST_F(ProcessingMembers, PrintedForms) {
    struct Row {
        // The four classes have different types, so each row wraps its own << in a function and
        // the loop can treat them alike.
        std::function<void(std::ostream&)> print;
        std::string expected;
    };
    AGG* agg = make<AGG>({{"COUNT(*)", "ROWS"}}, 0, "A");
    CVL* cvl = make<CVL>({{"AGE+1", "NEXT_AGE"}}, 0, "V");
    CLU* clu = make<CLU>({{"NAME", 1, "NAME_U"}}, 0, "C");
    EMV* emv = make<EMV>({{"AGE", "0", "AGE_E"}}, 0, "E");
    // All four pointers are checked together before any row dereferences one.
    ASSERT_TRUE(agg && cvl && clu && emv);
    const std::string head = label("additional parameter:") + "\n";
    // Headings that do not go through label() are compared as they stand, including blanks: the
    // triplet heading for missing values has a blank before its line break, the one for case
    // conversion has none.
    const std::vector<Row> rows = {
        {[&](std::ostream& o) { o << *agg; },
         head + label("# of (agg., field name) pairs:") + "1\n" + label("aggregation expression:") +
             "COUNT(*)\n" + label("new field name:") + "ROWS\n\n"},
        {[&](std::ostream& o) { o << *cvl; }, head + "# of (math., field name) pairs: 1\n" +
                                                  label("math expression:") + "AGE+1\n" +
                                                  label("new field name:") + "NEXT_AGE\n\n"},
        {[&](std::ostream& o) { o << *clu; },
         head + "# of (fld name, upper case flag,\n      new field name) triplets: 1\n" +
             label("field name:") + "NAME\n" + label("upper case flag:") + "1\n" +
             label("new field name:") + "NAME_U\n\n"},
        {[&](std::ostream& o) { o << *emv; },
         head + "# of (fld name, encoding value, \n      new field name) triplets: 1\n" +
             label("field name:") + "AGE\n" + label("encoding value:") + "0\n" +
             label("new field name:") + "AGE_E\n\n"},
    };
    for (const Row& row : rows) {
        std::ostringstream out;
        // googletest allows one capture of standard output at a time, so each round has to fetch
        // its capture before the next one starts.
        testing::internal::CaptureStdout();
        row.print(out);
        const std::string common = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.str(), row.expected);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // common part begins with the object's name.
        EXPECT_EQ(common.rfind(label("object name:"), 0), 0u);
    }
}

// Uses aggregate values to test what the classes have in common: unique names, updates that change
// either everything or nothing, and deletion held back by a relation.
TEST_F(ProcessingMembers, FamilyOperationsOfOneMember) {
    AGG* agg = make<AGG>({{"COUNT(*)", "ROWS"}});
    ASSERT_NE(agg, nullptr);
    AGG* other = make<AGG>({{"MIN(x)", "LOW"}}, 0, "Other");
    ASSERT_NE(other, nullptr);
    // Cleared here so that the later checks for 0 prove that neither a refused creation nor a
    // refused update marks the base as changed.
    base_->setChangeBit(0);
    // The pairs are valid, but "M" is taken by the first object, which gives 1000.
    EXPECT_EQ(make<AGG>({{"a", "b"}}, -1), nullptr);
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(base_->queryChange(), 0);

    const AGG::Own pairs{{"MAX(x)", "HIGH"}};
    // An update runs the same check of the list as a creation: no pairs, 4690.
    EXPECT_EQ(agg->update("M", "ZYRDB", "", "", "ZYRTEST", "IN", 0, "ZYRTEST", "OUT", 0, "", {}),
              -1);
    EXPECT_EQ(number(), 4690);
    // The name belongs to the other object. Only a negative return code is required here, not a
    // particular one.
    EXPECT_LT(
        agg->update("Other", "ZYRDB", "", "", "ZYRTEST", "IN", 0, "ZYRTEST", "OUT", 0, "", pairs),
        0);
    // Name and pairs are good; the empty argument after the name is what gives 4705. This makes it
    // the strictest case for the checks below, since a careless update could already have stored
    // "New" or the new pairs.
    EXPECT_EQ(agg->update("New", "", "", "", "ZYRTEST", "IN", 0, "ZYRTEST", "OUT", 0, "", pairs),
              -1);
    EXPECT_EQ(number(), 4705);
    // The object is still found under its old name and still has its old pair, so the refused
    // updates left no partial change.
    AGG* found = nullptr;
    ASSERT_EQ(base_->getElement("M", found), 0);
    EXPECT_EQ(found, agg);
    EXPECT_EQ(agg->own()[0].fieldName, "ROWS");
    EXPECT_EQ(base_->queryChange(), 0);

    // subject is there only to lend the relation an address. While the relation exists, agg counts
    // as used and deleteObject answers -2 with 1556; once the relation is deleted, the same call
    // succeeds.
    int subject = 0;
    auto* relation = new ZYRUseRel(ZYRTypedPointer(&subject, 18), static_cast<void*>(agg));
    EXPECT_EQ(agg->deleteObject(), -2);
    EXPECT_EQ(number(), 1556);
    delete relation;
    EXPECT_EQ(agg->deleteObject(), 0);
    // "Other" is the one left, so the deletion took only agg.
    EXPECT_EQ(count(16), 1);
}

TEST_F(ProcessingMembers, PivotFieldsToRecords) {
    // The settings are two lists and a single name. Each list has its own count in front, so the
    // reader can tell where "day" ends the first list and the "3" opens the second.
    PIV* piv = make<PIV>({{"id", "day"}, {"Ozone", "Wind", "Temp"}, "value"});
    ASSERT_NE(piv, nullptr);
    EXPECT_EQ(memberPart(*piv), (Lines{"2", "id", "day", "3", "Ozone", "Wind", "Temp", "value"}));
    std::ostringstream out;
    // The capture only keeps the common part out of the test output; its content is not looked at
    // here.
    testing::internal::CaptureStdout();
    out << *piv;
    testing::internal::GetCapturedStdout();
    // Only the first name of a list stands beside its label. Further names are indented by 32
    // blanks, and a line of blanks closes each list.
    const std::string blanks(32, ' ');
    EXPECT_EQ(out.str(), label("additional parameter:") + "\n" + label("# of pivot field names:") +
                             "2\n" + label("pivot field names:") + "id\n" + blanks + "day\n" +
                             blanks + "\n" + label("# of field names to pivot:") + "3\n" +
                             label("field names to pivot:") + "Ozone\n" + blanks + "Wind\n" +
                             blanks + "Temp\n" + blanks + "\n" + label("Pivoted field name:") +
                             "value\n\n");
    // The same names with blanks in them read back.
    const std::string text = saved(*piv);
    EXPECT_EQ(piv->deleteObject(), 0);
    std::istringstream in(text);
    EXPECT_EQ(PIV::load(in, base_), 0);
    PIV* loaded = nullptr;
    ASSERT_EQ(base_->getElement("M", loaded), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->own().fieldsToPivot, (std::vector<std::string>{"Ozone", "Wind", "Temp"}));
    EXPECT_EQ(loaded->own().pivotedField, "value");

    // In the first row all three parts are missing and the first list is reported, so it is
    // checked first. Then come an empty name in that list (4642), the same two cases for the
    // second list (4643, 4644), the missing single name (4645) and a line break.
    const std::vector<std::pair<PIV::Own, long>> refused = {
        {{{}, {}, ""}, 4641},       {{{"a", ""}, {"b"}, "v"}, 4642},
        {{{"a"}, {}, "v"}, 4643},   {{{"a"}, {"b", "c", ""}, "v"}, 4644},
        {{{"a"}, {"b"}, ""}, 4645}, {{{"a"}, {"b"}, "v\nw"}, 1017},
    };
    for (const auto& [own, expected] : refused) {
        // "P2" is a free name, so the refusal can come only from the settings and not from the "M"
        // that was just loaded.
        EXPECT_EQ(make<PIV>(own, -1, "P2"), nullptr);
        EXPECT_EQ(number(), expected);
    }
    // A field may stand in both lists; the checks do not compare them with each other.
    EXPECT_NE(make<PIV>({{"a"}, {"a"}, "v"}, 0, "Same"), nullptr);
}

TEST_F(ProcessingMembers, RunSQL) {
    SQL* sql = nullptr;
    // The line break is intended. The statement is 10 + 1 + 11 = 22 bytes long and fills two
    // lines, so it has to be stored with its length.
    const std::string statement = "UPDATE \"T\"\nSET \"A\" = 1";
    ASSERT_EQ(SQL::createObject("Q", base_, "ZYRDB", "", "", statement, sql), 0);
    std::string call, copy;
    ZYROutputInfoSet infos;
    // Writes the parameter file that is read back below and fills in the command line.
    ASSERT_EQ(sql->prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
    std::string file;
    sql->getParameterFile(file);
    const Lines all = lines(read(file));
    // 11 leading lines that are not compared, 16 common lines, then 3 of this class: the length 22
    // and the two lines of the statement. The size must be certain before all.begin() + 11 is
    // formed.
    ASSERT_EQ(all.size(), 11u + 16u + 3u);
    EXPECT_EQ(Lines(all.begin() + 11, all.end()),
              (Lines{"BBB2ABB4AFAFB3", "Version 0.3", "1", "ZYRDB", "RunSQL", "", "", "1", "", "",
                     "4", "0", "0", "", "", "", std::to_string(statement.size()), "UPDATE \"T\"",
                     "SET \"A\" = 1"}));
    EXPECT_EQ(call, "zyrprepfn -f SQL -p " + file);

    // The statement keeps its line break in the mining-base text.
    const std::string text = saved(*sql);
    // The same form as in the parameter file: the length first, then the statement as it is.
    const std::string tail = "\n\n" + std::to_string(statement.size()) + "\n" + statement + "\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // No data objects.
    int marker = 0;
    ZYRData* none = reinterpret_cast<ZYRData*>(&marker);
    EXPECT_EQ(sql->getOutputData("o", none, 0), -2);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(number(), 4719);

    // The family's operations on a member without data objects.
    SQL* twice = nullptr;
    EXPECT_EQ(SQL::createObject("Q", base_, "ZYRDB", "", "", "SELECT 1", twice), -1);
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(twice, nullptr);
    // The statement is empty, which gives 4611. In the next call the statement is good and the
    // argument after the name is empty, which gives 4705.
    EXPECT_EQ(sql->update("Q2", "ZYRDB", "", "", ""), -1);
    EXPECT_EQ(number(), 4611);
    EXPECT_EQ(sql->update("Q2", "", "", "", "SELECT 2"), -1);
    EXPECT_EQ(number(), 4705);
    // Both refused updates carried the name "Q2", yet the object is still "Q". The complete update
    // after this one changes name and statement together.
    EXPECT_EQ(sql->getName(), "Q");
    EXPECT_EQ(sql->update("Q2", "ZYRDB", "", "", "SELECT 2"), 0);
    std::string name, server, database, tableSpace, got;
    ZYRMiningBase* owner = nullptr;
    EXPECT_EQ(sql->get(name, owner, server, database, tableSpace, got), 0);
    EXPECT_EQ(name + "|" + got, "Q2|SELECT 2");

    // Lengths in bytes, the limit included.
    SQL* limit = nullptr;
    // 32700 bytes are accepted and 32701 are refused with 4612, whose two inserts are the actual
    // length and the limit. The failed creation also sets limit back to null, although it still
    // pointed to the object created before.
    EXPECT_EQ(SQL::createObject("S32700", base_, "ZYRDB", "", "", std::string(32700, 's'), limit),
              0);
    EXPECT_NE(limit, nullptr);
    EXPECT_EQ(SQL::createObject("S32701", base_, "ZYRDB", "", "", std::string(32701, 's'), limit),
              -1);
    EXPECT_EQ(limit, nullptr);
    EXPECT_EQ(number(), 4612);
    EXPECT_EQ(insert(1) + " " + insert(2), "32701 32700");

    // Readings of the member line.
    EXPECT_EQ(sql->deleteObject(), 0);
    // text was saved before the renaming, so everything loaded from this head is called "Q" and
    // has to be looked up by that name.
    const std::string head = text.substr(0, text.size() - tail.size()) + "\n\n";
    // A first line that is not a number is taken as the statement itself. The text under the
    // marked heading keeps its line break. A length of 40 with only the 9 bytes "SELECT 4" and a
    // line break behind it cannot be met, so the load ends with -3.
    for (const auto& [lines, rc, expected] :
         std::vector<std::tuple<std::string, short, std::string>>{
             {"SELECT 3\n", 0, "SELECT 3"},
             {"#zyr-v6-Text-Format\n1\na\nb\n", 0, "a\nb"},
             {"40\nSELECT 4\n", -3, ""}}) {
        std::istringstream in(head + lines);
        EXPECT_EQ(SQL::load(in, base_), rc) << lines;
        // Starts as null in every round, so that after a failed load it shows that no object was
        // created.
        SQL* loaded = nullptr;
        base_->getElement("Q", loaded);
        if (rc == 0) {
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->own(), expected);
            // Frees the name "Q" for the next round.
            EXPECT_EQ(loaded->deleteObject(), 0);
        } else {
            EXPECT_EQ(number(), 4703);
            EXPECT_EQ(loaded, nullptr);
        }
    }
}

TEST_F(ProcessingMembers, CleanUpDataSources) {
    // The types 0 and 1 pass; 2 and -1 are refused, and the rejected number becomes the insert. An
    // entry without schema and name has its own message, 4523; a missing name alone gives 4522,
    // here in the second entry.
    const std::vector<std::pair<CDS::Own, std::pair<long, std::string>>> refused = {
        {{}, {4521, ""}},
        {{{2, "S", "T"}}, {4708, "2"}},
        {{{-1, "S", "T"}}, {4708, "-1"}},
        {{{0, "", ""}}, {4523, ""}},
        {{{0, "S", "T"}, {1, "S", ""}}, {4522, ""}},
    };
    for (const auto& [own, expected] : refused) {
        CDS* out = nullptr;
        EXPECT_EQ(CDS::createObject("C", base_, "ZYRDB", "", "", own, out), -1);
        EXPECT_EQ(number(), expected.first);
        EXPECT_EQ(insert(), expected.second);
        EXPECT_EQ(out, nullptr);
    }
    CDS* cds = nullptr;
    ASSERT_EQ(CDS::createObject("C", base_, "ZYRDB", "", "", {{0, "S", "T"}, {1, "S", "V"}}, cds),
              0);
    std::string call, copy;
    ZYROutputInfoSet infos;
    ASSERT_EQ(cds->prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
    std::string file;
    cds->getParameterFile(file);
    const Lines all = lines(read(file));
    // The class's part is the last 7 lines: the count, then three lines for each of the two
    // entries.
    EXPECT_EQ(Lines(all.end() - 7, all.end()), (Lines{"2", "0", "S", "T", "1", "S", "V"}));
    std::ostringstream out;
    testing::internal::CaptureStdout();
    out << *cds;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.str(), label("additional parameter:") + "\n" +
                             label("# of (output type, o/p schema,") + "\n" +
                             label("     o/p data source) triplets:") + "2\n" +
                             label("output type:") + "0\n" + label("schema name:") + "S\n" +
                             label("data source name:") + "T\n" + label("output type:") + "1\n" +
                             label("schema name:") + "S\n" + label("data source name:") + "V\n\n");
    // This class takes neither input nor output data. Both setters answer -2 with 4719, whatever
    // object they are given.
    ZYRData unused;
    EXPECT_EQ(cds->setInputData(unused), -2);
    EXPECT_EQ(number(), 4719);
    EXPECT_EQ(cds->setOutputData(unused), -2);
    EXPECT_EQ(number(), 4719);
}

TEST_F(ProcessingMembers, DiscretizationIntoQuantiles) {
    // Fixes the arguments that stay the same and returns the code together with the object, so a
    // row needs to give only the three settings.
    auto make4 = [&](const std::string& field, long quantiles, const std::string& newField,
                     const std::string& name = "Q") {
        DIQ* out = nullptr;
        const short rc = DIQ::createObject(name, base_, "ZYRDB", "", "", "ZYRTEST", "IN", "ZYRTEST",
                                           "OUT", 0, "", field, quantiles, newField, out);
        return std::make_pair(rc, out);
    };
    // The rows fix the order of the checks: field, number of quantiles, new name. One quantile is
    // enough, because the last row gets past that check and fails on the missing name.
    const std::vector<std::tuple<std::string, long, std::string, long, std::string>> refused = {
        {"", 0, "", 4693, "discretize field"},
        {"AGE", 0, "", 4541, "0"},
        {"AGE", -5, "AGE_Q", 4541, "-5"},
        {"AGE", 1, "", 4692, ""},
    };
    for (const auto& [field, quantiles, newField, expected, ins] : refused) {
        EXPECT_EQ(make4(field, quantiles, newField).first, -1);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(insert(), ins);
    }
    const auto [rc, diq] = make4("AGE", 4, "AGE_Q");
    ASSERT_EQ(rc, 0);
    ASSERT_NE(diq, nullptr);
    EXPECT_EQ(diq->getOutputType(), 0);
    EXPECT_EQ(memberPart(*diq), (Lines{"AGE", "4", "AGE_Q"}));
    std::string name, server, database, ts, is, in, os, on, comment, field, newField;
    ZYRMiningBase* owner = nullptr;
    ZYR_OutputOption option = 9;
    // Starts at 0, so the 4 in the comparison below must have come from get().
    long quantiles = 0;
    EXPECT_EQ(diq->get(name, owner, server, database, ts, is, in, os, on, option, comment, field,
                       quantiles, newField),
              0);
    EXPECT_EQ(field + "|" + std::to_string(quantiles) + "|" + newField, "AGE|4|AGE_Q");
    // Everything get() returned goes back in unchanged except the number, which is 0. The refusal
    // is therefore due to the number, and the object keeps its 4.
    EXPECT_EQ(diq->update(name, server, database, ts, is, in, os, on, option, comment, field, 0,
                          newField),
              -1);
    EXPECT_EQ(diq->own().quantiles, 4);

    std::ostringstream out;
    testing::internal::CaptureStdout();
    out << *diq;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.str(), label("additional parameter:") + "\n" + label("input field name:") +
                             "AGE\n" + label("# of quantiles:") + "4\n" + label("new field name:") +
                             "AGE_Q\n\n");

    // Letters where the number stands read as 0, which the check refuses.
    std::string text = saved(*diq);
    EXPECT_EQ(text.substr(text.size() - 14), "\n\nAGE\n4\nAGE_Q\n");
    EXPECT_EQ(diq->deleteObject(), 0);
    // The text ends in "4", a line break, "AGE_Q" and a line break, 1 + 1 + 5 + 1 = 8 characters,
    // so this position is the 4 itself.
    text.replace(text.size() - 8, 1, "x");
    std::istringstream bad(text);
    EXPECT_EQ(DIQ::load(bad, base_), -1);
    EXPECT_EQ(number(), 4541);
    EXPECT_EQ(count(20), 0);
}

// A data object over a database table whose catalog is not read.
ZYRData* tableData(ZYRMiningBase* base, const std::string& name, const std::string& database,
                   const std::string& schema, const std::string& table) {
    short rc = 0;
    ZYRVantraTable vt(rc, database, schema, table, ZYRDataFieldSet{});
    ZYRDataTable dt(rc, &vt, {});
    ZYRData* data = nullptr;
    // An EXPECT and not an ASSERT, because googletest's ASSERT macros return without a value and
    // cannot stand in a function that returns a pointer.
    EXPECT_EQ(ZYRData::createObject(name, base, dt, 0, data), 0);
    return data;
}

TEST_F(ProcessingMembers, EncodeNonvalidValues) {
    // The last setting, the new field name, may be empty. It still gets its own line, so the
    // member part has six lines in any case.
    const ENV::Own own{"x", "ZYRTEST", "E", "v", "OTHER", ""};
    ENV* env = make<ENV>(own);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(memberPart(*env), (Lines{"x", "ZYRTEST", "E", "v", "OTHER", ""}));

    // With nothing filled in, the field to check is reported first. In the last row the
    // expected-values table is the output table ZYRTEST.OUT, which is refused with option 1.
    const std::vector<std::tuple<ENV::Own, ZYR_OutputOption, long, std::string>> refused = {
        {{"", "", "", "", "", ""}, 0, 4693, "field to check"},
        {{"x", "", "E", "v", "O", ""}, 0, 4584, ""},
        {{"x", "S", "", "v", "O", ""}, 0, 4582, ""},
        {{"x", "S", "E", "", "O", ""}, 0, 4583, ""},
        {{"x", "S", "E", "v", "", ""}, 0, 4761, ""},
        {{"x", "ZYRTEST", "OUT", "v", "O", ""}, 1, 4696, ""},
    };
    for (const auto& [candidate, option, expected, ins] : refused) {
        ENV* out = nullptr;
        EXPECT_EQ(ENV::createObject("E2", base_, "ZYRDB", "", "", "ZYRTEST", "IN", 0, "ZYRTEST",
                                    "OUT", option, "", candidate, out),
                  -1);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(insert(), ins);
    }
    // The expected-values table equal to the output passes with option 0.
    EXPECT_NE(make<ENV>({"x", "ZYRTEST", "OUT", "v", "O", ""}, 0, "E3"), nullptr);

    // The setters of the expected-values table and of the output.
    std::ofstream(t_ + "/f.dat") << "1\n";
    std::vector<std::string> files{t_ + "/f.dat"};
    short rc = 0;
    ZYRFlatFileTable ft(rc, files);
    ZYRDataTable fdt(rc, &ft, {});
    ZYRData* flat = nullptr;
    ASSERT_EQ(ZYRData::createObject("FLAT", base_, fdt, 0, flat), 0);
    ZYRData* other = tableData(base_, "ODB", "ZYRDBOTHER", "S", "T");
    ZYRData* asOutput = tableData(base_, "ASOUT", "ZYRDB", "ZYRTEST", "OUT");
    ZYRData* good = tableData(base_, "GOOD", "ZYRDB", "S9", "EXP");
    // Two kinds of data object that do not fit: one over a flat file (4712) and one over a table
    // in another database (4718). Both are answered with -2, while a clash with the output gives
    // -1.
    EXPECT_EQ(env->setExpectedValuesData(*flat), -2);
    EXPECT_EQ(number(), 4712);
    EXPECT_EQ(env->setExpectedValuesData(*other), -2);
    EXPECT_EQ(number(), 4718);
    // Switches to option 1. With option 0 the clash tested next would be allowed, as the creation
    // of "E3" shows.
    EXPECT_EQ(env->update("M", "ZYRDB", "", "", "ZYRTEST", "IN", 0, "ZYRTEST", "OUT", 1, "", own),
              0);
    EXPECT_EQ(env->setExpectedValuesData(*asOutput), -1);
    EXPECT_EQ(number(), 4696);
    EXPECT_EQ(env->own().expectedName, "E");
    // Cleared after the data objects have been created, so the 1 found below can come only from
    // the setter.
    base_->setChangeBit(0);
    EXPECT_EQ(env->setExpectedValuesData(*good), 0);
    EXPECT_EQ(env->own().expectedSchema + "." + env->own().expectedName, "S9.EXP");
    EXPECT_EQ(base_->queryChange(), 1);
    // The same rule from the other side: the table S9.EXP now holds the expected values, so it
    // cannot become the output, and the output name stays as it was.
    ZYRData* onExpected = tableData(base_, "ONEXP", "ZYRDB", "S9", "EXP");
    EXPECT_EQ(env->setOutputData(*onExpected), -1);
    EXPECT_EQ(number(), 4696);
    EXPECT_EQ(env->getOutputName(), "OUT");

    std::ostringstream out;
    testing::internal::CaptureStdout();
    out << *env;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.str(), label("additional parameter:") + "\n" + label("input field name:") +
                             "x\n" + label("expected values schema:") + "S9\n" +
                             label("expected values data source:") + "EXP\n" +
                             label("expected values field:") + "v\n" + label("encoding value:") +
                             "OTHER\n" + label("new field name:") + "\n\n");

    // Export: two lines under the class's key; an import reads edited ones.
    ASSERT_EQ(base_->save(), 0);
    const std::string dir = t_ + "/port";
    fs::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "x"), 0) << number();
    std::string des = read(dir + "/x.des");
    // The search for the two lines starts at this key, so they are found in this class's section
    // and not in an earlier one.
    const auto key = des.find("#zyr-encode-nonvalid-values-objects_v6\n");
    ASSERT_NE(key, std::string::npos) << des;
    const auto lines = des.find("S9\nEXP\n", key);
    ASSERT_NE(lines, std::string::npos) << des;
    // 7 is the length of "S9", "EXP" and their two line breaks. The new text may be longer because
    // it is still two lines.
    des.replace(lines, 7, "S8\nEXP8\n");
    std::ofstream(dir + "/x.des", std::ios::trunc) << des;
    // A second, empty base takes the import, so the objects still in base_ cannot get in its way.
    ZYRMiningBase* target = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", target), 0);
    ASSERT_EQ(target->import(dir, "x"), 0) << number();
    ENV* imported = nullptr;
    ASSERT_EQ(target->getElement("M", imported), 0);
    ASSERT_NE(imported, nullptr);
    // S8.EXP8 exists only in the edited description file, which proves that the import takes
    // schema and name from there.
    EXPECT_EQ(imported->own().expectedSchema + "." + imported->own().expectedName, "S8.EXP8");
    delete target;
}

TEST_F(ProcessingMembers, DiscretizationUsingRanges) {
    // Spreads the struct over the single arguments of createObject, so the rows below can be
    // written as plain settings.
    auto make4 = [&](const DUR::Own& o, ZYR_OutputOption option, const std::string& name) {
        DUR* out = nullptr;
        const short rc =
            DUR::createObject(name, base_, "ZYRDB", "", "", "ZYRTEST", "IN", "ZYRTEST", "OUT",
                              option, "", o.inputField, o.rangeSchema, o.rangeName, o.boundaryField,
                              o.flagField, o.valueField, o.newField, out);
        return std::make_pair(rc, out);
    };
    // Each setting has its own number, except the new field name, which may be empty as the
    // creations below show. The last row names the output table as the range table with option 1.
    const std::vector<std::tuple<DUR::Own, ZYR_OutputOption, long, std::string>> refused = {
        {{"", "", "", "", "", "", ""}, 0, 4693, "discretize field"},
        {{"I", "", "R", "B", "F", "V", ""}, 0, 4565, ""},
        {{"I", "S", "", "B", "F", "V", ""}, 0, 4561, ""},
        {{"I", "S", "R", "", "F", "V", ""}, 0, 4562, ""},
        {{"I", "S", "R", "B", "", "V", ""}, 0, 4563, ""},
        {{"I", "S", "R", "B", "F", "", ""}, 0, 4564, ""},
        {{"I", "ZYRTEST", "OUT", "B", "F", "V", ""}, 1, 4696, ""},
    };
    for (const auto& [candidate, option, expected, ins] : refused) {
        EXPECT_EQ(make4(candidate, option, "D2").first, -1);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(insert(), ins);
    }
    // The same clash passes with option 2.
    EXPECT_EQ(make4({"I", "ZYRTEST", "OUT", "B", "F", "V", ""}, 2, "D3").first, 0);

    // Line 1014: seven lines, the last one empty.
    const auto [rc, dur] =
        make4({"INCOME", "RANGES", "INCOME_RANGES", "LOW", "FLAG", "LEVEL", ""}, 1, "M");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(memberPart(*dur),
              (Lines{"INCOME", "RANGES", "INCOME_RANGES", "LOW", "FLAG", "LEVEL", ""}));
    // The object was created with option 1 and still reports output type 0, so the two values must
    // not be mixed up.
    EXPECT_EQ(dur->getOutputType(), 0);

    ZYRData* other = tableData(base_, "ODB", "ZYRDBOTHER", "S", "T");
    ZYRData* asOutput = tableData(base_, "ASOUT", "ZYRDB", "ZYRTEST", "OUT");
    ZYRData* good = tableData(base_, "GOOD", "ZYRDB", "S9", "RNG");
    EXPECT_EQ(dur->setRangeData(*other), -2);
    EXPECT_EQ(number(), 4718);
    // No update is needed before this call, because the object was created with option 1, for
    // which the clash is refused. The range table keeps its old name.
    EXPECT_EQ(dur->setRangeData(*asOutput), -1);
    EXPECT_EQ(number(), 4696);
    EXPECT_EQ(dur->own().rangeName, "INCOME_RANGES");
    // Same order as for the expected-values table: the bit is cleared once the data objects exist,
    // so the setter alone accounts for the 1.
    base_->setChangeBit(0);
    EXPECT_EQ(dur->setRangeData(*good), 0);
    EXPECT_EQ(dur->own().rangeSchema + "." + dur->own().rangeName, "S9.RNG");
    EXPECT_EQ(base_->queryChange(), 1);
    // S9.RNG has just become the range table, so a data object over the same table is refused as
    // output.
    ZYRData* onRange = tableData(base_, "ONRNG", "ZYRDB", "S9", "RNG");
    EXPECT_EQ(dur->setOutputData(*onRange), -1);
    EXPECT_EQ(number(), 4696);

    std::ostringstream out;
    testing::internal::CaptureStdout();
    out << *dur;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.str(), label("additional parameter:") + "\n" + label("input field name:") +
                             "INCOME\n" + label("range schema name:") + "S9\n" +
                             label("range data source name:") + "RNG\n" +
                             label("range boundary field:") + "LOW\n" + label("range flag field:") +
                             "FLAG\n" + label("range value field:") + "LEVEL\n" +
                             label("new field name:") + "\n\n");

    // Export and an import whose description lines are empty: 4565.
    ASSERT_EQ(base_->save(), 0);
    const std::string dir = t_ + "/port";
    fs::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "x"), 0) << number();
    std::string des = read(dir + "/x.des");
    const auto key = des.find("#zyr-discretization-using-ranges-objects_v6\n");
    ASSERT_NE(key, std::string::npos) << des;
    const auto at = des.find("S9\nRNG\n", key);
    ASSERT_NE(at, std::string::npos) << des;
    // Two empty lines take the place of the two filled ones, so the lines that follow keep their
    // position and only schema and name are lost.
    des.replace(at, 7, "\n\n");
    std::ofstream(dir + "/x.des", std::ios::trunc) << des;
    ZYRMiningBase* target = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", target), 0);
    // The import applies the same check as a creation: the empty schema is met first and gives
    // 4565, as in the second row of the table above.
    EXPECT_LT(target->import(dir, "x"), 0);
    EXPECT_EQ(number(), 4565);
    delete target;
}

} // namespace
