// Common header of result files, the rest and embedded data behind a body,
// and the save sequence that replaces a result only when every step worked.
#include "kernel/results/ZYRDResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zyrtest::MessageLog;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// A result whose body is a count and that many words, one a line.
class LinesResult : public ZYRDResult {
public:
    explicit LinesResult(const std::string& file) : ZYRDResult(ZYR_CLUS_DEMO_RESULT) {
        setResultFile(file.c_str());
    }

    // The words are held without their line breaks, and their number becomes the count on the
    // first body line.
    std::vector<std::string> body;
    // Fails the body writer after this many lines (-1: never).
    long failAfter = -1;
    // Figures written after the words (load does not read them back).
    std::vector<double> figures;

    // Reads in file order. The count and the words are taken from where the header ends, and the
    // rest from where the words end, so these steps cannot change places. A header that fails ends
    // the load with its code and leaves body as it was.
    short load() {
        std::ifstream in(getResultFile());
        // This is static state of ZYRBuffer that outlives a stream, so it is cleared before a new
        // stream is read.
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        short rc = readCommonHeader(in);
        if (rc != 0) {
            return rc;
        }
        long n = 0;
        in >> n;
        body.clear();
        for (long k = 0; k < n; ++k) {
            std::string word;
            in >> word;
            body.push_back(word);
        }
        // The extraction of the last word stops in front of its line break. Skipping that one
        // character puts the stream at a line start: with "2\na\nb\ntail\n" the rest is then
        // "tail\n" and not "\ntail\n".
        in.ignore(1);
        loadResultRest(in);
        loadEmbeddedData(in);
        return 0;
    }

    // Checks the words first and then hands saveResultFile a writer for the body alone. The
    // header, the rest and the embedded data are not written here. A code other than 0 from the
    // writer makes the save fail.
    short save() {
        // A word with a line break inside would take two lines in the file while the count has it
        // as one, so the lines behind it would be read wrongly.
        for (const std::string& line : body) {
            if (holdsLineBreak(line.c_str())) {
                return ZYRMsg::exception(-2, 0, 2213, line.c_str());
            }
        }
        return saveResultFile([this](std::fstream& fs) -> short {
            fs << body.size() << "\n";
            for (std::size_t k = 0; k < body.size(); ++k) {
                // The test is made before the word is written: with failAfter 10 the count and ten
                // words are already in the stream when the writer gives up. A value at or above
                // the number of words lets the body through.
                if (failAfter >= 0 && static_cast<long>(k) == failAfter) {
                    return ZYRMsg::exception(-2, 0, 2213, "x\ny");
                }
                fs << body[k] << "\n";
            }
            // The figures are not part of the count, so a later load finds them behind the words,
            // as part of the rest.
            for (double figure : figures) {
                fs << figure << "\n";
            }
            return 0;
        });
    }
};

std::string typeLine(int type) {
    return "ZYR-RESULT-TYPE       " + std::to_string(type);
}

// Builds the base line at its fixed width: 28 characters of keyword and blank plus a field of 31
// give 59. A long has at most 20 characters, so the number of blanks cannot fall below zero.
std::string baseLine(long base) {
    std::string field = std::to_string(base);
    field.append(31 - field.size(), ' ');
    return "ZYR-DATA-SAMPLE-OFFSET-BASE " + field;
}

// Builds the offsets line with its closing 0 and pads it to 225 characters. For {103} that is 23 +
// 4 + 2 = 29 characters and 196 blanks. The list must fit into the 225, as the number of blanks is
// an unsigned difference.
std::string offsetsLine(const std::vector<long>& offsets) {
    std::string line = "ZYR-DATA-SAMPLE-OFFSETS";
    for (long o : offsets) {
        line += " " + std::to_string(o);
    }
    line += " 0";
    line.append(225 - line.size(), ' ');
    return line;
}

