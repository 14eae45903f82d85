// The result directory: the id file through allocations and removals, its
// lock, which names a removal acts on, the run-file names, and allocations
// from several processes at once.
#include "api/results/ZYRResult.h"

#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture over an empty test root. The helpers turn short file names into paths in the result
// directory, so the tests can compare whole names and the exact text of the id file.
class ResultFiles : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        // Both members are static, so they outlive a test. Without the reset, numbers from an
        // earlier test in the same process could be used when an id file gives none.
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
    }
    std::string res(const std::string& file) const { return root_ + "/zyrres/" + file; }
    // The first line is one more than the number of free ids, the second the highest number handed
    // out, and the free ids follow one to a line. "3\n9\n3\n5\n" means highest 9, with 3 and 5
    // free.
    std::string ids() const { return read(res("fileids.dat")); }
    // A new data file for a throw-away result object.
    std::string allocate(short expected = 0) {
        ZYRResult result;
        std::string name;
        EXPECT_EQ(result.buildFileName(name), expected);
        if (expected == 0) {
            // rfind takes the last "res", so the one in "zyrres" does not matter, and stol stops
            // at the dot: ".../zyrres/res10.dat" gives 10.
            EXPECT_EQ(result.getFileId(), std::stol(name.substr(name.rfind("res") + 3)));
        }
        return name;
    }
};

TEST_F(ResultFiles, TheIdFileThroughAllocationsAndRemovals) {
    // A missing result directory: created with its id file by the first
    // result.
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", base), 0);
    ZYRResult* first = nullptr;
    ASSERT_EQ(ZYRResult::createObject("r1", base, first, ""), 0);
    EXPECT_EQ(first->getFileName(), res("res1.dat"));
    EXPECT_EQ(ids(), "1\n1\n");
    ZYRResult* more = nullptr;
    ZYRResult::createObject("r2", base, more, "");
    ZYRResult::createObject("r3", base, more, "");
    // Nothing is free and 3 is the highest, which also shows that both unchecked calls above
    // allocated a file.
    EXPECT_EQ(ids(), "1\n3\n");
    delete base;

    // Free ids first, smallest first, then the next number.
    struct Step {
        const char* before;
        const char* file;
        const char* after;
    };
    write(res("fileids.dat"), "3\n9\n3\n5\n");
    // Each step starts from the file the previous one left. 3 and then 5 are taken from the free
    // list, each lowering the first line by one; with the list empty, the highest goes from 9 to
    // 10.
    for (const Step& step :
         {Step{"3\n9\n3\n5\n", "res3.dat", "2\n9\n5\n"}, Step{"2\n9\n5\n", "res5.dat", "1\n9\n"},
          Step{"1\n9\n", "res10.dat", "1\n10\n"}}) {
        EXPECT_EQ(ids(), step.before);
        EXPECT_EQ(allocate(), res(step.file));
        EXPECT_EQ(ids(), step.after);
    }
    write(res("res4.dat"), "data");
    EXPECT_EQ(ZYRResult::deleteResultFile(res("res4.dat")), 0);
    EXPECT_FALSE(exists(res("res4.dat")));
    // 4 is below the highest number 10, so it joins the free list and the first line goes from 1
    // to 2.
    EXPECT_EQ(ids(), "2\n10\n4\n");

    // A first line 0 leaves what this process read last.
    write(res("fileids.dat"), "0\n");
    // With 7 as the remembered highest and no free ids, the next file must be res8.dat, and the id
    // file is written out in full again.
    ZYRResult::ncvResults = 7;
    ZYRResult::cvDeletedFileIds.clear();
    EXPECT_EQ(allocate(), res("res8.dat"));
    EXPECT_EQ(ids(), "1\n8\n");
}

TEST_F(ResultFiles, AHeldLockOrAShortIdFileChangesNothing) {
    // Creates the result directory, so that the id files written by hand below have a place to go.
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    write(res("fileids.dat"), "1\n4\n");
    // The lock is held as long as this file exists, even when it is empty. The allocation is tried
    // again for about a second before 1009 stands, so this step takes time.
    write(res("fileids.lck"), "");
    allocate(-2);
    EXPECT_EQ(number(), 1009);
    EXPECT_EQ(ids(), "1\n4\n");
    // With the lock still there, the next allocation would end in 1009 and never get to the short
    // id file.
    std::remove(res("fileids.lck").c_str());

    // The first line promises one free id, but none follows the highest number.
    write(res("fileids.dat"), "2\n9\n");
    allocate(-2);
    EXPECT_EQ(number(), 1701);
    EXPECT_EQ(insert(), res("fileids.dat"));
    EXPECT_EQ(ids(), "2\n9\n");
    // The failing path has to give its lock back, or later allocations would end in 1009.
    EXPECT_FALSE(exists(res("fileids.lck")));

    // Other files but no id file: the data files there are never handed out
    // again.
    std::remove(res("fileids.dat").c_str());
    write(res("res1.dat"), "data");
    EXPECT_EQ(ZYRResult::analyzeDir(), -3);
    EXPECT_FALSE(exists(res("fileids.dat")));
}

