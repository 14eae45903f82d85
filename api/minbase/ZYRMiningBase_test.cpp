// The mining base in one process: the directory's bookkeeping files, the
// file numbers, the file's text, loading faults, registry operations,
// deletion, element access, export and import, save-as and saving into a
// string.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRLockFile.h"
#include "api/core/ZYRMiningClass.h"
#include "api/data/ZYRFunctionField.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRTaxonomyRelation.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRemoteJobScript.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <clocale>
#include <cstdio>
#include <regex>
#include <sys/stat.h>

namespace {

using Base = ZYRMiningBase;

// Runs the mining base against real files in a test directory and compares return codes, message
// numbers and file texts. The fixture creates and loads bases and builds the expected text of an
// empty one; the tests then drive the public calls and read the registry, the number file, the
// lock files and the mnb files directly. Lock files written by hand play another process, and
// scripted jobs stand in for a server. Process-wide state such as the directory, debug mode and
// locale is changed by some tests, so the order of steps within a test matters.
class MiningBase : public ZYRMiningBaseTest {
protected:
    // A new base, saved at once unless told otherwise.
    Base* create(const std::string& name, bool saved = true, const std::string& comment = "") {
        // Without saved the base still has its registry entry, number, file and lock; only its
        // contents are unwritten.
        Base* base = nullptr;
        EXPECT_EQ(Base::createObject(name, comment, base), 0) << name;
        if (base != nullptr && saved) {
            EXPECT_EQ(base->save(), 0);
        }
        return base;
    }
    Base* load(const std::string& name, short expected = 0) {
        // Stays readable for the caller after a warning or a failure too, so tests can look at the
        // base a failed load hands back.
        Base* base = nullptr;
        EXPECT_EQ(Base::load(name, base), expected) << name;
        return base;
    }
    // The golden empty file with its stamp lines taken from the file given.
    std::string golden(const std::string& file) const {
        std::string expected =
            read(std::string(getenv("ZYR_SOURCE_DIR")) + "/tests/minbase/empty.mnb");
        std::istringstream lines(read(file));
        std::string line;
        // Four reads leave the fourth line of the file in line, which is the first stamp; the next
        // read gives the second.
        for (int i = 0; i < 4; ++i)
            std::getline(lines, line);
        std::string stamp1 = line;
        std::getline(lines, line);
        std::string stamp2 = line;
        const std::regex pattern("^[0-9]{4} [0-9]{1,3} [0-9]{1,5}$");
        EXPECT_TRUE(std::regex_match(stamp1, pattern)) << stamp1;
        EXPECT_TRUE(std::regex_match(stamp2, pattern)) << stamp2;
        // Each replace takes the first placeholder still left, so the order of these two lines
        // puts the stamps in file order.
        expected.replace(expected.find("STAMP"), 5, stamp1);
        expected.replace(expected.find("STAMP"), 5, stamp2);
        return expected;
    }
};

TEST_F(MiningBase, AFreshDirectoryGetsItsBookkeepingFiles) {
    // The set starts with a foreign name to show that the call replaces the contents instead of
    // adding to them.
    std::set<std::string> names{"stale"};
    EXPECT_EQ(Base::getMiningBaseNames(names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(read(mnb("mnbases.dat")), "ZYR_TBV6.1\n");
    EXPECT_EQ(read(mnb("fileids.dat")), "0\n");

    // A registry of its first line only, and an empty one: no names.
    for (const char* text : {"ZYR_TBV6.1\n", ""}) {
        write(mnb("mnbases.dat"), text);
        EXPECT_EQ(Base::getMiningBaseNames(names), 0);
        EXPECT_TRUE(names.empty());
    }
    // A missing registry in a directory holding files is a stream error.
    std::remove(mnb("mnbases.dat").c_str());
    // The directory is not empty here, as fileids.dat is still in it, so the registry is not
    // quietly created anew.
    EXPECT_LT(Base::getMiningBaseNames(names), 0);
    EXPECT_FALSE(exists(mnb("mnbases.dat")));

    ::setenv("ZYR_MNB_DIR", (root_ + "/missing").c_str(), 1);
    // The directory is remembered once found. Clearing it makes the next call read ZYR_MNB_DIR
    // again.
    ZYRBase::cvMnbDir.clear();
    EXPECT_EQ(Base::getMiningBaseNames(names), -2);
    EXPECT_EQ(number(), 1115);
    EXPECT_EQ(insert(), root_ + "/missing/");
}

TEST_F(MiningBase, FileNumbersAreReusedSmallestFirst) {
    Base* a = create("A", false, "x\ny\nz");
    Base* b = create("B", false);
    Base* c = create("C", false);
    EXPECT_TRUE(exists(mnb("mnb1.dat")) && exists(mnb("mnb2.dat")) && exists(mnb("mnb3.dat")));
    // The first line counts the numbers that follow, then comes the highest number in use: one
    // number, 3.
    EXPECT_EQ(read(mnb("fileids.dat")), "1\n3\n");
    // A comment is stored behind the count of its line breaks: x, y and z on three lines give 2.
    EXPECT_NE(read(mnb("mnbases.dat")).find("A\n" + mnb("mnb1.dat") + "\n2\nx\ny\nz\n"),
              std::string::npos);
    std::set<ZYRMiningBaseInfo> infos;
    EXPECT_EQ(Base::getMiningBaseInfos(infos), 0);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos.begin()->comment.getText(), "x\ny\nz");

    EXPECT_EQ(b->deleteObject(), 0);
    // Two numbers follow now: the highest, 3, and the freed 2, which the next creation takes
    // instead of 4.
    EXPECT_EQ(read(mnb("fileids.dat")), "2\n3\n2\n");
    Base* d = create("D", false);
    EXPECT_EQ(d->getRegistryEntry().fileName, mnb("mnb2.dat"));

    EXPECT_EQ(a->deleteObject(), 0);
    EXPECT_EQ(c->deleteObject(), 0);
    EXPECT_EQ(d->deleteObject(), 0);
    EXPECT_EQ(read(mnb("mnbases.dat")), "ZYR_TBV6.1\n");
    // With the last base gone the numbering starts over, and no freed numbers are kept.
    EXPECT_EQ(read(mnb("fileids.dat")), "0\n");
    // Another process still remembers the old numbers: the id file "0"
    // makes it number from 1 too.
    Base::ncvMiningBases = 3;
    Base::cvDeletedFileIds = {2};
    Base* e = create("E", false);
    EXPECT_EQ(e->getRegistryEntry().fileName, mnb("mnb1.dat"));
    delete e;
}

TEST_F(MiningBase, AnOldRegistryIsRewrittenInTheCurrentFormat) {
    std::set<std::string> names;
    // This first call sets up the directory, whose registry is then overwritten with one that
    // lacks the version line.
    Base::getMiningBaseNames(names);
    write(mnb("mnb1.dat"), "Version2.1.01\n1\n0\n0\nfrom file\n");
    write(mnb("mnb2.dat"), "Version6.1.00\n2\n0\n");
    write(mnb("mnbases.dat"), "A\n" + mnb("mnb1.dat") + "\nZYRFILE\nB\n" + mnb("mnb2.dat") + "\n");
    EXPECT_EQ(Base::getMiningBaseNames(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"A", "B"}));
    // The old entries hold no comment, so it is fetched from each base's file: "from file" for A
    // and an empty one for B. Both get a line-break count of 0.
    EXPECT_EQ(read(mnb("mnbases.dat")), "ZYR_TBV6.1\nA\n" + mnb("mnb1.dat") +
                                            "\n0\nfrom file\nB\n" + mnb("mnb2.dat") + "\n0\n\n");
}

TEST_F(MiningBase, AnEmptyBaseSavesTheGoldenTextAndLoadsBackUnchanged) {
    Base* a = create("A");
    const std::string first = read(mnb("mnb1.dat"));
    EXPECT_EQ(first, golden(mnb("mnb1.dat")));
    delete a;
    a = load("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->queryPermission(), 1);
    EXPECT_EQ(a->save(), 0);
    // Loading and saving without a change must give the same bytes, stamp lines included.
    EXPECT_EQ(read(mnb("mnb1.dat")), first);
    delete a;
    EXPECT_FALSE(exists(mnb("mnb1.lck")));
}

TEST_F(MiningBase, ObjectsOfThreeClassesLoadAndSaveBackIdentically) {
    Base* a = create("A", false);
    // The objects register themselves with the base, which destroys them with itself, so the test
    // keeps no pointers. They are created out of class order on purpose: the text must not depend
    // on it.
    new ZYRTestObject(a, 2, "map");
    new ZYRTestObject(a, 1, "data", 2.5);
    new ZYRTestObject(a, 43, "generic");
    ASSERT_EQ(a->save(), 0);
    const std::string text = read(mnb("mnb1.dat"));
    delete a;
    a = load("A");
    ZYRMiningClass* found = nullptr;
    a->getElement("data", 1, found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<ZYRTestObject*>(found)->value(), 2.5);
    EXPECT_EQ(a->save(), 0);
    EXPECT_EQ(read(mnb("mnb1.dat")), text);

    // A reader's warning comes back from load, and later sections are read.
    delete a;
    // The reader of class 2 now answers 1, and load has to pass that on while still reading class
    // 43.
    zyrTestLoaderResult(2, 1);
    a = load("A", 1);
    a->getElement("generic", 43, found);
    EXPECT_NE(found, nullptr);
    delete a;
}

TEST_F(MiningBase, FailedLoadsLeaveTheFileAlone) {
    Base* a = create("A");
    const std::string good = read(mnb("mnb1.dat"));
    delete a;
    std::string version5 = good;
    // The version text "Version6.1.00" is 13 characters long, so exactly that is exchanged and the
    // line break stays.
    version5.replace(0, 13, "Version5");
    std::string version7 = good;
    version7.replace(0, 13, "Version7");
    std::string class45 = good;
    // The 12 characters found are the two closing zeros and the start of the next heading. They
    // become a section of class 45 with one object, a class the loader does not know.
    class45.replace(class45.find("\n0\n0\nrunning"), 12, "\n45\n1\nrunning");
    std::string settings = good;
    // One running settings object of class 8 named S is announced, but the file holds no such
    // object, so the reference cannot be resolved.
    settings.replace(settings.find("running-settings\n0\n"), 19, "running-settings\n1\n8\nS\n");
    const struct {
        std::string text;
        long message;
        std::string insert1, insert2;
    } cases[] = {{version5, 1112, "", ""},
                 {version7, 1112, "", ""},
                 {class45, 1114, "45", "A"},
                 {settings, 1563, "S", "ZYRAssocSettings"}};
    for (const auto& c : cases) {
        // The extra last line would vanish if any later call rewrote the file, so comparing with
        // fixture detects even a save of equal contents.
        const std::string fixture = c.text + "sentinel\n";
        write(mnb("mnb1.dat"), fixture);
        Base* base = nullptr;
        EXPECT_EQ(Base::load("A", base), -2);
        EXPECT_EQ(number(), c.message);
        EXPECT_EQ(insert(1), c.insert1);
        EXPECT_EQ(insert(2), c.insert2);
        ASSERT_NE(base, nullptr);
        // The base handed back after a failed load is read-only. Otherwise this save would replace
        // the file with the part that was read.
        EXPECT_EQ(base->save(), -2);
        EXPECT_EQ(number(), 1106);
        EXPECT_EQ(read(mnb("mnb1.dat")), fixture);
        delete base;
        // Read-only or not, a base from a failed load must leave no lock file behind.
        EXPECT_FALSE(exists(mnb("mnb1.lck")));
    }
}

TEST_F(MiningBase, ALockedFileLoadsReadOnly) {
    Base* a = create("A");
    std::string locked;
    ZYRException* own = nullptr;
    // The file is locked by a, so the second load gives the warning 1 and a readable base without
    // permission.
    Base* second = load("A", 1);
    EXPECT_EQ(second->queryPermission(), 0);
    EXPECT_EQ(number(), 1009);
    EXPECT_EQ(insert(), mnb("mnb1.dat"));
    EXPECT_EQ(second->save(), -2);
    EXPECT_EQ(number(), 1106);
    EXPECT_EQ(insert(), "A");
    EXPECT_EQ(second->update("B"), -2);
    EXPECT_EQ(number(), 1107);
    EXPECT_EQ(second->deleteObject(), -2);
    EXPECT_EQ(number(), 1108);
    delete second;
    // The lock belongs to a. Destroying the read-only base must not release it, or a third load
    // could write beside a.
    EXPECT_TRUE(exists(mnb("mnb1.lck")));
    delete a;
    EXPECT_FALSE(exists(mnb("mnb1.lck")));
    ZYRException::clear(own);

    // A stale id-file lock refuses creation and leaves no registry lock.
    write(mnb("fileids.lck"), "");
    Base* b = nullptr;
    EXPECT_EQ(Base::createObject("B", b), -2);
    EXPECT_EQ(number(), 1009);
    EXPECT_EQ(b, nullptr);
    // Creation takes the registry lock as well, so it has to give that back when the number file
    // turns out to be locked.
    EXPECT_FALSE(exists(mnb("mnbases.lck")));
}

TEST_F(MiningBase, RegistryOperations) {
    Base* a = create("A", true, "c");
    Base* b = create("B");
    const std::string registry = read(mnb("mnbases.dat"));
    // The name B is taken. The refusal comes before anything is changed, in memory or in the
    // registry.
    EXPECT_EQ(a->update("B", "c"), -1);
    EXPECT_EQ(number(), 1101);
    EXPECT_EQ(read(mnb("mnbases.dat")), registry);
    EXPECT_EQ(a->getState(), 0);
    EXPECT_EQ(a->getName(), "A");

    write(mnb("mnbases.lck"), "");
    // With the registry locked, 0 shows that an update to the same name and comment does not touch
    // the registry at all.
    EXPECT_EQ(a->update("A", "c"), 0);
    // A base may not be called like the registry's own first line. The answer is -1 and 1025, not
    // the lock's 1009, so the name is checked first.
    EXPECT_EQ(a->update("ZYR_TBV6.1"), -1);
    EXPECT_EQ(number(), 1025);

    // A comment change saved under a stale registry lock: nothing changes.
    const std::string file = read(mnb("mnb1.dat"));
    a->setComment("new");
    EXPECT_EQ(a->save(), -2);
    EXPECT_EQ(number(), 1009);
    // The comment lives in both files. As the registry cannot be written, the base's file must
    // stay as it was too, or the two would disagree.
    EXPECT_EQ(read(mnb("mnbases.dat")), registry);
    EXPECT_EQ(read(mnb("mnb1.dat")), file);
    std::remove(mnb("mnbases.lck").c_str());
    EXPECT_EQ(a->save(), 0);
    std::string comment;
    EXPECT_EQ(Base::loadComment("A", comment), 0);
    EXPECT_EQ(comment, "new");

    // Renaming keeps the comment; an entry removed meanwhile gives 1.
    EXPECT_EQ(a->update("A2"), 0);
    EXPECT_EQ(Base::loadComment("A2", comment), 0);
    EXPECT_EQ(comment, "new");
    // Renaming writes the registry but leaves the base marked as changed, so a save is still due.
    EXPECT_EQ(a->queryChange(), 1);
    write(mnb("mnbases.dat"), "ZYR_TBV6.1\nB\n" + mnb("mnb2.dat") + "\n0\n\n");
    // The registry no longer lists A2. The update adds the new entry all the same and reports the
    // missing old one with 1.
    EXPECT_EQ(a->update("A3", "other"), 1);
    EXPECT_EQ(Base::loadComment("A3", comment), 0);
    EXPECT_EQ(comment, "other");
    EXPECT_EQ(Base::loadComment("A", comment), -2);
    EXPECT_EQ(number(), 1002);
    delete a;
    delete b;
}

TEST_F(MiningBase, DeleteFaults) {
    // A file removed by hand: the entry and the number still go.
    Base* a = create("A");
    Base* b = create("B");
    std::remove(mnb("mnb1.dat").c_str());
    EXPECT_EQ(a->deleteObject(), 0);
    // Two numbers follow: 2 is the highest, and 1 is free again although its file was already
    // gone.
    EXPECT_EQ(read(mnb("fileids.dat")), "2\n2\n1\n");
    std::set<std::string> names;
    Base::getMiningBaseNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"B"}));

    // A refused deletion still destroys the objects but keeps their files
    // and leaves the queued job on the server.
    ZYRTestJobScript script;
    zyrTestSetJobScript(script);
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    const std::string kept = root_ + "/zyrres/res1.dat";
    write(kept, "data");
    // The result registers itself with b and is destroyed with it, hence no delete here.
    auto* result = new ZYRTestResult(b, "R", kept);
    (void)result;
    ZYRAddDeletedRemoteJob(*b, new ZYRRemoteJob());
    // The lock makes the deletion fail at the registry, when b already has a result file and a
    // queued job that must survive.
    write(mnb("mnbases.lck"), "");
    EXPECT_EQ(b->deleteObject(), -2);
    EXPECT_EQ(number(), 1009);
    EXPECT_TRUE(exists(kept));
    // The job object is destroyed, so nothing leaks in memory, but it is not cleaned up, because
    // the stored base still exists.
    EXPECT_EQ(zyrTestJobsDestroyed(), 1);
    EXPECT_EQ(zyrTestJobsCleanedUp(), 0);
    std::remove(mnb("mnbases.lck").c_str());
}