// A result file with a body of `bodyLines` lines (count and words) and one
// sample block behind it; the header lists the block's line.
std::string fileWithSample(long bodyLines, long base) {
    long sampleLine = 3 + bodyLines;
    std::string text = typeLine(10) + "\n" + baseLine(base) + "\n" +
                       offsetsLine({sampleLine - base}) + "\n" + std::to_string(bodyLines - 1) +
                       "\n";
    // Starts at 1 because the count is itself a body line: bodyLines 100 gives the count 99 and
    // the words w1 to w99.
    for (long k = 1; k < bodyLines; ++k) {
        text += "w" + std::to_string(k) + "\n";
    }
    text += "ZYR-DATA-SAMPLE-RESULT 2.0\nsample one\n0\n0\n1\n0\n";
    return text;
}

// The line of a text, counted from 0.
std::string lineAt(const std::string& text, long n) {
    std::istringstream in(text);
    std::string line;
    // The loop has no body, as the reading happens in its condition. Line n takes n + 1 reads, and
    // a text that ends early stops the loop.
    for (long k = 0; k <= n && std::getline(in, line); ++k) {
    }
    return line;
}

// A string buffer whose end lies 3 characters before the real end, as a
// file looks that grows while it is read.
class ShortEndBuf : public std::stringbuf {
public:
    explicit ShortEndBuf(const std::string& s) : std::stringbuf(s, std::ios_base::in) {}

protected:
    // Shortens just the seeks relative to the end, so code that measures the length by seeking
    // there gets 3 less than the buffer holds. The position is really moved to the shortened end,
    // so what is reported and where reading goes on agree. A failed seek is passed on unchanged.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override {
        pos_type p = std::stringbuf::seekoff(off, dir, which);
        if (dir == std::ios_base::end && p != pos_type(off_type(-1))) {
            return std::stringbuf::seekpos(p - off_type(3), which);
        }
        return p;
    }
};

} // namespace

TEST(results_header, NewFileHasFixedWidths) {
    ZYRDResult result(ZYR_CLUS_DEMO_RESULT);
    std::ostringstream os;
    result.writeCommonHeader(os);
    // The widths are those of baseLine and offsetsLine: 28 + 1 + 30 = 59 characters for the base
    // line and 25 + 200 = 225 for the offsets line. They are spelled out here so that the helpers
    // are not checked against themselves.
    std::string expected = "ZYR-RESULT-TYPE       10\n"
                           "ZYR-DATA-SAMPLE-OFFSET-BASE 0" +
                           std::string(30, ' ') + "\nZYR-DATA-SAMPLE-OFFSETS 0" +
                           std::string(200, ' ') + "\n";
    EXPECT_EQ(os.str(), expected);
    EXPECT_EQ(lineAt(os.str(), 1).size(), 59u);
    EXPECT_EQ(lineAt(os.str(), 2).size(), 225u);
    // A result that has not read a file counts as one with a base, so it writes the base line.
    EXPECT_EQ(result.hasOffsetBase(), 1);
}

TEST(results_header, ReadsOffsetsBaseAndOldHeaders) {
    struct Case {
        std::string header;
        long base;
        int hasBase;
        std::vector<long> offsets;
    };
    // The first header has no base line: the base then reads as 0 and hasOffsetBase tells it from
    // a base of 0 that was really in the file. The second has a negative base, and its offsets are
    // expected as listed, without the base added.
    const std::vector<Case> cases = {
        {"ZYR-RESULT-TYPE       10\nZYR-DATA-SAMPLE-OFFSETS 12 40 0   \nbody\n", 0, 0, {12, 40}},
        {"ZYR-RESULT-TYPE 10\nZYR-DATA-SAMPLE-OFFSET-BASE -7  \nZYR-DATA-SAMPLE-OFFSETS 12 40 "
         "0\nbody\n",
         -7,
         1,
         {12, 40}},
        // Any value below 1 ends the list.
        {"ZYR-RESULT-TYPE 10\nZYR-DATA-SAMPLE-OFFSET-BASE 0\nZYR-DATA-SAMPLE-OFFSETS 12 -3 40 "
         "0\nbody\n",
         0,
         1,
         {12}},
        {"ZYR-RESULT-TYPE 10\nZYR-DATA-SAMPLE-OFFSET-BASE 0\nZYR-DATA-SAMPLE-OFFSETS 0\nbody\n",
         0,
         1,
         {}},
    };
    for (const Case& c : cases) {
        MessageLog log;
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        std::istringstream in(c.header);
        ZYRDResult result;
        ASSERT_EQ(result.readCommonHeader(in), 0) << c.header;
        EXPECT_EQ(result.resultType(), ZYR_CLUS_DEMO_RESULT);
        EXPECT_EQ(result.getOffsetBase(), c.base);
        EXPECT_EQ(result.hasOffsetBase(), c.hasBase);
        // A header without offsets still gives an array, with no elements, and not a null pointer.
        const ZYRArray<long>* offsets = result.getDataSampleOffsets();
        ASSERT_NE(offsets, nullptr);
        ASSERT_EQ(offsets->numberOfElements(), static_cast<long>(c.offsets.size()));
        for (std::size_t k = 0; k < c.offsets.size(); ++k) {
            EXPECT_EQ(offsets->get(static_cast<long>(k)), c.offsets[k]);
        }
        // The lines are kept verbatim; an old header has no second line.
        EXPECT_EQ(std::string(result.getHeaderLine(0)), lineAt(c.header, 0));
        if (c.hasBase) {
            EXPECT_EQ(std::string(result.getHeaderLine(1)), lineAt(c.header, 1));
        } else {
            EXPECT_EQ(result.getHeaderLine(1), nullptr);
        }
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, "body") << "the stream is left at the start of the body";
        EXPECT_TRUE(log.numbers().empty());
    }
}