TEST_F(ResultFiles, RemovalsActOnlyOnDataFilesOfTheResultDirectory) {
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    write(res("fileids.dat"), "1\n10\n");
    // An id above the highest is not freed, but the file goes.
    write(res("res99.dat"), "data");
    EXPECT_EQ(ZYRResult::deleteResultFile(res("res99.dat")), 0);
    EXPECT_FALSE(exists(res("res99.dat")));
    EXPECT_EQ(ids(), "1\n10\n");

    std::filesystem::create_directory(root_ + "/elsewhere");
    // In turn: a fitting name in another directory, a name of another form, text after ".dat", and
    // no number after "res".
    for (const std::string& file :
         {root_ + "/elsewhere/res3.dat", res("notes.txt"), res("res3.dat.keep"), res("resX.dat")}) {
        write(file, "keep");
        // Names that do not fit are passed over with 0, not reported as errors, whichever value
        // the second argument has. With 1 the run files of a data file go too, as res7 shows
        // below.
        EXPECT_EQ(ZYRResult::deleteResultFiles(file, 0), 0) << file;
        EXPECT_EQ(ZYRResult::deleteResultFiles(file, 1), 0) << file;
        EXPECT_TRUE(exists(file)) << file;
    }
    EXPECT_EQ(ids(), "1\n10\n");

    // A run's stem ends with its dot.
    for (const char* file : {"res7.dat", "res7.par", "res7.sts", "res70.dat", "res70.par"})
        write(res(file), "x");
    // The stem is "res7." with the dot. Matching on "res7" alone would take the files of run 70 as
    // well.
    EXPECT_EQ(ZYRResult::deleteResultFiles(res("res7.dat"), 1), 0);
    EXPECT_FALSE(exists(res("res7.dat")));
    EXPECT_FALSE(exists(res("res7.par")));
    EXPECT_FALSE(exists(res("res7.sts")));
    EXPECT_TRUE(exists(res("res70.dat")));
    EXPECT_TRUE(exists(res("res70.par")));
    // Three files went, but the id 7 is freed once.
    EXPECT_EQ(ids(), "2\n10\n7\n");
}

TEST_F(ResultFiles, RunFileNames) {
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    ZYRResult result;
    result.setFileName(res("res7.dat"));
    std::string data, par, out, err, lst, trc, sts;
    EXPECT_EQ(result.buildFileNames(data, par, out, err, lst, trc, sts), 0);
    const std::string stem = res("res7.");
    EXPECT_EQ(data, res("res7.dat"));
    EXPECT_EQ((std::vector<std::string>{par, out, err, lst, trc, sts}),
              (std::vector<std::string>{stem + "par", stem + "out", stem + "err", stem + "lst",
                                        stem + "trc", stem + "sts"}));
    std::string five[5];
    // The shorter overload leaves out the "out" and "lst" names and keeps the order of the rest.
    EXPECT_EQ(result.buildFileNames(five[0], five[1], five[2], five[3], five[4]), 0);
    EXPECT_EQ(
        (std::vector<std::string>(five, five + 5)),
        (std::vector<std::string>{data, stem + "par", stem + "err", stem + "trc", stem + "sts"}));
    std::string aux;
    // The list type is spelled out because auto cannot be deduced from nested braces.
    for (auto [get, ext] :
         std::initializer_list<std::pair<short (ZYRResult::*)(std::string&), const char*>>{
             {&ZYRResult::miningSettingsFileName, "set"},
             {&ZYRResult::hostlistFileName, "nod"},
             {&ZYRResult::nodesFileName, "nbn"},
             {&ZYRResult::outParamFileName, "out"},
             {&ZYRResult::lastMsgFileName, "lst"}}) {
        EXPECT_EQ((result.*get)(aux), 0);
        EXPECT_EQ(aux, stem + ext);
    }
    // No run files: nothing to remove, no message.
    EXPECT_EQ(result.deleteAuxFiles(), 0);
    EXPECT_EQ(ZYRBase::pcvException, nullptr);
    for (const char* ext : {"par", "err", "set", "nod", "dat"})
        write(stem + ext, "x");
    EXPECT_EQ(result.deleteAuxFiles(), 0);
    EXPECT_FALSE(exists(stem + "par"));
    EXPECT_FALSE(exists(stem + "err"));
    EXPECT_FALSE(exists(stem + "set"));
    EXPECT_FALSE(exists(stem + "nod"));
    // Only the run files go; the data file holds the result itself and stays.
    EXPECT_TRUE(exists(stem + "dat"));

    // A name without "." has an empty stem.
    ZYRResult plain;
    plain.setFileName("/x/data");
    EXPECT_EQ(plain.buildFileNames(data, par, out, err, lst, trc, sts), 0);
    // The directory is lost along with the stem, so these names are relative to the working
    // directory.
    EXPECT_EQ((std::vector<std::string>{par, out, err, lst, trc, sts}),
              (std::vector<std::string>{"par", "out", "err", "lst", "trc", "sts"}));

    // Without a data file one is allocated first.
    ZYRResult fresh;
    EXPECT_EQ(fresh.buildFileNames(data, par, err, trc, sts), 0);
    EXPECT_EQ(data, res("res1.dat"));
    // The object keeps the allocated name, so it and the returned one refer to the same file.
    EXPECT_EQ(fresh.getFileName(), data);
}

