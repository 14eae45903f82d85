// Result objects: their mining-base texts (current and old format,
// placeholders, export and import), their life cycle with the data files,
// renaming, deletion, detached copies and the result types.
#include "api/results/ZYRResult.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResultSet.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

namespace {

// Exercises single results from text to deletion against a real mining base in a test directory.
// Texts are written by hand, loaded, and compared with what save writes; results made through
// createObject are followed through saves, refreshes, renames, moves into sets, export and import.
// The numbers of data files come from a static counter that SetUp resets, so names such as
// res1.dat and the content of fileids.dat can be given literally. Many steps build on the state
// left by the step before, so inserting a result early in a test shifts the numbers expected after
// it.
class Results : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        ASSERT_EQ(ZYRMiningBase::createObject("A", base_), 0);
    }
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    std::string res(const std::string& file) const { return root_ + "/zyrres/" + file; }
    std::string ids() const { return read(res("fileids.dat")); }
    // With no set name the result is listed in the mining base itself.
    ZYRResult* create(const std::string& name, const std::string& set = "") {
        ZYRResult* result = nullptr;
        EXPECT_EQ(ZYRResult::createObject(name, base_, result, set), 0) << name;
        return result;
    }
    // Looks only among the results listed in the mining base. Null means not listed there; a
    // result that belongs to a set is not found either.
    ZYRResult* find(const std::string& name) {
        ZYRResult* result = nullptr;
        ZYRResult::getElement(base_, name, result);
        return result;
    }
    // A hand-written result text; file "" gives no data-file line content.
    std::string text(const std::string& name, const std::string& file, long id,
                     const std::string& typeLine, const std::string& typeText = "") const {
        // The 1 before the comment goes with its one line break; an empty comment is written as 0
        // and an empty line. After the data file come the line with its number, the type line,
        // which may also name settings, and the type text.
        return name + "\n1\nfirst comment line\nsecond line\n0\n\n2026 12 100\n2026 360 86000\n" +
               "0\n\n" + file + "\n" + std::to_string(id) + " 0\n" + typeLine + "\n" + typeText +
               "\n";
    }
    // Also checks that the save succeeded, so a text cut off by an error is not compared
    // unnoticed.
    std::string saved(ZYRMiningClass& object) {
        std::ostringstream out;
        EXPECT_EQ(object.save(out), 0);
        return out.str();
    }

    ZYRMiningBase* base_ = nullptr;
};