TEST(results_header, TypeAndKeywordChecks) {
    MessageLog log;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream plain("just a text file\n");
    // A text that does not start with the type keyword gives type 0.
    EXPECT_EQ(ZYRDResult::getResultType(plain), 0);
    EXPECT_TRUE(log.numbers().empty()) << "the type probe reports nothing";

    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream typed("ZYR-RESULT-TYPE       29\n");
    EXPECT_EQ(ZYRDResult::getResultType(typed), 29);

    std::istringstream noOffsets("ZYR-RESULT-TYPE 10\nZYR-DATA-SAMPLE-OFFSET-BASE 0\nbody\n");
    EXPECT_EQ(ZYRDResult::checkCommonHeader(noOffsets), -2);
    // The log covers the whole test so far, so comparing the full list also shows that the second
    // type probe added no message.
    EXPECT_EQ(log.numbers(), std::vector<long>{2001});

    // A header without the base line passes the check too, and the stream is left at the body just
    // as after readCommonHeader.
    std::istringstream good("ZYR-RESULT-TYPE 10\nZYR-DATA-SAMPLE-OFFSETS 0\nbody\n");
    EXPECT_EQ(ZYRDResult::checkCommonHeader(good), 0);
    std::string rest;
    std::getline(good, rest);
    EXPECT_EQ(rest, "body");
}

TEST(results_header, RestAndEmbeddedData) {
    MessageLog log;
    // The rest runs up to the sample; the embedded data from there to the end.
    std::string text = fileWithSample(5, 0);
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream in(text);
    ZYRDResult result;
    ASSERT_EQ(result.readCommonHeader(in), 0);
    for (int k = 0; k < 3; ++k) {
        std::string line;
        std::getline(in, line);
    }
    result.loadResultRest(in);
    ASSERT_NE(result.getResultRest(), nullptr);
    EXPECT_EQ(std::string(result.getResultRest()), "w3\nw4\n");
    result.loadEmbeddedData(in);
    ASSERT_NE(result.getEmbeddedData(), nullptr);
    EXPECT_EQ(std::string(result.getEmbeddedData()),
              "ZYR-DATA-SAMPLE-RESULT 2.0\nsample one\n0\n0\n1\n0\n");
    // The end has been reached, but no read went wrong on the way there: eof without fail.
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    EXPECT_TRUE(log.numbers().empty());

    // Without offsets the rest runs to the end and there is no embedded data.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // This header has neither a base line nor an offset, so nothing marks where a sample would
    // start.
    std::istringstream none(typeLine(10) + "\n" + offsetsLine({}) + "\nb1\nb2\n");
    ZYRDResult plain;
    ASSERT_EQ(plain.readCommonHeader(none), 0);
    plain.loadResultRest(none);
    plain.loadEmbeddedData(none);
    ASSERT_NE(plain.getResultRest(), nullptr);
    EXPECT_EQ(std::string(plain.getResultRest()), "b1\nb2\n");
    EXPECT_EQ(plain.getEmbeddedData(), nullptr);
}

