// Tests of the association reader: the options text it builds for the
// association program, the refusal of names that the program would split,
// the item constraints and the state after a failure.
#include "kernel/params/ZYRAssocSeqPatParameters.h"
#include "kernel/params/params_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace paramstest;

namespace {

// Writes small parameter files into a temporary directory, reads them through the association
// reader and checks the options text, the stored values and the message numbers. The function
// named file joins the shared header and data source with the lines of fields and the rest that a
// test gives. The settings are static and outlive a test, so a test either resets them or ends
// with a read that fails.
struct OptionsCase {
    const char* name;
    std::string headerExtra; // header lines after "mining-class-type"
    std::string part;        // the function part after the field lines
    long sequential;
    const char* expected;
};

// The part from "sequential-patterns" to the fields; sequential patterns add
// the customer field and the time format.
std::string fields(long sequential) {
    std::string part = "sequential-patterns " + std::to_string(sequential) +
                       "\nname-mappings 0\ntaxonomy-paths 0\n";
    // Only 1 adds this line, which matches the reader: with 2 it reads association rules and
    // expects no customer field.
    if (sequential == 1) {
        part += "customer-id-field A\n";
    }
    part += "transaction-id-field A\nitem-id-field B\n";
    if (sequential == 1) {
        part += "time-format simpleInteger\n";
    }
    return part;
}

// headerExtra goes between the header and the data source, and rest after the fields. The reader
// takes its keywords in order, so the pieces cannot change places.
std::string file(const TempDir& dir, const std::string& headerExtra, const std::string& rest,
                 long sequential) {
    std::string h = header(dir, "assoc-seqpat");
    return h + headerExtra + dataSource(dir) + fields(sequential) + rest;
}

} // namespace

// The text is compared exactly, blanks included. The first row gives 2 for sequential-patterns and
// still expects rules, without -seq. The second gives support -1, confidence 0.8 and size 0 for
// sequences, and none of the three reaches the text. The last shows that a support of 0 is passed,
// unlike -1.
TEST(ZYRAssocSeqPatParameters, OptionsText) {
    const OptionsCase cases[] = {
        {"rules without optional values", "", "result-file r.dat\n", 2, "-lit -out r.dat "},
        {"no support below 0, no confidence for sequences", "",
         "min-support -1\nmin-confidence 0.8\nmax-rule-size 0\nresult-file r.dat\n", 1,
         "-lit -seq -out r.dat "},
        {"every option", "working-directory /tmp/work\nmemory-size 64\noptions 0\n-v -x\n",
         "min-support 0.25\nmin-confidence 0.8\nmax-rule-size 3\nresult-file r.dat\n", 0,
         "-lit -sup 0.25 -conf 0.8 -maxpasses 3 -out r.dat -space /tmp/work -mem 64  -v -x"},
        {"an empty working directory is left out", "working-directory \n",
         "min-support 0\nresult-file r.dat\n", 0, "-lit -sup 0 -out r.dat "},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.file("run.par"), file(dir, c.headerExtra, c.part, c.sequential));
        ASSERT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("run.par")), 0);
        EXPECT_STREQ(ZYRMiningParameters::pcvOptions, c.expected);
        EXPECT_EQ(ZYRAssocSeqPatParameters::cvSeqPattern, c.sequential == 1 ? 1 : 0);
        ZYRAssocSeqPatParameters::reinitStaticVars();
    }
}

// The -1 and the 0.8 that are left out of the options text must still be found in the stored
// values.
TEST(ZYRAssocSeqPatParameters, ValuesAreStoredWhenNotPassedOn) {
    TempDir dir;
    writeFile(dir.file("run.par"),
              file(dir, "", "min-support -1\nmin-confidence 0.8\nresult-file r.dat\n", 1));
    char* name = nullptr;
    std::string path = dir.file("run.par");
    ASSERT_EQ(ZYRAssocSeqPatParameters::readParameterFile(path.data(), name, name), 0);
    EXPECT_EQ(ZYRAssocSeqPatParameters::cvMinSupport, -1.0);
    EXPECT_EQ(ZYRAssocSeqPatParameters::cvMinConfidence, 0.8);
    EXPECT_STREQ(ZYRAssocSeqPatParameters::pcvCustomerIdField, "A");
    EXPECT_STREQ(ZYRAssocSeqPatParameters::pcvTimeFormat, "simpleInteger");
    EXPECT_EQ(ZYRAssocSeqPatParameters::nameMappingsPresent(), 0);
    // After a successful read, no mappings means an empty list and not null.
    ASSERT_NE(ZYRAssocSeqPatParameters::pcvNameMappings, nullptr);
    ZYRAssocSeqPatParameters::reinitStaticVars();
}

