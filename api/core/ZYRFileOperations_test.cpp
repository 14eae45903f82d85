// Remote file operations in local mode: tests, copies that never leave a
// damaged target, prefix removal, directories, the full-file-system probe,
// paths from directory variables, and the working-directory check.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zyrtest;

namespace {

// Fixture for the tests below, which work in a scratch directory with an empty host name and so
// stay in local mode. The holder is shared by the calls of one test. A call clears it first, so a
// number read from it belongs to the latest call.
class FileOperations : public ScratchDir {
protected:
    void TearDown() override {
        // The holder owns its exception, so it is released here, before the base class tears down
        // the scratch directory.
        ZYRException::clear(holder_);
        ScratchDir::TearDown();
    }
    ZYRException* holder_ = nullptr;
};

TEST_F(FileOperations, ExistenceAndWritabilityTests) {
    writeFile(path("a"), "x");
    EXPECT_EQ(ZYRFileExists(path("a")), 1);
    EXPECT_EQ(ZYRFileIsReadable(path("a")), 1);
    EXPECT_EQ(ZYRFileExists(path("b")), 0);
    EXPECT_EQ(ZYRRemoteFileExists(path("a"), "", holder_), 1);
    // 77 is a marker: local mode makes no server call, so rc has to come back unchanged.
    int rc = 77;
    EXPECT_EQ(ZYRRemoteDataFileExists(path("b"), "", rc, holder_), 0);
    EXPECT_EQ(rc, 77);
    // The writability test creates a missing file, empty.
    EXPECT_EQ(ZYRFileIsWritable(path("b")), 1);
    EXPECT_EQ(readFile(path("b")), "");
    // Append mode creates a missing file but not the directories above it.
    EXPECT_EQ(ZYRFileIsWritable(path("no/such/c")), 0);
}

TEST_F(FileOperations, CopiesWholeFilesOnly) {
    writeFile(path("empty"), "");
    // An empty source is a valid copy: no bytes are written, and the size test compares 0 with 0.
    EXPECT_EQ(ZYRCopyFile(path("empty"), path("copy"), holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    ASSERT_TRUE(fs::exists(path("copy")));
    EXPECT_EQ(fs::file_size(path("copy")), 0u);

    std::string content;
    // The factor 7 is odd, so the bytes run through all 256 values, zero and line ends included. A
    // copy in text form or one that stops at a zero byte would be noticed.
    for (int i = 0; i < 40000; ++i)
        content += static_cast<char>(i * 7);
    writeFile(path("source"), content);
    writeFile(path("copy"), "older");
    // 0640 differs from the 0600 of a new temporary, so the later check shows that the mode was
    // taken from the old target.
    fs::permissions(path("copy"), fs::perms(0640));
    EXPECT_EQ(ZYRCopyFile(path("source"), path("copy"), holder_), 0);
    EXPECT_EQ(readFile(path("copy")), content);
    EXPECT_EQ(fs::status(path("copy")).permissions(), fs::perms(0640));

    EXPECT_EQ(ZYRCopyFile(path("missing"), path("copy"), holder_), -3);
    EXPECT_EQ(numberOf(holder_), 1007);
    EXPECT_EQ(insertOf(holder_), path("missing"));
    EXPECT_EQ(ZYRCopyFile(path("source"), path("no/dir/copy"), holder_), -3);
    EXPECT_EQ(numberOf(holder_), 1004);
    EXPECT_EQ(insertOf(holder_), path("no/dir/copy"));
    // After two good and two failed copies no temporary may be left; "tmp" is part of the scratch
    // directory itself.
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"copy", "empty", "source", "tmp"}));