TEST(results_header, MoreBytesAfterTheEmbeddedDataGiveAWarning) {
    MessageLog log;
    // The text ends in "1\n0\n". With the end seen 3 characters early, the embedded data stops
    // right after the "1", and "\n0\n" is still there to be read.
    ShortEndBuf buf(fileWithSample(2, 0));
    std::istream in(&buf);
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDResult result;
    ASSERT_EQ(result.readCommonHeader(in), 0);
    // The body has not been read at this point. The data expected below still starts at the sample
    // line, so the call finds that line from the header and not from the stream's position.
    result.loadEmbeddedData(in);
    // 2214 is a warning: the part that was read is kept.
    EXPECT_EQ(log.numbers(), std::vector<long>{2214});
    ASSERT_NE(result.getEmbeddedData(), nullptr);
    EXPECT_EQ(std::string(result.getEmbeddedData()),
              "ZYR-DATA-SAMPLE-RESULT 2.0\nsample one\n0\n0\n1");
}

TEST(results_resave, ShorterBodyMovesTheOffsetBase) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("r.res");
    writeFile(path, fileWithSample(100, 0));
    ASSERT_EQ(lineAt(readFile(path), 103), "ZYR-DATA-SAMPLE-RESULT 2.0");

    LinesResult result(path);
    ASSERT_EQ(result.load(), 0);
    ASSERT_EQ(result.body.size(), 99u);
    result.body.resize(49);
    ASSERT_EQ(result.save(), 0);

    std::string saved = readFile(path);
    EXPECT_EQ(lineAt(saved, 0), typeLine(10));
    EXPECT_EQ(lineAt(saved, 1), baseLine(-50));
    EXPECT_EQ(lineAt(saved, 2), offsetsLine({103}));
    EXPECT_EQ(lineAt(saved, 53), "ZYR-DATA-SAMPLE-RESULT 2.0");

    // Loaded again, the sample is found through offset and base.
    LinesResult again(path);
    ASSERT_EQ(again.load(), 0);
    // 103 + (-50) = 53, the line where the sample now stands.
    EXPECT_EQ(again.getOffsetBase(), -50);
    EXPECT_EQ(again.body.size(), 49u);
    ASSERT_NE(again.getEmbeddedData(), nullptr);
    EXPECT_EQ(std::string(again.getEmbeddedData()).rfind("ZYR-DATA-SAMPLE-RESULT 2.0", 0), 0u);
    // Saving the same body again writes the same bytes.
    ASSERT_EQ(again.save(), 0);
    EXPECT_EQ(readFile(path), saved);
    EXPECT_TRUE(log.numbers().empty());
}

TEST(results_resave, NoSampleLeavesAFreshHeader) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("plain.res");
    // No offset is listed, so the line behind the two words belongs to the rest and must come
    // through the save unchanged.
    writeFile(path,
              typeLine(10) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\n2\na\nb\ntail\n");
    LinesResult result(path);
    ASSERT_EQ(result.load(), 0);
    ASSERT_NE(result.getResultRest(), nullptr);
    EXPECT_EQ(std::string(result.getResultRest()), "tail\n");
    result.body.push_back("c");
    ASSERT_EQ(result.save(), 0);
    // The body has grown by a line, yet the base stays 0, as there is no sample whose line it
    // would have to correct.
    EXPECT_EQ(readFile(path),
              typeLine(10) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\n3\na\nb\nc\ntail\n");
}

TEST(results_resave, FailedSaveLeavesTheOldFile) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("r.res");
    writeFile(path, fileWithSample(100, 0));
    // A mode set on purpose, so that the last check of this test can tell a kept mode from one
    // given to a newly created file.
    chmod(path.c_str(), 0640);
    std::string before = readFile(path);
    // The list of directory entries shows a temporary file that was left behind, which a look at
    // the result alone would miss.
    auto entriesBefore = dir.entries();

    LinesResult result(path);
    ASSERT_EQ(result.load(), 0);
    // A text with a line break is refused before anything is opened.
    result.body[3] = "two\nlines";
    EXPECT_EQ(result.save(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2213});
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(dir.entries(), entriesBefore);

    // A body writer that stops half-way leaves the old file and no
    // temporary file either.
    result.body[3] = "fine";
    result.failAfter = 10;
    EXPECT_EQ(result.save(), -2);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(dir.entries(), entriesBefore);

    // A successful save keeps the mode of the file it replaces.
    result.failAfter = -1;
    // The same object saves after two failures, so a failed save leaves it usable.
    ASSERT_EQ(result.save(), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask takes off the file type bits and leaves the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entries(), entriesBefore);
}

