// Result sets: copying and moving results between sets, renaming a set,
// and deleting a set with what happens to its results' data files.
#include "api/results/ZYRResultSet.h"

#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

namespace {

// Runs result sets against a real mining base in a test directory, with two empty sets S and T
// ready for each test. The tests create results in these sets, act on the sets and then compare
// three things: the maps, the data files under zyrres and the text of fileids.dat. The id counter
// and the list of deleted ids are static, so SetUp resets them before the base is made; the
// literal names such as res2.dat rely on that. The sets are not deleted by the fixture, only the
// base is.
class ResultSets : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        ASSERT_EQ(ZYRMiningBase::createObject("A", base_), 0);
        ASSERT_EQ(ZYRResultSet::createObject("S", base_, s_), 0);
        ASSERT_EQ(ZYRResultSet::createObject("T", base_, t_), 0);
    }
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    std::string res(const std::string& file) const { return root_ + "/zyrres/" + file; }
    std::string ids() const { return read(res("fileids.dat")); }
    // A failed creation is reported under the result's name, and the pointer is returned
    // regardless, so the caller sees null if nothing was handed out.
    ZYRResult* create(const std::string& name, const std::string& set) {
        ZYRResult* result = nullptr;
        EXPECT_EQ(ZYRResult::createObject(name, base_, result, set), 0) << name;
        return result;
    }

    ZYRMiningBase* base_ = nullptr;
    ZYRResultSet* s_ = nullptr;
    ZYRResultSet* t_ = nullptr;
};

TEST_F(ResultSets, CopyingAResult) {
    ZYRResult* r = create("r", "S");
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 5 + 1 + 8 + 1 = 15 bytes. A copy that stopped at the zero would differ.
    write(r->getFileName(), std::string("bytes\0and more\n", 15));
    // Type 28 has no fixed text, so the string set next is the one read back; with another type
    // the test could not tell whether the copy took it over.
    r->setResultType(ZYR_GENERIC_KERNEL_RESULT);
    r->setResultTypeString("kernel");
    EXPECT_EQ(s_->copyResult("r", "c", "S"), 0);
    ZYRResult* copy = s_->getResults().at("c");
    // r was given file 1, so the copy gets the next number.
    EXPECT_EQ(copy->getFileName(), res("res2.dat"));
    EXPECT_EQ(read(copy->getFileName()), read(r->getFileName()));
    EXPECT_EQ(copy->getResultTypeString(), "kernel");
    EXPECT_EQ(copy->getResultSetPointer(), s_);

    // A source without a data file: the copy has an allocated, absent one.
    create("empty", "S");
    EXPECT_EQ(s_->copyResult("empty", "e2", "T"), 0);
    // The source empty took number 3, which leaves 4 for the copy.
    EXPECT_EQ(t_->getResults().at("e2")->getFileName(), res("res4.dat"));
    EXPECT_FALSE(exists(res("res4.dat")));

    // A source that cannot be read: the copy's failure, nothing changed.
    ZYRResult* bad = create("bad", "S");
    // A directory in place of the data file makes reading it fail. bad has number 5, so the failed
    // copy would have had 6.
    std::filesystem::create_directory(bad->getFileName());
    const std::string before = ids();
    EXPECT_EQ(s_->copyResult("bad", "b2", "T"), -3);
    EXPECT_EQ(number(), 1007);
    // The one entry is e2 from the step before; b2 was not left behind.
    EXPECT_EQ(t_->getResults().size(), 1u);
    // The number allocated for the failed copy has been given back.
    EXPECT_EQ(ids(), before);
    EXPECT_FALSE(exists(res("res6.dat")));

    // The checks, in their order.
    struct Case {
        const char* result;
        const char* newName;
        const char* target;
        long message;
    };
    // Message 1731 stands for an unknown set, 1732 for a name already taken in the target, 1733
    // for a source that is not in this set. Copy and move share these checks, and since each call
    // is refused, r is still in S for the next case.
    for (const Case& c : {Case{"r", "x", "none", 1731}, Case{"r", "e2", "T", 1732},
                          Case{"r", "c", "S", 1732}, Case{"gone", "x", "T", 1733}}) {
        EXPECT_EQ(s_->copyResult(c.result, c.newName, c.target), -1) << c.newName;
        EXPECT_EQ(number(), c.message);
        EXPECT_EQ(s_->moveResult(c.result, c.newName, c.target), -1) << c.newName;
        EXPECT_EQ(number(), c.message);
    }
    std::filesystem::remove(bad->getFileName());
}

