// Settings sequences with elements of the test settings class: the object
// and its checks, the mining-base text, the sequence parameter file, the
// sequence job through zyrseqrun and the run in the client.
#include "api/sequence/ZYRSequence.h"

#include "api/core/ZYRUseRel.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "tests/api/runctl/ZYRRunControlFixture.h"

#include <regex>

namespace {

using Elements = std::vector<ZYRSequence::SeqElement>;

// The fixture gives each test two elements of class 34, E1 and E2, in base_, and a runner the
// sequence job can start. Tests that delete base_ and load it again look their objects up by name
// instead of using e1_ and e2_, which point into the deleted base.
class Sequences : public RunControl {
protected:
    void SetUp() override {
        RunControl::SetUp();
        // The fixture's reader list replaces every reader; sequences come back.
        ZYRSequence::registerLoaders();
        // This overload of create_symlink throws if the link is already there, so bin_ has to be
        // without one when SetUp starts.
        fs::create_symlink(tree_ + "/zyrseqrun", bin_ + "/zyrseqrun");
        e1_ = settings("E1");
        e2_ = settings("E2");
    }

    // The options steer what the element does when it runs: "-exit 3" makes it fail, "-hold FILE"
    // keeps it running until FILE exists, and "-msg 2190 -sev 1" makes it report a warning. The
    // default ends at once with success.
    ZYRTestSettings* settings(const std::string& name, const std::string& options = "-exit 0") {
        auto* made = new ZYRTestSettings(base_, 34, name);
        // EXPECT rather than ASSERT, because the fatal macros return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_EQ(made->set("", options, "", 0, 0, 0), 0);
        return made;
    }
    // The code in expected is that of createObject. An empty element list gives 1, a warning, and
    // still yields an object, so a test that passes {} has to pass 1 here as well.
    ZYRSequence* sequence(const std::string& name, const Elements& elements, int stop = 1,
                          short expected = 0) {
        ZYRSequence* made = nullptr;
        EXPECT_EQ(ZYRSequence::createObject(name, base_, elements, stop, made), expected);
        return made;
    }
    // Waits until the job of the settings has ended; getState finishes it.
    short watchJob(ZYRSettings& s, ZYR_JobState& state, long& exitCode) {
        // If the job is still running after 60 seconds the loop gives up with state left at
        // ZYR_JobRunning, so the caller's check of the state fails and the test does not hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        short rc = 0;
        ZYRException* holder = nullptr;
        // The body runs before the deadline is looked at, so state and exitCode are asked for at
        // least once.
        do {
            rc = s.getState(state, exitCode, holder);
            if (state != ZYR_JobRunning)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        ZYRException::clear(holder);
        return rc;
    }
    static std::string exceptionText() {
        ZYR_ExceptionType type;
        long n = 0;
        std::string text;
        if (ZYRBase::pcvException != nullptr)
            ZYRBase::pcvException->get(type, n, text);
        return text;
    }

    ZYRTestSettings* e1_ = nullptr;
    ZYRTestSettings* e2_ = nullptr;
};

TEST_F(Sequences, ElementChecks) {
    // T holds E2 before the cases start, so that a list with both T and E2 contains E2 twice, once
    // directly and once through T.
    ZYRSequence* t = sequence("T", {{e2_, 1}});
    ASSERT_NE(t, nullptr);
    // A negative rc means refused with no object made; 1 is a warning that comes with an object.
    // The inserts are the texts filled into the message, and an empty string is expected where the
    // message has none.
    struct Case {
        const char* what;
        std::string name;
        Elements elements;
        short rc;
        long message;
        std::string insert1, insert2;
    };
    // The insert "2" for the null element is its position counted from one: it stands at index 1.
    // In the case listed twice the second entry is disabled, yet the list is refused, so the
    // enable flag does not matter to the duplicate check.
    const std::vector<Case> cases = {
        {"empty name", "", {{e1_, 1}}, -1, 1001, "", ""},
        {"no elements", "S", {}, 1, 3902, "S", ""},
        {"null element", "S", {{e1_, 1}, {nullptr, 1}}, -1, 3911, "2", "S"},
        {"listed twice", "S", {{e1_, 1}, {e1_, 0}}, -1, 3905, "E1", "S"},
        {"in two nested sequences", "S", {{t, 1}, {e2_, 1}}, -1, 3905, "E2", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exception left by the case before would otherwise be taken for the result of this
        // one, since number() and insert() read the shared pcvException.
        ZYRException::clear(ZYRBase::pcvException);
        ZYRSequence* made = nullptr;
        EXPECT_EQ(ZYRSequence::createObject(c.name, base_, c.elements, 1, made), c.rc);
        EXPECT_EQ(number(), c.message);
        EXPECT_EQ(insert(1), c.insert1);
        EXPECT_EQ(insert(2), c.insert2);
        EXPECT_EQ(made != nullptr, c.rc >= 0);
        if (made != nullptr) {
            // The name S has to be free again, both for the next case and for the sequence S made
            // after the loop.
            EXPECT_EQ(made->deleteObject(), 0);
        }
    }

    // A sequence that lists itself, directly or through another one. The
    // refused updates change nothing.
    ZYRSequence* s = sequence("S", {{e1_, 1}});
    EXPECT_EQ(s->update("S", {{s, 1}}, 1), -1);
    EXPECT_EQ(number(), 3905);
    // T may list S, because S holds just E1 at this point. The next update would close the circle
    // S, T, S and is refused, with the name that comes up twice, S, as the insert.
    EXPECT_EQ(t->update("T", {{e2_, 1}, {s, 1}}, 1), 0);
    EXPECT_EQ(s->update("S", {{t, 1}}, 1), -1);
    EXPECT_EQ(number(), 3905);
    EXPECT_EQ(insert(1), "S");
    // Setting the elements alone goes through the same check as update: E1 is fine, but T leads
    // back to S.
    EXPECT_EQ(s->setSeqElements({{e1_, 1}, {t, 1}}), -1);
    Elements elements;
    s->getSeqElements(elements);
    // The count and the element are those from creation, which shows that three refused calls left
    // the list as it was.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].settings, e1_);
}

TEST_F(Sequences, UpdateDeleteAndDump) {
    ZYRSequence* s = sequence("S", {{e1_, 1}, {e2_, 0}});
    // T is made with the stop flag 0, so that the refused update, which passes 1, would show if it
    // had changed the flag.
    ZYRSequence* t = sequence("T", {{e1_, 1}}, 0, 0);
    ASSERT_NE(t, nullptr);
    // T lists E1 too, which is allowed across separate sequences.
    EXPECT_EQ(t->update("S", {{e2_, 1}}, 1), -1);
    // S is taken by another sequence. The refusal must leave all parts of T alone, so the name,
    // the lookup by name, the element list and the stop flag are each compared with their values
    // before the call.
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(t->getName(), "T");
    ZYRSequence* found = nullptr;
    EXPECT_EQ(ZYRGetElement(base_, "T", found), 0);
    EXPECT_EQ(found, t);
    Elements elements;
    EXPECT_EQ(t->getSeqElements(elements), 0);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].settings, e1_);
    EXPECT_EQ(t->isStoppedOnFailure(), 0);

