// Filter records, join, group, filter fields, filter by a value set and map
// values in local mode: their member lines in the parameter file and the
// mining-base text, their checks, the setters of their second tables, the
// export description lines, and the tagged section of data-preparation
// settings in the current and the old format.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRCopyRecordsToFile.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "api/prep/ZYRFilterFields.h"
#include "api/prep/ZYRFilterRecords.h"
#include "api/prep/ZYRFilterRecordsUsingAValueSet.h"
#include "api/prep/ZYRGetRandomSample.h"
#include "api/prep/ZYRGroupRecords.h"
#include "api/prep/ZYRJoinDataSources.h"
#include "api/prep/ZYRMapValues.h"
#include "api/prep/ZYRProcessingTestSupport.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace zyrprep_test;
using FRD = ZYRFilterRecords;
using JDS = ZYRJoinDataSources;
using GRP = ZYRGroupRecords;
using FFD = ZYRFilterFields;
using FRU = ZYRFilterRecordsUsingAValueSet;
using MVL = ZYRMapValues;
using DRN = ZYRDiscardRecordsWithMissingValues;
using GRS = ZYRGetRandomSample;
using CRF = ZYRCopyRecordsToFile;

// A data object over a database table whose catalog is not read.
ZYRData* tableData(ZYRMiningBase* base, const std::string& name, const std::string& database,
                   const std::string& schema, const std::string& table) {
    // The constructors write their return code to rc, which is not examined here; the check is on
    // createObject alone. It is an EXPECT because the ASSERT macros of GoogleTest return without a
    // value and so cannot be used in a function that returns a pointer.
    short rc = 0;
    ZYRVantraTable vt(rc, database, schema, table, ZYRDataFieldSet{});
    ZYRDataTable dt(rc, &vt, {});
    ZYRData* data = nullptr;
    EXPECT_EQ(ZYRData::createObject(name, base, dt, 0, data), 0);
    return data;
}

// Fixture for the tests below. It adds the loaders of the nine classes used here to the common
// fixture. DRN, GRS and CRF are needed because TaggedSection mixes them with FRD in one section
// and CopyRecordsToFileObject loads CRF texts.
class ProcessingSettings2 : public ProcessingFixture {
protected:
    ProcessingSettings2() : ProcessingFixture("zyrprocs2") {}
    void registerMembers() override {
        FRD::registerLoaders();
        JDS::registerLoaders();
        GRP::registerLoaders();
        FFD::registerLoaders();
        FRU::registerLoaders();
        MVL::registerLoaders();
        DRN::registerLoaders();
        GRS::registerLoaders();
        CRF::registerLoaders();
    }
};

} // namespace

// Each object is created with known values, and its member part is compared line by line. A list
// is written as its count followed by its entries, so a change of order or a lost count line shows
// up as a shifted line.
TEST_F(ProcessingSettings2, ParameterFileMemberParts) {
    FRD* frd = make<FRD>("cyl = 6\nAND mpg > 19", 0, "FRD");
    ASSERT_NE(frd, nullptr);
    // The first line is the length of the condition in characters, line breaks included: 7 for
    // "cyl = 6", 1 for the line feed and 12 for "AND mpg > 19" make 20.
    EXPECT_EQ(memberPart(*frd), (Lines{"20", "cyl = 6", "AND mpg > 19"}));
    JDS* jds = make<JDS>({"ZYRTEST", "PLANTS", {{"Plant", "Plant"}}}, 0, "JDS");
    ASSERT_NE(jds, nullptr);
    // Schema and name of the second table come first, then the number of pairs, then two lines for
    // each pair: the field of table 1 and the field of table 2.
    EXPECT_EQ(memberPart(*jds), (Lines{"ZYRTEST", "PLANTS", "1", "Plant", "Plant"}));
    GRP* grp = make<GRP>({{}, {"Species"}}, 0, "GRP");
    ASSERT_NE(grp, nullptr);
    // Two lists follow each other: aggregation pairs, then grouping fields. An empty first list
    // still writes its count 0, so that a reader knows where the second list starts.
    EXPECT_EQ(memberPart(*grp), (Lines{"0", "1", "Species"}));
    GRP* grp2 =
        make<GRP>({{{"AVG(\"Sepal.Length\")", "SL"}, {"COUNT(*)", "N"}}, {"Species"}}, 0, "GRP2");
    ASSERT_NE(grp2, nullptr);
    // The first count is the number of pairs, not of lines: 2 pairs take 4 lines, and the count 1
    // of the grouping fields comes after them.
    EXPECT_EQ(memberPart(*grp2),
              (Lines{"2", "AVG(\"Sepal.Length\")", "SL", "COUNT(*)", "N", "1", "Species"}));
    FFD* ffd = make<FFD>({1, {"mpg", "cyl"}}, 0, "FFD");
    ASSERT_NE(ffd, nullptr);
    // The flag comes before the count. Here they are 1 and 2, in the next object 2 and 1, so
    // swapping the two lines would fail in both cases.
    EXPECT_EQ(memberPart(*ffd), (Lines{"1", "2", "mpg", "cyl"}));
    FFD* ffd2 = make<FFD>({2, {"mpg"}}, 0, "FFD2");
    ASSERT_NE(ffd2, nullptr);
    EXPECT_EQ(memberPart(*ffd2), (Lines{"2", "1", "mpg"}));
    FRU* fru = make<FRU>({0, "CUSTNO", "SALES", "GOODCUST", "ID"}, 0, "FRU");
    ASSERT_NE(fru, nullptr);
    EXPECT_EQ(memberPart(*fru), (Lines{"0", "CUSTNO", "SALES", "GOODCUST", "ID"}));
    MVL* mvl = make<MVL>({1, "gear", "ZYRTEST", "GEARS", "g", "name", ""}, 0, "MVL");
    ASSERT_NE(mvl, nullptr);
    // An empty new field name is allowed and keeps its own line, so the part has seven lines
    // whether or not a name is given.
    EXPECT_EQ(memberPart(*mvl), (Lines{"1", "gear", "ZYRTEST", "GEARS", "g", "name", ""}));
    // A blank condition is a condition.
    FRD* blank = make<FRD>(" ", 0, "FRD2");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(memberPart(*blank), (Lines{"1", " "}));
}

