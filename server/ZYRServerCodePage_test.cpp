// The daemon's in-place conversions between the network code page and the
// local code set.
#include "server/ZYRServerCodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs the conversions on malloc'ed buffers, which the converters may enlarge, and compares the
// results with hand-written bytes. The fixture opens the shared converters once for a UTF-8 locale
// and the default network code page, and its tests rely on that state. The last test stands
// outside the fixture because it opens them again under an ISO locale and then with an unknown
// network name.
class ServerCodePage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before open(), which takes its locale from the environment. The network variable is
        // cleared so that a value from the caller's shell cannot change the expected bytes.
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("ZYR_NET_CODEPAGE");
        ASSERT_EQ(ZYRServerCodePage::open("test"), 0);
    }

    static char* copy(const std::string& bytes) {
        // One byte more for a NUL, so that toUCS, which measures with strlen, can take the buffer
        // as well.
        char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
        std::memcpy(buffer, bytes.data(), bytes.size());
        buffer[bytes.size()] = '\0';
        return buffer;
    }
};

TEST_F(ServerCodePage, NetworkTextBecomesALocalStringInPlace) {
    // "a€" in big-endian UCS-2 with its terminator: the local form is longer.
    const std::string wire("\x00\x61\x20\xac\x00\x00", 6);
    char* text = copy(wire);
    ASSERT_EQ(ZYRServerCodePage::fromUCS(text, 6), 0);
    EXPECT_STREQ(text, "a\xe2\x82\xac");
    unsigned length = 0;
    ASSERT_EQ(ZYRServerCodePage::toUCS(text, length), 0);
    EXPECT_EQ(std::string(text, length), wire);
    std::free(text);
}

TEST_F(ServerCodePage, MissingFieldStaysMissingAndBadBytesFail) {
    char* none = nullptr;
    EXPECT_EQ(ZYRServerCodePage::fromUCS(none, 0), 0);
    EXPECT_EQ(none, nullptr);

    // A lone surrogate is no character; a terminator-less text still ends.
    char* bad = copy(std::string("\xd8\x00\x00\x00", 4));
    EXPECT_EQ(ZYRServerCodePage::fromUCS(bad, 4), -1);
    // Still the block from copy(): a conversion that fails on its input does not replace the
    // buffer, and the caller goes on owning it.
    std::free(bad);
    char* open = copy(std::string("\x00\x62", 2));
    EXPECT_EQ(ZYRServerCodePage::fromUCS(open, 2), 0);
    EXPECT_STREQ(open, "b");
    std::free(open);

    // A character beyond UCS-2 has no network form.
    char* wide = copy("\xf0\x9f\x98\x80");
    unsigned length = 0;
    // The step to UTF-8 succeeds; it is the second one, from UTF-8 to the network form, that
    // fails.
    EXPECT_EQ(ZYRServerCodePage::toUCS(wide, length), -1);
    std::free(wide);
}

TEST_F(ServerCodePage, PasswordFailureShowsNoByte) {
    // 0xdc41 is a lone low surrogate, so the conversion fails at once; its two bytes are the ones
    // searched for in hex below.
    char* password = copy(std::string("\xdc\x41\x00\x00", 4));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRServerCodePage::fromUCS(password, 4, true), -1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("dc"), std::string::npos) << out;
    EXPECT_EQ(out.find("41"), std::string::npos) << out;
    std::free(password);
}

TEST_F(ServerCodePage, NetworkSizeCountsTheWireBytesOfOneCharacter) {
    EXPECT_EQ(ZYRServerCodePage::networkSize("", 1), 2u);
    EXPECT_EQ(ZYRServerCodePage::networkSize("\xe2\x82\xac", 3), 2u);
    EXPECT_EQ(ZYRServerCodePage::networkSize("\xf0\x9f\x98\x80", 4), 0u);
}

// glibc names the code set "ISO-8859-1", which converts only unchanged.
TEST(ServerCodePageNames, IsoCodeSetOpensAndConverts) {
    setenv("LC_ALL", "de_DE.ISO-8859-1", 1);
    ASSERT_EQ(ZYRServerCodePage::open("test"), 0) << "locale de_DE.ISO-8859-1 missing?";
    char* text = static_cast<char*>(std::malloc(4));
    std::memcpy(text, "\x00\xe9\x00\x00", 4);
    // U+00E9 goes through UTF-8 as c3 a9 and ends as the single byte e9.
    ASSERT_EQ(ZYRServerCodePage::fromUCS(text, 4), 0);
    EXPECT_STREQ(text, "\xe9");
    std::free(text);
    setenv("ZYR_NET_CODEPAGE", "NO-SUCH-PAGE", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRServerCodePage::open("test"), -1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("test: unable to initialize codepage conversion between net "
                       "codepage=NO-SUCH-PAGE and local codepage=UTF-8"),
              std::string::npos)
        << out;
    // Puts the environment back for later tests. The process locale and the local converters stay
    // ISO until the next open().
    unsetenv("ZYR_NET_CODEPAGE");
    setenv("LC_ALL", "C.UTF-8", 1);
}

} // namespace
