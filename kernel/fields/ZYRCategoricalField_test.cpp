// Categorical fields: reading the parameter block, value ranges, cached and
// stable indexes, statistics and their merge, output and text forms.
#include "kernel/fields/ZYRCategoricalField.h"

#include "kernel/base/ZYRBuffer.h"
#include "tests/kernel/fields_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a field block; a trailing keyword stands for what follows the field
// in a parameter file.
std::unique_ptr<ZYRCategoricalField> readField(const std::string& block, ZYR_FieldType type,
                                               short& rc) {
    // The flag is a static of ZYRBuffer and outlives the stream made here. Clearing it before and
    // after the read keeps one block from influencing the next. The field is returned even when rc
    // reports a failure, so a test can still look at what was read before it.
    std::istringstream in(block + "\nnext-field\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    auto field = std::make_unique<ZYRCategoricalField>(rc, in, "F", type, new ZYRFieldDescr(10));
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    return field;
}

// The position in the result is the dictionary index, so comparing the vector checks the numbering
// as well as the texts.
std::vector<std::string> dictionary(const ZYRField& f) {
    std::vector<std::string> out;
    for (long i = 0; i < f.getNbValues(); ++i) {
        out.emplace_back(f.getHashTable()->original(i));
    }
    return out;
}

// Stores the pointers themselves, without copying. The callers pass string literals, which live as
// long as the program; the cast is there because the element type is char*, and the texts must not
// be written to. A null pointer is kept as an element of its own.
ZYRArray<char*> texts(std::initializer_list<const char*> values) {
    ZYRArray<char*> a(nullptr, 2);
    for (const char* v : values) {
        a.addAsLast(const_cast<char*>(v));
    }
    return a;
}

std::string parFormat(const ZYRField& f) {
    std::ostringstream os;
    f.writeFieldParFormat(os, 0);
    return os.str();
}

} // namespace

