// The flat-file and pipe cursors' record input against a reference reader
// built from the character reader and the bounded range copy: the same
// records, values and validity, the same end, whether lines are shorter
// than, as long as or longer than the read block, straddle two reads or end
// the file without a line end; fixed-length records with a short last one;
// several data files with leading lines skipped; rewinding and skipping; a
// numeric locale with a decimal comma.
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYRFlatFileFieldDescr.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Field C: categorical over two ranges; field X: numeric over one.
struct Layout {
    bool lines = true;
    long length = 0;
    long c1 = 1, c2 = 4, c3 = 6, c4 = 8;
    long x1 = 10, x2 = 16;
};

std::string layoutText(const Layout& l) {
    return std::string(l.lines ? "recllen " : "reclen ") + std::to_string(l.length) +
           "\ndatafields 2\nC\ncat single 2 " + std::to_string(l.c1) + " " + std::to_string(l.c2) +
           " " + std::to_string(l.c3) + " " + std::to_string(l.c4) + " \n\nX\nnum single 1 " +
           std::to_string(l.x1) + " " + std::to_string(l.x2) +
           " \ncomputed-fields 0\nrecord-filter-disjunctions 0\n";
}

ZYRFlatFileFieldDescr* descr(const std::vector<std::pair<long, long>>& ranges) {
    auto* starts = new ZYRArray<long>(0, 2);
    auto* lengths = new ZYRArray<long>(0, 2);
    auto* offsets = new ZYRArray<long>(0, 3);
    offsets->addAsLast(0);
    long offset = 0;
    for (auto [first, last] : ranges) {
        starts->addAsLast(first - 1);
        lengths->addAsLast(last - first + 1);
        offset += last - first + 1;
        offsets->addAsLast(offset);
    }
    return new ZYRFlatFileFieldDescr(starts, lengths, offsets);
}

// One record as the cursor's fields show it.
std::string show(const char* c, int cValid, double x, int xValid) {
    char number[64];
    auto end = std::to_chars(number, number + sizeof number, x).ptr;
    return std::string("C[") + (c != nullptr ? c : "(null)") + "]" + std::to_string(cValid) +
           " X[" + std::string(number, end) + "]" + std::to_string(xValid);
}

// The records of the files by the reference reader; the last entry is the
// end ("end 1") or the failure ("end 2").
std::vector<std::string> reference(const std::vector<std::string>& files, const Layout& l,
                                   long offset = 0) {
    std::unique_ptr<ZYRFlatFileFieldDescr> c(descr({{l.c1, l.c2}, {l.c3, l.c4}}));
    std::unique_ptr<ZYRFlatFileFieldDescr> x(descr({{l.x1, l.x2}}));
    std::vector<std::string> out;
    std::vector<char> record(static_cast<std::size_t>(l.length) + 2);
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (offset > 0) {
            ZYRUFile::fseekLine(f, offset);
        }
        for (;;) {
            long n = 0;
            if (l.lines) {
                n = ZYRUFile::fscanLine(f, record.data(), l.length + 1);
                // An empty line is a record whose values are all missing.
                if (n < 0 || (n == 0 && std::feof(f))) {
                    bool end = n == 0;
                    if (!end) {
                        out.push_back("end 2");
                        std::fclose(f);
                        return out;
                    }
                    break;
                }
            } else {
                n = static_cast<long>(
                    std::fread(record.data(), 1, static_cast<std::size_t>(l.length), f));
                if (n < l.length) {
                    break;
                }
            }
            c->readValue(record.data(), n);
            x->readValue(record.data(), n);
            char* text = zyrRemoveTrailingBlanks(c->getValueBuffer());
            int xValid = 0;
            double value = ZYRDataSourceInput::stringToReal(x->getValueBuffer(), xValid);
            out.push_back(show(text, !ZYRDataSourceInput::onlyBlanks(text), value, xValid));
        }
        std::fclose(f);
    }
    out.push_back("end 1");
    return out;
}

std::vector<std::string> readAll(ZYRDataSourceInput& input) {
    std::vector<std::string> out;
    ZYRCategoricalField* c = input.findDiscrNonNumField("C");
    ZYRNumericField* x = input.findNumField("X");
    while (input.getNextRecord()) {
        double value = 0;
        int xValid = x->getRealValue(value);
        const char* text = nullptr;
        int cValid = c->getStringValue(text);
        out.push_back(show(text, cValid, value, xValid));
    }
    out.push_back("end " + std::to_string(input.getState()));
    return out;
}

std::unique_ptr<ZYRDataSourceInput> flatFile(const std::vector<std::string>& files, const Layout& l,
                                             const std::string& head = "") {
    std::string text =
        "F\ndatatype UVXFILE\n" + head + "datafiles " + std::to_string(files.size()) + "\n";
    for (const std::string& f : files) {
        text += f + "\n";
    }
    short rc = 0;
    auto input = zyrTestInput(text + layoutText(l), rc);
    EXPECT_EQ(rc, 0);
    return input;
}

// Lines of random lengths with numbers, blanks and texts in the columns.
std::string randomLines(unsigned seed, int count, long longest, bool finalBreak) {
    std::mt19937 rng(seed);
    std::string text;
    for (int i = 0; i < count; ++i) {
        long len = 1 + static_cast<long>(rng() % static_cast<unsigned>(longest));
        std::string line;
        for (long k = 0; k < len; ++k) {
            unsigned r = rng() % 16;
            line += r < 4 ? ' ' : r < 12 ? static_cast<char>('0' + r - 2) : r < 14 ? '.' : 'a';
        }
        text += line;
        if (i + 1 < count || finalBreak) {
            text += "\n";
        }
    }
    return text;
}

} // namespace