TEST_F(MiningBase, AFailedCreationRollsBack) {
    std::set<std::string> names;
    Base::getMiningBaseNames(names);
    // A directory with the name of the next file makes writing that file fail, after the name and
    // number have been worked out.
    std::filesystem::create_directory(mnb("mnb1.dat"));
    const std::string registry = read(mnb("mnbases.dat"));
    const std::string ids = read(mnb("fileids.dat"));
    Base* a = nullptr;
    EXPECT_LT(Base::createObject("A", a), 0);
    EXPECT_EQ(a, nullptr);
    // The entry and the number must both be taken back, and no lock may remain, or the next
    // creation would be refused.
    EXPECT_EQ(read(mnb("mnbases.dat")), registry);
    EXPECT_EQ(read(mnb("fileids.dat")), ids);
    EXPECT_FALSE(exists(mnb("mnb1.lck")));
    EXPECT_FALSE(exists(mnb("mnbases.lck")));
    EXPECT_FALSE(exists(mnb("fileids.lck")));
}

TEST_F(MiningBase, ElementAccessAndRegistration) {
    Base* a = create("A", false);
    new ZYRTestObject(a, 2, "N");
    new ZYRTestObject(a, 1, "D");
    new ZYRTestSettings(a, 17, "P");
    new ZYRTestSettings(a, 27, "P");
    // A pointer that is not null shows that a miss sets it to null instead of leaving it alone.
    ZYRMiningClass* found = reinterpret_cast<ZYRMiningClass*>(1);
    // N exists, but in class 2. The class is part of the lookup, so asking for class 1 finds
    // nothing.
    EXPECT_EQ(a->getElement("N", 1, found), 0);
    EXPECT_EQ(found, nullptr);
    ZYRSettings* settings = reinterpret_cast<ZYRSettings*>(1);
    // D is a class 1 object and no settings, so the overload for settings must not hand it out.
    EXPECT_EQ(a->getElement("D", 1, settings), 0);
    EXPECT_EQ(settings, nullptr);
    std::map<std::string, ZYRProcessingSettings*> processing;
    EXPECT_EQ(a->getExtend(processing), 0);
    // Classes 17 and 27 both hold a P, and a map by name has room for one: the object of class 17
    // is the one kept.
    ASSERT_EQ(processing.size(), 1u);
    EXPECT_EQ(reinterpret_cast<ZYRMiningClass*>(processing.begin()->second)->getClassType(), 17);
    ZYRObjectSet set{{"x", nullptr}};
    EXPECT_EQ(a->getExtend(5, set), 0);
    EXPECT_TRUE(set.empty());

    ZYR_PortState port = 7;
    EXPECT_EQ(ZYRQueryPortState(nullptr, port), -2);
    EXPECT_EQ(number(), 1102);
    // On a null base the output argument keeps its former value.
    EXPECT_EQ(port, 7);
    EXPECT_EQ(ZYRGetElement(nullptr, "N", 2, found), -2);
    EXPECT_EQ(ZYRMiningBaseName(nullptr), "");
    EXPECT_EQ(ZYRMiningBaseName(a), "A");

    // Deletions are queued once per name, by kind: the save removes the
    // run's file set once.
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    write(root_ + "/zyrres/fileids.dat", "1\n5\n");
    const std::string stem = root_ + "/zyrres/res5.dat";
    write(stem, "data");
    write(root_ + "/zyrres/res5.par", "par");
    ZYRAddDeletedResultFile(*a, 0, "");
    // The same file is queued twice. One trace line and no more shows that the second entry was
    // dropped.
    ZYRAddDeletedResultFile(*a, 1, stem);
    ZYRAddDeletedResultFile(*a, 1, stem);
    ZYRBase::cvDebugMode = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(a->save(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ZYRBase::cvDebugMode = 0;
    const std::string line = "zyrcres::deleteResultFiles " + stem + " 1\n";
    ASSERT_NE(out.find(line), std::string::npos) << out;
    // The search starts one character behind the first hit, so it finds only a second copy of the
    // line.
    EXPECT_EQ(out.find(line, out.find(line) + 1), std::string::npos) << out;
    EXPECT_FALSE(exists(stem));
    // Only the dat file was queued; the par file with the same stem goes with it.
    EXPECT_FALSE(exists(root_ + "/zyrres/res5.par"));

    // Renaming while importing.
    ZYRTestObject taken(nullptr, 2, "N");
    taken.registerIn(nullptr);
    // With 0 as the last argument a taken name is refused and the object keeps it. With 3 the
    // first free suffix is added, so the second object skips N_1 and becomes N_2.
    EXPECT_EQ(ZYRCreateElementWithName(a, taken, 0), -1);
    EXPECT_EQ(taken.getName(), "N");
    EXPECT_EQ(ZYRCreateElementWithName(a, taken, 3), 0);
    EXPECT_EQ(taken.getName(), "N_1");
    ZYRTestObject second(nullptr, 2, "N");
    EXPECT_EQ(ZYRCreateElementWithName(a, second, 3), 0);
    EXPECT_EQ(second.getName(), "N_2");
    // Both objects live on the stack, so they have to leave the base before it destroys what it
    // owns.
    a->deleteElement(taken);
    a->deleteElement(second);

    // Taxonomy relations: a pair is unique, a child may have two parents.
    ZYRDataTable pairs =
        zyrTestFlatTable(root_ + "/pairs.dat", "x y\n", {{"C", 0, 1, 1}, {"P", 0, 3, 3}});
    ZYRItemCategory* c = nullptr;
    ZYRItemCategory* p = nullptr;
    ZYRItemCategory* q = nullptr;
    ZYRItemCategory::createObject("c", a, nullptr, c);
    ZYRItemCategory::createObject("p", a, nullptr, p);
    ZYRItemCategory::createObject("q", a, nullptr, q);
    ZYRTaxonomyRelation* cp = nullptr;
    ZYRTaxonomyRelation* again = nullptr;
    ZYRTaxonomyRelation* cq = nullptr;
    EXPECT_EQ(ZYRTaxonomyRelation::createObject(c, p, a, pairs, "C", "P", cp), 0);
    EXPECT_EQ(ZYRTaxonomyRelation::createObject(c, p, a, pairs, "C", "P", again), -1);
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(insert(), "c->p");
    EXPECT_EQ(ZYRTaxonomyRelation::createObject(c, q, a, pairs, "C", "P", cq), 0);
    EXPECT_EQ(a->getElement("c", "q", found), 0);
    EXPECT_EQ(found, cq);
    ZYRTaxonomyRelation copy(*cp);
    // The copy has the same child and parent as cp but is another object. Deletion goes by the
    // object itself, so it is refused and cp stays.
    EXPECT_EQ(a->deleteElement(copy), 1);
    EXPECT_EQ(number(), 1427);
    ZYRDelete(c);
    ZYRDelete(p);
    ZYRDelete(q);
    ZYRTestObject loose(nullptr, 2, "loose");
    EXPECT_EQ(a->deleteElement(loose), 1);
    EXPECT_EQ(number(), 1002);
    delete a;
}

// A computed field that records its resolutions in the stand-ins' list.
class RecordingComputedField : public ZYRFunctionField {
public:
    // Returns whatever result the test has set, so one class serves both the working and the
    // failing case.
    short refreshUseRel(ZYRMiningBase*, const std::string& name) override {
        return zyrTestRecordResolution("c:" + name);
    }
};

TEST_F(MiningBase, DeferredReferencesAreResolvedComputedFieldsFirst) {
    Base* a = create("A");
    delete a;
    zyrTestResolutions().clear();
    zyrTestResolutionResult(0);
    ZYRDataField field;
    RecordingComputedField computed;
    a = load("A");
    // The base owns the mapping and destroys it with itself.
    auto* nmp = zyrTestNameMapping(a, "nmp", root_);
    ZYRFieldNmpNamePair pair{&field, "nmp"};
    ZYRAddFieldNmpNamePair(*a, pair);
    ZYRAddComputedFieldObjectNamePair(*a, {&computed, "vmp"});
    // Two sections with a count of 0 give loadExtends nothing to read, so only the queued
    // references are worked on.
    std::istringstream sections("0\n0\n");
    EXPECT_EQ(a->loadExtends(sections, "Version6.1.00"), 0);
    EXPECT_EQ(zyrTestResolutions(), std::vector<std::string>{"c:vmp"});
    ZYRNameMapping* used = nullptr;
    field.getNameMapping(used);
    EXPECT_EQ(used, nmp);

    // A failing computed field stops the resolution before the data field.
    zyrTestResolutions().clear();
    zyrTestResolutionResult(-2);
    // Taken away again so that the checks below can tell whether the data field was resolved a
    // second time.
    field.setNameMapping(nullptr);
    ZYRAddFieldNmpNamePair(*a, pair);
    ZYRAddComputedFieldObjectNamePair(*a, {&computed, "vmp"});
    std::istringstream again("0\n0\n");
    EXPECT_EQ(a->loadExtends(again, "Version6.1.00"), -2);
    // The computed field was tried and failed with -2. The data field behind it was not reached
    // and has no mapping.
    EXPECT_EQ(zyrTestResolutions(), std::vector<std::string>{"c:vmp"});
    field.getNameMapping(used);
    EXPECT_EQ(used, nullptr);
    // Both lists are empty afterwards.
    zyrTestResolutionResult(0);
    std::istringstream third("0\n0\n");
    EXPECT_EQ(a->loadExtends(third, "Version6.1.00"), 0);
    // Still the one entry of the failed run: its lists were emptied despite the failure, so this
    // load had nothing to resolve.
    EXPECT_EQ(zyrTestResolutions().size(), 1u);
    field.getNameMapping(used);
    EXPECT_EQ(used, nullptr);
    delete a;
}

TEST_F(MiningBase, RunningSettingsKeepTheirJob) {
    ZYRTestJobScript script;
    zyrTestSetJobScript(script);
    Base* a = create("A", false);
    auto* settings = new ZYRTestSettings(a, 8, "S");
    int rc = 0;
    auto* job = new ZYRRemoteJob(rc, "", "prog", "args", "", "", 1, 1);
    settings->setRemoteJob(job);
    ZYRAddRunningSettings(*a, settings);
    ASSERT_EQ(a->save(), 0);
    // Saving marks the job to outlive its settings, since the stored text now refers to it.
    EXPECT_EQ(job->getReleaseAtReset(), 0);
    // The section holds the count 1, then class 8 and the name S.
    EXPECT_NE(read(mnb("mnb1.dat")).find("running-settings\n1\n8\nS\n"), std::string::npos);
    delete a;
    // The settings went to the base's jobs, released without clean-up.
    EXPECT_EQ(zyrTestJobsDestroyed(), 1);
    EXPECT_EQ(zyrTestJobsCleanedUp(), 0);
    // A count that cannot be read is treated like 0: no running settings and no error.
    for (const char* count : {"0", "x"}) {
        Base* b = create("B" + std::string(count), false);
        std::istringstream part(std::string(count) + "\n");
        EXPECT_EQ(b->loadRunningSettings(part), 0);
        delete b;
    }
}

TEST_F(MiningBase, AllResultsInTheirOrder) {
    Base* a = create("A", false);
    // Created in reverse, so that the result shows the order by name and not by creation.
    new ZYRTestResult(a, "R2", root_ + "/r2");
    new ZYRTestResult(a, "R1", root_ + "/r1");
    auto* set = new ZYRTestResultSet(a, "S");
    auto* inSet = new ZYRTestResult(a, "in set", root_ + "/s1", false);
    set->add(inSet);
    auto* settings = new ZYRTestSettings(a, 12, "C");
    settings->getResultPointer()->setFileName(root_ + "/own");
    new ZYRTestSettings(a, 8, "no file");
    std::vector<std::string> files;
    for (ZYRResult* result : a->getAllResults())
        files.push_back(result->getFileName());
    // Registered results come first, then those inside sets, then those owned by settings. The
    // settings named "no file" contribute nothing, because their result has no file name.
    EXPECT_EQ(files, (std::vector<std::string>{root_ + "/r1", root_ + "/r2", root_ + "/s1",
                                               root_ + "/own"}));
    delete a;
}

TEST_F(MiningBase, ExportAndImport) {
    Base* a = create("A");
    const std::string dir = root_ + "/port";
    // The blanks around directory and name must be dropped: the files read next are N.mnb and
    // N.des in dir.
    EXPECT_EQ(a->exportBase(" " + dir + " ", " N "), 0);
    const std::string objects = read(dir + "/N.mnb");
    // An exported text carries 0 where a stored file has its number, as it belongs to no registry.
    EXPECT_EQ(objects.substr(0, 16), "Version6.1.00\n0\n");
    EXPECT_NE(objects.find("\n42\n0\n0\n0\nrunning-settings\n0\n"), std::string::npos);
    EXPECT_EQ(read(dir + "/N.des"), "#zyr-global-reclen-change\n0\n");
    // No temporary files of the export may be left in the base's own directory.
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/zyrmnb")) {
        const std::string ext = entry.path().extension();
        EXPECT_TRUE(ext != ".mnt" && ext != ".det") << entry.path();
    }

    // Refused names; the port state stays 0.
    ZYR_PortState port = 9;
    ZYRBase::cvPlatform = 7;
    for (const char* name : {"", "a/b", "a\\b"}) {
        EXPECT_EQ(a->exportBase(dir, name), -2) << name;
        EXPECT_EQ(number(), 1116);
        EXPECT_EQ(a->import(dir, name), -2) << name;
        ZYRQueryPortState(a, port);
        // The initial 9 proves that the query wrote the value, and 0 that a refused call did not
        // leave the base in an export or import state.
        EXPECT_EQ(port, 0);
    }
    ZYRBase::cvPlatform = 0;

    // A data object, and a result left out without results.
    new ZYRTestObject(a, 1, "X");
    write(root_ + "/r1", "result");
    new ZYRTestResult(a, "R", root_ + "/r1");
    new ZYRTestObject(a, 43, "G");
    EXPECT_EQ(a->exportWithoutResults(dir, "W"), 0);
    EXPECT_EQ(read(dir + "/W.des"),
              "#zyr-global-reclen-change\n0\n#zyr-data-objects\n#zyr-data-object-name\nX\n");
    const std::string without = read(dir + "/W.mnb");
    // Classes 41 and 42 appear with a count of 0, although the base in memory still has the result
    // R.
    EXPECT_NE(without.find("\n41\n0\n42\n0\n0\n0\nrunning"), std::string::npos);

    // A description file out of step.
    Base* b = create("B");
    write(dir + "/Bad.des", "#zyr-foo\n0\n");
    write(dir + "/Bad.mnb", without);
    // The description is checked against the expected key. The message names both, expected first,
    // and nothing is taken into b.
    EXPECT_EQ(b->import(dir, "Bad"), -2);
    EXPECT_EQ(number(), 1111);
    EXPECT_EQ(insert(1), "#zyr-global-reclen-change");
    EXPECT_EQ(insert(2), "#zyr-foo");
    EXPECT_EQ(b->queryChange(), 0);
    ZYRQueryPortState(b, port);
    EXPECT_EQ(port, 0);
    EXPECT_TRUE(b->getExtend(1).empty());
    const std::string storedB = read(b->getRegistryEntry().fileName);

    // Taken names get suffixes; marks are cleared but for generic objects.
    new ZYRTestObject(b, 1, "X");
    new ZYRTestObject(b, 1, "X_1");
    EXPECT_EQ(b->import(dir, "W"), 0);
    ZYRMiningClass* found = nullptr;
    b->getElement("X_2", 1, found);
    // X and X_1 are taken, so the imported X becomes X_2 and remembers its old name as import
    // name.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getImported(), 0);
    EXPECT_EQ(found->getImportName(), "X");
    b->getElement("G", 43, found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getImported(), 1);
    EXPECT_EQ(b->queryChange(), 1);
    // Import works in memory only: b counts as changed, but its file is the same until a save.
    EXPECT_EQ(read(b->getRegistryEntry().fileName), storedB);
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/zyrmnb")) {
        const std::string ext = entry.path().extension();
        EXPECT_TRUE(ext != ".mnt" && ext != ".det") << entry.path();
    }
    delete a;
    delete b;
}