// A figure that is not a finite number is never saved: 2246 names the
// result, the old file stays and no temporary file is left; a finite
// figure, the largest one too, saves.
TEST(results_resave, NonFiniteFigureLeavesTheOldFile) {
    ScratchDir dir;
    std::string path = dir.file("r.res");
    writeFile(path, fileWithSample(5, 0));
    std::string before = readFile(path);
    auto entriesBefore = dir.entries();
    LinesResult result(path);
    ASSERT_EQ(result.load(), 0);
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        // A new log for each value, so the list compared below holds the message of this save
        // alone.
        MessageLog log;
        // The finite 1.5 comes first, so the bad figure is met after something valid has been
        // written.
        result.figures = {1.5, bad};
        EXPECT_EQ(result.save(), -2) << bad;
        EXPECT_EQ(log.numbers(), std::vector<long>{2246}) << bad;
        EXPECT_EQ(readFile(path), before) << bad;
        EXPECT_EQ(dir.entries(), entriesBefore) << bad;
    }
    result.figures = {std::numeric_limits<double>::max()};
    EXPECT_EQ(result.save(), 0);
    // The largest double appears with 16 significant digits, the precision the stream has when the
    // body writer gets it.
    EXPECT_NE(readFile(path).find("1.797693134862316e+308\n"), std::string::npos);
}

TEST(results_resave, LinkStaysALink) {
    MessageLog log;
    ScratchDir dir;
    std::string target = dir.file("target.res");
    std::string link = dir.file("link.res");
    writeFile(target, fileWithSample(10, 0));
    // The link's target is relative: it is resolved from the directory of the link and not from
    // the working directory.
    ASSERT_EQ(symlink("target.res", link.c_str()), 0);
    LinesResult result(link);
    ASSERT_EQ(result.load(), 0);
    result.body.push_back("more");
    ASSERT_EQ(result.save(), 0);
    struct stat st;
    // lstat looks at the link itself, where stat would follow it to the target and could not show
    // that the link is still one.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The body has grown from 10 lines to 11, so the sample stands at 3 + 11 = 14. Reading through
    // the target's own name shows that the new content arrived there.
    EXPECT_EQ(lineAt(readFile(target), 14), "ZYR-DATA-SAMPLE-RESULT 2.0");
}

TEST(results_resave, OffsetsThatDoNotFitFailBeforeWriting) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("r.res");
    // 60 offsets of three digits: more than the 225 characters of the line.
    std::string offsets = "ZYR-DATA-SAMPLE-OFFSETS";
    // 23 + 60 * 4 + 2 = 265 characters. The line is put together by hand because offsetsLine takes
    // just what fits into 225.
    for (int k = 0; k < 60; ++k) {
        offsets += " " + std::to_string(100 + k);
    }
    offsets += " 0";
    // The base makes the first offset point at the sample: 100 - 95 = 5, behind three header
    // lines, the count and one word.
    std::string text = typeLine(10) + "\n" + baseLine(-95) + "\n" + offsets + "\n1\nw\n" +
                       std::string("ZYR-DATA-SAMPLE-RESULT 2.0\n");
    writeFile(path, text);
    auto entriesBefore = dir.entries();
    LinesResult result(path);
    // Loading accepts the overlong line; it is the save that has to fit the offsets into the fixed
    // width and refuses with 2023.
    ASSERT_EQ(result.load(), 0);
    ASSERT_NE(result.getEmbeddedData(), nullptr);
    EXPECT_EQ(result.save(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2023});
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(dir.entries(), entriesBefore);
}

TEST(results_resave, MissingFileNameIsRefused) {
    MessageLog log;
    LinesResult result("");
    EXPECT_EQ(result.save(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2024});
}