    // A sequence has no result name of its own to set, so this is an error, while the request to
    // optimize for time just warns. Both report the same message number and differ in the return
    // code.
    EXPECT_EQ(s->setResultName("R", 1), -2);
    EXPECT_EQ(number(), 3910);
    EXPECT_EQ(s->optimizeForTime(1), 1);
    EXPECT_EQ(number(), 3910);

    // A run that includes it is in progress.
    ASSERT_EQ(s->prepareRunChecks({"Outer"}), 0);
    // The checks before a run mark S as belonging to the run of Outer. While the mark stands,
    // deletion is refused, and the second insert names that outermost sequence.
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1554);
    EXPECT_EQ(insert(2), "Outer");
    // The qualified name calls the base class's reset without virtual dispatch. It takes back the
    // mark set by prepareRunChecks, so the refusals that follow are about users of S and not about
    // a run.
    s->ZYRSettings::reset(0, 0);

    // Used by another sequence, and by an object of another kind.
    ZYRSequence* outer = sequence("Outer", {{s, 1}});
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1556);
    // Giving Outer a different element drops its use of S. Without this the next deletion would
    // still meet a sequence as user, and the case of another kind of user could not be told apart.
    EXPECT_EQ(outer->update("Outer", {{e2_, 1}}, 1), 0);
    {
        // The relation lasts as long as this block. It records an object tagged as class 7 as a
        // user of S, which gives 1557 instead of the 1556 for a user that is a sequence. Once the
        // block ends the deletion of S can succeed.
        ZYRUseRel other(ZYRTypedPointer(static_cast<void*>(e1_), 7), static_cast<void*>(s));
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1557);
    }

    std::ostringstream dump;
    dump << *s;
    const std::vector<std::string> all = lines(dump.str());
    // The count adds up as 22 lines of settings and sequence data, one line with the number of
    // elements, two lines for each of the two elements, and an empty line: 22 + 1 + 4 + 1 = 28.
    ASSERT_EQ(all.size(), 28u);
    // The last entry is the empty line and has no label, so the loop stops one short. Labels are
    // padded to 30 characters, which puts ": " at index 30 in each line before it.
    for (size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_EQ(all[i].find(": "), 30u) << all[i];
    EXPECT_EQ(all[1], "object name                   : S");
    EXPECT_EQ(all[8], "remote job? (1=y, 0=n)        : 0");
    EXPECT_EQ(all[21], "stop on failure? (1=y, 0=n)   : 1");
    EXPECT_EQ(all[22], "# of seq elements             : 2");
    EXPECT_EQ(all[25], "  Settings name               : E2");
    EXPECT_EQ(all[26], "  Enable for start? (1=y, 0=n): 0");
    EXPECT_EQ(all[27], "");

    // The elements stay with what still uses them; a free sequence goes.
    EXPECT_EQ(s->deleteObject(), 0);
    // A lookup that finds nothing is not an error: it returns 0 and sets the pointer to null, so
    // both have to be checked.
    EXPECT_EQ(ZYRGetElement(base_, "S", found), 0);
    EXPECT_EQ(found, nullptr);
    // Outer was updated to list E2, so E2 stays referenced after S is gone.
    EXPECT_EQ(ZYRUseRel::isReferenced(static_cast<void*>(e2_)), 1);
}