// Checks the end of each saved text first and the reloaded values afterwards. The values are
// chosen at the edges: a condition of three lines, repeated and blank field names, and flags such
// as 7 and 5 that are stored without a range check.
TEST_F(ProcessingSettings2, MiningBaseTextsRoundTrip) {
    struct Row {
        const char* what;
        std::function<ZYRProcessingSettings*()> make;
        Lines member;
    };
    // Each row saves, loads and saves again byte for byte; the member part
    // starts with the empty additional-parameter line.
    FRD* frd = make<FRD>("a\nb\nc", 0, "FRD");
    JDS* jds = make<JDS>({"S2", "T2", {{"a", "b"}, {"c", "d"}}}, 0, "JDS");
    GRP* grp = make<GRP>({{{"SUM(x)", "S"}}, {"g1", "g2"}}, 0, "GRP");
    FFD* ffd = make<FFD>({0, {"a", "a", " "}}, 0, "FFD");
    FRU* fru = make<FRU>({7, "f", "S", "V", "v"}, 0, "FRU");
    MVL* mvl = make<MVL>({5, "f", "S", "M", "l", "v", "n"}, 0, "MVL");
    ASSERT_TRUE(frd && jds && grp && ffd && fru && mvl);
    // Takes the last n lines of a saved text. The text must have at least n lines, and n counts
    // the empty additional-parameter line together with the member part.
    const auto tail = [&](const std::string& text, std::size_t n) {
        Lines all = lines(text);
        return Lines(all.end() - static_cast<long>(n), all.end());
    };
    // The count 5 is three letters and two line feeds. It covers the whole condition, so the
    // reader can tell where a condition of several lines ends.
    EXPECT_EQ(tail(saved(*frd), 5), (Lines{"", "5", "a", "b", "c"}));
    EXPECT_EQ(tail(saved(*jds), 8), (Lines{"", "S2", "T2", "2", "a", "b", "c", "d"}));
    EXPECT_EQ(tail(saved(*grp), 7), (Lines{"", "1", "SUM(x)", "S", "2", "g1", "g2"}));
    // Field names are neither made unique nor trimmed: the second "a" and the single blank count
    // towards the 3 and have to come back after the load.
    EXPECT_EQ(tail(saved(*ffd), 6), (Lines{"", "0", "3", "a", "a", " "}));
    EXPECT_EQ(tail(saved(*fru), 6), (Lines{"", "7", "f", "S", "V", "v"}));
    EXPECT_EQ(tail(saved(*mvl), 8), (Lines{"", "5", "f", "S", "M", "l", "v", "n"}));
    // The line before each member part is the table-space line (empty
    // here), so the member part is exactly the lines above.
    FRD* f2 = roundTrip(frd);
    // From here on only the pointer returned by roundTrip is used. The object passed in does not
    // stay in the mining base: in CopyRecordsToFileObject the count is 0 again once the returned
    // object alone has been deleted.
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->own(), "a\nb\nc");
    JDS* j2 = roundTrip(jds);
    ASSERT_NE(j2, nullptr);
    EXPECT_EQ(j2->own().fieldPairs.size(), 2u);
    GRP* g2 = roundTrip(grp);
    ASSERT_NE(g2, nullptr);
    FFD* d2 = roundTrip(ffd);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->own().fieldNames, (Lines{"a", "a", " "}));
    FRU* u2 = roundTrip(fru);
    ASSERT_NE(u2, nullptr);
    EXPECT_EQ(u2->own().keepRecordType, 7);
    MVL* m2 = roundTrip(mvl);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->own().valueMappingType, 5);
}