TEST_F(MiningBase, TheOlderKeyOfMapValuesIsAccepted) {
    zyrTestRegisterLoaders({33});
    Base* a = create("A");
    std::string text = read(mnb("mnb1.dat"));
    delete a;
    const std::string dir = root_ + "/port";
    std::filesystem::create_directory(dir);
    // The search from position 16 starts behind the first two lines, so it finds the end of the
    // third. The three head lines are replaced by those of an export.
    std::string objects = "Version6.1.00\n0\n\n" + text.substr(text.find('\n', 16) + 1);
    objects = objects.substr(0, objects.find("\n33\n0\n") + 4) + "1\nM\n0\n\n0\n\n" +
              "2000 1 1\n2000 1 1\n0\n\n0\n" + objects.substr(objects.find("\n33\n0\n") + 6);
    // Drop the file's own head lines: export files hold none.
    objects.replace(objects.find("Version6.1.00\n0\n\n"), 17, "Version6.1.00\n0\n\n");
    write(dir + "/M.mnb", objects);
    write(dir + "/M.des", "#zyr-global-reclen-change\n0\n#zyr-map-values-objects\n");
    Base* b = create("B");
    const short rc = b->import(dir, "M");
    EXPECT_GE(rc, 0);
    std::string identifier;
    ZYRGetProcIdentifier(b, identifier);
    // The key is kept as it stands in the description file, so readers can tell the older form
    // from the current one.
    EXPECT_EQ(identifier, "#zyr-map-values-objects");
    delete b;
}

