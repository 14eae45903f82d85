// Damaged copies of a saved mining-base file, as a load reads them back:
// the class and object counts of its sections at the edges of their range,
// text after digits, and the file cut half-way, by its last line and right
// after a section that announces an object. A load either reads the base or
// refuses the file with a numbered message; it never takes object lines for
// counts, never loops on a count, and never asks for more than 256 MiB
// beyond what the process holds already.
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/results/ZYRResultSet.h"
#include "tests/numbers2/SmallAddressSpace.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <unistd.h>

namespace {

class MinbaseCounts : public ZYRMiningBaseTest {};

TEST_F(MinbaseCounts, DamagedCountsOfTheSections) {
    ZYRMiningBase* a = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", "", a), 0);
    new ZYRTestObject(a, 2, "map");
    new ZYRTestObject(a, 1, "data", 2.5);
    new ZYRTestObject(a, 43, "generic");
    ASSERT_EQ(a->save(), 0);
    const std::string file = mnb("mnb1.dat");
    const std::string good = read(file);
    delete a;

    // Each damage replaces the word between a unique context's parts.
    struct Place {
        const char* what;
        std::string before, word, after;
        long refusal; // the message of a value that is no count
        bool bigRead; // whether a class number may read (an empty section's)
    };
    const std::vector<Place> places = {
        {"count of a section of one object", "\n43\n", "1", "\ngeneric\n", 1119, false},
        {"class of a section of one object", "\n", "43", "\n1\ngeneric\n", 1119, false},
        {"count of the data section", "\n1\n", "1", "\ndata\n", 1119, false},
        {"count of an empty section", "\n8\n", "0", "\n9\n", 1119, false},
        {"class of an empty section", "\n", "9", "\n0\n10\n", 1119, true},
        {"count of the closing section", "\n0\n", "0", "\nrunning-settings\n", 1119, false},
        {"line count of the data object's first text", "\ndata\n", "0", "\n\n0\n\n", 0, false},
    };
    const std::vector<std::string> values = {
        "1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"};
    struct Case {
        std::string what, text;
        long message; // 0: any numbered refusal, or a read
        bool mayRead;
    };
    std::vector<Case> cases;
    for (const Place& p : places) {
        const std::string context = p.before + p.word + p.after;
        const size_t at = good.find(context);
        ASSERT_NE(at, std::string::npos) << p.what;
        ASSERT_EQ(good.find(context, at + 1), std::string::npos) << p.what;
        for (const std::string& v : values) {
            std::string text = good;
            text.replace(at + p.before.size(), p.word.size(), v);
            const bool number = v != "nan" && v != "7x";
            const bool isClass = std::string(p.what).rfind("class", 0) == 0;
            if (p.refusal == 0) {
                // A text that takes in more lines than follow it leaves the
                // sections after it unread.
                cases.push_back({std::string(p.what) + " " + v, text, 0, !number || v == "-1"});
            } else if (isClass) {
                // A class that no reader knows is refused where it has an
                // object, and passed over where it has none.
                cases.push_back({std::string(p.what) + " " + v, text,
                                 number ? (p.bigRead ? 0 : 1114) : p.refusal, number && p.bigRead});
            } else {
                // A count the file cannot hold runs out of objects.
                const bool count = number && v != "-1";
                cases.push_back(
                    {std::string(p.what) + " " + v, text, count ? 0 : p.refusal, false});
            }
        }
    }
    const size_t announced = good.find("\n43\n1\n") + 6;
    cases.push_back(
        {"cut after a section that announces an object", good.substr(0, announced), 1120, false});
    cases.push_back({"cut half-way", good.substr(0, good.size() / 2), 1121, false});
    cases.push_back(
        {"without its last line", good.substr(0, good.rfind('\n', good.size() - 2) + 1), 0, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file, c.text);
        ZYRMiningBase* base = nullptr;
        short rc = 0;
        {
            SmallAddressSpace limit;
            ASSERT_TRUE(limit.active());
            rc = ZYRMiningBase::load("A", base);
        }
        const long message = number();
        ASSERT_NE(base, nullptr);
        if (rc >= 0) {
            EXPECT_TRUE(c.mayRead) << rc;
        } else {
            EXPECT_EQ(rc, -2);
            if (c.message != 0)
                EXPECT_EQ(message, c.message);
            else
                EXPECT_GT(message, 0);
            if (message == 1119 || message == 1120 || message == 1121) {
                EXPECT_EQ(insert(1), "A");
                EXPECT_EQ(insert(2), file);
            }
            // A base read in part never replaces its file.
            EXPECT_EQ(base->save(), -2);
            EXPECT_EQ(read(file), c.text);
        }
        delete base;
    }

    write(file, good);
    ZYRMiningBase* again = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("A", again), 0);
    ZYRMiningClass* found = nullptr;
    again->getElement("data", 1, found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<ZYRTestObject*>(found)->value(), 2.5);
    ASSERT_EQ(again->save(), 0);
    EXPECT_EQ(read(file), good);
    delete again;
}

