// File streams in local mode: the target changes only at close, in one step;
// input streams read in place or from a private copy; the numeric locale is
// pinned while streams are open; failed writes leave the target alone; and
// the parameter-file writers and old-form readers that take a stream.
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRILFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRText.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>

using namespace zyrtest;

namespace {

// Tests that run the file streams against real files in a scratch directory and then compare
// contents, directory listings, permission bits, the numeric locale and exception numbers. Streams
// mostly live in an inner block, so that the checks after it also see what the destructor did.
// Failures arrive in the holder passed to a stream or in the shared ZYRBase::pcvException, and
// teardown clears both. The last two tests hand open streams to the parameter-file writers and to
// the reader of the first selection form.
mode_t modeOf(const fs::path& p) {
    struct stat status;
    return stat(p.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class FileStreams : public ScratchDir {
protected:
    void TearDown() override {
        // pcvException outlives a single test, so a failure left there could be taken for one
        // raised by the next test.
        ZYRException::clear(holder_);
        ZYRException::clear(ZYRBase::pcvException);
        ScratchDir::TearDown();
    }
    ZYRException* holder_ = nullptr;
};

TEST_F(FileStreams, OutputReplacesTheTargetOnlyAtClose) {
    fs::create_directory(dir_ / "d");
    const fs::path target = dir_ / "d" / "x.dat";
    writeFile(target, "old content\n");
    // The mode 0600 is narrower than the 0644 expected of a new file below, so the later mode
    // check shows that replacing the target kept its own mode.
    fs::permissions(target, fs::perms(0600));

    std::string written;
    {
        ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder_);
        ASSERT_EQ(holder_, nullptr);
        for (int i = 0; i < 2000; ++i) {
            out << "line " << i << ' ' << 0.5 * i << '\n';
            written += "line " + std::to_string(i) + ' ';
            // Formats the number as the stream does: for i = 3 both give "1.5", while
            // std::to_string would give "1.500000".
            std::ostringstream number;
            number << 0.5 * i;
            written += number.str() + '\n';
            // Flushes at i = 0, 500, 1000 and 1500, so that written data has left the buffer when
            // the directory is inspected.
            if (i % 500 == 0) {
                out.flush();
                // Beside the target only the temporary grows; the target
                // keeps its old content the whole time.
                EXPECT_EQ(readFile(target), "old content\n");
                EXPECT_EQ(entries(dir_ / "d").size(), 2u);
            }
        }
        out.close(holder_);
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(entries(dir_ / "d"), (std::set<std::string>{"x.dat"}));
    EXPECT_EQ(readFile(target), written);
    EXPECT_EQ(modeOf(target), 0600u);

    // A new target takes the usual mode of a new file.
    const mode_t mask = umask(022);
    {
        ZYROFStream out((dir_ / "d" / "new.dat").string(), "", ZYR_OPEN_OUTPUT, holder_);
        out << "n\n";
        out.close(holder_);
    }
    // The mask belongs to the whole process, so the saved one must go back before later tests
    // create files.
    umask(mask);
    EXPECT_EQ(modeOf(dir_ / "d" / "new.dat"), 0644u);
}

TEST_F(FileStreams, NumericLocaleIsPinnedWhileStreamsAreOpen) {
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing (scripts/install-deps makes it)";
    const std::string own = std::setlocale(LC_NUMERIC, nullptr);
    {
        ZYROFStream first(path("a.txt"), "", ZYR_OPEN_OUTPUT, holder_);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        // The target a.txt appears only when the first stream closes, so this open finds no file.
        // The constructor still calls openFile(), so the stream counts as open until its own
        // close.
        ZYRIFStream second(path("a.txt"), "", holder_);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        char formatted[32];
        // snprintf follows the C locale and would write "2,5" under the German one. The file check
        // below therefore covers this path as well as the stream's own formatting.
        std::snprintf(formatted, sizeof formatted, "%.1f", 2.5);
        first << 2.5 << ' ' << formatted << '\n';
        first.close(holder_);
        // The second stream is still open, so closing the first must not bring the German locale
        // back yet; the last close does.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        second.close();
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), own);
        // Closing again or destroying counts nothing twice.
        second.close();
        EXPECT_EQ(ZYRFile::getNbOpenFiles(), 0);
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), own);
    EXPECT_EQ(readFile(path("a.txt")), "2.5 2.5\n");
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(FileStreams, InputReadsInPlaceOrFromAPrivateCopy) {
    writeFile(path("in.txt"), "alpha 1.5\n");
    // Kept to show that reading in place neither rewrites nor touches the file.
    const auto stamp = fs::last_write_time(path("in.txt"));
    {
        ZYRIFStream in(path("in.txt"), "", holder_);
        ASSERT_EQ(holder_, nullptr);
        EXPECT_EQ(in.ivLocalFileName, path("in.txt"));
        std::string word;
        double value = 0;
        in >> word >> value;
        EXPECT_EQ(word, "alpha");
        EXPECT_EQ(value, 1.5);
        EXPECT_TRUE(entries(dir_ / "tmp").empty());
        in.close();
    }
    EXPECT_EQ(readFile(path("in.txt")), "alpha 1.5\n");
    EXPECT_EQ(fs::last_write_time(path("in.txt")), stamp);

    {
        ZYRILFStream in(path("in.txt"), "", holder_);
        ASSERT_EQ(holder_, nullptr);
        // The name now points into the temporary directory, unlike the in-place case above, where
        // it equals the given path.
        EXPECT_EQ(fs::path(in.ivLocalFileName).parent_path(), dir_ / "tmp");
        EXPECT_EQ(modeOf(in.ivLocalFileName), 0600u);
        // The copy is read, so the file itself may go meanwhile.
        fs::remove(path("in.txt"));
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "alpha 1.5");
        EXPECT_EQ(entries(dir_ / "tmp").size(), 1u);
        // The copy must go at close itself, which is why the directory is checked before the
        // destructor runs.
        in.close();
        EXPECT_TRUE(entries(dir_ / "tmp").empty());
    }
}