TEST_F(MiningBase, SaveAsOfANeverSavedBase) {
    Base* a = create("A", false);
    EXPECT_EQ(a->saveAs("B"), 0);
    EXPECT_EQ(a->getName(), "B");
    EXPECT_EQ(a->queryPermission(), 1);
    EXPECT_EQ(a->queryChange(), 0);
    std::set<std::string> names;
    Base::getMiningBaseNames(names);
    EXPECT_EQ(names, std::set<std::string>{"B"});
    // The unsaved A is given up completely, with its entry, file and lock.
    EXPECT_FALSE(exists(mnb("mnb1.dat")));
    EXPECT_FALSE(exists(mnb("mnb1.lck")));
    EXPECT_TRUE(exists(mnb("mnb2.lck")));
    // The new base has number 2 because it is created before A is removed, while number 1 is still
    // taken.
    EXPECT_EQ(read(mnb("mnb2.dat")).substr(0, 16), "Version6.1.00\n2\n");

    Base* c = create("C");
    // The name is taken, so creation fails before the identity changes, and the object stays B
    // with its lock.
    EXPECT_EQ(a->saveAs("C"), -1);
    EXPECT_EQ(number(), 1101);
    EXPECT_EQ(a->getName(), "B");
    delete a;
    delete c;
}

