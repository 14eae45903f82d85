// Item names: the binary names file, names from item texts, look-up with
// and without item ids, damaged records and the names file of the
// conversion.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/NumName.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// Writes records as the binary constructor reads them, in the order given, so tests can choose
// gaps and numbers out of range.
void writeNames(const std::string& path, std::vector<std::pair<int32_t, std::string>> recs) {
    BinaryWriter w;
    w.rewrite(path);
    for (auto& [item, name] : recs) {
        w.writeInt32(item);
        w.writeInt32(static_cast<int32_t>(name.size() + 1));
        w.writeBytes(name.c_str(), name.size() + 1);
    }
    w.close();
}

// Makes a missing name visible as "<null>", so a failed comparison prints text instead of
// following a null pointer.
std::string nameOf(const Names& n, int32_t k) {
    const std::string* s = n.get(k);
    return s ? *s : "<null>";
}

} // namespace

TEST(NumName, BinaryNamesFile) {
    TempDir dir;
    // Item 7 lies above the limit of 3 and stands before item 3, so this also shows that reading
    // goes on after a skipped record.
    writeNames(dir.file("n"), {{1, "milk"}, {7, "skipped"}, {3, "bread"}});
    NumName plain(dir.file("n").c_str(), 3, false);
    EXPECT_EQ(nameOf(plain, 0), "No Name");
    EXPECT_EQ(nameOf(plain, 1), "milk");
    EXPECT_EQ(nameOf(plain, 2), "No Name");
    EXPECT_EQ(nameOf(plain, 3), "bread");
    EXPECT_EQ(plain.get(4), nullptr);
    EXPECT_EQ(plain.lookup("bread"), 3);
    // Items 0 and 2 both carry this name; the lowest number is returned.
    EXPECT_EQ(plain.lookup("No Name"), 0);
    EXPECT_EQ(plain.lookup("skipped"), -1);

    NumName ids(dir.file("n").c_str(), 3, true);
    EXPECT_EQ(nameOf(ids, 3), "bread :3");
    EXPECT_EQ(nameOf(ids, 1), "milk :1");
    // Item constraints name items without the item-id decoration.
    EXPECT_EQ(ids.lookup("bread"), 3);
    // An item with a plain name is matched by that alone, so its decorated form is not found.
    EXPECT_EQ(ids.lookup("bread :3"), -1);
}

TEST(NumName, NamesFromItemTexts) {
    ItemHash h(16, 0.6);
    h.convert("-1@milk");
    h.convert("2@shoes@red");
    // Has no "@", so the whole text becomes the name.
    h.convert("plain");
    NumName n(h, false);
    EXPECT_EQ(n.count, 3);
    EXPECT_EQ(nameOf(n, 1), "milk");
    EXPECT_EQ(nameOf(n, 2), "shoes@red");
    EXPECT_EQ(nameOf(n, 3), "plain");
}

TEST(NumName, DamagedRecordsAndMissingFile) {
    TempDir dir;
    messagesToStderr();
    // Item 1 with length -5: refused at the first record, hence offset 0 in the message.
    writeInts(dir.file("neg"), {1, -5, 0});
    // An exit status keeps only its low 8 bits: -2 shows as 254, and -1 further down as 255.
    EXPECT_EXIT(NumName n(dir.file("neg").c_str(), 3, false), testing::ExitedWithCode(254),
                "8043 \\(E\\) Kernel: .*offset 0");
    BinaryWriter w;
    w.rewrite(dir.file("nozero"));
    w.writeInt32(1);
    // Length 2 covers just "ab", so the last byte is not the required zero.
    w.writeInt32(2);
    w.writeBytes("ab", 2);
    w.close();
    EXPECT_EXIT(NumName n(dir.file("nozero").c_str(), 3, false), testing::ExitedWithCode(254),
                "8043");
    // Claims 99 bytes while a single number follows the record's head.
    writeInts(dir.file("long"), {1, 99, 0});
    EXPECT_EXIT(NumName n(dir.file("long").c_str(), 3, false), testing::ExitedWithCode(254),
                "8043");
    EXPECT_EXIT(NumName n(dir.file("absent").c_str(), 3, false), testing::ExitedWithCode(255),
                "Unable to open binary names file(.|\n)*8044");
}

TEST(NumName, ConvertWritesTheNamesFile) {
    TempDir dir;
    messagesToStderr();
    ItemHash h(16, 0.6);
    h.convert("-1@a");
    h.convert("-1@b");
    NumName n(h, false);
    ASSERT_EQ(n.convert(dir.file("out").c_str()), 0);
    TempDir expect;
    // No record for item 0, because names made from item texts start at 1.
    writeNames(expect.file("n"), {{1, "a"}, {2, "b"}});
    EXPECT_EQ(readFile(dir.file("out")), readFile(expect.file("n")));
    // Reads the written file back, so writer and reader are checked against each other.
    NumName back(dir.file("out").c_str(), 2, false);
    EXPECT_EQ(nameOf(back, 2), "b");
    // The file now exists from the first call, so creating it again must end the run.
    EXPECT_EXIT(n.convert(dir.file("out").c_str()), testing::ExitedWithCode(255), "8048");
}