TEST(ZYRCategoricalField, BinaryFieldBlocks) {
    ZYRTestMessages log;
    // Starts at a value that no check expects, so the 0 after the first block proves that the
    // constructor has set rc.
    short rc = 1;
    auto plain = readField("", ZYR_FT_BINARY, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(plain->getFieldType(), ZYR_FT_BINARY);
    EXPECT_EQ(dictionary(*plain), std::vector<std::string>({"0", "1"}));
    EXPECT_EQ(plain->hasValueRange(), 1);

    // A binary field takes a range of two values. Three are refused, and the message carries the
    // field name and the count that was read.
    auto three = readField(" value-range 3\na\nb\nc", ZYR_FT_BINARY, rc);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(log.lastNumber(), 2085);
    EXPECT_EQ(log.lastInserts().at(0), "F");
    EXPECT_EQ(log.lastInserts().at(1), "3");

    auto two = readField(" value-range 2\nyes\nno", ZYR_FT_BINARY, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(dictionary(*two), std::vector<std::string>({"yes", "no"}));
}

TEST(ZYRCategoricalField, ValueRangeBlocks) {
    short rc = 1;
    auto open = readField(" value-range 0", ZYR_FT_CATEGORICAL, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(open->hasValueRange(), 0);
    // A count of 0 leaves the dictionary open, so looking up the index of an unknown text inserts
    // it and gives it the first number.
    open->setValue("new");
    EXPECT_EQ(open->getIndexValue(), 0);

    // Value lines are read whole, blanks included.
    auto closed = readField(" value-range 2\n M F \nF", ZYR_FT_NUMERIC, rc);
    EXPECT_EQ(rc, 0);
    // The block was read with the numeric type, which this class does not keep.
    EXPECT_EQ(closed->getFieldType(), ZYR_FT_CATEGORICAL);
    EXPECT_EQ(dictionary(*closed), std::vector<std::string>({" M F ", "F"}));
    closed->setValue("X");
    EXPECT_EQ(closed->getIndexValue(), -1);
    // The 7 shows that the call writes -1 into index although it returns 0. A caller must
    // therefore look at the return code and not expect its variable to be untouched after a failed
    // lookup. The unknown text is not added either: the count stays 2.
    long index = 7;
    EXPECT_EQ(closed->getIndexValue(index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(closed->getNbValues(), 2);

    // The line after the count is missing.
    auto cut = readField(" value-range 5\na", ZYR_FT_CATEGORICAL, rc);
    // Five value lines are announced, but the stream holds just "a" and the keyword line appended
    // by readField before it ends.
    EXPECT_EQ(rc, -2);
}

TEST(ZYRCategoricalField, NameMappingReferenceIsUnknownUntilMappingsExist) {
    ZYRTestMessages log;
    short rc = 0;
    auto f = readField(" name-mapping  Towns : cat ", ZYR_FT_CATEGORICAL, rc);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(log.lastNumber(), 2018);
    // The name is stored although the lookup failed. Blanks around it are dropped, while those
    // inside it stay.
    EXPECT_STREQ(f->getNameMappingName(), "Towns : cat");
}

TEST(ZYRCategoricalField, StatisticsWithValueRangeAndMissingValues) {
    ZYRCategoricalField f("SEX", 5, ZYR_FT_CATEGORICAL);
    ZYRArray<char*> range = texts({"M", "F"});
    f.setValueRange(&range);
    f.setAlwaysValid(0);
    // The order matters: the statistics are created first, then each value is set before it is
    // counted, and completeStatistics comes after the last record.
    f.initStatistics();
    for (const char* v : {"M", "F", "X", "", "M"}) {
        f.setValue(v);
        f.updateStatistics();
    }
    f.completeStatistics();
    const ZYRDiscreteStatistics* s = f.getDiscreteStatistics();
    EXPECT_EQ(s->getFrequency(0), 2);
    EXPECT_EQ(s->getFrequency(1), 1);
    EXPECT_EQ(s->getOutOfRangeFrequency(), 1);
    // The total covers all five records: two "M", one "F", one "X" outside the range and one
    // missing text.
    EXPECT_EQ(s->getTotalFrequency(), 5);
    EXPECT_EQ(s->isComplete(), 1);
    EXPECT_EQ(f.getFieldType(), ZYR_FT_CATEGORICAL);

    // A new range keeps the frequencies of the values it still holds.
    ZYRArray<char*> wider = texts({"F", "X", "M"});
    f.setValueRange(&wider);
    EXPECT_EQ(dictionary(f), std::vector<std::string>({"F", "X", "M"}));
    // Frequencies follow their text to its new index: "F" moves from 1 to 0 and "M" from 0 to 2.
    // "X" starts at 0, because its earlier record was counted as out of range. The pointer s was
    // fetched before the change, so the statistics are rearranged in place.
    EXPECT_EQ(s->getFrequency(0), 1);
    EXPECT_EQ(s->getFrequency(1), 0);
    EXPECT_EQ(s->getFrequency(2), 2);
}

TEST(ZYRCategoricalField, IndexIsCachedForTheRecord) {
    ZYRCategoricalField f("C", 8, ZYR_FT_CATEGORICAL);
    f.setValue("b");
    // This call also fills the cache. Without it, the check after updateHashTable would have no
    // earlier index to find.
    EXPECT_EQ(f.getIndexValue(), 0);
    ZYRHashTable other(100, 0.6);
    other.convert("a");
    other.convert("b");
    f.updateHashTable(other); // "b" is 1 in the new dictionary
    // Still the index from the old dictionary. Code that replaces the dictionary has to set the
    // value again before it relies on the index, as the next lines do.
    EXPECT_EQ(f.getIndexValue(), 0);
    f.setValue("b");
    EXPECT_EQ(f.getIndexValue(), 1);
    f.setValueByIndex(0);
    EXPECT_STREQ(f.getStringValue(), "a");
    // An index without a text clears the valid flag.
    f.setValueByIndex(-1);
    EXPECT_EQ(f.isValid(), 0);
}

TEST(ZYRCategoricalField, SetValueCopiesAtMostTheWidth) {
    ZYRCategoricalField f("C", 4, ZYR_FT_CATEGORICAL);
    char text[] = "abcdefgh";
    f.setValue(text);
    // Changing the caller's array after the call shows that the field works on its own copy, which
    // ends after four characters.
    text[0] = 'z';
    EXPECT_STREQ(f.getStringValue(), "abcd");
    f.setAlwaysValid(0);
    f.setValue("   ");
    EXPECT_EQ(f.isValid(), 0);
    EXPECT_EQ(f.getIndexValue(), -2);
    EXPECT_EQ(f.getNbValues(), 0); // a missing value is not added
    f.setValue(nullptr);
    EXPECT_EQ(f.getStringValue(), nullptr);
}

TEST(ZYRCategoricalField, StableIndexes) {
    ZYRCategoricalField f("C", 8, ZYR_FT_CATEGORICAL);
    EXPECT_EQ(f.getIndexMapSize(), 0);
    f.setCurrentText("   ");
    EXPECT_EQ(f.getStableIndex(), -2); // not valid: nothing added
    // The request created the stable dictionary even though it had no text to put in.
    ASSERT_NE(f.getStableHashTable(), nullptr);
    EXPECT_EQ(f.getStableHashTable()->getCount(), 0);
    EXPECT_EQ(f.getIndexMapSize(), 0);

    f.setCurrentText("x");
    EXPECT_EQ(f.getStableIndex(), 0);
    EXPECT_EQ(f.getIndexMapSize(), 100);
    // The first stable number brings a map of 100 entries, and -3 marks an entry whose value index
    // has not been looked up yet. The following getIndexValue finds the index of "x" and stores it
    // there.
    EXPECT_EQ(f.getIndexMapEntry(0), -3);
    EXPECT_EQ(f.getIndexValue(), 0); // resolves the entry
    EXPECT_EQ(f.getIndexMapEntry(0), 0);
    // The argument is an index that must fit, not a size. Index 100 is one past the end and makes
    // the map grow to 200 entries, more than needed; index 450 gives 451 entries, with 450 as the
    // last one.
    f.extendIndexMap(100);
    EXPECT_EQ(f.getIndexMapSize(), 200);
    f.extendIndexMap(450);
    EXPECT_EQ(f.getIndexMapSize(), 451);

    f.setCurrentText("y");
    EXPECT_EQ(f.getStableIndex(), 1);

    // The dictionary is replaced; stable numbers stay and map to the new
    // indexes.
    ZYRHashTable other(100, 0.6);
    // The texts go in against their stable order: "y" gets 0 and "x" gets 1, while their stable
    // numbers are 1 and 0. An index passed on without translation would therefore fail the checks.
    other.convert("y");
    other.convert("x");
    f.updateHashTable(other);
    f.setValueByStableIndex(0);
    EXPECT_EQ(f.getIndexValue(), 1);
    EXPECT_STREQ(f.getStringValue(), "x");
    f.setValueByStableIndex(1);
    EXPECT_EQ(f.getIndexValue(), 0);

    // A range that leaves "y" out: its stable number maps to -1.
    ZYRArray<char*> range = texts({"x"});
    f.setValueRange(&range);
    f.setValueByStableIndex(1);
    EXPECT_EQ(f.getIndexValue(), -1);
    // The text is still available although the range no longer holds it, because the stable
    // dictionary keeps it.
    EXPECT_STREQ(f.getStringValue(), "y");
    // A stable number that was never given out yields the missing index -2, not the -1 of a text
    // outside the range.
    f.setValueByStableIndex(5000);
    EXPECT_EQ(f.getIndexValue(), -2);
    EXPECT_EQ(f.isValid(), 0);
}

TEST(ZYRCategoricalField, MergeAndSizeChecks) {
    ZYRTestMessages log;
    ZYRCategoricalField a("C", 8, ZYR_FT_CATEGORICAL);
    ZYRCategoricalField b("C", 8, ZYR_FT_CATEGORICAL);
    ZYRCategoricalField other("D", 8, ZYR_FT_CATEGORICAL);
    a.setAlwaysValid(0);
    b.setAlwaysValid(0);
    a.initStatistics();
    b.initStatistics();
    for (const char* v : {"p", "q", "p"}) {
        a.setValue(v);
        a.updateStatistics();
    }
    for (const char* v : {"r", "p", ""}) {
        b.setValue(v);
        b.updateStatistics();
    }
    // The refused merge leaves a as it was, since the counts after the second merge contain
    // nothing but the records of a and b.
    EXPECT_EQ(a.mergeWith(other), -2);
    EXPECT_EQ(log.lastNumber(), 2060);
    EXPECT_EQ(a.mergeWith(b), 0);
    EXPECT_EQ(dictionary(a), std::vector<std::string>({"p", "q", "r"}));
    const ZYRDiscreteStatistics* s = a.getDiscreteStatistics();
    // Counts are matched by text, not by index: b saw "r" before "p", yet its "p" is added to the
    // two of a, giving 3. The total of 6 includes the missing text from b, the sum of 5 does not.
    EXPECT_EQ(s->getFrequency(0), 3);
    EXPECT_EQ(s->getFrequency(1), 1);
    EXPECT_EQ(s->getFrequency(2), 1);
    EXPECT_EQ(s->getTotalFrequency(), 6);
    EXPECT_EQ(s->getSumOfFrequencies(), 5);

    ZYRArray<long> tooMany(0, 4);
    for (long v : {1, 2, 3, 4}) {
        tooMany.addAsLast(v);
    }
    // Four frequencies cannot belong to three dictionary texts. The message names both numbers,
    // the dictionary size first.
    EXPECT_EQ(a.checkHashTable(&tooMany), -2);
    EXPECT_EQ(log.lastNumber(), 2050);
    EXPECT_EQ(log.lastInserts().at(1), "3");
    EXPECT_EQ(log.lastInserts().at(2), "4");
    EXPECT_EQ(a.setStatistics(&tooMany, 0, 10), -2);
    EXPECT_EQ(a.getDiscreteStatistics()->getTotalFrequency(), 6); // the old ones stay
    // Dropping the fourth entry leaves one frequency for each text, and the call is accepted. The
    // statistics are fetched anew afterwards, so the check does not depend on the old object
    // surviving.
    tooMany.removeAtPosition(3);
    EXPECT_EQ(a.setStatistics(&tooMany, 1, 7), 0);
    EXPECT_EQ(a.getDiscreteStatistics()->getTotalFrequency(), 7);
}

TEST(ZYRCategoricalField, FixedWidthOutput) {
    ZYRCategoricalField f("C", 10, ZYR_FT_CATEGORICAL);
    char buffer[32];
    f.setCurrentText("abc");
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 0), 10);
    EXPECT_STREQ(buffer, "abc       ");
    f.setCurrentText("twelve chars");
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 0), 10);
    // A text of 12 characters does not fit the width of 10 and is written as blanks, never cut, so
    // a shortened value cannot be mistaken for a real one.
    EXPECT_STREQ(buffer, "          ");
    f.setAlwaysValid(0);
    f.setCurrentText("");
    EXPECT_EQ(f.putValue(buffer, sizeof buffer, 0), 10);
    EXPECT_STREQ(buffer, "          ");
    f.setCurrentText("abcdef");
    // The buffer size overrides the width: 5 bytes leave room for 4 characters and the terminator.
    // The six characters no longer fit, which gives blanks again.
    EXPECT_EQ(f.putValue(buffer, 5, 0), 4); // at most size - 1
    EXPECT_STREQ(buffer, "    ");
}

TEST(ZYRCategoricalField, TextForms) {
    ZYRCategoricalField f("SEX", 1, ZYR_FT_CATEGORICAL);
    ZYRArray<char*> range = texts({"M", "F"});
    f.setValueRange(&range);
    EXPECT_EQ(parFormat(f), "\nvalue-range 2\nM\nF\n");
    std::ostringstream mnb;
    f.writeFieldMnbFormat(mnb);
    EXPECT_EQ(mnb.str(), "0 0 0 0 0 0 0 0 0 0\n0\n2\nM\nF\n0\n");

    short rc = 1;
    // The output is read back unchanged, including its leading newline. Writer and reader depend
    // on each other here, so a change to one form needs the same change in the other.
    auto back = readField(parFormat(f), ZYR_FT_CATEGORICAL, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(parFormat(*back), parFormat(f));

    ZYRCategoricalField g("G", 3, ZYR_FT_BINARY);
    g.setCardinality(1);
    std::ostringstream gm;
    g.writeFieldMnbFormat(gm);
    // Compared with the first field, the leading number follows the type and the last one on that
    // line the cardinality. No texts are listed: an output field of binary type does not get the
    // "0" and "1" that the reading constructor supplies.
    EXPECT_EQ(gm.str(), "5 0 0 0 0 0 0 0 0 1\n0\n0\n0\n");
    EXPECT_EQ(parFormat(g), "\n");
}

TEST(ZYRCategoricalField, ValuesAndDescriptions) {
    ZYRCategoricalField f("C", 8, ZYR_FT_CATEGORICAL);
    for (const char* v : {"a", "b", "c"}) {
        f.setValue(v);
        // Called for its side effect: looking up the index is what adds the text to the open
        // dictionary.
        f.getIndexValue();
    }
    ZYRArray<double>* reals = f.getAllRealValues();
    ASSERT_EQ(reals->numberOfElements(), 3);
    // The real value of a text is its dictionary index, so "c" gives 2.0.
    EXPECT_EQ(reals->get(2), 2.0);
    delete reals;

    EXPECT_EQ(f.getAllDescriptionsOnly(), nullptr);
    ZYRArray<char*> d = texts({"Alpha", nullptr, "Gamma"});
    f.setDescriptions(&d);
    ZYRArray<char*>* all = f.getAllDescriptions();
    ASSERT_EQ(all->numberOfElements(), 3);
    EXPECT_STREQ(all->get(0), "Alpha");
    EXPECT_STREQ(all->get(1), "b");
    for (long i = 0; i < all->numberOfElements(); ++i) {
        // The caller owns the array and each text in it, including those that stand in for a
        // missing description, such as "b".
        delete[] all->get(i);
    }
    delete all;
    EXPECT_STREQ(f.getDescriptionOfValue("c"), "Gamma");
    EXPECT_STREQ(f.getDescriptionOfValue("b"), "b");
    EXPECT_STREQ(f.getDescriptionOfValue("zz"), "zz");
    EXPECT_EQ(f.getDescriptionOfValue(nullptr), nullptr);
    EXPECT_EQ(f.getDescriptionOfIndex(7), nullptr);

    ZYRCategoricalField constant("const");
    EXPECT_EQ(constant.getName(), nullptr);
    EXPECT_EQ(constant.getHashTable(), nullptr);
    EXPECT_EQ(constant.getFieldWidth(), 5);
    EXPECT_STREQ(constant.getStringValue(), "const");
    // With no dictionary there is nothing to look the text up in, so the index is that of a
    // missing value.
    EXPECT_EQ(constant.getIndexValue(), -2);
    // This array belongs to the field and must not be deleted, unlike the ones returned above.
    ZYRArray<char*>* one = constant.getStringValues();
    EXPECT_EQ(one->numberOfElements(), 1);
    EXPECT_STREQ(one->get(0), "const");
}