TEST_F(Results, TextsLoadAndSaveBackByteForByte) {
    const std::string plain = text("R", res("res4.dat"), 4, "1");
    std::istringstream in(plain);
    EXPECT_EQ(ZYRResult::load(in, base_), 0);
    ZYRResult* r = find("R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getFileId(), 4);
    // A result read with a data file counts as saved already.
    EXPECT_EQ(r->getPending(), 0);
    EXPECT_EQ(r->getResultType(), ZYR_ASS_RESULT);
    EXPECT_EQ(r->getComment().getText(), "first comment line\nsecond line");
    EXPECT_EQ(saved(*r), plain);

    // A settings reference; one to settings the base no longer holds.
    auto* settings = new ZYRTestSettings(base_, 8, "Assoc S");
    // The type line holds the type 1, then class 8 and the name of the settings. The name contains
    // a blank, so it has to be read to the end of the line.
    const std::string used = text("U", res("res5.dat"), 5, "1 8 Assoc S");
    // Both texts share one stream, so the first load must stop exactly at the end of its own text
    // for the second to succeed.
    std::istringstream in2(used + text("G", res("res6.dat"), 6, "1 8 Gone", "kept text"));
    EXPECT_EQ(ZYRResult::load(in2, base_), 0);
    EXPECT_EQ(ZYRResult::load(in2, base_), 0);
    EXPECT_EQ(find("U")->getUsingSettings(), settings);
    EXPECT_EQ(saved(*find("U")), used);
    // The missing settings are no error: the load returned 0 and the reference is just empty.
    EXPECT_EQ(find("G")->getUsingSettings(), nullptr);
    EXPECT_EQ(find("G")->getResultTypeString(), "kept text");

    // A set writes its results by name, an empty set its head and 0.
    const std::string head = "S\n0\n\n0\n\n2026 1 1\n2026 1 2\n0\n\n";
    // b comes before a in this text, while the set is expected to write a first, because its map
    // is ordered by name.
    std::istringstream in3(head + "2\n" + text("b", res("res8.dat"), 8, "2") +
                           text("a", res("res7.dat"), 7, "3") + "E\n0\n\n0\n\n2026 1 1\n" +
                           "2026 1 2\n0\n\n0\n");
    EXPECT_EQ(ZYRResultSet::load(in3, base_), 0);
    EXPECT_EQ(ZYRResultSet::load(in3, base_), 0);
    ZYRResultSet* set = nullptr;
    ZYRResultSet::getElement(base_, "S", set);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(saved(*set), head + "2\n" + text("a", res("res7.dat"), 7, "3") +
                               text("b", res("res8.dat"), 8, "2"));
    EXPECT_EQ(set->getResults().at("a")->getResultSetPointer(), set);
    // A result of a set is reached only through the set.
    EXPECT_EQ(find("a"), nullptr);
    ZYRResultSet::getElement(base_, "E", set);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(saved(*set), "E\n0\n\n0\n\n2026 1 1\n2026 1 2\n0\n\n0\n");
}

TEST_F(Results, PlaceholdersReadAsNothing) {
    // A placeholder is three lines: two empty ones and a 0. The stream holds two of them, the
    // result R, a set S that counts two placeholders as its results, and last the result X without
    // a data file.
    std::istringstream in("\n\n0\n\n\n0\n" + text("R", res("res1.dat"), 1, "1") +
                          "S\n0\n\n0\n\n2026 1 1\n2026 1 2\n0\n\n2\n\n\n0\n\n\n0\n" +
                          text("X", "", 0, "0"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ZYRResult::load(in, base_), 0);
    EXPECT_EQ(ZYRResultSet::load(in, base_), 0);
    EXPECT_EQ(ZYRResult::load(in, base_), 0);
    // R and X are the two; none of the placeholders became an entry.
    EXPECT_EQ(base_->getExtend(42).size(), 2u);
    ASSERT_NE(find("X"), nullptr);
    // Without a data file in its text X gets the state of a result that has not been saved.
    EXPECT_EQ(find("X")->getPending(), 1);
    ZYRResultSet* set = nullptr;
    ZYRResultSet::getElement(base_, "S", set);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->getResults().empty());
}

TEST_F(Results, TheOldFormat) {
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    const std::string file = root_ + "/old.mnb";
    write(file, "R\n/x/res3.dat\n3\n1\nP\n/x/data\n1\n"
                "2\nS1\n1\nA\n" +
                    res("res1.dat") + "\n1\n1\nS2\n2\nB\n" + res("res2.dat") + "\n2\n3\nC\n\n4\n" +
                    "1\nS1\n1\nD\n" + res("res5.dat") + "\n5\n1\n");
    write(res("res5.dat"), "kept");
    ZYRException* holder = nullptr;
    ZYRIFStream in(file, "", holder);
    ASSERT_EQ(holder, nullptr);
    ZYRResult* r = nullptr;
    ASSERT_EQ(ZYRResult::loadV1(in, base_, r), 0);
    EXPECT_EQ(r->getName(), "R");
    EXPECT_EQ(r->getFileId(), 3);
    EXPECT_EQ(r->getResultType(), ZYR_ASS_RESULT);
    EXPECT_EQ(r->getPending(), 0);
    // loadV1 hands out a result that is not registered, so the test owns it and deletes it.
    delete r;
    ASSERT_EQ(ZYRResult::loadV1(in, base_, r), 0);
    EXPECT_EQ(r->getName(), "P");
    EXPECT_EQ(r->getFileId(), 0);
    EXPECT_EQ(r->getResultType(), ZYR_ASS_RESULT);
    delete r;

    // Two sets follow: S1 with A, and S2 with B and C. Had the number line been misjudged for one
    // result, all counts after it would be off.
    EXPECT_EQ(ZYRResultSet::loadV1(in, base_), 0);
    ZYRResultSet* s1 = nullptr;
    ZYRResultSet* s2 = nullptr;
    ZYRResultSet::getElement(base_, "S1", s1);
    ZYRResultSet::getElement(base_, "S2", s2);
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s1->getResults().size(), 1u);
    EXPECT_EQ(s1->getResults().count("A"), 1u);
    EXPECT_EQ(s2->getResults().size(), 2u);
    EXPECT_EQ(s2->getResults().at("C")->getPending(), 1);
    EXPECT_EQ(s2->getResults().at("B")->getResultSetPointer(), s2);

    // A set whose creation fails drops its results and leaves their files.
    EXPECT_EQ(ZYRResultSet::loadV1(in, base_), -1);
    EXPECT_EQ(s1->getResults().count("D"), 0u);
    ASSERT_EQ(base_->save(), 0);
    EXPECT_TRUE(exists(res("res5.dat")));
    in.close();
}