// The directory's id file counts the file numbers given back and holds the
// last one handed out; a damaged copy must not give a new base the file of
// an existing one.
TEST_F(MinbaseCounts, DamagedIdFile) {
    ZYRMiningBase* b = nullptr;
    for (const char* name : {"A", "B", "C"}) {
        ZYRMiningBase* base = nullptr;
        ASSERT_EQ(ZYRMiningBase::createObject(name, "", base), 0);
        new ZYRTestObject(base, 1, "data", 2.5);
        ASSERT_EQ(base->save(), 0);
        if (std::string(name) == "B")
            b = base;
        else
            delete base;
    }
    // Its deletion destroys the object as well.
    ASSERT_EQ(b->deleteObject(), 0);
    const std::string ids = mnb("fileids.dat");
    const std::string good = read(ids);
    ASSERT_EQ(good, "2\n3\n2\n");
    const std::string a = read(mnb("mnb1.dat"));
    const std::string c = read(mnb("mnb3.dat"));

    const std::vector<std::string> values = {
        "1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"};
    std::vector<std::pair<std::string, std::string>> cases;
    for (int line = 0; line < 3; ++line) {
        for (const std::string& v : values) {
            std::vector<std::string> words = {"2", "3", "2"};
            words[static_cast<size_t>(line)] = v;
            cases.push_back({"line " + std::to_string(line + 1) + " " + v,
                             words[0] + "\n" + words[1] + "\n" + words[2] + "\n"});
        }
    }
    cases.push_back({"without its last line", "2\n3\n"});
    cases.push_back({"cut in its first line", "2"});
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        write(ids, text);
        ZYRMiningBase* base = nullptr;
        short rc = 0;
        {
            SmallAddressSpace limit;
            ASSERT_TRUE(limit.active());
            rc = ZYRMiningBase::createObject("N", "", base);
        }
        if (rc >= 0) {
            // A number the file can hold: never that of a base in use.
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(base->save(), 0);
            ASSERT_EQ(base->deleteObject(), 0);
        } else {
            EXPECT_EQ(number(), 1105);
            delete base;
        }
        EXPECT_EQ(read(mnb("mnb1.dat")), a);
        EXPECT_EQ(read(mnb("mnb3.dat")), c);
        ZYRMiningBase* loaded = nullptr;
        EXPECT_GE(ZYRMiningBase::load("A", loaded), 0);
        delete loaded;
    }
    write(ids, good);
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("N", "", base), 0);
    ASSERT_EQ(base->save(), 0);
    EXPECT_EQ(base->getRegistryEntry().fileName, mnb("mnb2.dat"));
    delete base;
}

// The result directory's id file, of the same layout: a damaged copy is
// refused and changes nothing; one the file can hold gives a number past
// those in use.
TEST_F(MinbaseCounts, DamagedResultIdFile) {
    ASSERT_EQ(ZYRResult::analyzeDir(), 0);
    const std::string ids = root_ + "/zyrres/fileids.dat";
    const std::string good = "2\n3\n2\n";
    const std::vector<std::string> values = {
        "1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"};
    for (int line = 0; line < 3; ++line) {
        for (const std::string& v : values) {
            std::vector<std::string> words = {"2", "3", "2"};
            words[static_cast<size_t>(line)] = v;
            const std::string text = words[0] + "\n" + words[1] + "\n" + words[2] + "\n";
            SCOPED_TRACE(text);
            write(ids, text);
            ZYRResult::ncvResults = 3;
            ZYRResult::cvDeletedFileIds = {2};
            ZYRResult result;
            std::string name;
            short rc = 0;
            {
                SmallAddressSpace limit;
                ASSERT_TRUE(limit.active());
                rc = result.buildFileName(name);
            }
            if (rc == 0) {
                const long id = std::stol(name.substr(name.rfind("res") + 3));
                EXPECT_TRUE(id == 2 || id > 3) << name;
            } else {
                EXPECT_EQ(rc, -2);
                EXPECT_EQ(number(), 1701);
                EXPECT_EQ(read(ids), text);
            }
        }
    }
}

// A result set counts its results in the base's file: a count past them
// must end the load, not read on.
TEST_F(MinbaseCounts, DamagedCountOfAResultSet) {
    ZYRMiningBase* a = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", "", a), 0);
    ZYRResultSet* set = nullptr;
    ASSERT_EQ(ZYRResultSet::createObject("S", a, set), 0);
    ZYRResult* result = nullptr;
    ASSERT_EQ(ZYRResult::createObject("r", a, result, "S"), 0);
    ASSERT_EQ(a->save(), 0);
    const std::string file = mnb("mnb1.dat");
    const std::string good = read(file);
    delete a;
    const std::string context = "\n\n1\nr\n";
    const size_t at = good.find(context);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(good.find(context, at + 1), std::string::npos);
    // The results of the set and then the end of the file, as well: a set
    // that read on past the end found nothing but empty placeholders.
    const size_t last = good.find("\n42\n0\n0\n0\nrunning-settings");
    ASSERT_NE(last, std::string::npos);
    for (const std::string v :
         {"2", "1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x",
          "1000000000 cut", "9223372036854775807 cut"}) {
        SCOPED_TRACE(v);
        const bool cut = v.size() > 4 && v.substr(v.size() - 4) == " cut";
        std::string text = cut ? good.substr(0, last + 1) : good;
        text.replace(at + 2, 1, cut ? v.substr(0, v.size() - 4) : v);
        write(file, text);
        ZYRMiningBase* base = nullptr;
        short rc = 0;
        {
            SmallAddressSpace limit;
            ASSERT_TRUE(limit.active());
            rc = ZYRMiningBase::load("A", base);
        }
        EXPECT_EQ(rc, -2);
        EXPECT_GT(number(), 0);
        delete base;
    }
    write(file, good);
    ZYRMiningBase* again = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("A", again), 0);
    ZYRResultSet* found = nullptr;
    again->getElement("S", found);
    ASSERT_NE(found, nullptr);
    delete again;
}

} // namespace