TEST(FlatFileInput, LinesAroundTheReadBlockGiveTheReferenceRecords) {
    ZYRTestDir dir;
    const long block = 65536;
    const std::string big(static_cast<std::size_t>(block), '7');
    struct Case {
        std::string name;
        std::string text;
        long length;
    };
    const Case cases[] = {
        // Many short lines: records straddle every block boundary.
        {"short", randomLines(1, 30000, 24, true), 24},
        {"no-final-break", randomLines(2, 9000, 30, false), 30},
        // Lines of one block less one, one block and one block more.
        {"block", "ab  c 1 2.5\n" + big.substr(1) + "\n" + big + "\n" + big + "12\nx\n", block + 2},
        {"over-long", "ab\n" + big + "1\nlast\n", block},
        {"empty-line", "ab\n\ncd\n", 20},
        {"empty-last-line", "ab\ncd\n\n", 20},
        {"carriage-return", "ab  cd  e 12\r\nxy\r\n", 20},
        {"nul", std::string("a\0cd efgh 3\0 5\nb\n", 18), 20},
    };
    for (const Case& c : cases) {
        std::string file = dir.file(c.name, c.text);
        Layout l;
        l.length = c.length;
        auto input = flatFile({file}, l);
        ASSERT_TRUE(input);
        ASSERT_EQ(input->open(), 0) << c.name;
        zyrTestLastMessage();
        EXPECT_EQ(readAll(*input), reference({file}, l)) << c.name;
        // A line that cannot be read is reported, not only a state.
        EXPECT_EQ(zyrTestLastMessage(), c.name == "over-long" ? 2136 : -1) << c.name;
        input->close();
    }
}

TEST(FlatFileInput, FixedRecordsSeveralFilesOffsetsRewindAndSkip) {
    ZYRTestDir dir;
    Layout fixed;
    fixed.lines = false;
    fixed.length = 17;
    // 40 records and 5 bytes of a cut one, then a second file.
    std::string one = dir.file("one", randomLines(3, 400, 17, true).substr(0, 17 * 40 + 5));
    std::string two = dir.file("two", std::string(17 * 3, '4'));
    auto input = flatFile({one, two}, fixed);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    std::vector<std::string> expected = reference({one, two}, fixed);
    zyrTestLastMessage();
    EXPECT_EQ(readAll(*input), expected);
    EXPECT_EQ(zyrTestLastMessage(), 2212);
    ASSERT_EQ(input->rewind(), 0);
    EXPECT_EQ(readAll(*input), expected);
    ASSERT_EQ(input->rewind(), 0);
    ASSERT_EQ(input->skipRecord(38), 1);
    std::vector<std::string> rest = readAll(*input);
    EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + 38, expected.end()));
    input->close();

    Layout lines;
    lines.length = 40;
    std::string a = dir.file("a", randomLines(4, 5000, 40, true));
    std::string b = dir.file("b", randomLines(5, 3000, 40, false));
    auto offset = flatFile({a, b}, lines, "file-offset 2\n");
    ASSERT_TRUE(offset);
    ASSERT_EQ(offset->open(), 0);
    expected = reference({a, b}, lines, 2);
    EXPECT_EQ(readAll(*offset), expected);
    ASSERT_EQ(offset->rewind(), 0);
    ASSERT_EQ(offset->skipRecord(4997), 1);
    rest = readAll(*offset);
    EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + 4997, expected.end()));
    offset->close();
}

TEST(FlatFileInput, PipeGivesTheRecordsOfTheFile) {
    ZYRTestDir dir;
    Layout l;
    l.length = 30;
    std::string file = dir.file("p", randomLines(6, 20000, 30, false));
    short rc = 0;
    auto input = zyrTestInput("P\ndatatype PIPE\ncommand\ncat " + file + "\n" + layoutText(l), rc,
                              ZYR_CT_AUXILIARY);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    std::vector<std::string> expected = reference({file}, l);
    EXPECT_EQ(readAll(*input), expected);
    ASSERT_EQ(input->rewind(), 0);
    EXPECT_EQ(readAll(*input), expected);
    input->close();
}

TEST(FlatFileInput, DecimalCommaOfTheEnvironmentsLocale) {
    ZYRTestDir dir;
    Layout l;
    l.length = 20;
    std::string file = dir.file("d", "ab  cd  e 12,5\nxy  z   q -0,25\nno  t   x 1.5\n");
    std::string saved = std::getenv("LC_ALL") != nullptr ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    auto input = flatFile({file}, l);
    ASSERT_TRUE(input);
    ASSERT_EQ(input->open(), 0);
    if (std::strncmp(std::setlocale(LC_NUMERIC, nullptr), "de_DE", 5) != 0) {
        input->close();
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    }
    std::vector<std::string> got = readAll(*input);
    // The reference reads in the locale the cursor has set.
    std::vector<std::string> expected = reference({file}, l);
    input->close();
    if (saved.empty()) {
        unsetenv("LC_ALL");
    } else {
        setenv("LC_ALL", saved.c_str(), 1);
    }
    EXPECT_EQ(got, expected);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NE(got[0].find("X[12.5]1"), std::string::npos) << got[0];
    EXPECT_NE(got[1].find("X[-0.25]1"), std::string::npos) << got[1];
    EXPECT_TRUE(got[2].ends_with("]0")) << got[2];
}