TEST_F(Results, DataFilesThroughTheLifeCycle) {
    // Never saved: deleted with its data file at once.
    ZYRResult* r = create("R");
    ASSERT_NE(r, nullptr);
    write(r->getFileName(), "data");
    EXPECT_EQ(r->deleteObject(), 0);
    EXPECT_FALSE(exists(res("res1.dat")));
    // One number was used and is free again, so the next result gets res1.dat once more.
    EXPECT_EQ(ids(), "2\n1\n1\n");

    // Saved: the file stays until the next save, then its id is free.
    r = create("R");
    write(r->getFileName(), "data");
    ASSERT_EQ(base_->save(), 0);
    EXPECT_EQ(r->getPending(), 0);
    EXPECT_EQ(r->deleteObject(), 0);
    // Until the next save the mining base on disk still names this file.
    EXPECT_TRUE(exists(res("res1.dat")));
    ASSERT_EQ(base_->save(), 0);
    EXPECT_FALSE(exists(res("res1.dat")));
    EXPECT_EQ(ids(), "2\n1\n1\n");

    // Refreshed after a save: a new file, the old one goes with the save.
    r = create("R");
    write(r->getFileName(), "data");
    ASSERT_EQ(base_->save(), 0);
    EXPECT_EQ(r->refresh(), 0);
    // The saved file cannot be reused, since the mining base on disk refers to it until the next
    // save; hence a new number.
    EXPECT_EQ(r->getFileName(), res("res2.dat"));
    EXPECT_EQ(r->getPending(), 1);
    EXPECT_TRUE(exists(res("res1.dat")));
    // A refresh of a result never saved keeps its file.
    EXPECT_EQ(r->refresh(), 0);
    EXPECT_EQ(r->getFileName(), res("res2.dat"));
    ASSERT_EQ(base_->save(), 0);
    EXPECT_FALSE(exists(res("res1.dat")));

    // A text cut short fails and leaves its file to the next save.
    write(res("res9.dat"), "stored");
    std::string cut = text("C", res("res9.dat"), 9, "1");
    // The text now ends right after the data file line, so the reading fails at a point where the
    // file's name is already known.
    cut = cut.substr(0, cut.find("9 0\n"));
    std::istringstream in(cut);
    EXPECT_LT(ZYRResult::load(in, base_), 0);
    EXPECT_EQ(find("C"), nullptr);
    ASSERT_EQ(base_->save(), 0);
    EXPECT_TRUE(exists(res("res9.dat")));
}