TEST_F(FileStreams, OpenFailures) {
    {
        ZYRIFStream in(path("missing"), "", holder_);
        EXPECT_EQ(numberOf(holder_), 1007);
        ASSERT_NE(holder_, nullptr);
        EXPECT_EQ(holder_->getSeverity(), -3);
        EXPECT_EQ(insertOf(holder_), path("missing"));
        EXPECT_EQ(in.ivRc, 1007);
        std::string word;
        // No local file name was set, so the constructor put the stream into the failed state and
        // the first extraction gives up.
        EXPECT_FALSE(in >> word);
    }
    {
        // The open mode 4 is refused with 1008, and the insert carries the mode as text.
        // Discarding must also work on such a stream and leave neither x.dat nor a temporary.
        ZYROFStream out(path("x.dat"), "", 4, holder_);
        EXPECT_EQ(numberOf(holder_), 1008);
        EXPECT_EQ(insertOf(holder_), "4");
        out.discard();
    }
    EXPECT_FALSE(fs::exists(path("x.dat")));
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"tmp"}));
}

TEST_F(FileStreams, AppendKeepsAndExtendsTheContent) {
    writeFile(path("log.txt"), "first\n");
    {
        ZYROFStream out(path("log.txt"), "", ZYR_OPEN_APPEND, holder_);
        EXPECT_EQ(holder_, nullptr);
        out << "second\n";
        out.close(holder_);
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(readFile(path("log.txt")), "first\nsecond\n");

    // Appending to a missing file reports the failed copy at open, and
    // still creates the file at close.
    {
        ZYROFStream out(path("new.txt"), "", ZYR_OPEN_APPEND, holder_);
        EXPECT_EQ(numberOf(holder_), 1007);
        out << "only\n";
        out.close(holder_);
        // The 1007 from the open must not outlast a close that succeeded.
        EXPECT_EQ(holder_, nullptr);
    }
    EXPECT_EQ(readFile(path("new.txt")), "only\n");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"log.txt", "new.txt", "tmp"}));
}

TEST_F(FileStreams, AppendToAnUnreadableTargetLeavesItsContent) {
    const fs::path target = dir_ / "locked.txt";
    writeFile(target, "kept\n");
    // Write-only: the target could be written, but its old content cannot be copied for appending.
    fs::permissions(target, fs::perms(0200));
    // Runs as an ordinary user because root reads the file whatever its mode. The lambda returns
    // an empty string on success, otherwise a text naming the step that went wrong.
    ZYR_AS_ORDINARY_USER(
        [&]() -> std::string {
            ZYRException* holder = nullptr;
            ZYROFStream out(target.string(), "", ZYR_OPEN_APPEND, holder);
            if (numberOf(holder) != 1007)
                return "open gave " + std::to_string(numberOf(holder));
            out << "lost\n";
            out.close(holder);
            const long number = numberOf(holder);
            ZYRException::clear(holder);
            // Unlike the missing file above, this target has content that was never copied.
            // Finishing would replace "kept" with "lost", so close must report 1007 again.
            if (number != 1007)
                return "close gave " + std::to_string(number);
            // The two expected entries are tmp and locked.txt; a third would be the temporary.
            if (entries(target.parent_path()).size() != 2)
                return "a temporary was left beside the target";
            return "";
        },
        {dir_, target});
    fs::permissions(target, fs::perms(0600));
    EXPECT_EQ(readFile(target), "kept\n");
}