TEST_F(MiningBase, SaveAsCopiesResultFiles) {
    ZYRTestJobScript script;
    zyrTestSetJobScript(script);
    Base* a = create("A", false);
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    write(root_ + "/old", "result");
    auto* result = new ZYRTestResult(a, "R", root_ + "/old");
    auto* gone = new ZYRTestResult(a, "S", root_ + "/missing");
    // Saved first on purpose: for a base that was never saved the result files would not be
    // copied.
    ASSERT_EQ(a->save(), 0);
    const std::string stored = read(mnb("mnb1.dat"));
    // The queued job belongs to the stored A. Save-as has to forget it without cleaning it up on
    // the server.
    ZYRAddDeletedRemoteJob(*a, new ZYRRemoteJob());
    EXPECT_EQ(a->saveAs("B"), 0);
    EXPECT_EQ(result->getFileName(), root_ + "/zyrres/res1.dat");
    EXPECT_EQ(read(root_ + "/zyrres/res1.dat"), "result");
    EXPECT_TRUE(exists(root_ + "/old"));
    EXPECT_EQ(read(mnb("mnb1.dat")), stored);
    // A result whose file is missing does not stop the save-as. It goes back to pending and loses
    // its name.
    EXPECT_EQ(gone->getPending(), 1);
    EXPECT_EQ(gone->getFileName(), "");
    EXPECT_EQ(zyrTestJobsCleanedUp(), 0);
    EXPECT_EQ(zyrTestJobsDestroyed(), 1);

    // A copy into a missing directory fails: pending, no name, no save.
    zyrTestSetResultDirectory(root_ + "/nowhere");
    const std::string before = read(mnb("mnb2.dat"));
    EXPECT_LT(a->saveAs("C"), 0);
    EXPECT_EQ(result->getPending(), 1);
    EXPECT_EQ(result->getFileName(), "");
    EXPECT_FALSE(exists(root_ + "/nowhere"));
    // The new base exists with its file, but the failed copy came before the save, so the file is
    // still empty.
    EXPECT_EQ(read(mnb("mnb3.dat")), "");
    delete a;
}