// Follows one condition through the counted form, the text form with its marker, the plain line,
// the old format, and an export with import. The saved text of a real object supplies the lines
// before the member part, so that the rows vary the condition alone.
TEST_F(ProcessingSettings2, FilterRecordsTextForms) {
    FRD* frd = make<FRD>("cyl = 6\nAND mpg > 19", 0, "F");
    ASSERT_NE(frd, nullptr);
    const std::string text = saved(*frd);
    const std::string counted = "\n\n20\ncyl = 6\nAND mpg > 19\n";
    ASSERT_EQ(text.substr(text.size() - counted.size()), counted);
    // Keeps the two line feeds at the start of counted and drops the rest. counted has 26
    // characters, so 24 are cut off and head ends exactly where the first line of a member part
    // begins.
    const std::string head = text.substr(0, text.size() - counted.size() + 2);
    // Frees the name F, since each row below loads an object of that name again.
    EXPECT_EQ(frd->deleteObject(), 0);

    struct Row {
        const char* what;
        std::string member;
        short rc;
        long msg;
        std::string condition;
    };
    // The first line decides the form. A number is a character count, the marker is followed by
    // the number of line breaks (2 for the three lines x, y and z), and other text is the
    // condition itself. A count larger than the remaining text gives -3, while an empty condition
    // gives -1 with the same number 4651 that creation reports. The count 5000000000 does not fit
    // into 32 bits and must be refused like 99.
    const std::vector<Row> rows = {
        {"counted", "20\ncyl = 6\nAND mpg > 19\n", 0, 0, "cyl = 6\nAND mpg > 19"},
        {"text form", "#zyr-v6-Text-Format\n2\nx\ny\nz\n", 0, 0, "x\ny\nz"},
        {"plain line", "cyl = 4\n", 0, 0, "cyl = 4"},
        {"count beyond the text", "99\ncyl = 6\n", -3, 4703, ""},
        {"huge count", "5000000000\ncyl = 6\n", -3, 4703, ""},
        {"count 0", "0\n", -1, 4651, ""},
        {"empty line", "\n", -1, 4651, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::istringstream in(head + row.member);
        EXPECT_EQ(FRD::load(in, base_), row.rc);
        // The message number has to be read before the exception is cleared below. The clear comes
        // after the lookup, so nothing raised by the load or by the lookup is left for the next
        // row.
        EXPECT_EQ(number(), row.msg);
        FRD* loaded = nullptr;
        base_->getElement("F", loaded);
        ZYRException::clear(ZYRBase::pcvException);
        if (row.rc < 0) {
            // A failed load must leave neither an element named F nor a counted object of class
            // 31; otherwise the next row would meet a name already in use.
            EXPECT_EQ(loaded, nullptr);
            EXPECT_EQ(count(31), 0);
            continue;
        }
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->own(), row.condition);
        EXPECT_EQ(loaded->deleteObject(), 0);
    }

    // The old format: a short condition fails the stream (1007).
    const std::string common =
        "Old\n2\nZYRDB\n\nFilterRecords\nZYRTEST\nIN\n0\nZYRTEST\nOUT\n3\n0\n"
        "x\n\n\n";
    // The same counted member parts as in the current format, now behind the common lines of the
    // old one. The count 99 gives 1007 here instead of 4703, though the return code is -3 in both.
    for (const auto& [member, rc, msg] :
         std::vector<std::tuple<std::string, short, long>>{{"20\ncyl = 6\nAND mpg > 19\n", 0, 0},
                                                           {"99\ncyl = 6\n", -3, 1007},
                                                           {"5000000000\ncyl\n", -3, 1007}}) {
        // The old reader takes a ZYRIFStream, which is opened by path, so the text goes through a
        // file that is rewritten for each row.
        write(t_ + "/old.txt", common + member);
        ZYRException* failure = nullptr;
        ZYRIFStream in(t_ + "/old.txt", "", failure);
        EXPECT_EQ(FRD::loadV1(in, base_), rc) << member;
        EXPECT_EQ(number(), msg) << member;
        in.close();
        ZYRException::clear(ZYRBase::pcvException);
        FRD* old = nullptr;
        base_->getElement("Old", old);
        // The object exists exactly when the load returned 0. It is deleted again so that the name
        // Old is free on the next pass.
        EXPECT_EQ(old != nullptr, rc == 0);
        if (old != nullptr) {
            EXPECT_EQ(old->own(), "cyl = 6\nAND mpg > 19");
            EXPECT_EQ(old->deleteObject(), 0);
        }
    }

    // An export writes the text form: marker, line-break count, the lines.
    FRD* again = make<FRD>("cyl = 6\nAND mpg > 19", 0, "F");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(base_->save(), 0);
    const std::string dir = t_ + "/port";
    fs::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "x"), 0) << number();
    const std::string exported = read(dir + "/x.mnb");
    // The marker is followed by 1, the line breaks between two lines, where the saved form has 20,
    // the characters. The two leading line feeds make sure that the marker stands directly after
    // an empty line.
    EXPECT_NE(exported.find("\n\n#zyr-v6-Text-Format\n1\ncyl = 6\nAND mpg > 19\n"),
              std::string::npos)
        << exported;
    ZYRMiningBase* target = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", target), 0);
    ASSERT_EQ(target->import(dir, "x"), 0) << number();
    FRD* imported = nullptr;
    ASSERT_EQ(target->getElement("F", imported), 0);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->own(), "cyl = 6\nAND mpg > 19");
    // The imported object belongs to this second mining base, so its pointer is not used after
    // this line.
    delete target;
}

