// Line and number forms of Cf files: what the writer puts into a file and
// what the reader makes of it, including damaged counts and the
// missing-value marker.
#include "stats/result/ZYRCfInFile.h"
#include "stats/result/ZYRCfOutFile.h"
#include "stats/result/ZYRStatTable.h"
#include "tests/results/results_support.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// Checks both directions of the Cf text form against literal bytes. written runs a callback on a
// writer and returns what ended up in the file; Reading opens a file and hands out item names,
// after which a test reads the value from its public stream. Items must be taken in file order,
// each name before its value. The special-value test joins the two by reading back written bytes,
// and the last test lowers the address-space limit of the whole process where the address
// sanitizer is off.
std::string written(const ScratchDir& dir, const std::function<void(ZYRCfOutFile&)>& items) {
    std::string path = dir.file("out.cf");
    ZYRCfOutFile out;
    EXPECT_EQ(out.open(path.c_str()), 0);
    items(out);
    out.close();
    EXPECT_EQ(out.fail(), 0);
    return readFile(path);
}

// Reads items until "END": each known name is read by the given reader.
struct Reading {
    std::string path;
    ZYRCfInFile in;
    explicit Reading(const std::string& p) : path(p) { EXPECT_EQ(in.open(path.c_str()), 0); }
    // At the end of the file the result is an empty name, since readNextToken clears its token
    // before it tries to read.
    std::string next() {
        std::string name;
        in.readNextToken(name);
        return name;
    }
};

ZYRArray<long> longs(std::initializer_list<long> v) {
    ZYRArray<long> a(0, 2);
    for (long x : v) {
        a.addAsLast(x);
    }
    return a;
}

} // namespace