// Tries both names that the reader copies into the options text: a tab in the result file, which
// would cut it into r and 7.dat, and a blank in the working directory.
TEST(ZYRAssocSeqPatParameters, NamesWithBlanksAreRefused) {
    TempDir dir;
    writeFile(dir.file("tab.par"), file(dir, "", "result-file r\t7.dat\n", 0));
    EXPECT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("tab.par")), -2);
    EXPECT_EQ(lastNumber(), 2486);
    EXPECT_EQ(ZYRMiningParameters::pcvOptions, nullptr);

    writeFile(dir.file("space.par"),
              file(dir, "working-directory /tmp/my work\n", "result-file r.dat\n", 0));
    EXPECT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("space.par")), -2);
    EXPECT_EQ(lastNumber(), 2486);
    // The result file was already stored when the directory was refused, so null here shows that
    // the failure cleared it.
    EXPECT_EQ(ZYRAssocSeqPatParameters::pcvResultFile, nullptr);
}

TEST(ZYRAssocSeqPatParameters, ItemConstraints) {
    TempDir dir;
    writeFile(dir.file("with.par"),
              file(dir, "",
                   "item-constraints - 1\nconjunctions 2\nequal white bread\nequal milk\n"
                   "result-file r.dat\n",
                   0));
    ASSERT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("with.par")), 0);
    ASSERT_NE(ZYRAssocSeqPatParameters::pcvItemConstraints, nullptr);
    testing::internal::CaptureStdout();
    ZYRAssocSeqPatParameters::show();
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("white bread"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("No item constraints specified."), std::string::npos);

    // No reset stands between the two reads, so the null afterwards also shows that the
    // constraints of the good file are gone.
    writeFile(dir.file("bad.par"), file(dir, "", "item-constraints * 1\nresult-file r.dat\n", 0));
    EXPECT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("bad.par")), -2);
    EXPECT_EQ(ZYRAssocSeqPatParameters::pcvItemConstraints, nullptr);
}

TEST(ZYRAssocSeqPatParameters, FailureLeavesNoMappingsOrTaxonomy) {
    TempDir dir;
    std::string good = file(dir, "", "result-file r.dat\n", 0);
    // One name mapping and one taxonomy path, defined in the common part.
    std::string names = "name-mappings 1\nNames\ndatatype UVXFILE\ndatafiles 1\n" +
                        dir.file("names.txt") +
                        "\nrecllen 10\ndatafields 2\nP\ncat single 1 1 2\nD\ncat single 1 4 8\n"
                        "computed-fields 0\nrecord-filter-disjunctions 0\n"
                        "argument-field P\ndescription-field D\n";
    writeFile(dir.file("names.txt"), "a1 first\n");
    // The same line stands in the common part and again in the function part; find returns the
    // first, so the definition goes into the common part.
    good.replace(good.find("name-mappings 0\n"), 16, names);
    std::string taxonomy = "taxonomy-paths 1\nGroups\ndatatype UVXFILE\ndatafiles 1\n" +
                           dir.file("names.txt") +
                           "\nrecllen 10\ndatafields 2\nC\ncat single 1 1 2\nG\ncat single 1 4 8\n"
                           "computed-fields 0\nrecord-filter-disjunctions 0\n"
                           "taxonomy-path-fields 2\n1 C\n2 G\n";
    // The function part refers to the mapping by the name defined above, after the hierarchy level
    // 0 that is checked below. The taxonomy reads the same data file as the mapping.
    good.replace(good.find("name-mappings 0\ntaxonomy-paths 0\n"), 32,
                 "name-mappings 1\n0 Names\n" + taxonomy);
    writeFile(dir.file("good.par"), good);
    ASSERT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("good.par")), 0);
    EXPECT_EQ(ZYRAssocSeqPatParameters::nameMappingsPresent(), 1);
    EXPECT_EQ(ZYRAssocSeqPatParameters::taxonomyPresent(), 1);
    EXPECT_EQ(ZYRAssocSeqPatParameters::pcvNmpHierarchyLevels->get(0), 0);

    // A result-file line without a name makes the read fail. This file lists no mappings or paths
    // itself, so the zeros below show that nothing of the good run is left.
    writeFile(dir.file("failing.par"), file(dir, "", "result-file\n", 0));
    EXPECT_EQ(readFunction<ZYRAssocSeqPatParameters>(dir.file("failing.par")), -2);
    EXPECT_EQ(ZYRAssocSeqPatParameters::nameMappingsPresent(), 0);
    EXPECT_EQ(ZYRAssocSeqPatParameters::taxonomyPresent(), 0);
}