// These tests work on the saved text of the base: they read it, change single lines of it where
// needed, and load it again to see what the reader accepts.
class SequenceText : public Sequences {
protected:
    std::string baseFile() {
        // The order of a directory iterator is unspecified and the first match is returned, so the
        // directory should hold one mnb*.dat file. Without a match the result is an empty string.
        for (const auto& entry : fs::directory_iterator(t_ + "/zyrmnb")) {
            const std::string name = entry.path().filename();
            if (name.rfind("mnb", 0) == 0 && entry.path().extension() == ".dat")
                return entry.path();
        }
        return "";
    }
    // The section is found by its class type 14 followed by the number of sequences, so this works
    // for a base with exactly two sequences. The result starts at "14", after the leading line
    // break, and runs to the end of the text; it is empty if the section is not found.
    std::string sequencePart(const std::string& text) {
        const std::string heads = "\n14\n2\n";
        const auto from = text.find(heads);
        return from == std::string::npos ? "" : text.substr(from + 1);
    }
    // Deleting the base invalidates pointers to its objects, e1_ and e2_ included. base_ is set to
    // null before the load so that it does not keep the old address.
    short reload() {
        delete base_;
        base_ = nullptr;
        ZYRException::clear(ZYRBase::pcvException);
        return ZYRMiningBase::load("B", base_);
    }
};

TEST_F(SequenceText, TwoPassesAndBack) {
    ZYRTestSettings* b = settings("B");
    ZYRSequence* t = sequence("T", {{b, 0}});
    // S is written before T but lists T as an element, so a reader that resolved names while
    // reading S would not find T yet. That is why all heads stand before the first element list.
    sequence("S", {{e1_, 1}, {t, 1}});
    ASSERT_EQ(base_->save(), 0);
    const std::string first = read(baseFile());
    const std::vector<std::string> part = lines(sequencePart(first));
    ASSERT_GT(part.size(), 4u);
    EXPECT_EQ(part[0], "14");
    EXPECT_EQ(part[1], "2");
    // Both heads (common part and flag) come before any element list.
    const std::vector<std::string> lists = {"S", "2", "E1", "34", "1",  "T", "14",
                                            "1", "T", "1",  "B",  "34", "0"};
    // Each list is the sequence name and the element count, then name, class type and enable flag
    // per element. S has 2 elements, E1 of class 34 and T of class 14, both enabled; T has 1, B of
    // class 34, disabled.
    auto at = std::search(part.begin(), part.end(), lists.begin(), lists.end());
    ASSERT_NE(at, part.end());
    // Each sequence name occurs once ahead of the lists, which is its head. A count of 0 would
    // mean that a list came before the other head.
    EXPECT_EQ(std::count(part.begin(), at, "S"), 1);
    EXPECT_EQ(std::count(part.begin(), at, "T"), 1);

    ASSERT_EQ(reload(), 0);
    ZYRSequence* s = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "S", s), 0);
    ASSERT_NE(s, nullptr);
    Elements elements;
    s->getSeqElements(elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].settings->getName(), "E1");
    EXPECT_EQ(elements[1].settings->getClassType(), 14);
    // Nothing was modified since the load, so the change bit is set by hand before the second
    // save. The sequence section must then come out the same, text for text.
    ASSERT_EQ(ZYRSetChangeBit(base_), 0);
    ASSERT_EQ(base_->save(), 0);
    EXPECT_EQ(sequencePart(read(baseFile())), sequencePart(first));
}