// Each refused row fills in one value more than the row before it, while later values are often
// still missing. The expected number therefore also fixes the order in which the checks run, not
// only that they exist.
TEST_F(ProcessingSettings2, Checks) {
    struct Row {
        const char* what;
        std::function<bool()> create;
        long number;
        std::string insert;
    };
    // Creation is wrapped in functions, so that it happens inside the loop and the message read
    // afterwards belongs to that row.
    const auto refused = [&](auto* object) { return object == nullptr; };
    const std::vector<Row> rows = {
        {"FRD empty", [&] { return refused(make<FRD>("", -1)); }, 4651, ""},
        {"JDS schema 2",
         [&] {
             // Schema, name and pairs are all missing, and 4706 shows that the schema is checked
             // first. With the schema given, the next row reaches 4707 for the name, and the one
             // after it 4621 for the pairs.
             return refused(make<JDS>({"", "", {}}, -1));
         },
         4706, ""},
        {"JDS name 2",
         [&] {
             return refused(make<JDS>({"S", "", {}}, -1));
         },
         4707, ""},
        {"JDS no pairs",
         [&] {
             return refused(make<JDS>({"S", "T", {}}, -1));
         },
         4621, ""},
        {"JDS second name",
         [&] {
             // The first pair is complete and the second lacks a name, so the check has to go
             // through the whole list instead of stopping at the first pair.
             return refused(make<JDS>({"S", "T", {{"a", "b"}, {"c", ""}}}, -1));
         },
         4622, ""},
        {"JDS output is the second input",
         [&] {
             // The output table of the objects made here is ZYRTEST.OUT. With option 1 the second
             // input may not be that same table; with option 2 the same names are accepted further
             // down.
             return refused(make<JDS>({"ZYRTEST", "OUT", {{"a", "b"}}}, -1, "M", 1));
         },
         4696, ""},
        {"JDS line feed",
         [&] {
             // Names are stored one to a line, so a line feed inside a name would read back as two
             // names and shift everything after it. A filter condition may contain line feeds,
             // because its length is stored in front of it.
             return refused(make<JDS>({"S", "T", {{"a\nb", "b"}}}, -1));
         },
         1017, ""},
        {"GRP empty expression first",
         [&] {
             // The grouping fields are missing too, which alone would give 4601. The answer 4691
             // shows that the aggregation pairs are checked before the grouping fields.
             return refused(make<GRP>({{{"", "x"}}, {}}, -1));
         },
         4691, ""},
        {"GRP both empty",
         [&] {
             // With both halves of the pair empty the number is still 4691, so the expression is
             // checked before the new name.
             return refused(make<GRP>({{{"", ""}}, {"g"}}, -1));
         },
         4691, ""},
        {"GRP new name",
         [&] {
             return refused(make<GRP>({{{"e", ""}}, {}}, -1));
         },
         4692, ""},
        {"GRP no fields",
         [&] {
             // An empty list of aggregations is no error in itself; it is the empty list of
             // grouping fields that is refused.
             return refused(make<GRP>({{}, {}}, -1));
         },
         4601, ""},
        {"GRP empty field",
         [&] {
             return refused(make<GRP>({{}, {"g", ""}}, -1));
         },
         4602, ""},
        {"GRP line feed",
         [&] {
             return refused(make<GRP>({{}, {"g\n"}}, -1));
         },
         1017, ""},
        {"FFD no fields",
         [&] {
             return refused(make<FFD>({1, {}}, -1));
         },
         4511, ""},
        {"FFD empty field",
         [&] {
             return refused(make<FFD>({1, {"a", ""}}, -1));
         },
         4512, ""},
        {"FFD line feed",
         [&] {
             return refused(make<FFD>({1, {"a\n"}}, -1));
         },
         1017, ""},
        {"FRU field",
         [&] {
             // 4693 is shared with the map values class, so the inserted text tells which field is
             // meant: "field to filter" here, "field to map" there. The other rows expect an empty
             // insert.
             return refused(make<FRU>({1, "", "", "", ""}, -1));
         },
         4693, "field to filter"},
        {"FRU schema",
         [&] {
             return refused(make<FRU>({1, "f", "", "", ""}, -1));
         },
         4593, ""},
        {"FRU name",
         [&] {
             return refused(make<FRU>({1, "f", "S", "", ""}, -1));
         },
         4591, ""},
        {"FRU value field",
         [&] {
             return refused(make<FRU>({1, "f", "S", "V", ""}, -1));
         },
         4592, ""},
        {"FRU output is the value set",
         [&] {
             return refused(make<FRU>({1, "f", "ZYRTEST", "OUT", "v"}, -1, "M", 1));
         },
         4696, ""},
        {"FRU line feed",
         [&] {
             return refused(make<FRU>({1, "f", "S", "V", "v\n"}, -1));
         },
         1017, ""},
        {"MVL field",
         [&] {
             return refused(make<MVL>({1, "", "", "", "", "", ""}, -1));
         },
         4693, "field to map"},
        {"MVL schema",
         [&] {
             return refused(make<MVL>({1, "f", "", "", "", "", ""}, -1));
         },
         4686, ""},
        {"MVL name",
         [&] {
             return refused(make<MVL>({1, "f", "S", "", "", "", ""}, -1));
         },
         4683, ""},
        {"MVL lookup",
         [&] {
             return refused(make<MVL>({1, "f", "S", "M", "", "", ""}, -1));
         },
         4684, ""},
        {"MVL value",
         [&] {
             // The new field name is empty as well, but 4685 is for the value field. An empty new
             // name alone is accepted, as V1 below shows.
             return refused(make<MVL>({1, "f", "S", "M", "l", "", ""}, -1));
         },
         4685, ""},
        {"MVL output is the mapping",
         [&] {
             return refused(make<MVL>({1, "f", "ZYRTEST", "OUT", "l", "v", ""}, -1, "M", 1));
         },
         4696, ""},
        {"MVL line feed",
         [&] {
             return refused(make<MVL>({1, "f", "S", "M", "l", "v", "n\n"}, -1));
         },
         1017, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Must come first in the loop body: it makes the object, and number() and insert() report
        // on what that attempt left behind.
        EXPECT_TRUE(row.create());
        EXPECT_EQ(number(), row.number);
        EXPECT_EQ(insert(), row.insert);
    }
    // One class number for each of the six classes under test. A refused creation must not leave a
    // registered object behind.
    for (ZYR_MiningClass cls : {31, 28, 26, 17, 25, 33})
        EXPECT_EQ(count(cls), 0);

    // What passes: another case or schema, options 0 and 2, two pairs with
    // one new name, a blank field name, lookup equal to value field, and
    // the values stored unchecked.
    EXPECT_NE(make<JDS>({"ZYRTEST", "out", {{"a", "b"}}}, 0, "J1", 1), nullptr);
    // The comparison with the output table is exact: a schema or name that differs in letter case
    // alone counts as another table. The accepted objects stay registered side by side, which is
    // why each has a name of its own.
    EXPECT_NE(make<JDS>({"zyrtest", "OUT", {{"a", "b"}}}, 0, "J2", 1), nullptr);
    EXPECT_NE(make<JDS>({"ZYRTEST", "OUT", {{"a", "b"}}}, 0, "J3", 2), nullptr);
    EXPECT_NE(make<GRP>({{{"a", "N"}, {"b", "N"}}, {"g"}}, 0, "G1"), nullptr);
    EXPECT_NE(make<FFD>({2, {" "}}, 0, "D1"), nullptr);
    EXPECT_NE(make<FRU>({7, "f", "ZYRTEST", "out", "v"}, 0, "U1", 1), nullptr);
    EXPECT_NE(make<MVL>({5, "f", "S", "M", "x", "x", ""}, 0, "V1"), nullptr);

    // ZYR_BIN_DIR must be set to the directory that holds zyr.cat before this test runs.
    const std::string cat = std::string(std::getenv("ZYR_BIN_DIR")) + "/zyr.cat";
    // Looks for a text that is not empty under each number in set 2 of the catalogue. The list
    // also has numbers that no row above raises, such as 4510 and 4703.
    for (long n : {4510L, 4511L, 4512L, 4590L, 4591L, 4592L, 4593L, 4600L, 4601L, 4602L, 4620L,
                   4621L, 4622L, 4650L, 4651L, 4680L, 4683L, 4684L, 4685L, 4686L, 4703L})
        EXPECT_NE(ZYRMessageCatalogue::lookupInSet(cat, 2, n), "") << n;
}

// The three classes name their second table differently but follow the same rules, so one loop
// drives all of them through small adapters. The refused calls come first, while the object still
// has its starting values S2.T2 and ZYRTEST.OUT.
TEST_F(ProcessingSettings2, SecondTableSetters) {
    std::ofstream(t_ + "/f.dat") << "1\n";
    std::vector<std::string> files{t_ + "/f.dat"};
    short rc = 0;
    ZYRFlatFileTable ft(rc, files);
    ZYRDataTable fdt(rc, &ft, {});
    ZYRData* flat = nullptr;
    ASSERT_EQ(ZYRData::createObject("FLAT", base_, fdt, 0, flat), 0);
    // Differs from the objects in its database, ZYRDBT instead of ZYRDB, and serves the refusal
    // with 4718.
    ZYRData* other = tableData(base_, "ODB", "ZYRDBT", "S", "T");
    ZYRData* good = tableData(base_, "GOOD", "ZYRDB", "S9", "T9");
    // Describes the same table as the output of the three objects, so it can be refused as a
    // second table under option 1.
    ZYRData* sameAsOut = tableData(base_, "ASOUT", "ZYRDB", "ZYRTEST", "OUT");

    JDS* jds = make<JDS>({"S2", "T2", {{"a", "b"}}}, 0, "J", 1);
    FRU* fru = make<FRU>({1, "f", "S2", "T2", "v"}, 0, "U", 1);
    MVL* mvl = make<MVL>({1, "f", "S2", "T2", "l", "v", ""}, 0, "V", 1);
    ASSERT_TRUE(jds && fru && mvl);

    struct Row {
        const char* what;
        ZYRProcessingSettings* object;
        // The setters have different names, so each row wraps its own. The function after it reads
        // the second table back as "schema.name" for the comparison.
        std::function<short(ZYRData&)> setSecond;
        std::function<std::string()> second;
    };
    const std::vector<Row> rows = {
        {"JDS", jds, [&](ZYRData& d) { return jds->setInput2Data(d); },
         [&] { return jds->own().inputSchema2 + "." + jds->own().inputName2; }},
        {"FRU", fru, [&](ZYRData& d) { return fru->setMatchingValuesData(d); },
         [&] { return fru->own().matchingValuesSchema + "." + fru->own().matchingValuesName; }},
        {"MVL", mvl, [&](ZYRData& d) { return mvl->setMappingData(d); },
         [&] { return mvl->own().mappingSchema + "." + mvl->own().mappingName; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts each row with a clear change bit. It must still be 0 after the five refused calls
        // and 1 after the first success.
        base_->setChangeBit(0);
        // A flat file and a table of another database are refused with -2, by the setter of the
        // second table as well as by that of the output. The clash with the output table gives -1.
        EXPECT_EQ(row.setSecond(*flat), -2);
        EXPECT_EQ(number(), 4712);
        EXPECT_EQ(row.object->setOutputData(*flat), -2);
        EXPECT_EQ(number(), 4712);
        EXPECT_EQ(row.setSecond(*other), -2);
        EXPECT_EQ(number(), 4718);
        EXPECT_EQ(row.object->setOutputData(*other), -2);
        EXPECT_EQ(number(), 4718);
        // The second table may not become the output under option 1.
        EXPECT_EQ(row.setSecond(*sameAsOut), -1);
        EXPECT_EQ(number(), 4696);
        EXPECT_EQ(row.second(), "S2.T2");
        EXPECT_EQ(row.object->getOutputName(), "OUT");
        EXPECT_EQ(base_->queryChange(), 0);

        // A success is a change of the mining base and of the object.
        EXPECT_EQ(row.setSecond(*good), 0);
        // From now on S9.T9 is the second table, so the clash test below has to use that table and
        // no longer S2.T2.
        EXPECT_EQ(row.second(), "S9.T9");
        EXPECT_EQ(base_->queryChange(), 1);
        // The output over the second table: 4696 before the base setter.
        ZYRData* onSecond = tableData(base_, std::string("ON") + row.what, "ZYRDB", "S9", "T9");
        // The rule holds in both directions: the output may not move onto the second table either.
        // The old output ZYRTEST.OUT must survive the refusal.
        EXPECT_EQ(row.object->setOutputData(*onSecond), -1);
        EXPECT_EQ(number(), 4696);
        EXPECT_EQ(row.object->getOutputSchema() + "." + row.object->getOutputName(), "ZYRTEST.OUT");
        // The name contains the row name, for example NEWJDS, because the data objects of all
        // three rows live in the same mining base.
        ZYRData* newOut = tableData(base_, std::string("NEW") + row.what, "ZYRDB", "S8", "T8");
        EXPECT_EQ(row.object->setOutputData(*newOut), 0);
        EXPECT_EQ(row.object->getOutputSchema() + "." + row.object->getOutputName(), "S8.T8");
    }
}

// Compares the complete text of the stream operators. label() fills a caption up to a fixed
// column, and the expected texts are built with it, so the test fixes captions, order and line
// ends.
TEST_F(ProcessingSettings2, PrintedForms) {
    FRD* frd = make<FRD>("x > 1", 0, "F");
    JDS* jds = make<JDS>({"S2", "T2", {{"a", "b"}}}, 0, "J");
    GRP* grp = make<GRP>({{{"SUM(x)", "S"}}, {"g1", "g2"}}, 0, "G");
    FFD* ffd = make<FFD>({1, {"a"}}, 0, "D");
    FRU* fru = make<FRU>({0, "f", "S", "V", "v"}, 0, "U");
    MVL* mvl = make<MVL>({1, "f", "S", "M", "l", "v", "n"}, 0, "V");
    ASSERT_TRUE(frd && jds && grp && ffd && fru && mvl);
    const std::string add = label("additional parameter:") + "\n";
    // A list of names has its caption on the first line only; further names stand behind an empty
    // caption, and a line with nothing but the empty caption closes the list. With g1 and g2 that
    // makes three lines. The forms that end in a single value close with an empty line instead.
    const std::vector<std::pair<std::function<void(std::ostream&)>, std::string>> rows = {
        {[&](std::ostream& o) { o << *frd; }, add + label("filtering condition:") + "x > 1\n\n"},
        {[&](std::ostream& o) { o << *jds; },
         add + label("input schema name 2:") + "S2\n" + label("input data SRC name 2:") + "T2\n" +
             label("number of field pairs:") + "1\n" + label("table 1 field name:") + "a\n" +
             label("table 2 field name:") + "b\n\n"},
        {[&](std::ostream& o) { o << *grp; },
         add + label("# of (agg., field name) pairs:") + "1\n" + label("aggregation expression:") +
             "SUM(x)\n" + label("new field name:") + "S\n" + label("number of fields:") + "2\n" +
             label("grouping field names:") + "g1\n" + label("") + "g2\n" + label("") + "\n"},
        {[&](std::ostream& o) { o << *ffd; }, add + label("keep/omit flag:") + "1\n" +
                                                  label("number of fields:") + "1\n" +
                                                  label("field names:") + "a\n" + label("") + "\n"},
        {[&](std::ostream& o) { o << *fru; },
         add + label("keep/omit flag:") + "0\n" + label("input field name:") + "f\n" +
             label("matching values schema:") + "S\n" + label("matching values data source:") +
             "V\n" + label("matching values field:") + "v\n\n"},
        {[&](std::ostream& o) { o << *mvl; },
         add + label("replace/copy type:") + "1\n" + label("input field name:") + "f\n" +
             label("mapping schema name:") + "S\n" + label("mapping data source:") + "M\n" +
             label("mapping table lookup field:") + "l\n" + label("mapping table value field:") +
             "v\n" + label("new field name:") + "n\n\n"},
    };
    for (const auto& [print, expected] : rows) {
        std::ostringstream out;
        // Keeps anything the operators might write to standard output out of the test log; the
        // captured text is dropped. GoogleTest allows one capture at a time, so it has to be ended
        // before the next row starts.
        testing::internal::CaptureStdout();
        print(out);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.str(), expected);
    }
}

// The saved text claims two pairs but holds one. The missing second pair is treated like a pair
// with empty names, so the result is -1 with 4622, not the -3 that a condition count beyond the
// text gives.
TEST_F(ProcessingSettings2, JoinPairCountBeyondTheText) {
    JDS* jds = make<JDS>({"S2", "T2", {{"a", "b"}}}, 0, "J");
    ASSERT_NE(jds, nullptr);
    std::string text = saved(*jds);
    // The name J must be free, so that the load can fail for no other reason than the pair count.
    EXPECT_EQ(jds->deleteObject(), 0);
    const std::string member = "\nS2\nT2\n1\na\nb\n";
    // Makes sure that the text really ends with these lines, because the replacement below works
    // by length from the end.
    ASSERT_EQ(text.substr(text.size() - member.size()), member);
    text.replace(text.size() - member.size(), member.size(), "\nS2\nT2\n2\na\nb\n");
    std::istringstream in(text);
    EXPECT_EQ(JDS::load(in, base_), -1);
    EXPECT_EQ(number(), 4622);
    EXPECT_EQ(count(28), 0);
}

// Edits only the description file of an export and then imports it. The changed names must appear
// in the new objects, which shows that the import takes the second table from x.des.
TEST_F(ProcessingSettings2, ValueSetAndMappingDescriptions) {
    FRU* fru = make<FRU>({1, "f", "S9", "VALS", "v"}, 0, "U");
    MVL* mvl = make<MVL>({1, "f", "S9", "MAPS", "l", "v", ""}, 0, "V");
    ASSERT_TRUE(fru && mvl);
    ASSERT_EQ(base_->save(), 0);
    const std::string dir = t_ + "/port";
    fs::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "x"), 0) << number();
    std::string des = read(dir + "/x.des");
    for (const auto& [key, lines, edited] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"#zyr-filter-records-using-a-value-set-objects_v6\n", "S9\nVALS\n", "S8\nV8\n"},
             {"#zyr-map-values-objects_v6\n", "S9\nMAPS\n", "S7\nM7\n"}}) {
        // The search for the values starts at the heading of the class, so that equal lines of an
        // earlier section are not changed by mistake. The replacement may be shorter than the
        // original, 6 characters for 8, because each pass searches the text anew.
        const auto at = des.find(key);
        ASSERT_NE(at, std::string::npos) << des;
        const auto values = des.find(lines, at);
        ASSERT_NE(values, std::string::npos) << des;
        des.replace(values, lines.size(), edited);
    }
    write(dir + "/x.des", des);
    ZYRMiningBase* target = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", "", target), 0);
    ASSERT_EQ(target->import(dir, "x"), 0) << number();
    FRU* u = nullptr;
    MVL* m = nullptr;
    ASSERT_EQ(target->getElement("U", u), 0);
    ASSERT_EQ(target->getElement("V", m), 0);
    ASSERT_TRUE(u && m);
    EXPECT_EQ(u->own().matchingValuesSchema + "." + u->own().matchingValuesName, "S8.V8");
    EXPECT_EQ(m->own().mappingSchema + "." + m->own().mappingName, "S7.M7");
    delete target;
}