TEST_F(FileStreams, FailedWritesLeaveTheTargetAsItWas) {
    SmallFileSystem small(dir_ / "small");
    if (!small.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    const fs::path target = dir_ / "small" / "x.dat";
    writeFile(target, "good\n");
    // 204800 bytes, which the test expects the small file system to have no room for.
    const std::string big(200 * 1024, 'z');

    {
        ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder_);
        ASSERT_EQ(holder_, nullptr);
        out << big;
        // Writing with << has no holder to report to, so the failure shows up here, with the
        // target's name as insert and not the temporary's.
        out.close(holder_);
        EXPECT_EQ(numberOf(holder_), 1004);
        EXPECT_EQ(insertOf(holder_), target.string());
    }
    EXPECT_EQ(readFile(target), "good\n");
    EXPECT_EQ(entries(dir_ / "small"), (std::set<std::string>{"x.dat"}));

    // Destroyed without close: still finished, the failure kept.
    ZYRException::clear(ZYRBase::pcvException);
    {
        ZYRException* holder = nullptr;
        ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder);
        out << big;
    }
    // A destructor takes no holder, so the failure of the implicit close is looked up in the
    // shared exception.
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1004);
    EXPECT_EQ(readFile(target), "good\n");
    EXPECT_EQ(entries(dir_ / "small"), (std::set<std::string>{"x.dat"}));
}

TEST_F(FileStreams, DestructionFinishesAndDiscardAbandons) {
    const fs::path target = dir_ / "x.dat";
    writeFile(target, "before\n");
    {
        ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder_);
        out << "half-written";
        // After a discard the destructor must not finish the file, and a second discard must do no
        // harm.
        out.discard();
        out.discard();
    }
    EXPECT_EQ(readFile(target), "before\n");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"tmp", "x.dat"}));

    ZYRException::clear(ZYRBase::pcvException);
    {
        ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder_);
        out << "after\n";
    }
    EXPECT_EQ(ZYRBase::getException(), nullptr);
    EXPECT_EQ(readFile(target), "after\n");

    // A second close leaves the holder alone.
    ZYROFStream out(target.string(), "", ZYR_OPEN_OUTPUT, holder_);
    out.close(holder_);
    ZYRException* kept = nullptr;
    // The directory is missing, so this short-lived stream fails with 1004 and supplies a real
    // exception for the check below.
    ZYROFStream(path("missing/dir/y"), "", ZYR_OPEN_OUTPUT, kept);
    ASSERT_EQ(numberOf(kept), 1004);
    // The stream is already closed, so this call must return before it clears or replaces what the
    // holder has.
    out.close(kept);
    EXPECT_EQ(numberOf(kept), 1004);
    ZYRException::clear(kept);
}

TEST_F(FileStreams, ParameterFileWriters) {
    {
        ZYROFStream out(path("p.par"), "", ZYR_OPEN_OUTPUT, holder_);
        EXPECT_EQ(ZYRText("").writeParFile(out), 0);
        EXPECT_EQ(ZYRText("a\nb").writeParFile(out), 0);
        short rc = 1;
        ZYRAtomicSelection selection(rc, 1, ">=", "AGE", ZYRAtomicSelection::encode(40.0));
        EXPECT_EQ(selection.writeLiteral(out), 0);
        ZYRAtomicSelection negated(rc, 0, "=", std::vector<std::string>{});
        EXPECT_EQ(negated.writeLiteral(out), 0);
        out.close(holder_);
    }
    // Sign 1 is written as "+" and sign 0 as "-", followed by the predicate and the operand count.
    // Each operand has its own line, here F before the field name and C before the constant.
    EXPECT_EQ(readFile(path("p.par")), "options 1\na\nb\n+ >= 2\nFAGE\nCnum 40\n- = 0\n");
}

TEST_F(FileStreams, FirstFormOfSelections) {
    writeFile(path("v1.txt"), "1 >= 2\nAGE\n num 40\n0 = 0\nnext\n1 < 3\nA\n");
    ZYRIFStream in(path("v1.txt"), "", holder_);
    ZYRAtomicSelection* selection = nullptr;
    ASSERT_EQ(ZYRAtomicSelection::loadV1(in, selection), 0);
    ASSERT_NE(selection, nullptr);
    int sign = 0;
    std::string predicate;
    std::vector<std::string> operands;
    EXPECT_EQ(selection->get(sign, predicate, operands), 0);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(predicate, ">=");
    // Operands are whole lines, so the leading blank of " num 40" stays.
    EXPECT_EQ(operands, (std::vector<std::string>{"AGE", " num 40"}));
    delete selection;

    ASSERT_EQ(ZYRAtomicSelection::loadV1(in, selection), 0);
    EXPECT_EQ(selection->get(sign, predicate, operands), 0);
    EXPECT_EQ(sign, 0);
    EXPECT_TRUE(operands.empty());
    delete selection;
    std::string line;
    std::getline(in, line);
    // A count of 0 must consume no further line, so "next" is still there to read.
    EXPECT_EQ(line, "next");

    // Cut short: no selection, 1600.
    EXPECT_EQ(ZYRAtomicSelection::loadV1(in, selection), -2);
    // The variable still held the address of the selection deleted above, so the reader has to
    // reset it. The last record promises 3 operands but has only "A".
    EXPECT_EQ(selection, nullptr);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1600);
}

} // namespace
