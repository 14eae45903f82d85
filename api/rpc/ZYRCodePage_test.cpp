// Code pages of the client side: converters, and texts to and from the
// network code page.
#include "api/rpc/ZYRCodePage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

std::vector<unsigned char> bytes(const char* text, unsigned length) {
    return std::vector<unsigned char>(text, text + length);
}

char* copy(const char* text, size_t length) {
    char* buffer = static_cast<char*>(std::malloc(length));
    std::memcpy(buffer, text, length);
    return buffer;
}

class CodePage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ZYR_NET_CODEPAGE", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::string failed;
        setConverter(failed);
        std::setlocale(LC_ALL, "C");
    }
    void open(const char* ctype = nullptr) {
        if (ctype != nullptr)
            setenv("LC_CTYPE", ctype, 1);
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0) << failed;
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CodePage, TextsTravelAsBigEndianUcs2WithTheirTerminator) {
    open();
    char* text = const_cast<char*>("AB");
    unsigned length = 0;
    ASSERT_EQ(toUCS(text, length), 0);
    // As `printf 'AB\0' | iconv -f UTF-8 -t UCS-2BE | od -An -tx1` prints it.
    EXPECT_EQ(bytes(text, length),
              (std::vector<unsigned char>{0x00, 0x41, 0x00, 0x42, 0x00, 0x00}));
    ASSERT_EQ(fromUCS(text, length), 0);
    EXPECT_STREQ(text, "AB");
    std::free(text);

    text = const_cast<char*>("");
    ASSERT_EQ(toUCS(text, length), 0);
    EXPECT_EQ(bytes(text, length), (std::vector<unsigned char>{0x00, 0x00}));
    ASSERT_EQ(fromUCS(text, length), 0);
    EXPECT_STREQ(text, "");
    std::free(text);
}

TEST_F(CodePage, ZeroLengthLeavesTheTextAlone) {
    open();
    char* text = copy("\x00\x41", 2);
    char* before = text;
    EXPECT_EQ(fromUCS(text, 0), 0);
    EXPECT_EQ(text, before);
    EXPECT_EQ(bytes(text, 2), (std::vector<unsigned char>{0x00, 0x41}));
    std::free(text);
}

TEST_F(CodePage, LocalFormLongerThanTheNetworkFormEnlargesTheBuffer) {
    open("C.UTF-8");
    // U+4E2D U+6587 and the terminator: 6 bytes on the wire, 7 in UTF-8.
    char* text = copy("\x4e\x2d\x65\x87\x00\x00", 6);
    ASSERT_EQ(fromUCS(text, 6), 0);
    EXPECT_STREQ(text, "\xe4\xb8\xad\xe6\x96\x87");
    std::free(text);

    // A network text without terminator still gives a terminated text.
    text = copy("\x00\x41", 2);
    ASSERT_EQ(fromUCS(text, 2), 0);
    EXPECT_STREQ(text, "A");
    std::free(text);
}

TEST_F(CodePage, LocalCodeSetIsUsedOnBothSides) {
    open("de_DE.ISO-8859-1");
    char* text = const_cast<char*>("\xe4"); // a-umlaut in Latin-1
    unsigned length = 0;
    ASSERT_EQ(toUCS(text, length), 0);
    EXPECT_EQ(bytes(text, length), (std::vector<unsigned char>{0x00, 0xe4, 0x00, 0x00}));
    ASSERT_EQ(fromUCS(text, length), 0);
    EXPECT_STREQ(text, "\xe4");
    std::free(text);
}

TEST_F(CodePage, ConversionFailures) {
    open("C.UTF-8");
    // Outside the basic plane: UCS-2 cannot carry it; text and length stay.
    char* text = const_cast<char*>("\xf0\x9f\x98\x80");
    char* before = text;
    unsigned length = 99;
    EXPECT_EQ(toUCS(text, length), -1);
    EXPECT_EQ(text, before);
    EXPECT_EQ(length, 99u);

    // Not valid in the local code set.
    text = const_cast<char*>("\xff\xfe");
    testing::internal::CaptureStderr();
    EXPECT_EQ(toUCS(text, length), 203);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not convert byte: ff"),
              std::string::npos);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0u);

    // An odd number of network bytes cannot be UCS-2.
    text = copy("\x00\x41\x00", 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(fromUCS(text, 3), 203);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not convert UCS-2 bytes: 00 41"),
              std::string::npos);
    std::free(text);

    // More than 4095 characters do not fit the conversion buffer.
    std::string longText(5000, 'a');
    text = longText.data();
    EXPECT_EQ(toUCS(text, length), -1);
}

TEST_F(CodePage, UnknownNetworkCodePageKeepsTheOpenConverters) {
    open();
    setenv("ZYR_NET_CODEPAGE", "NOPE", 1);
    std::string failed;
    EXPECT_EQ(setConverter(failed), 253);
    EXPECT_EQ(failed, "UTF-8");
    char* text = const_cast<char*>("A");
    unsigned length = 0;
    ASSERT_EQ(toUCS(text, length), 0);
    EXPECT_EQ(bytes(text, length), (std::vector<unsigned char>{0x00, 0x41, 0x00, 0x00}));
    std::free(text);

    setenv("ZYR_NET_CODEPAGE", "UTF-8", 1);
    ASSERT_EQ(setConverter(failed), 0);
    text = const_cast<char*>("A");
    ASSERT_EQ(toUCS(text, length), 0);
    EXPECT_EQ(bytes(text, length), (std::vector<unsigned char>{0x41, 0x00}));
    std::free(text);
}

TEST_F(CodePage, OnlyTheCharacterClassificationComesFromTheEnvironment) {
    setenv("LC_NUMERIC", "C.UTF-8", 1);
    setenv("LC_CTYPE", "de_DE.UTF-8", 1);
    std::setlocale(LC_NUMERIC, "C");
    std::string failed;
    ASSERT_EQ(setConverter(failed), 0);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
}

} // namespace