TEST_F(Results, NamesAndDeletion) {
    // An empty name fails after the result directory was made.
    ZYRResult* r = nullptr;
    EXPECT_EQ(ZYRResult::createObject("", base_, r, ""), -1);
    EXPECT_EQ(number(), 1001);
    EXPECT_EQ(r, nullptr);
    // The count line alone, with 0: the refused name used up no number.
    EXPECT_EQ(ids(), "0\n");
    // Mining-base texts are read line by line, so a name with a line break could not be read back.
    EXPECT_EQ(ZYRResult::createObject("a\nb", base_, r, ""), -1);
    EXPECT_EQ(number(), 1017);

    r = create("R");
    create("Q");
    EXPECT_EQ(r->update("R"), 0);
    EXPECT_EQ(r->update("Q"), -1);
    // Q belongs to another result. The refused rename must leave the name as well as the listing
    // as they were.
    EXPECT_EQ(r->getName(), "R");
    EXPECT_EQ(find("R"), r);
    EXPECT_EQ(r->update("T"), 0);
    EXPECT_EQ(find("T"), r);
    EXPECT_EQ(find("R"), nullptr);
    EXPECT_EQ(r->update(""), -1);
    EXPECT_EQ(number(), 1001);

    // Into a set and renamed there.
    ZYRResultSet* set = nullptr;
    ASSERT_EQ(ZYRResultSet::createObject("S", base_, set), 0);
    EXPECT_EQ(r->put("P", "none"), -1);
    EXPECT_EQ(number(), 1731);
    // The unknown set is noticed before the result leaves the mining base.
    EXPECT_EQ(find("T"), r);
    // One call does two things: it takes T out of the mining base and lists it in S as P.
    EXPECT_EQ(r->put("P", "S"), 0);
    EXPECT_EQ(find("T"), nullptr);
    EXPECT_EQ(set->getResults().at("P"), r);
    ZYRResult* other = create("O", "S");
    // Inside a set the new name is checked against the set's own results, which gives message
    // 1732.
    EXPECT_EQ(r->update("O"), -1);
    EXPECT_EQ(number(), 1732);
    EXPECT_EQ(r->getName(), "P");
    EXPECT_EQ(set->getResults().at("P"), r);
    EXPECT_EQ(r->update("P"), 0);
    EXPECT_EQ(r->update("N"), 0);
    EXPECT_EQ(set->getResults().at("N"), r);
    EXPECT_EQ(set->getResults().count("P"), 0u);
    (void)other;

    // A run in progress keeps its result; the held result of a settings
    // object is no named result.
    auto* settings = new ZYRTestSettings(base_, 8, "Assoc S");
    EXPECT_EQ(r->setUsingSettings(settings), 0);
    // The settings object uses r, so deletion is refused. The message carries the names of both,
    // the result first.
    EXPECT_EQ(r->deleteObject(), -2);
    EXPECT_EQ(number(), 1722);
    EXPECT_EQ(insert(1), "N");
    EXPECT_EQ(insert(2), "Assoc S");
    ZYRResult* held = settings->getResultPointer();
    // The call reports success, yet the object lives on and can still be asked for its state on
    // the next line.
    EXPECT_EQ(held->deleteObject(), 0);
    EXPECT_EQ(held->getRc(), 0);

    // A result destroyed while its new run is on stops the settings: their
    // job (never started) is aborted and the run reset.
    int jobRc = 0;
    settings->setRemoteJob(new ZYRRemoteJob(jobRc, "", "prog", "args", "", "", 1, 0));
    ASSERT_EQ(jobRc, 0);
    // A plain delete does not refuse as deleteObject does, so the destructor has to deal with the
    // running settings and with the entry in the set.
    delete r;
    EXPECT_EQ(settings->getRemoteJob(), nullptr);
    EXPECT_EQ(set->getResults().count("N"), 0u);

    // Plain checks.
    std::string name;
    ZYRMiningBase* base = nullptr;
    EXPECT_EQ(other->get(name, base), 0);
    EXPECT_EQ(name, "O");
    EXPECT_EQ(base, base_);
    EXPECT_EQ(other->checkRc(), 0);
    EXPECT_EQ(ZYRResult::getElement(nullptr, "O", r), -2);
    EXPECT_EQ(number(), 1102);
    ZYRDelete(nullptr);

    // Users of a use relation delete a result through its typed pointer.
    ZYRTypedPointer(create("D")).deletePointer();
    EXPECT_EQ(find("D"), nullptr);

    // An unusable object says so.
    short rc = 0;
    // A constructor cannot return its failure, so the object exists but is marked invalid. checkRc
    // and get then answer -2 with message 1700.
    ZYRResult invalid(rc, "", base_, "");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(invalid.checkRc(), -2);
    EXPECT_EQ(number(), 1700);
    EXPECT_EQ(invalid.get(name, base), -2);
    EXPECT_EQ(number(), 1700);
}

TEST_F(Results, AssignmentUnlistsTheSource) {
    ZYRResultSet* set = nullptr;
    ASSERT_EQ(ZYRResultSet::createObject("S", base_, set), 0);
    ZYRResult* source = create("R", "S");
    create("K", "S");
    ZYRResult held;
    // Assignment turns the target into a copy and also changes the source: its set no longer lists
    // it.
    held = *source;
    EXPECT_EQ(held.getIsCopy(), 1);
    EXPECT_EQ(held.getName(), "R");
    EXPECT_EQ(held.getFileName(), source->getFileName());
    EXPECT_EQ(set->getResults().count("R"), 0u);
    // Marking the source as a copy makes its destruction leave the data file alone, which held
    // still names.
    source->setIsCopy(1);
    delete source;
    EXPECT_EQ(held.getFileName(), res("res1.dat"));
    // The source is already destroyed. Had the set still listed it, deleting the set would delete
    // it a second time.
    EXPECT_EQ(set->deleteObject(), 0);

    // Listed in the mining base: it leaves the base.
    ZYRResult* listed = create("L");
    ZYRResult other;
    other = *listed;
    EXPECT_EQ(find("L"), nullptr);
    // No longer listed, the result is not reached through the mining base any more, so the test
    // deletes it itself.
    delete listed;

    // A detached copy touches nothing when it goes.
    ZYRResult* kept = create("M");
    write(kept->getFileName(), "data");
    {
        // The block ends the copy's life before the checks, which look at what its destructor left
        // behind.
        ZYRResult copy(*kept);
        EXPECT_EQ(copy.getIsCopy(), 1);
        EXPECT_EQ(copy.getUsingSettings(), nullptr);
    }
    EXPECT_EQ(find("M"), kept);
    EXPECT_TRUE(exists(kept->getFileName()));
}