TEST_F(SequenceText, MissingElementAndDroppedSequence) {
    sequence("S", {{e1_, 1}});
    sequence("T", {{e2_, 1}});
    // The constructor enters the result in base_, and the test finds it later by name. It is read
    // after the sequences, so it loads correctly only if the reader stays in step while it skips a
    // dropped sequence.
    new ZYRTestResult(base_, "Kept", t_ + "/kept.dat");
    ASSERT_EQ(base_->save(), 0);
    const std::string file = baseFile();
    const std::string saved = read(file);

    // An element list naming an object that is gone fails the load.
    std::string text =
        std::regex_replace(saved, std::regex("\nS\n1\nE1\n34\n"), "\nS\n1\nGone\n34\n");
    // Makes sure the pattern was found; an unchanged text would load without error and say nothing
    // about a missing element.
    ASSERT_NE(text, saved);
    delete base_;
    base_ = nullptr;
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before the load reads it.
    std::ofstream(file, std::ios::binary) << text;
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(ZYRMiningBase::load("B", base_), -2);
    EXPECT_EQ(number(), 1002);
    EXPECT_EQ(insert(1), "Gone");
    // Deleting a null pointer does nothing, so this holds whether or not the failed load left an
    // object in base_.
    delete base_;
    base_ = nullptr;

    // The last sequence cannot be built (its name is taken): the other one
    // keeps its elements, the load warns, and the result after class 14
    // still loads.
    const auto tHead = saved.find("\nT\n", saved.find("\n14\n"));
    // The search starts at the section of class 14, so that an earlier line "T" is not taken for
    // the head. If the section is missing, the inner search gives npos, the outer one does too,
    // and this check stops the test.
    ASSERT_NE(tHead, std::string::npos);
    text = saved;
    // Just the head is renamed. The element list further down still starts with "T", which the
    // damaged texts below rely on when they look for it.
    text.replace(tHead, 3, "\nS\n");
    std::ofstream(file, std::ios::binary) << text;
    ZYRException::clear(ZYRBase::pcvException);
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 1);
    ZYRSequence* s = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "S", s), 0);
    ASSERT_NE(s, nullptr);
    Elements elements;
    s->getSeqElements(elements);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].settings->getName(), "E1");
    ZYRResult* kept = nullptr;
    EXPECT_EQ(ZYRGetElement(base_, "Kept", kept), 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getFileName(), t_ + "/kept.dat");
    delete base_;
    base_ = nullptr;

    // The dropped sequence's element count is damaged: its skip ends at the
    // end of the file, and the file that ends early is refused.
    for (const char* count : {"1000000000", "9223372036854775807"}) {
        std::string damaged = text;
        const auto list = damaged.find("\nT\n1\nE2\n");
        ASSERT_NE(list, std::string::npos);
        // The 5 characters replaced are "\nT\n1\n", the name and the count, while the element
        // lines behind them stay. The second count is the largest signed 64-bit number, so
        // multiplying it or adding to it would overflow.
        damaged.replace(list, 5, std::string("\nT\n") + count + "\n");
        std::ofstream(file, std::ios::binary) << damaged;
        ZYRException::clear(ZYRBase::pcvException);
        // The refusal has to come promptly as well: a skip that went on counting after the end of
        // the file would take up to 9223372036854775807 steps.
        EXPECT_EQ(ZYRMiningBase::load("B", base_), -2) << count;
        delete base_;
        base_ = nullptr;
    }
}

// Only a mining-base text can hold a cycle: every check through it fails,
// whatever follows it.
TEST_F(SequenceText, ACycleFailsEveryCheck) {
    sequence("S", {{e1_, 1}});
    sequence("T", {{e2_, 1}});
    ASSERT_EQ(base_->save(), 0);
    const std::string file = baseFile();
    std::string text = read(file);
    // After both replacements S lists T and T lists S, each with class type 14 in place of 34. E1
    // and E2 stay in the base but are no longer elements of a sequence.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\nS\n1\nE1\n34\n1\n", "\nS\n1\nT\n14\n1\n"},
             {"\nT\n1\nE2\n34\n1\n", "\nT\n1\nS\n14\n1\n"}}) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    delete base_;
    base_ = nullptr;
    std::ofstream(file, std::ios::binary) << text;
    // The load does not look for cycles and returns 0, so the checks further on have to end by
    // themselves when they meet one.
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0);
    ZYRSequence* t = nullptr;
    ZYRSequence* s = nullptr;
    ZYRSettings* e1 = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "T", t), 0);
    ASSERT_EQ(ZYRGetElement(base_, "S", s), 0);
    // The class type is passed because the pointer is of the common base class, and names are
    // unique per class: a name such as E1 can exist once for class 34 and again for another class.
    ASSERT_EQ(ZYRGetElement(base_, "E1", 34, e1), 0);
    ASSERT_TRUE(t != nullptr && s != nullptr && e1 != nullptr);
    ZYRSequence* v = nullptr;
    // The walk goes from T to S and back to T. E1 after it is a valid element and must not turn
    // the result of the check into a success.
    EXPECT_EQ(ZYRSequence::createObject("V", base_, {{t, 1}, {e1, 1}}, 1, v), -1);
    EXPECT_EQ(number(), 3905);
    EXPECT_EQ(s->start(1, 0, 0), -1);
    EXPECT_EQ(number(), 3905);
    // The failed check made the sequence invalid.
    EXPECT_EQ(s->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 1512);
    // checkRc reports the state that the failed start left behind, which is why it comes last and
    // has a message of its own.
    EXPECT_EQ(s->checkRc(), -2);
    EXPECT_EQ(number(), 3904);
}