// A section is a count followed by a code line and the text of an object for each entry. The texts
// come from three saved objects, which are then deleted so that their names are free for the
// loads.
TEST_F(ProcessingSettings2, TaggedSection) {
    DRN* drn = make<DRN>({"Ozone"}, 0, "D");
    FRD* frd = make<FRD>("cyl = 6\nAND mpg > 19", 0, "F");
    GRS* grs = make<GRS>(30, 0, "G");
    ASSERT_TRUE(drn && frd && grs);
    const std::string d = saved(*drn), f = saved(*frd), g = saved(*grs);
    const auto clear = [&] {
        for (const char* name : {"D", "F", "G"}) {
            // Stays null when none of the three classes has an element of this name, which is
            // normal after a partial load. The failed lookups may leave an exception, hence the
            // clear at the end.
            ZYRProcessingSettings* s = nullptr;
            for (ZYR_MiningClass cls : {21, 31, 32}) {
                ZYRMiningClass* found = nullptr;
                if (ZYRGetElement(base_, name, cls, found) == 0 && found != nullptr)
                    s = static_cast<ZYRProcessingSettings*>(found);
            }
            if (s != nullptr)
                s->deleteObject();
        }
        ZYRException::clear(ZYRBase::pcvException);
    };
    const auto load = [&](const std::string& text, bool old) {
        // Both section readers get a ZYRIFStream on a file; the flag old chooses between the two
        // formats. The exception is left in place, so that the caller can read its number.
        write(t_ + "/sec.txt", text);
        ZYRException* failure = nullptr;
        ZYRIFStream in(t_ + "/sec.txt", "", failure);
        const short rc = old ? ZYRProcessingSettings::loadHeteroV1(in, base_)
                             : ZYRProcessingSettings::loadHetero(in, base_);
        in.close();
        return rc;
    };
    const auto total = [&] { return count(21) + count(31) + count(32); };
    clear();
    ASSERT_EQ(total(), 0);

    EXPECT_EQ(load("3\nDRN\n" + d + "FRD\n" + f + "GRS\n" + g, false), 0) << number();
    EXPECT_EQ(total(), 3);
    clear();
    // With a count of 0 the reader stops before the first code, although a complete object
    // follows. A first line that is no number behaves in the same way, and both return 0.
    EXPECT_EQ(load("0\nDRN\n" + d, false), 0);
    EXPECT_EQ(load("x\nDRN\n" + d, false), 0);
    EXPECT_EQ(total(), 0);
    // An unknown code stops the section; what came before stays.
    EXPECT_EQ(load("2\nDRN\n" + d + "XYZ\n" + f, false), -3);
    // 4703 stands for the unknown code here, and the total of 1 is the DRN object loaded before
    // it. The count line of 2 plays no part in the failure.
    EXPECT_EQ(number(), 4703);
    EXPECT_EQ(total(), 1);
    clear();
    // A count beyond the objects: the stream fails at the missing code.
    EXPECT_EQ(load("3\nDRN\n" + d, false), -3);
    EXPECT_EQ(number(), 1007);
    clear();
    // A first object with a warning: the section goes on and warns. The
    // warning comes from a stand-in reader in the slot of CRF, put back
    // afterwards.
    ZYRProcessingSettings::registerTaggedLoader(
        "CRF",
        [](std::istream& in, ZYRMiningBase*) -> short {
            // The reader has to consume exactly its one line "warns"; otherwise the section would
            // look for the next code in the wrong place.
            std::string line;
            std::getline(in, line);
            return 1;
        },
        nullptr);
    // The result is the warning 1, although the two objects after it load with 0. The total is 2
    // because the CRF reader creates nothing.
    EXPECT_EQ(load("3\nCRF\nwarns\nDRN\n" + d + "FRD\n" + f, false), 1);
    EXPECT_EQ(total(), 2);
    CRF::registerLoaders();
    clear();

    // The old format.
    const auto common = [](const std::string& name, const std::string& function) {
        // Puts the object name into the output name, for example OUT_F, so that the three objects
        // have different output tables.
        return name + "\n2\nZYRDB\n\n" + function + "\nZYRTEST\nIN\n0\nZYRTEST\nOUT_" + name +
               "\n3\n0\nx\n\n\n";
    };
    const std::string old = "3\nDRN\n" + common("D", "DiscardRecordsWithMissingValues") +
                            "1\nOzone\nFRD\n" + common("F", "FilterRecords") +
                            "20\ncyl = 6\nAND mpg > 19\nGRS\n" + common("G", "GetRandomSample") +
                            "30\n";
    // The old section has the same frame of count, code and text; the differences lie within the
    // object texts.
    EXPECT_EQ(load(old, true), 0) << number();
    EXPECT_EQ(total(), 3);
    FRD* loaded = nullptr;
    ASSERT_EQ(base_->getElement("F", loaded), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->own(), "cyl = 6\nAND mpg > 19");
}