// Forks a child that runs body and exits with its result.
pid_t fork_(const std::function<int()>& body) {
    // The child leaves through _exit, so it does not run the exit handlers or flush the buffers it
    // copied from the test process.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

// 100 stands for a child that did not exit normally, apart from the codes 0 to 4 that the bodies
// below return.
int exitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(ResultFiles, ProcessesNeverShareAnId) {
    // Eight processes of 25 allocations each; each claims its file
    // exclusively, so a shared id fails the child.
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 8; ++c)
        children.push_back(fork_([this]() {
            for (int i = 0; i < 25; ++i) {
                std::string name;
                ZYRResult result;
                short rc = -2;
                // A lock held past the retry is contention here, not a fault.
                while ((rc = result.buildFileName(name)) < 0 && number() == 1009) {
                }
                if (rc != 0)
                    return 1;
                // O_EXCL fails when the file exists, so the second child to get an id ends with 2.
                // It also requires that buildFileName hands out a name without creating the file.
                const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                if (fd < 0)
                    return 2;
                ::close(fd);
            }
            return 0;
        }));
    for (pid_t child : children)
        EXPECT_EQ(exitCodeOf(child), 0);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/zyrres"))
        if (entry.path().extension() == ".dat" && entry.path().filename() != "fileids.dat")
            ++files;
    EXPECT_EQ(files, 200);
    // 8 times 25 makes 200 with no gaps: no id was lost or left free.
    EXPECT_EQ(ids(), "1\n200\n");

    // Two processes on an empty directory, started together.
    for (int round = 0; round < 50; ++round) {
        const std::string dir = root_ + "/round" + std::to_string(round);
        std::filesystem::create_directory(dir);
        // Set before the fork, so both children inherit the same directory.
        zyrTestSetResultDirectory(dir);
        int go[2], answers[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(answers), 0);
        std::vector<pid_t> pair;
        for (int c = 0; c < 2; ++c)
            pair.push_back(fork_([&]() {
                char byte = 0;
                // Blocks until the parent writes, which it does only after both children exist, so
                // they reach analyzeDir at nearly the same time.
                if (::read(go[0], &byte, 1) != 1)
                    return 3;
                ZYRResult result;
                std::string name;
                short rc = ZYRResult::analyzeDir();
                while (rc >= 0 && (rc = result.buildFileName(name)) < 0 && number() == 1009) {
                    // Back to 0 so that the loop condition lets a 1009 be tried again; other
                    // failures keep their negative code and end the loop.
                    rc = 0;
                }
                // A failure is sent as -1, so the parent's read gets its answer instead of waiting
                // for one that never comes.
                const long id = rc == 0 ? result.getFileId() : -1;
                return ::write(answers[1], &id, sizeof id) == sizeof id ? 0 : 4;
            }));
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        long got[2] = {0, 0};
        for (long& id : got)
            ASSERT_EQ(::read(answers[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
        for (pid_t child : pair)
            EXPECT_EQ(exitCodeOf(child), 0);
        // Four descriptors a round would add up to 200 over the 50 rounds.
        for (int fd : {go[0], go[1], answers[0], answers[1]})
            ::close(fd);
        EXPECT_GT(got[0], 0) << round;
        EXPECT_GT(got[1], 0) << round;
        // The answers come in either order, so only their being different is checked; the id file
        // then shows that they were 1 and 2.
        EXPECT_NE(got[0], got[1]) << round;
        EXPECT_EQ(read(dir + "/zyrres/fileids.dat"), "1\n2\n") << round;
    }
}

} // namespace