TEST_F(Sequences, ParameterFileOfTheJob) {
    ZYRSequence* a = sequence("Seq A", {{e1_, 1}, {e2_, 1}}, 1);
    // With 0 as first argument the sequence runs as a job of its own and start returns while it
    // may still be running; the tests of the run in the client pass 1.
    ASSERT_EQ(a->start(0, 0, 0), 0);
    ASSERT_NE(a->getRemoteJob(), nullptr);
    EXPECT_EQ(a->getRemoteJob()->getProgram(), "zyrseqrun");
    ZYR_JobState state = ZYR_JobUndefined;
    // Starts at a value that the test does not expect, so that the 0 checked below must come from
    // getState.
    long exitCode = -1;
    EXPECT_EQ(watchJob(*a, state, exitCode), 0);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);

    EXPECT_EQ(mode(res("res1.par")), 0600);
    // The numbers of the files follow the order of preparation: the sequence takes res1, E1 takes
    // res2 and E2 takes res3. The general part ends with the class type, then come the stop flag,
    // the element count and one block of name, class type, kernel call and message file per
    // element.
    const std::vector<std::string> expected = {"Version   6.0",
                                               "TB-Version  6.1.0",
                                               "settings-name",
                                               "Seq A",
                                               "algorithm RepeatableSequence",
                                               "message-file " + res("res1.err"),
                                               "last-message-file " + res("res1.lst"),
                                               "trace-file " + res("res1.trc"),
                                               "trace-level 0",
                                               "status-file " + res("res1.sts"),
                                               "mining-class-type 14",
                                               "stop-on-failure 1",
                                               "element-count 2",
                                               "settings-name",
                                               "E1",
                                               "mining-class-type 34",
                                               "kernel-call",
                                               "0 zyrt_runkernel " + res("res2.par"),
                                               "message-file " + res("res2.err"),
                                               "settings-name",
                                               "E2",
                                               "mining-class-type 34",
                                               "kernel-call",
                                               "0 zyrt_runkernel " + res("res3.par"),
                                               "message-file " + res("res3.err"),
                                               "0"};
    EXPECT_EQ(lines(read(res("res1.par"))), expected);
    const std::string e1 = read(res("res2.par"));
    // The callstack is a depth followed by that many sequence names, from the outermost inwards;
    // here it is 1 and Seq A.
    for (const std::string& line :
         {"last-message-file " + res("res1.lst"), "status-file " + res("res1.sts"),
          std::string("callstack 1\nSeq A")})
        EXPECT_NE(e1.find(line), std::string::npos) << line;
    // Both ran in element order, reporting into the sequence's files; after
    // the end they are free again.
    EXPECT_NE(read(res("res2.par.echo")).find("last-message-file " + res("res1.lst")),
              std::string::npos);
    EXPECT_NE(read(res("res3.par.echo")).find("status-file " + res("res1.sts")), std::string::npos);
    // Less or equal, since two short runs can get the same time stamp on a file system with coarse
    // times.
    EXPECT_LE(fs::last_write_time(res("res2.par.echo")), fs::last_write_time(res("res3.par.echo")));
    EXPECT_EQ(e1_->getOutermostSequence(), "");
    EXPECT_EQ(e2_->getOutermostSequence(), "");

    // Disabled elements are left out, except under startAll.
    ASSERT_EQ(a->update("Seq A", {{e1_, 1}, {e2_, 0}}, 1), 0);
    std::string par;
    ZYROutputInfoSet info;
    EXPECT_EQ(a->createParameterFile(par, info, 0, {}, "", 0), 0);
    EXPECT_NE(read(par).find("element-count 1\n"), std::string::npos);
    // Creating the parameter file already prepared the elements for a run. The reset frees them
    // again, so that startAll can prepare them anew.
    EXPECT_EQ(a->reset(0, 0), 0);
    EXPECT_EQ(a->startAll(0, 0), 0);
    // par still holds the path from createParameterFile, so this also relies on startAll writing
    // its parameter file to the same path after the reset.
    EXPECT_NE(read(par).find("element-count 2\n"), std::string::npos);
    EXPECT_EQ(watchJob(*a, state, exitCode), 0);

    // A nested sequence is one element that starts another runner.
    ZYRSequence* outer = sequence("Outer", {{a, 1}});
    EXPECT_EQ(outer->createParameterFile(par, info, 0, {}, "", 0), 0);
    const std::string text = read(par);
    const std::regex nested("settings-name\nSeq A\nmining-class-type 14\nkernel-call\n0 zyrseqrun "
                            "(\\S+)\nmessage-file \\S+\n0\n$");
    std::smatch match;
    // Group 1 is the parameter file of the inner sequence. The text must end after this block,
    // which shows that E1 and E2 do not appear in the outer file next to Seq A.
    ASSERT_TRUE(std::regex_search(text, match, nested)) << text;
    EXPECT_NE(read(match[1]).find("callstack 1\nOuter\n"), std::string::npos);
    EXPECT_EQ(outer->reset(0, 0), 0);
}