TEST(CfForms, WrittenLines) {
    ScratchDir dir;
    ZYRArray<double> empty(0.0, 2);
    ZYRArray<std::string> emptyTexts(std::string(), 2);
    ZYRArray<std::string> oneEmpty(std::string(), 2);
    // Expected below as count 1 with a blank row, whereas the empty text array has count 0 and no
    // row. An empty array of reals does get a blank row.
    oneEmpty.addAsLast("");
    ZYRArray<double> third(0.0, 2);
    // 1/3 and 123456789 show the two precisions: as scalars they are written with 6 significant
    // digits (0.333333, 1.23457e+08), as array elements with 15.
    third.addAsLast(1.0 / 3.0);
    third.addAsLast(123456789.0);
    ZYRMatrix0<double> none;
    ZYRStatTable unheaded;
    // Two columns and one value but no headings: the expected header line has 1 row and 0 columns,
    // and nothing follows it.
    unheaded.setSize(2);
    unheaded.setDecimalColumn(0);
    unheaded.append(0, 1.0);
    ZYRArray<long> ints = longs({-5, 7});
    struct Case {
        const char* what;
        std::function<void(ZYRCfOutFile&)> write;
        const char* bytes;
    } cases[] = {
        {"negative int", [](ZYRCfOutFile& o) { o.writeToken("N", -5L); }, "N,int,-5\n"},
        {"comma escaped", [](ZYRCfOutFile& o) { o.writeToken("S", std::string("a,b")); },
         "S,string,a:.:b\n"},
        {"scalar third", [](ZYRCfOutFile& o) { o.writeToken("R", 1.0 / 3.0); },
         "R,real,0.333333\n"},
        {"scalar large", [](ZYRCfOutFile& o) { o.writeToken("R", 123456789.0); },
         "R,real,1.23457e+08\n"},
        {"array reals", [&](ZYRCfOutFile& o) { o.writeToken("A", &third); },
         "A,array,real,2\n0.333333333333333,123456789\n"},
        {"array ints", [&](ZYRCfOutFile& o) { o.writeToken("I", &ints); }, "I,array,int,2\n-5,7\n"},
        {"empty real array", [&](ZYRCfOutFile& o) { o.writeToken("A", &empty); },
         "A,array,real,0\n\n"},
        {"empty string array", [&](ZYRCfOutFile& o) { o.writeToken("A", &emptyTexts); },
         "A,array,string,0\n"},
        {"one empty text", [&](ZYRCfOutFile& o) { o.writeToken("A", &oneEmpty); },
         "A,array,string,1\n\n"},
        {"empty matrix", [&](ZYRCfOutFile& o) { o.writeToken("M", &none); }, "M,matrix,real,0,0\n"},
        {"table without headings", [&](ZYRCfOutFile& o) { o.writeToken("T", &unheaded); },
         "T,table,1,0\n"},
        {"wide int", [](ZYRCfOutFile& o) { o.writeToken("N", 99999999999L); },
         "N,int,2147483647\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(dir, c.write), c.bytes) << c.what;
    }
}

// One file is read from top to bottom, so a reader that takes a line too many or too few shows up
// at the next name as well.
TEST(CfForms, ReadValues) {
    ScratchDir dir;
    std::string path = dir.file("in.cf");
    writeFile(path, "N,int,-5\n"
                    "S,string,a:.:b\n"
                    "W,string,x:.::.:y\n"
                    "BIG,int,99999999999\n"
                    "SMALL,int,-99999999999\n"
                    "R,real,abc\n"
                    "I,int,7\n"
                    "AFTER,int,1\n"
                    "   \n"
                    "E,array,real,0\n"
                    "\n"
                    "ES,array,string,0\n"
                    "ONE,array,string,1\n"
                    "\n"
                    "M,matrix,real,3,0\n"
                    "P,array,real,3\n"
                    "1.5,-2\n"
                    "T,array,string,2\n"
                    "a,\n"
                    "LAST,string,end\n");
    Reading r(path);
    long n = 0;
    double x = 0.0;
    std::string s;
    ASSERT_EQ(r.next(), "N");
    r.in.readTokenValue(n);
    EXPECT_EQ(n, -5);
    ASSERT_EQ(r.next(), "S");
    r.in.readTokenValue(s);
    EXPECT_EQ(s, "a,b");
    ASSERT_EQ(r.next(), "W");
    r.in.readTokenValue(s);
    EXPECT_EQ(s, "x,,y") << "the escape is not reversible for texts holding it";
    ASSERT_EQ(r.next(), "BIG");
    r.in.readTokenValue(n);
    EXPECT_EQ(n, 2147483647);
    ASSERT_EQ(r.next(), "SMALL");
    r.in.readTokenValue(n);
    EXPECT_EQ(n, -2147483648L);
    ASSERT_EQ(r.next(), "R");
    // The 9.0 shows that the reader stores a zero and does not just leave the variable alone.
    x = 9.0;
    r.in.readTokenValue(x);
    EXPECT_EQ(x, 0.0);
    ASSERT_EQ(r.next(), "I");
    x = 9.0;
    r.in.readTokenValue(x);
    EXPECT_EQ(x, 0.0) << "an int item read as a real";
    // Reaching AFTER shows that the mismatched line was dropped. Its own value is left unread, and
    // the next name still comes from the following line.
    ASSERT_EQ(r.next(), "AFTER");
    ASSERT_EQ(r.next(), "   ") << "a line of blanks is an item name";
    ASSERT_EQ(r.next(), "E");
    ZYRArray<double>* reals = nullptr;
    r.in.readTokenValue(reals);
    EXPECT_EQ(reals->numberOfElements(), 0);
    // The readers do not free what the pointer held, so each result is deleted before the pointer
    // is used again.
    delete reals;
    ASSERT_EQ(r.next(), "ES");
    ZYRArray<std::string>* texts = nullptr;
    r.in.readTokenValue(texts);
    EXPECT_EQ(texts->numberOfElements(), 0);
    delete texts;
    // This item's blank line is its value: readArray takes it and keeps the initial empty text.
    // The blank line after E belonged to no value and was skipped in the search for the next name.
    ASSERT_EQ(r.next(), "ONE");
    r.in.readTokenValue(texts);
    ASSERT_EQ(texts->numberOfElements(), 1);
    EXPECT_EQ(texts->get(0), "");
    delete texts;
    ASSERT_EQ(r.next(), "M");
    ZYRMatrix0<double>* m = nullptr;
    r.in.readTokenValue(m);
    EXPECT_EQ(m->getNbRows(), 0);
    EXPECT_EQ(m->getNbColumns(), 0);
    delete m;
    ASSERT_EQ(r.next(), "P");
    r.in.readTokenValue(reals);
    ASSERT_EQ(reals->numberOfElements(), 3) << "missing tokens count as empty";
    EXPECT_EQ(reals->get(0), 1.5);
    EXPECT_EQ(reals->get(1), -2.0);
    EXPECT_EQ(reals->get(2), 0.0);
    delete reals;
    ASSERT_EQ(r.next(), "T");
    r.in.readTokenValue(texts);
    ASSERT_EQ(texts->numberOfElements(), 2);
    EXPECT_EQ(texts->get(0), "a");
    EXPECT_EQ(texts->get(1), "");
    delete texts;
    ASSERT_EQ(r.next(), "LAST");
    // Still no failure: the last value came from a line already loaded, and only the next read
    // runs into the end.
    EXPECT_EQ(r.in.fail(), 0);
    EXPECT_EQ(r.next(), "");
    EXPECT_NE(r.in.fail(), 0) << "the end of the file is a failed state";
}

TEST(CfForms, TokensOfALine) {
    ScratchDir dir;
    std::string path = dir.file("t.cf");
    writeFile(path, "a,,b\nc,\n");
    Reading r(path);
    std::string t;
    ASSERT_EQ(r.next(), "a");
    ASSERT_EQ(r.in.getNextLineToken(t), 1);
    EXPECT_EQ(t, "");
    ASSERT_EQ(r.in.getNextLineToken(t), 1);
    EXPECT_EQ(t, "b");
    EXPECT_EQ(r.in.getNextLineToken(t), 0);
    ASSERT_EQ(r.next(), "c");
    EXPECT_EQ(r.in.getNextLineToken(t), 0) << "a line ending in ',' has no empty last token";
}

// The missing-value marker DBL_MAX overflows when read back from its 15
// digits; it must come back as DBL_MAX, while spelled-out infinities and
// not-a-number stay what they are.
TEST(CfForms, MissingMarkerAndSpecialValues) {
    ScratchDir dir;
    ZYRStatTable t;
    t.setSize(1);
    t.setColumnHeading(0, "v");
    t.setDecimalColumn(0);
    const double values[] = {DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN};
    for (double v : values) {
        t.append(0, v);
    }
    // At 15 digits DBL_MAX rounds up from 1.7976931348623157e+308 to 1.79769313486232e+308, beyond
    // the range of a double; this is the case where strtod_l reports ERANGE.
    std::string bytes = written(dir, [&](ZYRCfOutFile& o) { o.writeToken("T", &t); });
    EXPECT_EQ(bytes, "T,table,5,1\nv\n1\n1.79769313486232e+308\n-1.79769313486232e+308\ninf\n-inf\n"
                     "nan\n");
    Reading r(dir.file("out.cf"));
    ASSERT_EQ(r.next(), "T");
    ZYRStatTable* back = nullptr;
    r.in.readTokenValue(back);
    // Taking ownership before the ASSERT frees the table when it leaves the test early.
    std::unique_ptr<ZYRStatTable> owned(back);
    ASSERT_EQ(back->getNumberOfRows(), 5);
    EXPECT_EQ(back->getDecimal(0, 0), DBL_MAX);
    EXPECT_EQ(back->getDecimal(1, 0), -DBL_MAX);
    EXPECT_EQ(back->getDecimal(2, 0), INFINITY);
    EXPECT_EQ(back->getDecimal(3, 0), -INFINITY);
    EXPECT_TRUE(std::isnan(back->getDecimal(4, 0)));
}

// Counts that the rest of the file cannot hold are refused before anything
// is allocated; the process runs with a small address space so that an
// attempt would end it.
TEST(CfForms, DamagedCountsAllocateNothing) {
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more than this; without it, 256 MB.
    struct rlimit limit = {262144L * 1024, 262144L * 1024};
    // Both the soft and the hard limit become 268435456 bytes. The limit outlives this test, so
    // tests run later in the same process would be bound by it.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
#endif
    ScratchDir dir;
    // The filler leaves over 900 bytes unread, so the refusal comes from comparing the count with
    // a real remainder and not from an exhausted file.
    std::string filler(900, 'x');
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"matrix", "M,matrix,real,2000000000,2000000000\n1,2\n#" + filler + "\n"},
        {"matrix product overflow", "M,matrix,real,2147483647,2147483647\n1\n#" + filler + "\n"},
        {"string array", "A,array,string,2147483647\na,b\n#" + filler + "\n"},
        {"table", "T,table,2000000000,3\na,b,c\n1,1,1\n#" + filler + "\n"},
        {"table columns", "T,table,1,2000000000\na\n#" + filler + "\n"},
    };
    // 2147483647 squared is 1 modulo 2^32, so a product in 32 bits would pass the check. In the
    // table with 3 columns the column check passes and the 6000000000 cells are refused; with
    // 2000000000 columns the first check refuses.
    for (const Case& c : cases) {
        std::string path = dir.file("d.cf");
        writeFile(path, c.text);
        Reading r(path);
        std::string name = r.next();
        if (name == "M") {
            ZYRMatrix0<double>* m = nullptr;
            r.in.readTokenValue(m);
            EXPECT_EQ(m->getNbRows(), 0) << c.what;
            delete m;
        } else if (name == "A") {
            ZYRArray<std::string>* a = nullptr;
            r.in.readTokenValue(a);
            EXPECT_EQ(a->numberOfElements(), 0) << c.what;
            delete a;
        } else {
            ZYRStatTable* t = nullptr;
            r.in.readTokenValue(t);
            EXPECT_EQ(t->getNumberOfColumns(), 0) << c.what;
            delete t;
        }
        EXPECT_NE(r.in.fail(), 0) << c.what;
        std::string next;
        // The lines below the refused header must not be taken for items; takeLine returns 0 once
        // the failbit is set.
        EXPECT_EQ(r.in.readNextToken(next), 0) << c.what << ": no further lines are taken";
    }
}