// Goes through creation, refusals, saving, loading and the change of output. It follows
// isReferenced throughout, since an object that writes to a data object must mark it as used, and
// a refused or deleted one must not leave that mark.
TEST_F(ProcessingSettings2, CopyRecordsToFileObject) {
    std::ofstream(t_ + "/out.dat") << "1\n";
    std::vector<std::string> files{t_ + "/out.dat"};
    short rc = 0;
    ZYRFlatFileTable ft(rc, files);
    ZYRDataTable fdt(rc, &ft, {});
    ZYRData* out = nullptr;
    ASSERT_EQ(ZYRData::createObject("OUT", base_, fdt, 0, out), 0);
    ZYRData* out2 = nullptr;
    // OUT and OUT2 describe the same file but are separate data objects. This makes it visible
    // which of the two is in use after a duplicate name and after setOutputData.
    ASSERT_EQ(ZYRData::createObject("OUT2", base_, fdt, 0, out2), 0);
    ZYRData* input = tableData(base_, "BAC", "ZYRDB", "ZYRTEST", "BAC");
    ZYRData* relational = tableData(base_, "REL", "ZYRDB", "ZYRTEST", "R");
    // Form B names the input by database, schema and table, and form A further down takes it from
    // a data object. Both return the code together with the pointer, which starts as null, so a
    // refusal can be checked for either.
    const auto formB = [&](const ZYRData* output, const CRF::Own& pairs,
                           const std::string& name = "C") {
        CRF* s = nullptr;
        const short r =
            CRF::createObject(name, base_, "ZYRDB", "", "", "ZYRTEST", "BAC", output, pairs, s);
        return std::make_pair(r, s);
    };
    const auto formA = [&](const ZYRData* output) {
        CRF* s = nullptr;
        const short r = CRF::createObject("C", base_, *input, "", "", output, {}, s);
        return std::make_pair(r, s);
    };
    // No output, a relational output: nothing registered or referenced.
    for (const auto& [made, msg] : std::vector<std::pair<std::pair<short, CRF*>, long>>{
             {formA(nullptr), 4672}, {formB(nullptr, {}), 4672}}) {
        EXPECT_EQ(made.first, -1);
        EXPECT_EQ(made.second, nullptr);
        EXPECT_EQ(number(), msg);
    }
    for (const auto& made : {formA(relational), formB(relational, {})}) {
        // A missing output gives -1, while an output that is a database table gives -2 with 4712,
        // the number that the setters of the other classes use for a flat file.
        EXPECT_EQ(made.first, -2);
        EXPECT_EQ(made.second, nullptr);
        EXPECT_EQ(number(), 4712);
    }
    EXPECT_EQ(count(15), 0);
    EXPECT_EQ(ZYRUseRel::isReferenced(relational), 0);
    // The first pair is valid and the second has no field name, so the refusal comes from within
    // the list; the output must still be unreferenced afterwards.
    EXPECT_EQ(formB(out, {{"A", 1}, {"", 0}}).first, -1);
    EXPECT_EQ(number(), 4671);
    EXPECT_EQ(ZYRUseRel::isReferenced(out), 0);

    // Form A takes the input from its data object.
    auto [rcA, a] = formA(out);
    ASSERT_EQ(rcA, 0) << number();
    EXPECT_EQ(a->getServerName() + "." + a->getInputSchema() + "." + a->getInputName(),
              "ZYRDB.ZYRTEST.BAC");
    // Creation sets the reference and deletion removes it. The deletion also frees the name C for
    // form B.
    EXPECT_EQ(ZYRUseRel::isReferenced(out), 1);
    EXPECT_EQ(a->deleteObject(), 0);
    EXPECT_EQ(ZYRUseRel::isReferenced(out), 0);

    // Without pairs: an empty line, 1, the output name, the updated flag, 0.
    auto [rc0, c] = formB(out, {});
    ASSERT_EQ(rc0, 0);
    {
        const Lines all = lines(saved(*c));
        EXPECT_EQ(Lines(all.end() - 5, all.end()), (Lines{"", "1", "OUT", "0", "0"}));
    }
    // A duplicate name: refused, and the output is not left in use by it.
    EXPECT_EQ(formB(out2, {}, "C").first, -1);
    // The name C still belongs to the object made just before. OUT2 was given to the refused one,
    // so a reference left on it would come from the failed creation.
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(ZYRUseRel::isReferenced(out2), 0);
    EXPECT_EQ(c->deleteObject(), 0);

    // Flags 0, 1, 7 and a blank field name pass; save, load, save.
    auto [rc1, s] = formB(out, {{"C", 0}, {"A", 1}, {"B", 7}, {" ", 1}});
    ASSERT_EQ(rc1, 0) << number();
    const std::string text = saved(*s);
    {
        const Lines all = lines(text);
        // Thirteen lines: the empty line, 1, the output name, the updated flag, the count 4, and
        // two lines for each of the four pairs. The pairs keep their given order and are not
        // sorted by name.
        EXPECT_EQ(Lines(all.end() - 13, all.end()),
                  (Lines{"", "1", "OUT", "0", "4", "C", "0", "A", "1", "B", "7", " ", "1"}));
    }
    CRF* back = roundTrip(s);
    ASSERT_NE(back, nullptr);
    // The text holds only the name OUT. The load has to find the data object of that name in the
    // mining base and point to the same one, not to a copy.
    EXPECT_EQ(back->outputData(), out);
    EXPECT_EQ(back->own().size(), 4u);

    ZYRData* none = nullptr;
    EXPECT_EQ(back->getOutputData("X", none, 0), -2);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(number(), 4719);
    EXPECT_EQ(back->optimizeForTime(1), 0);

    // setOutputData: another flat file changes only the output.
    EXPECT_EQ(back->setOutputData(*relational), -2);
    // The refused call leaves the earlier output in place. After the successful one the reference
    // has moved: OUT is free and OUT2 is in use, while the input and the four pairs stay as they
    // were.
    EXPECT_EQ(number(), 4712);
    EXPECT_EQ(back->outputData(), out);
    EXPECT_EQ(back->setOutputData(*out2), 0);
    EXPECT_EQ(back->outputData(), out2);
    EXPECT_EQ(back->getInputName(), "BAC");
    EXPECT_EQ(back->own().size(), 4u);
    EXPECT_EQ(ZYRUseRel::isReferenced(out), 0);
    EXPECT_EQ(ZYRUseRel::isReferenced(out2), 1);

    std::ostringstream printed;
    testing::internal::CaptureStdout();
    printed << *back;
    testing::internal::GetCapturedStdout();
    // Each label is 32 characters wide, so the line feed after the first and the digit 4 after the
    // second bring the compared part to 66 characters, which is 2 * 33.
    EXPECT_EQ(printed.str().substr(0, 2 * 33), label("additional parameter:") + "\n" +
                                                   label("# of fld name, sort flag pairs:") + "4");

    // A text whose output name is unknown: refused, nothing registered.
    EXPECT_EQ(back->deleteObject(), 0);
    std::string unknown = text;
    unknown.replace(unknown.find("\n1\nOUT\n"), 9, "\n1\nNOPE\n");
    std::istringstream in(unknown);
    EXPECT_LT(CRF::load(in, base_), 0);
    EXPECT_EQ(count(15), 0);
}