TEST_F(MiningBase, SaveAsWithoutResults) {
    Base* a = create("A", false);
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    const std::string old = root_ + "/zyrres/res1.dat";
    write(old, "result");
    new ZYRTestResult(a, "R", old);
    auto* settings = new ZYRTestSettings(a, 8, "S");
    ASSERT_EQ(a->save(), 0);
    ZYRAddRunningSettings(*a, settings);
    // Refused before anything happens, so the same base can be saved under B once the settings are
    // no longer running.
    EXPECT_EQ(a->saveAsWithoutResults("B"), -2);
    EXPECT_EQ(number(), 1117);
    ZYRRemoveRunningSettings(*a, settings);
    EXPECT_EQ(a->saveAsWithoutResults("B"), 0);
    EXPECT_TRUE(a->getExtend(42).empty());
    EXPECT_TRUE(exists(old));
    EXPECT_EQ(a->save(), 0);
    // The result has left memory, yet its file belongs to the stored A. The second save shows that
    // no deletion was left queued for it.
    EXPECT_TRUE(exists(old));
    delete a;
}

TEST_F(MiningBase, SavingIntoAString) {
    Base* a = create("A", false);
    ZYRObjectSet sets[Base::cvNumberOfSlots];
    ZYRTaxRelationSet relations;
    std::string text;
    EXPECT_EQ(ZYRSaveInString(a, sets, relations, text), 0);
    EXPECT_EQ(text, "Version6.1.00\n");
    EXPECT_EQ(ZYRSaveInString(nullptr, sets, relations, text), -2);

    // The locale may not be installed. Then setlocale returns null and changes nothing, and the
    // check that it was restored is skipped.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ZYRTestObject object(nullptr, 43, "G", 1.5);
    sets[Base::getMclIndex(43)]["G"] = &object;
    EXPECT_EQ(a->saveInString(sets, relations, text), 0);
    // A comma as decimal sign would give 1,5 here, which could not be read back.
    EXPECT_NE(text.find("\n1.5\n"), std::string::npos);
    if (german != nullptr) {
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    }
    std::setlocale(LC_ALL, "C");

    // Back from the string; class 15 cannot be read that way.
    Base* back = nullptr;
    EXPECT_EQ(Base::loadFromString(text, back), 0);
    ZYRMiningClass* found = nullptr;
    back->getElement("G", 43, found);
    EXPECT_NE(found, nullptr);
    delete back;
    // The failed load still hands back a base, and it has to be destroyed like any other.
    EXPECT_EQ(Base::loadFromString("Version6.1.00\n15\n1\nx\n", back), -2);
    EXPECT_EQ(number(), 1114);
    delete back;
    delete a;
}

TEST_F(MiningBase, ListingTraces) {
    delete create("A");
    delete create("B");
    ::setenv("ZYR_DEBUG", "on", 1);
    // The value -1 makes the debug mode be read from ZYR_DEBUG again. It is set once more after
    // the variable is removed, so later tests start fresh.
    ZYRBase::cvDebugMode = -1;
    testing::internal::CaptureStdout();
    std::set<std::string> names;
    EXPECT_EQ(Base::getMiningBaseNames(names), 0);
    std::istringstream lines(testing::internal::GetCapturedStdout());
    ::unsetenv("ZYR_DEBUG");
    ZYRBase::cvDebugMode = -1;
    // The file streams write trace lines of their own in between.
    std::string out, line;
    while (std::getline(lines, line))
        if (line.rfind("API zyrcmnb ", 0) == 0)
            out += line + "\n";
    EXPECT_EQ(out, "API zyrcmnb getMiningBaseNames begin \n"
                   "API zyrcmnb number of mining bases 2\n"
                   "API zyrcmnb getMiningBaseNames end rc=0\n");
}

} // namespace