TEST_F(ResultSets, MovingAResult) {
    ZYRResult* r = create("r", "S");
    const std::string file = r->getFileName();
    create("taken", "T");
    EXPECT_EQ(s_->moveResult("r", "taken", "T"), -1);
    EXPECT_EQ(number(), 1732);
    // The refused move left the source listed under its old name.
    EXPECT_EQ(s_->getResults().at("r"), r);

    EXPECT_EQ(s_->moveResult("r", "r2", "T"), 0);
    EXPECT_EQ(s_->getResults().count("r"), 0u);
    EXPECT_EQ(t_->getResults().at("r2"), r);
    EXPECT_EQ(r->getName(), "r2");
    // Moving changes the set and the name, not the data file.
    EXPECT_EQ(r->getFileName(), file);
    EXPECT_EQ(r->getResultSetPointer(), t_);
    // Within one set a move renames; onto its own name it is refused.
    EXPECT_EQ(t_->moveResult("r2", "r3", "T"), 0);
    EXPECT_EQ(t_->getResults().at("r3"), r);
    EXPECT_EQ(t_->getResults().count("r2"), 0u);
    EXPECT_EQ(t_->moveResult("r3", "r3", "T"), -1);
    EXPECT_EQ(number(), 1732);
}

TEST_F(ResultSets, RenamingASet) {
    EXPECT_EQ(s_->update("S"), 0);
    // T is the other set's name. By then S has already been unregistered, so the next line shows
    // that the old name was restored.
    EXPECT_EQ(s_->update("T"), -1);
    EXPECT_EQ(s_->getName(), "S");
    EXPECT_EQ(s_->update(""), -1);
    EXPECT_EQ(number(), 1001);
    ZYRResult* r = create("r", "S");
    EXPECT_EQ(s_->update("U"), 0);
    ZYRResultSet* found = nullptr;
    // The lookup by the new name must give the same object, not a new one.
    ZYRResultSet::getElement(base_, "U", found);
    EXPECT_EQ(found, s_);
    // Its results follow it.
    EXPECT_EQ(r->update("q"), 0);
    EXPECT_EQ(s_->getResults().at("q"), r);
    std::string name;
    std::map<std::string, ZYRResult*> results;
    ZYRMiningBase* base = nullptr;
    EXPECT_EQ(s_->get(name, results, base), 0);
    EXPECT_EQ(name, "U");
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(base, base_);
    EXPECT_EQ(ZYRResultSet::createObject("", base_, found), -1);
    // found still pointed to the renamed set, so the failed creation must have cleared it.
    EXPECT_EQ(found, nullptr);
}

TEST_F(ResultSets, DeletingASet) {
    // Never saved: the data files go at once, nothing is handed over.
    ZYRResult* r = create("r", "S");
    write(r->getFileName(), "data");
    EXPECT_EQ(s_->deleteObject(), 0);
    EXPECT_FALSE(exists(res("res1.dat")));
    // The first line counts the lines after it. Next comes the highest number used, then the free
    // ones: here number 1 was used and is free again.
    EXPECT_EQ(ids(), "2\n1\n1\n");

    // Saved: each data file is queued once and removed by the next save.
    ZYRResult* a = create("a", "T");
    ZYRResult* b = create("b", "T");
    write(a->getFileName(), "a");
    write(b->getFileName(), "b");
    ASSERT_EQ(base_->save(), 0);
    // a reused the free number 1 and b took 2, so one line follows: highest number 2, none free.
    EXPECT_EQ(ids(), "1\n2\n");
    EXPECT_EQ(t_->deleteObject(), 0);
    // The results are gone, but the saved mining base on disk still refers to their files until
    // the next save.
    EXPECT_TRUE(exists(res("res1.dat")));
    EXPECT_TRUE(exists(res("res2.dat")));
    // In debug mode the save prints a line for each file it deletes, which is how the test counts
    // the deletions.
    ZYRBase::cvDebugMode = 1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(base_->save(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ZYRBase::cvDebugMode = 0;
    for (const char* file : {"res1.dat", "res2.dat"}) {
        const std::string line = "zyrcres::deleteResultFiles " + res(file) + " 0\n";
        const size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << out;
        // Searching on from one character past the first match shows that the file was not queued
        // a second time.
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;
        EXPECT_FALSE(exists(res(file)));
    }
    // Three lines follow: highest number 2, then the free numbers 1 and 2.
    EXPECT_EQ(ids(), "3\n2\n1\n2\n");
    ZYRResultSet* gone = nullptr;
    ZYRResultSet::getElement(base_, "T", gone);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(ResultSets, AReadingThatFailsKeepsTheStoredFiles) {
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    write(res("res3.dat"), "stored");
    // A complete result text that names res3.dat. It is read successfully before the failure, so
    // its file is the one at stake.
    const std::string result =
        "a\n0\n\n0\n\n2026 1 1\n2026 1 2\n0\n\n" + res("res3.dat") + "\n3 0\n1\n\n";
    // The second result is cut short.
    std::istringstream in("V\n0\n\n0\n\n2026 1 1\n2026 1 2\n0\n\n2\n" + result + "b\n0\n");
    EXPECT_LT(ZYRResultSet::load(in, base_), 0);
    ZYRResultSet* set = nullptr;
    ZYRResultSet::getElement(base_, "V", set);
    // The set is registered only after its last result, so V was never listed.
    EXPECT_EQ(set, nullptr);
    // Only a save removes queued files, so the check for res3.dat means something only after it.
    ASSERT_EQ(base_->save(), 0);
    EXPECT_TRUE(exists(res("res3.dat")));
}

} // namespace
