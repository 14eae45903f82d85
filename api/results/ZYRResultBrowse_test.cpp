// Browsing without a server host: the browse entries of a type, and the
// recording browser started on an exported or a given file, with the codes
// of its end.
#include "api/results/ZYRResultExportTestSupport.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace zyrexporttest;

namespace {

// Gives each test its own record file and temporary directory below root_, so that what a browser
// received and which temporary files were made can be read back.
class ResultBrowse : public ResultExportTest {
protected:
    void SetUp() override {
        ResultExportTest::SetUp();
        record_ = root_ + "/browsed";
        ::setenv("BROWSE_RECORD", record_.c_str(), 1);
        fs::create_directories(root_ + "/tmp");
        ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        ResultExportTest::TearDown();
    }
    // The format name "text" matters for launches that export first, since the transformer is
    // looked up by it; launches on a given file never use it for that.
    ZYRBrowseFormat browser(const std::string& program = "browse",
                            const std::string& parameters = "%file %resName") const {
        return ZYRBrowseFormat(0, ZYR_ASS_RESULT, "text", "Show", program, parameters, 0);
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root_ + "/tmp"))
            out.push_back(e.path().string());
        return out;
    }
    std::string record_;
};

TEST_F(ResultBrowse, BrowseFormatsOfAType) {
    ZYRBrowseFormatSet formats;
    EXPECT_EQ(ZYRResult::getBrowseFormats(ZYR_ASS_RESULT, formats), 0);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats.begin()->first.menuText(), "Show as text");
    // The set still holds the entry of the first call, so this also shows that a failing call
    // empties it.
    EXPECT_EQ(ZYRResult::getBrowseFormats(ZYR_SPS_RESULT, formats), -2);
    EXPECT_EQ(number(), 1707);
    EXPECT_TRUE(formats.empty());
}

TEST_F(ResultBrowse, TheBrowserShowsTheExportedResult) {
    ASSERT_EQ(result_->update("My result"), 0);
    EXPECT_EQ(result_->launchBrowser(browser()), 0) << number();
    const std::vector<std::string> files = temporaries();
    // The exported file is still there after the browser has ended, which the checks of its data
    // and mode rely on.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(lines(record_), (std::vector<std::string>{files[0], "My result"}));
    EXPECT_EQ(read(files[0]), cvData);
    EXPECT_EQ(modeOf(files[0]), 0600);

    // A given file under the result's name, or under any name.
    EXPECT_EQ(result_->launchBrowser(browser("browse", "-f=%file"), "/some/file"), 0);
    // A placeholder inside a word is replaced in place, so the browser gets one argument.
    EXPECT_EQ(lines(record_), std::vector<std::string>{"-f=/some/file"});
    EXPECT_EQ(ZYRResult::staticLaunchBrowser(browser(), "/f", "  x \"y\" "), 0);
    // Blanks around the result name are dropped, while the inner blank and the quotes arrive
    // unchanged in one argument.
    EXPECT_EQ(lines(record_), (std::vector<std::string>{"/f", "x \"y\""}));
    EXPECT_EQ(ZYRResult::staticLaunchBrowser(browser(bin_ + "/browse"), "/f", "n"), 0);
}

// Covers an exit status, a signal and two programs that cannot be run. The given-file overload is
// used, so "/f" need not exist and no export can interfere.
TEST_F(ResultBrowse, HowTheBrowserEnds) {
    struct Case {
        const char* exit;
        std::string program;
        std::string code;
        bool errorText;
        std::string text = "";
    };
    // A copy that is found on the search path but has no execute permission must give EACCES, not
    // ENOENT.
    fs::copy_file(bin_ + "/browse", bin_ + "/locked");
    fs::permissions(bin_ + "/locked", fs::perms(0644));
    const Case cases[] = {
        {"3", "browse", "3", false},
        {"kill", "browse", "-1", true},
        {"0", "locked", "-1", true, std::strerror(EACCES)},
        {"0", "absent", "-1", true, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        ::setenv("BROWSE_EXIT", c.exit, 1);
        EXPECT_EQ(result_->launchBrowser(browser(c.program), "/f"), -2) << c.program << c.exit;
        EXPECT_EQ(number(), 1716);
        EXPECT_EQ(insert(1), c.code);
        // A plain exit status comes without an error text; for the killed browser only the
        // presence of a text is checked, not its wording.
        EXPECT_EQ(insert(2).empty(), !c.errorText) << insert(2);
        if (!c.text.empty()) {
            EXPECT_EQ(insert(2), c.text);
        }
    }
    ::setenv("BROWSE_EXIT", "0", 1);
    // Removed so that the last check can prove that none of the calls below started a browser.
    fs::remove(record_);
    EXPECT_EQ(result_->launchBrowser(ZYRBrowseFormat()), -1);
    EXPECT_EQ(number(), 1715);
    EXPECT_EQ(ZYRResult::staticLaunchBrowser(ZYRBrowseFormat(), "/f", "n"), -1);
    EXPECT_EQ(number(), 1715);
    // An invalid format is refused before a temporary name is drawn. This has to be checked before
    // the failing export below, which does draw one.
    EXPECT_TRUE(temporaries().empty());

    // An export that fails starts no browser.
    ZYRBrowseFormat unregistered(0, ZYR_ASS_RESULT, "unregistered", "Show", "browse", "%file", 0);
    EXPECT_EQ(result_->launchBrowser(unregistered), -1);
    EXPECT_EQ(number(), 1708);
    EXPECT_FALSE(exists(record_));
}

} // namespace
