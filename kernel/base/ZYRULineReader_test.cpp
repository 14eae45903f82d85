// The block reader against the character reader it stands in for: the same
// lines, ends and failures whatever the block size, for lines shorter than,
// as long as and longer than a block, records that straddle two reads and a
// last line without its line end.
#include "kernel/base/ZYRULineReader.h"

#include "kernel/base/ZYRUFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A stream over the text.
struct Stream {
    explicit Stream(const std::string& text) {
        f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
    }
    ~Stream() { std::fclose(f); }
    std::FILE* f;
};

// Line-by-line outcome: "L<text>" for a record, "E" for the end, "X" for a
// failure, as the record cursor tells them apart.
std::vector<std::string> byCharacters(const std::string& text, long max) {
    Stream s(text);
    std::vector<std::string> out;
    std::vector<char> buffer(static_cast<std::size_t>(max) + 2);
    for (;;) {
        long n = ZYRUFile::fscanLine(s.f, buffer.data(), max + 1);
        // An empty line is a record of no characters, not the end.
        if (n > 0 || (n == 0 && !std::feof(s.f))) {
            out.push_back("L" + std::string(buffer.data(), static_cast<std::size_t>(n)));
            continue;
        }
        out.push_back(n == 0 && std::feof(s.f) ? "E" : "X");
        return out;
    }
}

std::vector<std::string> byBlocks(const std::string& text, long max, std::size_t block) {
    Stream s(text);
    ZYRULineReader reader(block);
    reader.reset(s.f);
    std::vector<std::string> out;
    for (;;) {
        const char* line = nullptr;
        long length = 0;
        int got = reader.nextLine(line, length, max);
        if (got > 0) {
            EXPECT_EQ(line[length], '\0');
            out.push_back("L" + std::string(line, static_cast<std::size_t>(length)));
            continue;
        }
        out.push_back(got == 0 ? "E" : "X");
        return out;
    }
}

} // namespace

TEST(LineReader, SameLinesAsTheCharacterReaderForEveryBlockSize) {
    const std::string longLine(300, 'x');
    struct Case {
        std::string text;
        long max;
    };
    const Case cases[] = {
        {"ab\ncd\nef\n", 10},
        {"ab\ncd\nlast", 10},              // last line without a line end
        {"", 10},                          // empty file
        {"abcd\nabcde\n", 5},              // a line as long as the record
        {"abcd\nabcdef\nab\n", 5},         // one character too many
        {"abcdef", 5},                     // too long at the end of the file
        {"ab\n\ncd\n", 10},                // an empty line is a record
        {"ab\n\n", 10},                    // so is an empty last line
        {"ab\r\ncd\r\n", 10},              // carriage returns stay in the line
        {std::string("a\0b\nc\n", 6), 10}, // a NUL inside a line
        {longLine + "\n" + longLine + "\nz", 300},
        {longLine + "\n", 299},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = byCharacters(c.text, c.max);
        for (std::size_t block : {2u, 3u, 4u, 5u, 7u, 64u, 65536u}) {
            EXPECT_EQ(byBlocks(c.text, c.max, block), expected)
                << "block " << block << " text '" << c.text << "'";
        }
    }
}

TEST(LineReader, SkipsAndFixedRecordsAcrossReads) {
    Stream s("abc\ndef\n\nghi");
    ZYRULineReader reader(2);
    reader.reset(s.f);
    EXPECT_EQ(reader.skipLine(), 1);
    EXPECT_EQ(reader.skipLine(), 1);
    EXPECT_EQ(reader.skipLine(), 1); // the empty line is a line to skip
    const char* line = nullptr;
    long length = 0;
    ASSERT_EQ(reader.nextLine(line, length, 10), 1);
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), "ghi");
    EXPECT_EQ(reader.skipLine(), 0);

    Stream r("0123456789ab");
    reader.reset(r.f);
    std::vector<std::string> records;
    for (;;) {
        const char* data = nullptr;
        long got = reader.nextBytes(data, 5);
        records.emplace_back(data, static_cast<std::size_t>(got));
        if (got < 5) {
            break;
        }
    }
    EXPECT_EQ(records, (std::vector<std::string>{"01234", "56789", "ab"}));
}

TEST(LineReader, ResetReadsFromWhereTheStreamWasPositioned) {
    Stream s("one\ntwo\nthree\n");
    ZYRULineReader reader(4);
    reader.reset(s.f);
    const char* line = nullptr;
    long length = 0;
    ASSERT_EQ(reader.nextLine(line, length, 10), 1);
    ASSERT_EQ(reader.nextLine(line, length, 10), 1);
    std::rewind(s.f);
    ASSERT_EQ(ZYRUFile::fseekLine(s.f, 2), 0);
    reader.reset(s.f);
    ASSERT_EQ(reader.nextLine(line, length, 10), 1);
    EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), "three");
    EXPECT_EQ(reader.nextLine(line, length, 10), 0);
    reader.reset(nullptr);
    EXPECT_EQ(reader.nextLine(line, length, 10), 0);
}