TEST_F(Sequences, ParameterFileWithDataPreparationElements) {
    using DRN = ZYRDiscardRecordsWithMissingValues;
    DRN* d1 = nullptr;
    DRN* d2 = nullptr;
    // E1 and E2 already exist as test settings of class 34. The same names are free here because
    // these objects are of class 21.
    ASSERT_EQ(DRN::createObject("E1", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0, "ZYRTEST",
                                "AIRQ_D1", 0, "", {"Ozone"}, d1),
              0);
    ASSERT_EQ(DRN::createObject("E2", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0, "ZYRTEST",
                                "AIRQ_D2", 0, "", {"Ozone"}, d2),
              0);
    ZYRSequence* a = sequence("Seq A", {{d1, 1}, {d2, 1}}, 1);
    std::string kernelCall, copyCall;
    ZYROutputInfoSet info;
    // Prepares the run and returns the command for it, but starts no job, so the files can be read
    // with no program run.
    ASSERT_EQ(a->prepareRun(kernelCall, copyCall, info, 0, 0, {}, "", "", "", 0), 0);
    EXPECT_EQ(kernelCall, "zyrseqrun " + res("res1.par"));
    EXPECT_EQ(mode(res("res1.par")), 0600);
    const std::vector<std::string> all = lines(read(res("res1.par")));
    // Skips the 11 lines of the general part, indexes 0 to 10, which the test of the job's
    // parameter file compares in full; index 11 is the stop flag.
    const std::vector<std::string> part(all.begin() + 11, all.end());
    const std::vector<std::string> expected = {"stop-on-failure 1",
                                               "element-count 2",
                                               "settings-name",
                                               "E1",
                                               "mining-class-type 21",
                                               "kernel-call",
                                               "0 zyrprepfn -f DRN -p " + res("res2.par"),
                                               "message-file " + res("res2.err"),
                                               "settings-name",
                                               "E2",
                                               "mining-class-type 21",
                                               "kernel-call",
                                               "0 zyrprepfn -f DRN -p " + res("res3.par"),
                                               "message-file " + res("res3.err"),
                                               "0"};
    EXPECT_EQ(part, expected);
    const std::string e1 = read(res("res2.par"));
    for (const std::string& line :
         {"last-message-file " + res("res1.lst"), "status-file " + res("res1.sts"),
          std::string("callstack 1\nSeq A\n")})
        EXPECT_NE(e1.find(line), std::string::npos) << line;
    EXPECT_EQ(a->reset(0, 0), 0);
    EXPECT_EQ(d1->getOutermostSequence(), "");
}