    // Transfers in local mode are copies.
    EXPECT_EQ(ZYRPutRemoteFile(path("source"), path("put"), "", holder_), 0);
    EXPECT_EQ(ZYRGetRemoteFile(path("got"), path("put"), "", holder_), 0);
    EXPECT_EQ(readFile(path("got")), content);
    // The copy itself would give -3; the transfer functions turn that into -2 but keep the number
    // 1007.
    EXPECT_EQ(ZYRGetRemoteFile(path("got"), path("missing"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1007);
}

TEST_F(FileOperations, CopyOntoAReadOnlyTarget) {
    writeFile(path("source"), "new");
    writeFile(path("target"), "old");
    fs::permissions(path("target"), fs::perms(0444));
    // Root may write to a file in spite of mode 0444, so the refusal can be seen only as an
    // ordinary user. The body reports through a string, and an empty one means that everything was
    // as expected.
    ZYR_AS_ORDINARY_USER(
        [&]() -> std::string {
            ZYRException* holder = nullptr;
            const short rc = ZYRCopyFile(path("source"), path("target"), holder);
            const long number = numberOf(holder);
            const std::string insert = insertOf(holder);
            const short severity = holder != nullptr ? holder->getSeverity() : 0;
            // The holder is local to the body and is cleared before the checks return, so number,
            // insert and severity are read from it first.
            ZYRException::clear(holder);
            if (rc != -3 || number != 1004 || severity != -3 || insert != path("target"))
                return "copy gave " + std::to_string(rc) + " " + std::to_string(number);
            return "";
        },
        {dir_, path("source"), path("target")});
    EXPECT_EQ(readFile(path("target")), "old");
    EXPECT_EQ(readFile(path("source")), "new");
}

TEST_F(FileOperations, ACopyThatFailsHalfWayLeavesTheOldTarget) {
    SmallFileSystem small(dir_ / "small");
    if (!small.mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    // The source is made on the large file system and is too big for the small one, so the write
    // fails after the temporary was created beside the target.
    writeFile(path("big"), std::string(200 * 1024, 'b'));
    writeFile(dir_ / "small" / "t", "old target");
    EXPECT_EQ(ZYRCopyFile(path("big"), path("small/t"), holder_), -3);
    EXPECT_EQ(numberOf(holder_), 1004);
    EXPECT_EQ(readFile(dir_ / "small" / "t"), "old target");
    EXPECT_EQ(entries(dir_ / "small"), (std::set<std::string>{"t"}));
    // The failed copy gave its space back, so the probe fits again. The filler then takes up the
    // room, and the same call answers 1.
    EXPECT_EQ(ZYRFileSystemFull(path("small/t")), 0);
    writeFile(dir_ / "small" / "filler", std::string(200 * 1024, 'f'));
    EXPECT_EQ(ZYRFileSystemFull(path("small/t")), 1);
}

TEST_F(FileOperations, RemovesFilesByPrefix) {
    fs::create_directory(dir_ / "d");
    // The names lie around the prefix res12: two continue with a dot, one with a further digit,
    // res1.out is too short to match, and "other" has nothing in common with it.
    for (const char* name : {"res12.out", "res12.lst", "res123.out", "res1.out", "other"})
        writeFile(dir_ / "d" / name, "x");
    // A directory whose name matches has to survive, since only files are removed.
    fs::create_directory(dir_ / "d" / "res12.dir");
    EXPECT_EQ(ZYRRemoveRemoteFiles(path("d/res12"), "", holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    EXPECT_EQ(entries(dir_ / "d"), (std::set<std::string>{"other", "res1.out", "res12.dir"}));

    // No name part: nothing goes.
    EXPECT_EQ(ZYRRemoveRemoteFiles(path("d/"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1103);
    EXPECT_EQ(insertOf(holder_), path("d/") + "*");
    EXPECT_EQ(entries(dir_ / "d").size(), 3u);

    // This number comes as the plain result, without an exception, so the holder must stay null.
    EXPECT_EQ(ZYRRemoveRemoteFiles(path("missing/res"), "", holder_), 1018);
    EXPECT_EQ(holder_, nullptr);

    // One file, a missing one, and one that cannot be removed.
    EXPECT_EQ(ZYRRemoveRemoteFile(path("d/other"), "", holder_), 0);
    EXPECT_EQ(ZYRRemoveRemoteFile(path("d/other"), "", holder_), 0);
    EXPECT_EQ(holder_, nullptr);
    // Unlinking a directory fails with an error other than ENOENT, which makes it a handy case of
    // a file that cannot be removed.
    EXPECT_EQ(ZYRRemoveRemoteFile(path("d/res12.dir"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1103);
}

TEST_F(FileOperations, AnUnlistableDirectoryRemovesNothing) {
    fs::create_directory(dir_ / "d");
    writeFile(dir_ / "d" / "res1", "x");
    // 0300 allows entries to be removed but not listed. The files could be unlinked by name, so
    // the test shows that an unreadable list stops the removal.
    fs::permissions(dir_ / "d", fs::perms(0300));
    ZYR_AS_ORDINARY_USER(
        [&]() -> std::string {
            ZYRException* holder = nullptr;
            const short rc = ZYRRemoveRemoteFiles(path("d/res"), "", holder);
            const bool raised = holder != nullptr;
            ZYRException::clear(holder);
            if (rc != 1018 || raised)
                return "removal gave " + std::to_string(rc);
            return "";
        },
        {dir_, dir_ / "d"});
    // Read permission is put back so that the scratch directory can be listed and cleaned up
    // afterwards.
    fs::permissions(dir_ / "d", fs::perms(0755));
    EXPECT_TRUE(fs::exists(dir_ / "d" / "res1"));
}

TEST_F(FileOperations, Directories) {
    // 7 is neither 0 nor 1, so an output that was not set can be told from one that was.
    int exists = 7, empty = 7;
    EXPECT_EQ(ZYRCheckRemoteDir(path("missing"), "", exists, empty, holder_), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(empty, 7);
    EXPECT_EQ(holder_, nullptr);

    writeFile(path("plain"), "x");
    EXPECT_EQ(ZYRCheckRemoteDir(path("plain"), "", exists, empty, holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1021);
    EXPECT_EQ(exists, 0);

    EXPECT_EQ(ZYRMakeRemoteDir(path("made"), "", holder_), 0);
    EXPECT_EQ(ZYRCheckRemoteDir(path("made"), "", exists, empty, holder_), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(empty, 1);
    writeFile(dir_ / "made" / "f", "x");
    EXPECT_EQ(ZYRCheckRemoteDir(path("made"), "", exists, empty, holder_), 0);
    EXPECT_EQ(empty, 0);
    // Only the last component is made; a missing parent is an error, not something to create on
    // the way.
    EXPECT_EQ(ZYRMakeRemoteDir(path("missing/made"), "", holder_), -2);
    EXPECT_EQ(numberOf(holder_), 1006);
    EXPECT_EQ(insertOf(holder_), path("missing/made"));
}

TEST_F(FileOperations, FullFileSystemProbeLeavesNothing) {
    EXPECT_EQ(ZYRFileSystemFull(path("any.dat")), 0);
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"tmp"}));
    // A directory that does not exist gives 1 too, because no probe can be made in it.
    EXPECT_EQ(ZYRFileSystemFull(path("missing/any.dat")), 1);
}

TEST_F(FileOperations, PathsFromDirectoryVariables) {
    const char* old = std::getenv("ZYR_RES_DIR");
    // The value is copied, because the pointer from getenv may become invalid once the variable is
    // changed.
    const std::string saved = old != nullptr ? old : "";
    for (const char* value : {"/u/res", "/u/res/"}) {
        setenv("ZYR_RES_DIR", value, 1);
        // The session's own directory value is emptied whenever the variable changes, so that a
        // value from an earlier step cannot answer the look-up.
        ZYRBase::cvResDir.clear();
        std::string path = "stale";
        EXPECT_EQ(ZYRGetRemotePath("ZYR_RES_DIR", "a.dat", "ignored-host", path, holder_), 0);
        EXPECT_EQ(path, "/u/res/a.dat") << value;
    }
    unsetenv("ZYR_RES_DIR");
    ZYRBase::cvResDir.clear();
    std::string path = "stale";
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(ZYRGetRemotePath("ZYR_RES_DIR", "a.dat", "", path, holder_), -2);
    EXPECT_EQ(path, "");
    EXPECT_EQ(numberOf(holder_), 1013);
    // The exception was moved to the holder, so the session must no longer have one.
    EXPECT_EQ(ZYRBase::getException(), nullptr);
    // The variable is set again only if it was set before; an unset one stays unset for later
    // tests.
    if (old != nullptr)
        setenv("ZYR_RES_DIR", saved.c_str(), 1);
    ZYRBase::cvResDir.clear();
    EXPECT_EQ(ZYRGetPathDelimiter(), "/");
}

TEST_F(FileOperations, WorkingDirectoryMustExist) {
    // An empty directory is taken without asking any host.
    ZYRBase::cvHostName = "no-such-host.invalid";
    EXPECT_EQ(ZYRBase::setWorkingDirectory(""), 0);
    // With the host name empty again, the checks below run on the local file system.
    ZYRBase::cvHostName.clear();
    EXPECT_EQ(ZYRBase::getException(), nullptr);
    EXPECT_EQ(ZYRBase::getWorkingDirectory(), "");
    EXPECT_EQ(ZYRBase::setWorkingDirectory(path("missing")), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1051);
    EXPECT_EQ(insertOf(ZYRBase::getException()), path("missing"));
    // A refused directory must not be stored, so the value from before is still there.
    EXPECT_EQ(ZYRBase::getWorkingDirectory(), "");
    EXPECT_EQ(ZYRBase::setWorkingDirectory(dir_.string()), 0);
    EXPECT_EQ(ZYRBase::getWorkingDirectory(), dir_.string());
    writeFile(path("plain"), "x");
    EXPECT_EQ(ZYRBase::setWorkingDirectory(path("plain")), -2);
    EXPECT_EQ(numberOf(ZYRBase::getException()), 1021);
    // The working directory and the exception belong to the class, not to the fixture, and would
    // otherwise reach later tests of the same process.
    EXPECT_EQ(ZYRBase::setWorkingDirectory(""), 0);
    ZYRException::clear(ZYRBase::pcvException);
}

} // namespace
