// Code-page conversion, the encoded form of parameter values and the free
// string functions.
#include "kernel/base/ZYRUNLS.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Deleter {
    void operator()(char* p) const { delete[] p; }
};
using Text = std::unique_ptr<char, Deleter>;

// Sets an environment variable for the lifetime of the object.
class EnvSetting {
public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        if (hadOld_) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvSetting() {
        if (hadOld_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

std::vector<unsigned int> numbers(const char* encoded) {
    std::vector<unsigned int> out;
    std::istringstream in(encoded);
    unsigned int v;
    while (in >> v) {
        out.push_back(v);
    }
    return out;
}

// The encoded text of the given network bytes by the format's own rules.
std::string expectedEncoding(const std::vector<unsigned char>& net) {
    std::string out;
    unsigned int m = static_cast<unsigned int>(net.size());
    for (unsigned int i = 0; i < m; ++i) {
        unsigned int b = net[i] ^ ZYRUNLS::keyStreamByte(m, i);
        out += std::to_string(b >= 128 ? b + 65280 : b) + " ";
    }
    return out;
}

class NLSTest : public ::testing::Test {
protected:
    EnvSetting locale_{"LC_ALL", "C.UTF-8"};
    EnvSetting netCodePage_{"ZYR_NET_CODEPAGE", nullptr};
};

TEST_F(NLSTest, ConvertsToBigEndianUcs2) {
    UCS2_iconv_rec* rec = ZYRUNLS::iconv_openToUCS2();
    ASSERT_NE(rec, reinterpret_cast<UCS2_iconv_rec*>(-1));
    const char* in = "AB";
    unsigned int inLeft = 2;
    char buf[16];
    char* out = buf;
    unsigned int outLeft = sizeof(buf);
    EXPECT_EQ(ZYRUNLS::iconvToUCS2(rec, &in, &inLeft, &out, &outLeft), 0);
    ZYRUNLS::iconv_closeUCS2(rec);
    EXPECT_EQ(inLeft, 0u);
    ASSERT_EQ(out - buf, 4);
    EXPECT_EQ(std::string(buf, 4), std::string("\x00\x41\x00\x42", 4));

    // And back.
    rec = ZYRUNLS::iconv_openFromUCS2();
    ASSERT_NE(rec, reinterpret_cast<UCS2_iconv_rec*>(-1));
    const char* back = buf;
    unsigned int backLeft = 4;
    char text[8] = {};
    char* t = text;
    unsigned int tLeft = sizeof(text) - 1;
    EXPECT_EQ(ZYRUNLS::iconvFromUCS2(rec, &back, &backLeft, &t, &tLeft), 0);
    ZYRUNLS::iconv_closeUCS2(rec);
    EXPECT_STREQ(text, "AB");
}

TEST_F(NLSTest, EncodesEachScrambledByteFollowedByABlank) {
    Text enc(ZYRUNLS::encodeNLS("AB"));
    ASSERT_TRUE(enc);
    EXPECT_EQ(numbers(enc.get()).size(), 4u);
    EXPECT_EQ(std::string(enc.get()), expectedEncoding({0x00, 0x41, 0x00, 0x42}));
    EXPECT_EQ(std::string(enc.get()).back(), ' ');
}

TEST_F(NLSTest, RoundTripsForEveryNetworkCodePage) {
    const std::string long300(300, 'x');
    const char* texts[] = {"", "A",
                           "Gr\xc3\xb6\xc3\x9f"
                           "e",
                           long300.c_str()};
    const char* codePages[] = {nullptr, "UTF-8", "UTF-16", "UTF-32"};
    for (const char* cp : codePages) {
        EnvSetting net("ZYR_NET_CODEPAGE", cp);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(cp != nullptr ? cp : "(unset)") + " / " + text);
            Text enc(ZYRUNLS::encodeNLS(text));
            ASSERT_TRUE(enc);
            Text dec(ZYRUNLS::decodeNLS(enc.get()));
            ASSERT_TRUE(dec);
            EXPECT_STREQ(dec.get(), text);
        }
    }
    // Unset means UCS-2: two numbers a character.
    Text enc(ZYRUNLS::encodeNLS("Gr\xc3\xb6\xc3\x9f"
                                "e"));
    EXPECT_EQ(numbers(enc.get()).size(), 10u);
    Text empty(ZYRUNLS::encodeNLS(""));
    EXPECT_STREQ(empty.get(), "");
}

TEST_F(NLSTest, SameNumbersInEveryLocalCodeSet) {
    std::string utf8Encoded;
    {
        EnvSetting l("LC_ALL", "de_DE.UTF-8");
        Text enc(ZYRUNLS::encodeNLS("\xc3\xa4"));
        ASSERT_TRUE(enc);
        utf8Encoded = enc.get();
        Text dec(ZYRUNLS::decodeNLS(enc.get()));
        EXPECT_STREQ(dec.get(), "\xc3\xa4");
    }
    {
        EnvSetting l("LC_ALL", "de_DE.ISO-8859-1");
        EXPECT_STREQ(ZYRUNLS::localCodeSet(), "ISO-8859-1");
        Text enc(ZYRUNLS::encodeNLS("\xe4"));
        ASSERT_TRUE(enc);
        EXPECT_EQ(utf8Encoded, enc.get());
        Text dec(ZYRUNLS::decodeNLS(enc.get()));
        EXPECT_STREQ(dec.get(), "\xe4");
    }
    EXPECT_EQ(utf8Encoded, expectedEncoding({0x00, 0xe4}));
}

TEST_F(NLSTest, HighByteIsWrittenAsItsSignedValueIn16Bits) {
    // Pick a character whose scrambled network form holds the byte 200.
    unsigned int code;
    unsigned int hi = ZYRUNLS::keyStreamByte(2, 0) ^ 200u;
    if (hi < 0xD8 || hi > 0xDF) {
        code = (hi << 8) | 0x41;
    } else {
        code = 0x0100 | (ZYRUNLS::keyStreamByte(2, 1) ^ 200u);
    }
    std::string utf8;
    if (code < 0x80) {
        utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    Text enc(ZYRUNLS::encodeNLS(utf8.c_str()));
    ASSERT_TRUE(enc);
    std::vector<unsigned int> nums = numbers(enc.get());
    ASSERT_EQ(nums.size(), 2u);
    EXPECT_TRUE(nums[0] == 65480 || nums[1] == 65480) << enc.get();
    Text dec(ZYRUNLS::decodeNLS(enc.get()));
    EXPECT_EQ(std::string(dec.get()), utf8);
}

TEST_F(NLSTest, DecodeAcceptsAnyWhiteSpaceAndRejectsGarbage) {
    Text enc(ZYRUNLS::encodeNLS("pass word"));
    std::string spaced = enc.get();
    for (char& c : spaced) {
        if (c == ' ') {
            c = '\t';
        }
    }
    spaced = "\n  " + spaced + "\n";
    Text dec(ZYRUNLS::decodeNLS(spaced.c_str()));
    EXPECT_STREQ(dec.get(), "pass word");

    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRUNLS::decodeNLS("12 abc 7 "), nullptr);
    EXPECT_EQ(ZYRUNLS::decodeNLS("12 70000 "), nullptr);
    testing::internal::GetCapturedStderr();
    Text none(ZYRUNLS::decodeNLS(nullptr));
    EXPECT_STREQ(none.get(), "");
    EXPECT_EQ(ZYRUNLS::encodeNLS(nullptr), nullptr);
}

TEST_F(NLSTest, FailedConversionGivesNullNotAPartialText) {
    testing::internal::CaptureStderr();
    // Not UTF-8: the text must not come back cut at the bad byte.
    EXPECT_EQ(ZYRUNLS::encodeNLS("ab\xff"
                                 "cd"),
              nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not convert to UCS-2 byte:    errno="), std::string::npos) << err;

    // A UCS-2 form whose character the C locale cannot show.
    Text enc(ZYRUNLS::encodeNLS("\xc3\xa4"));
    EnvSetting c("LC_ALL", "C");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRUNLS::decodeNLS(enc.get()), nullptr);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not convert UCS-2 byte:"), std::string::npos) << err;
}

TEST_F(NLSTest, UnknownNetworkCodePageIsReported) {
    EnvSetting net("ZYR_NET_CODEPAGE", "NO-SUCH-CODEPAGE");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRUNLS::encodeNLS("A"), nullptr);
    EXPECT_EQ(ZYRUNLS::decodeNLS("1 2 "), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(": unable to initialize codepage conversion from codepage=UTF-8 to "
                       "codepage=NO-SUCH-CODEPAGE; iconv_open()/Msg: "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Error: could not create converter"), std::string::npos);
}

TEST_F(NLSTest, EncodingKeepsTheLocaleOfTheProcess) {
    std::setlocale(LC_ALL, "C");
    EnvSetting l("LC_ALL", "de_DE.UTF-8");
    Text enc(ZYRUNLS::encodeNLS("x"));
    Text dec(ZYRUNLS::decodeNLS(enc.get()));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST(NLSScramble, EncryptIsUndoneByDecrypt) {
    std::string plain = "The quick brown fox \x01\xff";
    std::string buf = plain;
    ZYRUNLS::encryptInPlace(buf.data(), static_cast<unsigned int>(buf.size()));
    EXPECT_NE(buf, plain);
    ZYRUNLS::decryptInPlace(buf.data(), static_cast<unsigned int>(buf.size()));
    EXPECT_EQ(buf, plain);
}

TEST(NLSWords, CountsRunsOfNonWhiteSpace) {
    struct Case {
        const char* text;
        int words;
    } cases[] = {{nullptr, 0}, {"", 0}, {"   ", 0}, {"a", 1}, {" 12  34\t5\n", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRUNLS::countWords(c.text), c.words) << (c.text ? c.text : "(null)");
    }
}

TEST(StringUtil, RealToStringFitsTheWidth) {
    struct Case {
        double value;
        long precision;
        long maxLength;
        const char* text;
        int result;
    } cases[] = {
        {3.14159265, 10, 5, "3.142", 1},     {0.5, -1, 10, "0.5", 1},
        {123456789.0, 6, 5, "1e+08", 1},     {1e300, 10, 3, "", 0},
        {-2.5, 200, 4, "-2.5", 1},           {1234567.0, 10, 10, "1234567", 1},
        {0.000123456, 10, 8, "0.000123", 1},
    };
    for (const Case& c : cases) {
        char out[64] = "junk";
        EXPECT_EQ(zyrRealToString(c.value, c.precision, c.maxLength, out), c.result) << c.value;
        EXPECT_STREQ(out, c.text) << c.value;
    }
}

TEST(StringUtil, StringToRealValidity) {
    struct Case {
        const char* text;
        double value;
        int valid;
    } cases[] = {{"12.5", 12.5, 1},  {"12.5   ", 12.5, 1}, {"  -3", -3.0, 1},
                 {"12.5x", 12.5, 0}, {"12.5\t", 12.5, 0},  {"", 0.0, 1},
                 {"  ", 0.0, 1},     {"abc", 0.0, 0},      {"1e999", HUGE_VAL, 0}};
    for (const Case& c : cases) {
        int valid = -1;
        errno = 0;
        EXPECT_EQ(zyrStringToReal(c.text, valid), c.value) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ(errno, 0);
    }
    int valid = -1;
    EXPECT_EQ(zyrStringToReal(nullptr, valid), 0.0);
    EXPECT_EQ(valid, 0);
}

TEST(StringUtil, OnlyFiniteDecimalNumbers) {
    struct Case {
        const char* text;
        int real;
        double value;
        int whole;
    } cases[] = {{"12.5", 1, 12.5, 0},
                 {"-3", 1, -3.0, 1},
                 {"+7", 1, 7.0, 1},
                 {".5", 1, 0.5, 0},
                 {"5.", 1, 5.0, 0},
                 {"1e3", 1, 1000.0, 0},
                 {"2E-2", 1, 0.02, 0},
                 {"1e-400", 1, 0.0, 0},
                 {"nan", 0, 0, 0},
                 {"NaN", 0, 0, 0},
                 {"-inf", 0, 0, 0},
                 {"Infinity", 0, 0, 0},
                 {"1e999", 0, 0, 0},
                 {"-1e999", 0, 0, 0},
                 {"0x1A", 0, 0, 0},
                 {"12.5x", 0, 0, 0},
                 {"", 0, 0, 0},
                 {" 1", 0, 0, 0},
                 {"1 ", 0, 0, 0},
                 {".", 0, 0, 0},
                 {"1e", 0, 0, 0},
                 {"--1", 0, 0, 0},
                 {"9223372036854775807", 1, 9223372036854775807.0, 1},
                 {"9223372036854775808", 1, 9223372036854775808.0, 0}};
    for (const Case& c : cases) {
        std::string text = c.text;
        double value = -99.0;
        EXPECT_EQ(zyrParseReal(text, value), c.real) << c.text;
        EXPECT_EQ(value, c.real ? c.value : -99.0) << c.text;
        long whole = -99;
        EXPECT_EQ(zyrParseInteger(text, whole), c.whole) << c.text;
    }
    double value = 0.0;
    const char comma[] = "2,5";
    EXPECT_EQ(zyrParseReal(comma, comma + 3, value, ','), 1);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(zyrLeadingReal("  5;50"), 5.0);
    EXPECT_EQ(zyrLeadingReal("nan"), 0.0);
    EXPECT_EQ(zyrLeadingReal("0x1A"), 0.0);
    EXPECT_EQ(zyrLeadingReal("1e999"), 0.0);
    int valid = -1;
    EXPECT_EQ(zyrStringToReal("nan", valid), 0.0);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(zyrStringToReal(" inf ", valid), 0.0);
    EXPECT_EQ(valid, 0);
    zyrStringToReal("0x1A", valid);
    EXPECT_EQ(valid, 0);
}

// The short forms take a faster conversion than the long ones: every form
// must give the double of the C library's correctly rounded conversion,
// halfway cases, denormals, 17 to 25 significant digits and the short
// decimals of data files among them.
TEST(StringUtil, ConversionAgreesWithTheCLibrary) {
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    std::vector<std::string> texts = {"0.1",
                                      "-0.0",
                                      "+0.30000000000000004",
                                      "9007199254740993",
                                      "2.2250738585072011e-308",
                                      "4.9406564584124654e-324",
                                      "1.7976931348623157e308",
                                      "123456789012345678901234.5",
                                      "1e-320",
                                      "5.",
                                      ".5e-3"};
    std::mt19937_64 random(84);
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        double v = std::ldexp(static_cast<double>(random() >> 11) / 9007199254740992.0,
                              static_cast<int>(random() % 2000) - 1000);
        int digits = 1 + static_cast<int>(random() % 25);
        std::snprintf(text, sizeof text, (i & 1) ? "%.*e" : "%.*f", digits, (i & 2) ? -v : v);
        if (std::strlen(text) < 60) {
            texts.emplace_back(text);
        }
    }
    // The forms of data files: a few decimals, up to 15 significant digits.
    std::uniform_real_distribution<double> data(-1e7, 1e7);
    for (int i = 0; i < 200000; ++i) {
        int decimals = static_cast<int>(random() % 9);
        std::snprintf(text, sizeof text, "%.*f", decimals,
                      data(random) / std::pow(10.0, static_cast<double>(random() % 12)));
        texts.emplace_back(text);
    }
    for (const std::string& t : texts) {
        double got = -99.0;
        ASSERT_EQ(zyrParseReal(t, got), 1) << t;
        double want = strtod_l(t.c_str(), nullptr, c);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t;
        int valid = 0;
        double viaData = zyrStringToReal(t.c_str(), valid);
        ASSERT_EQ(std::memcmp(&viaData, &want, sizeof want), 0) << t;
    }
    freelocale(c);
}

TEST(StringUtil, Blanks) {
    EXPECT_EQ(zyrIsNullOrOnlyBlanks(nullptr), 1);
    EXPECT_EQ(zyrIsNullOrOnlyBlanks(""), 1);
    EXPECT_EQ(zyrIsNullOrOnlyBlanks("   "), 1);
    EXPECT_EQ(zyrIsNullOrOnlyBlanks("\t"), 0);
    EXPECT_EQ(zyrIsNullOrOnlyBlanks("  a"), 0);

    char a[] = "ab c  ";
    EXPECT_STREQ(zyrRemoveTrailingBlanks(a), "ab c");
    char b[] = "  a b  ";
    EXPECT_STREQ(zyrRemoveLeadingTrailingBlanks(b), "a b");
    char c[] = "    ";
    EXPECT_STREQ(zyrRemoveLeadingTrailingBlanks(c), "");
    EXPECT_STREQ(zyrSkipLeadingBlanksF(" \t\n x "), "x ");

    Text copy(zyrNewStr("abc"));
    EXPECT_STREQ(copy.get(), "abc");
    EXPECT_EQ(zyrNewStr(nullptr), nullptr);
}

} // namespace