TEST_F(Sequences, NestedSequenceOfDataPreparationElements) {
    using DRN = ZYRDiscardRecordsWithMissingValues;
    DRN* d1 = nullptr;
    ASSERT_EQ(DRN::createObject("E1", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0, "ZYRTEST",
                                "AIRQ_D1", 0, "", {"Ozone"}, d1),
              0);
    ZYRSequence* a = sequence("Seq A", {{d1, 1}}, 1);
    ZYRSequence* outer = sequence("Outer", {{a, 1}});
    std::string par;
    ZYROutputInfoSet info;
    ASSERT_EQ(outer->createParameterFile(par, info, 0, {}, "", 0), 0) << number();
    const std::string text = read(par);
    const std::regex nested("settings-name\nSeq A\nmining-class-type 14\nkernel-call\n0 zyrseqrun "
                            "(\\S+)\nmessage-file \\S+\n0\n$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, nested)) << text;
    const std::string inner = read(match[1]);
    EXPECT_NE(inner.find("callstack 1\nOuter\n"), std::string::npos) << inner;
    const std::regex element("kernel-call\n0 zyrprepfn -f DRN -p (\\S+)\n");
    // The match now refers to positions in inner, no longer in text. A match result keeps
    // iterators and not copies, so both strings have to be named variables that outlive its use.
    ASSERT_TRUE(std::regex_search(inner, match, element)) << inner;
    // The element reports into the outermost sequence's files and names
    // both sequences.
    const std::string e1 = read(match[1]);
    for (const std::string& line :
         {"last-message-file " + res("res1.lst"), "status-file " + res("res1.sts"),
          std::string("callstack 2\nOuter\nSeq A\n")})
        EXPECT_NE(e1.find(line), std::string::npos) << line;
    // The element belongs to the run of the outermost sequence, so it names Outer although Seq A
    // is the one that lists it.
    EXPECT_EQ(d1->getOutermostSequence(), "Outer");
    EXPECT_EQ(outer->reset(0, 0), 0);
    EXPECT_EQ(d1->getOutermostSequence(), "");
}

TEST_F(Sequences, RefusedElementLeavesNoFile) {
    const std::string release = t_ + "/release";
    ASSERT_EQ(e2_->set("", "-hold " + release + " -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(e2_->start(0, 0, 0), 0);
    // E1 stands first, so it has been prepared by the time E2 is refused for its running job. That
    // lets the test see whether the preparation of E1 is undone.
    ZYRSequence* a = sequence("Seq A", {{e1_, 1}, {e2_, 1}}, 1);
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(a->start(0, 0, 0), -2);
    EXPECT_EQ(number(), 1510);
    EXPECT_EQ(a->getRemoteJob(), nullptr);
    EXPECT_EQ(e1_->getOutermostSequence(), "");
    // The refused element keeps its own run.
    EXPECT_NE(e2_->getRemoteJob(), nullptr);
    std::string result, par, out, err, lst, trc, sts;
    a->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts);
    EXPECT_FALSE(fs::exists(par));
    // Creating the file lets E2 finish; otherwise its job would keep waiting after the test.
    std::ofstream(release).close();
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watchJob(*e2_, state, exitCode), 0);
    EXPECT_EQ(state, ZYR_JobExited);
}

TEST_F(Sequences, StopOfTheJobEndsIt) {
    const std::string release = t_ + "/never";
    ASSERT_EQ(e1_->set("", "-hold " + release + " -exit 0", "", 0, 0, 0), 0);
    // The stop flag is 0, so it cannot be the reason why E2 does not start below: that must come
    // from the abort.
    ZYRSequence* a = sequence("Seq A", {{e1_, 1}, {e2_, 1}}, 0);
    ASSERT_EQ(a->start(0, 0, 0), 0);
    // The first element runs once its echo file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(res("res2.par.echo")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(res("res2.par.echo")));
    EXPECT_EQ(a->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    ZYRRemoteJob* job = a->getRemoteJob();
    ASSERT_NE(job, nullptr);
    ZYR_JobState state = ZYR_JobUndefined;
    int code = 0;
    char* text = nullptr;
    EXPECT_EQ(job->abort(&text), 0);
    // Asks the job itself and not the sequence, so finishing is left to the call of stop below.
    // The deadline is the one set before the wait for the echo file, so both waits share the 60
    // seconds.
    for (;;) {
        ASSERT_EQ(job->getState(state, code, &text), 0);
        if (state != ZYR_JobRunning || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(state, ZYR_JobAborted);
    // E2 was next in line, and without its echo file it has not run.
    EXPECT_FALSE(fs::exists(res("res3.par.echo")));
    EXPECT_NE(read(res("res1.err")).find("3940"), std::string::npos);
    EXPECT_EQ(a->stop(), 0);
    EXPECT_EQ(e1_->getOutermostSequence(), "");
}

TEST_F(Sequences, InProcessRun) {
    // F fails by its exit code. W exits with 0 and is a warning merely through the severity 1 of
    // its message, so the two take different ways through the evaluation of an element.
    ZYRTestSettings* failing = settings("F", "-exit 3");
    ZYRTestSettings* warning = settings("W", "-msg 2190 -sev 1 -exit 0");

    struct Case {
        const char* what;
        Elements elements;
        int stop;
        short rc;
        long message;
    };
    // The same failure gives 1 with 3915 when the sequence goes on after it, and -2 with 3908 when
    // it stops there. In the last case F is disabled and does not count, so the run ends with 0
    // and no message.
    std::vector<Case> cases = {
        {"a failure that does not stop", {{e1_, 1}, {failing, 1}, {e2_, 1}}, 0, 1, 3915},
        {"a failure that stops", {{failing, 1}, {e2_, 1}}, 1, -2, 3908},
        {"a warning", {{e1_, 1}, {warning, 1}}, 1, 1, 3914},
        {"disabled elements", {{e1_, 1}, {failing, 0}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty result directory, and analyzeDir follows so that
        // ZYRResult takes note of it.
        fs::remove_all(t_ + "/zyrres");
        ZYRResult::analyzeDir();
        ZYRSequence* a = sequence("Seq A", c.elements, c.stop);
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(a->start(1, 0, 0), c.rc);
        EXPECT_EQ(number(), c.message);
        if (c.message == 3915 || c.message == 3914) {
            ZYRSettings* named = c.message == 3915 ? static_cast<ZYRSettings*>(failing) : warning;
            std::string err, trc;
            named->getMsgFileNames(err, trc);
            EXPECT_EQ(insert(1), err);
            EXPECT_FALSE(insert(2).empty());
            EXPECT_FALSE(insert(3).empty());
        }
        if (c.message == 3908) {
            // For a stop the inserts are the failed element, the path of sequences to it, numbered
            // from one, and the number of the message that the element itself failed with.
            EXPECT_EQ(insert(1), "F");
            EXPECT_EQ(insert(2), "[1] \"Seq A\"");
            EXPECT_EQ(insert(3), "1511");
        }
        for (ZYRSettings* s : {static_cast<ZYRSettings*>(e1_), static_cast<ZYRSettings*>(e2_),
                               static_cast<ZYRSettings*>(failing)})
            EXPECT_EQ(s->getOutermostSequence(), "");
        // Frees the name Seq A, which the next case uses again.
        EXPECT_EQ(a->deleteObject(), 0);
    }

    // startAll runs the disabled ones too.
    ZYRSequence* a = sequence("Seq A", {{e1_, 1}, {failing, 0}}, 1);
    EXPECT_EQ(a->startAll(1, 0), -2);
    EXPECT_EQ(a->deleteObject(), 0);

    // Nested: the path of 3908 runs from the outermost sequence, and the
    // inner first failed message file becomes the outer one's.
    a = sequence("Seq A", {{failing, 1}}, 1);
    ZYRSequence* outer = sequence("Outer", {{e1_, 1}, {a, 1}, {e2_, 1}}, 1);
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(outer->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 3908);
    EXPECT_EQ(insert(2), "[1] \"Outer\" [2] \"Seq A\"");
    // The number is that of the failure in F, passed up through Seq A; it is not the 3908 that the
    // inner sequence reports.
    EXPECT_EQ(insert(3), "1511");
    EXPECT_FALSE(insert(4).empty());
    std::string err, trc;
    failing->getMsgFileNames(err, trc);
    EXPECT_EQ(outer->getFirstFailedMsgFile(), err);
    // Only the inner sequence now goes on after a failure, so it ends with a warning. A warning
    // does not stop Outer although its own flag is still 1, and the result is 1 with 3915 instead
    // of -2.
    ASSERT_EQ(a->stopOnFailure(0), 0);
    EXPECT_EQ(outer->start(1, 0, 0), 1);
    EXPECT_EQ(number(), 3915);
    EXPECT_EQ(insert(1), err);
    EXPECT_EQ(outer->getOutermostSequence(), "");
    EXPECT_EQ(a->getOutermostSequence(), "");

    // Result names: enabled elements in order, nested ones expanded.
    ASSERT_EQ(e1_->set("", "-exit 0", "R1", 1, 0, 0), 0);
    ASSERT_EQ(e2_->set("", "-exit 0", "R2", 1, 0, 0), 0);
    ASSERT_EQ(failing->set("", "-exit 3", "RF", 1, 0, 0), 0);
    // E2 gives R2, and Seq A is replaced by the result of its element F, RF. E1 has the result
    // name R1 but is disabled, so it adds nothing.
    ASSERT_EQ(outer->update("Outer", {{e2_, 1}, {a, 1}, {e1_, 0}}, 1), 0);
    std::vector<std::string> names;
    EXPECT_EQ(outer->getSeqResults(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"R2", "RF"}));

    // An element that cannot be prepared ends the run whatever the flag.
    ZYRSequence* empty = sequence("Empty", {}, 1, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->start(1, 0, 0), 1);
    ASSERT_EQ(e2_->setOptions("-exit 0"), 0);
    // Marks E2 by hand as part of a run of some other sequence, which makes its preparation fail
    // with 1554. The stop flag of Outer is 0 below, but the run still ends with -2.
    e2_->setOutermostSequence("Other");
    ASSERT_EQ(outer->update("Outer", {{e1_, 1}, {e2_, 1}}, 0), 0);
    EXPECT_EQ(outer->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 3908);
    EXPECT_EQ(insert(3), "1554");
    // The mark was not set by the run of Outer, so the test takes it back itself.
    e2_->setOutermostSequence("");

    // An element's "-exec" has no effect inside a sequence.
    ASSERT_EQ(e1_->setOptions("-exec zyrt_other -exit 0"), 0);
    ASSERT_EQ(outer->update("Outer", {{e1_, 1}}, 1), 0);
    EXPECT_EQ(outer->start(1, 0, 0), 0);
    e1_->getMsgFileNames(err, trc);
    // Turns the name of the message file into that of the echo file: the last 3 characters "err"
    // are cut off and "par.echo" is added, so res2.err becomes res2.par.echo.
    const std::string echo = read(err.substr(0, err.size() - 3) + "par.echo");
    EXPECT_NE(echo.find("/zyrt_runkernel "), std::string::npos) << echo;
}

} // namespace
