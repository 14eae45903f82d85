// The record message of a parallel run: its length, a record carried field
// by field (a missing value comes back missing), and payloads that are cut
// short or name a value outside the dictionary, which change nothing.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The array holds the pointers it is given, so the fields must live as long as the model that uses
// them.
template <class T> ZYRArray<T*> listOf(std::initializer_list<T*> items) {
    ZYRArray<T*> l(nullptr, 2);
    for (T* t : items) {
        l.addAsLast(t);
    }
    return l;
}

// Sends the messages to files in a fresh temporary directory, so that a test can check which
// message number was written. The directory goes away with the object.
class Messages {
public:
    Messages() {
        // A writable array, because mkdtemp puts the chosen name in place of the X characters.
        char dir[] = "/tmp/zyrrecmsgXXXXXX";
        ivDir = mkdtemp(dir);
        ZYRMsg::init(nullptr, (ivDir + "/msg").c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
    }
    ~Messages() {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    // Takes the number at the start of the last line that begins with a digit; stol stops at the
    // first character after it. Without such a line the result is 0.
    long last() const {
        std::ifstream in(ivDir + "/msg");
        std::string line;
        long n = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                n = std::stol(line);
            }
        }
        return n;
    }

private:
    std::string ivDir;
};

} // namespace

TEST(ZYRSSegmentationModelRecordMsg, OneContinuousFieldIsSixteenBytes) {
    ZYRNumericField x("X", 8, ZYR_FT_CONTINUOUS);
    ZYRArray<ZYRNumericField*> noNum(nullptr, 2);
    ZYRArray<ZYRCategoricalField*> noCat(nullptr, 2);
    ZYRSSegmentationModel model;
    model.setFieldLists(listOf<ZYRNumericField>({&x}), noNum, noCat, noNum, noNum, noCat);
    EXPECT_EQ(model.computeRecordMsgLen(), 16);
    x.setValue(2.5, 1);
    std::vector<char> buf(16);
    ASSERT_EQ(model.packRecordMsg(buf.data(), 16, 7), 0);
    // The index fills the first four bytes with its highest byte first, so a 7 shows up in byte 3.
    EXPECT_EQ(buf[3], 7);
    EXPECT_EQ(model.packRecordMsg(buf.data(), 15, 7), -2);
    // Clears the value and its validity, so the checks below can pass just when unpacking restored
    // both.
    x.setValue(0.0, 0);
    ASSERT_EQ(model.unpackRecordMsg(buf.data(), 16, 1), 0);
    double v = 0.0;
    EXPECT_EQ(x.getRealValue(v), 1);
    EXPECT_EQ(v, 2.5);
}

TEST(ZYRSSegmentationModelRecordMsg, FieldsTravelAndBadPayloadsChangeNothing) {
    Messages messages;
    ZYRCategoricalField colour("Colour", 8, ZYR_FT_CATEGORICAL);
    ZYRCategoricalField tag("Tag", 8, ZYR_FT_CATEGORICAL);
    for (ZYRCategoricalField* f : {&colour, &tag}) {
        f->initStatistics();
        for (const char* t : {"red", "blue"}) {
            // Setting each text and asking for its index gives both dictionaries their two values
            // before anything is packed.
            f->setValue(t);
            f->getIndexValue();
        }
    }
    ZYRNumericField kids("Kids", 8, ZYR_FT_DISCRETE_NUMERIC);
    ZYRNumericField age("Age", 8, ZYR_FT_CONTINUOUS);
    // As input fields: a value may be missing.
    for (ZYRField* f : std::initializer_list<ZYRField*>{&colour, &tag, &kids, &age}) {
        f->setAlwaysValid(0);
    }
    ZYRArray<ZYRNumericField*> noNum(nullptr, 2);
    ZYRSSegmentationModel model;
    model.setFieldLists(listOf<ZYRNumericField>({&age}), listOf<ZYRNumericField>({&kids}),
                        listOf<ZYRCategoricalField>({&colour}), noNum, noNum,
                        listOf<ZYRCategoricalField>({&tag}));
    const long len = model.computeRecordMsgLen();
    // The parts are the index, Kids, Colour, Age and Tag, in the order they are packed: 44 bytes.
    ASSERT_EQ(len, 4 + 12 + 8 + 12 + 8);

    colour.setValue("blue");
    tag.setValue("");
    kids.setValue(3.0, 1);
    age.setValue(41.5, 1);
    std::vector<char> sent(static_cast<size_t>(len));
    ASSERT_EQ(model.packRecordMsg(sent.data(), len, 12), 0);
    // The missing tag travels with flag 0.
    EXPECT_EQ(sent[static_cast<size_t>(len - 5)], 0);

    // Each field now differs from what was sent, so a field that unpacking skipped would be
    // noticed.
    colour.setValue("red");
    tag.setValue("red");
    kids.setValue(0.0, 0);
    age.setValue(1.0, 1);
    ASSERT_EQ(model.unpackRecordMsg(sent.data(), len, 1), 0);
    long index = -9;
    EXPECT_EQ(colour.getIndexValue(index), 1);
    EXPECT_STREQ(colour.getStringValue(), "blue");
    EXPECT_EQ(tag.getIndexValue(index), 0);
    double v = 0.0;
    EXPECT_EQ(kids.getRealValue(v), 1);
    EXPECT_EQ(v, 3.0);
    EXPECT_EQ(age.getRealValue(v), 1);
    EXPECT_EQ(v, 41.5);

    // Cut at every byte, or the colour's index beyond its two values: 3139,
    // and the fields keep what they hold.
    std::vector<char> beyond = sent;
    // Colour's entry starts at byte 16 after the index and Kids; its own index takes bytes 20 to
    // 23, and byte 23 is the lowest.
    beyond[4 + 12 + 7] = 2;
    for (long cut = 0; cut <= len; ++cut) {
        // Lengths 0 to 43 fail the length check. The last round has the full 44 bytes and gets as
        // far as the dictionary check.
        const std::vector<char>& payload = cut == len ? beyond : sent;
        // 7.0 differs from the 41.5 in the payload, so a partial update would show.
        age.setValue(7.0, 1);
        EXPECT_EQ(model.unpackRecordMsg(payload.data(), cut == len ? len : cut, 2), -2) << cut;
        EXPECT_EQ(messages.last(), 3139) << cut;
        EXPECT_EQ(age.getRealValue(v), 1);
        EXPECT_EQ(v, 7.0) << cut;
    }
}