TEST_F(Results, ExportAndImportMoveTheDataFile) {
    ZYRResult* r = create("R");
    write(r->getFileName(), "payload");
    create("Empty");
    const std::string port = root_ + "/port";
    ASSERT_EQ(base_->exportBase(port, "W"), 0);
    // R has file number 1 and Empty number 2. The data is exported under the base's name and that
    // number, and no file is made where there was no data.
    EXPECT_EQ(read(port + "/W.1"), "payload");
    EXPECT_FALSE(exists(port + "/W.2"));

    ZYRMiningBase* b = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", b), 0);
    // With the original file gone, the payload found after the import can only come from the
    // exported one.
    std::remove(res("res1.dat").c_str());
    ASSERT_EQ(b->import(port, "W"), 0);
    ZYRResult* imported = nullptr;
    ZYRResult::getElement(b, "R", imported);
    ASSERT_NE(imported, nullptr);
    // Read after "Empty", in the order of the names.
    EXPECT_EQ(imported->getFileName(), res("res4.dat"));
    EXPECT_EQ(read(res("res4.dat")), "payload");
    // The imported file is a new allocation that B has not saved yet.
    EXPECT_EQ(imported->getPending(), 1);
    // The exported file of a result with an empty data file is missing: a
    // valid result with a new, empty allocation.
    ZYRResult::getElement(b, "Empty", imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getRc(), 0);
    EXPECT_EQ(imported->getFileName(), res("res3.dat"));
    EXPECT_FALSE(exists(res("res3.dat")));
    // The fixture deletes only its own base.
    delete b;

    // Without results a held result writes its placeholder.
    struct Holding : ZYRTestSettings {
        using ZYRTestSettings::ZYRTestSettings;
        // Writes the held result straight after the head, so the test can look for the head and
        // the placeholder as one connected text.
        short save(std::ostream& out) override {
            saveBasic(out);
            return getResultPointer()->save(out);
        }
    };
    auto* settings = new Holding(base_, 8, "H");
    settings->getResultPointer()->setFileName(res("res1.dat"));
    std::ostringstream headOnly;
    settings->saveBasic(headOnly);
    ASSERT_EQ(base_->exportWithoutResults(port, "N"), 0);
    // The held result was given a data file above, yet only the two empty lines and the 0 appear
    // in the exported text.
    EXPECT_NE(read(port + "/N.mnb").find(headOnly.str() + "\n\n0\n"), std::string::npos);
}

TEST_F(Results, ResultTypes) {
    struct Case {
        int type;
        const char* set;
        const char* expected;
    };
    // Type 28 returns the text that was set. Type 4 ignores the X, and type 29 with an empty text
    // also returns its fixed one. Types 0 and 30 have no fixed text, so nothing comes back.
    for (const Case& c :
         {Case{28, "X", "X"}, Case{4, "X", "ZYR_CLF_TREE_RESULT"}, Case{0, "", ""},
          Case{30, "", ""}, Case{28, "", ""}, Case{29, "", "ZYR_DESC_STAT_QUANT_SAMPLE_RESULT"}}) {
        ZYRResult result;
        EXPECT_EQ(result.setResultType(static_cast<ZYR_ResultType>(c.type)), 0);
        EXPECT_EQ(result.setResultTypeString(c.set), 0);
        EXPECT_EQ(result.getResultTypeString(), c.expected) << c.type;
    }
    std::istringstream in(text("T", "", 0, "3", "stored"));
    ASSERT_EQ(ZYRResult::load(in, base_), 0);
    // A text stored in the mining base is returned as it was read, not replaced by the fixed text
    // ZYR_SIM_RESULT of type 3.
    EXPECT_EQ(find("T")->getResultTypeString(), "stored");

    // The match is exact: lower case or a leading blank gives 0. 27 and 29 stand on either side of
    // the textless type 28, so the search must get past it.
    for (auto [text, type] : std::initializer_list<std::pair<const char*, int>>{
             {"zyr_ass_result", 0},
             {" ZYR_ASS_RESULT", 0},
             {"ZYR_ASS_RESULT", 1},
             {"ZYR_DATA_SAMPLE_RESULT", 27},
             {"ZYR_DESC_STAT_QUANT_SAMPLE_RESULT", 29},
             {"", 0}})
        EXPECT_EQ(resultTypeEnum(text), type) << text;
}

} // namespace
