// Tests of the partition message without MPI: the model is set up and run
// serially over the iris fixture (split by species, or by petal length at
// two limits), then its partitions are packed, cut, altered and merged back.
// Also the extreme-value lists.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPartition.h"
#include "mining/descstat/ZYRBStatisticModel.h"
#include "mining/pmsg/ZYRPWire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using M = ZYRBStatisticModel;

// Reads the number of the most recent exception recorded in ZYRMsg, so that a test can tell why a
// call failed and not just that it did; the component is dropped.
long lastNumber() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

// The model and the parameters are static and so shared by every test in the process. Each test
// therefore calls run() first, works on the partitions it leaves in pivSegments, and relies on
// TearDown to clear them for the next test.
class PartitionMsg : public ::testing::Test {
protected:
    // Runs the model over the fixture as the serial program does, up to
    // the result; the partitions stay in the model.
    void run(const char* par) {
        const char* root = std::getenv("ZYR_SOURCE_DIR");
        ASSERT_NE(root, nullptr);
        // The working directory must be the source root because the parameter path built below is
        // relative to it.
        ASSERT_EQ(chdir(root), 0);
        std::string path = std::string("tests/descstat/") + par + ".par";
        // argv holds non-const char pointers, so program name and path are given as writable,
        // zero-terminated arrays instead of string literals.
        char program[] = "partition_msg_test";
        std::vector<char> arg(path.begin(), path.end());
        arg.push_back('\0');
        char* argv[] = {program, arg.data(), nullptr};
        ASSERT_EQ(ZYRDescQuantSampleParameters::readParameterFile(2, argv, nullptr), 0);
        ASSERT_EQ(M::initialize(), 0);
        ASSERT_EQ(M::pivDataInput->open(), 0);
        ASSERT_GE(M::doPrepass(), 0);
        // One pass may already complete the statistics. If it does not, the input has to be
        // rewound, or the second pass would start at the end of the data.
        if (!M::ivLastStatPass) {
            ASSERT_EQ(M::pivDataInput->rewind(), 0);
            ASSERT_GE(M::doPrepass(), 0);
        }
        ASSERT_NE(M::pivSegments, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when run() stopped early, so the input may not exist yet. It is
        // closed while the model still holds the pointer, before reset().
        if (M::pivDataInput != nullptr) {
            M::pivDataInput->close();
        }
        M::reset();
        ZYRDescQuantSampleParameters::reinitStaticVars();
    }

    // computeMsgLen() is an upper bound, so the returned buffer can be longer than the message.
    // The tail stays zero, and a merge given the whole buffer size is still expected to succeed.
    std::vector<char> pack() {
        long n = M::computeMsgLen();
        std::vector<char> buffer(static_cast<size_t>(n));
        EXPECT_EQ(M::packPartitionMsg(buffer.data(), n), 0);
        return buffer;
    }
    // The bytes a packing writes: it fits the exact length and fails one
    // byte below it.
    long packedLength() {
        // The buffer has the full upper bound while the length passed in grows from 0, so the loop
        // ends at the first length that packing accepts.
        std::vector<char> buffer(static_cast<size_t>(M::computeMsgLen()));
        long n = 0;
        while (M::packPartitionMsg(buffer.data(), n) != 0) {
            ++n;
        }
        return n;
    }
    static ZYRDPartition* partition(const std::string& name) {
        for (long i = 0; i < M::pivSegments->numberOfElements(); ++i) {
            if (name == M::pivSegments->get(i)->getName()) {
                return M::pivSegments->get(i);
            }
        }
        // A null result means that no partition in pivSegments has this name; the invalid-values
        // partition is looked up separately, through invalidValuesPartition().
        return nullptr;
    }
    static long contCount(const ZYRDPartition* p, long j = 0) {
        return p->getContinuousStatistics(j)->getTotalFrequency();
    }
    // Replaces occurrence `nth` (from 0) of a text of the same length.
    static void replace(std::vector<char>& msg, const std::string& from, const std::string& to,
                        int nth) {
        // Equal sizes keep the length fields and all later offsets in the message valid.
        ASSERT_EQ(from.size(), to.size());
        std::string text(msg.begin(), msg.end());
        size_t at = text.find(from);
        // The search must stop at npos, because npos + 1 wraps to 0 and would start again at the
        // beginning of the text.
        for (int i = 0; i < nth && at != std::string::npos; ++i) {
            at = text.find(from, at + 1);
        }
        ASSERT_NE(at, std::string::npos);
        std::memcpy(msg.data() + at, to.data(), to.size());
    }
};

TEST_F(PartitionMsg, ShortNamesRoundTripAtUnalignedOffsets) {
    run("unit_class");
    // Names of 1, 2 and 3 bytes shift the numbers that follow off their natural alignment: after
    // the count (4), the name length (4) and "a" (1), the first block's statistics start at offset
    // 9.
    const char* names[] = {"a", "bc", "def"};
    std::vector<long> before;
    for (long i = 0; i < 3; ++i) {
        M::pivSegments->get(i)->updateName(names[i]);
        before.push_back(contCount(M::pivSegments->get(i), 1));
    }
    std::vector<char> msg = pack();
    // Merging the model's own message into itself finds every partition by name and doubles it, so
    // 50 records become 100 and no partition is added.
    ASSERT_EQ(M::mergePartitions(msg.data(), static_cast<long>(msg.size())), 0);
    ASSERT_EQ(M::pivSegments->numberOfElements(), 3);
    for (long i = 0; i < 3; ++i) {
        const ZYRDPartition* p = M::pivSegments->get(i);
        EXPECT_STREQ(p->getName(), names[i]);
        EXPECT_EQ(contCount(p, 1), 2 * before[static_cast<size_t>(i)]);
        const ZYRContinuousStatistics* s = p->getContinuousStatistics(1);
        // The mean has to follow from the merged sum and the merged count of 100; adding or
        // keeping the two old means would fail here or hide a stale value.
        EXPECT_DOUBLE_EQ(s->getMean(), s->getValuesSum() / 100.0);
        EXPECT_EQ(p->getDiscreteStatistics(0)->getTotalFrequency(), 100);
    }
}

TEST_F(PartitionMsg, WithoutPartitionsFourBytes) {
    run("unit_class");
    ZYRArray<ZYRDPartition*>* held = M::pivSegments;
    ZYRArray<ZYRDPartition*> none(nullptr, 2);
    // The model borrows an empty local array. The checks up to the restore are EXPECT, which does
    // not return, so pivSegments cannot be left pointing at a dead local.
    M::pivSegments = &none;
    EXPECT_EQ(packedLength(), 4);
    // The bound is 300 bytes above the 4 that are written, which are the partition count alone.
    EXPECT_EQ(M::computeMsgLen(), 304);
    std::vector<char> msg = pack();
    M::pivSegments = held;
    EXPECT_EQ(M::mergePartitions(msg.data(), 4), 0);
    EXPECT_EQ(M::pivSegments->numberOfElements(), 3);
}

TEST_F(PartitionMsg, ContinuousPartLength) {
    run("unit_num");
    // A discrete field would add bytes that the formula below does not count.
    ASSERT_EQ(M::pivDiscFields->numberOfElements(), 0);
    ASSERT_EQ(M::pivContFields->numberOfElements(), 2);
    long k0 = M::pivContFields->get(0)->getContinuousStatistics()->getNumberOfBuckets();
    long k1 = M::pivContFields->get(1)->getContinuousStatistics()->getNumberOfBuckets();
    long names = 0;
    for (long i = 0; i < M::pivSegments->numberOfElements(); ++i) {
        // A name takes a 4-byte length plus its characters, without a terminating zero.
        names += 4 + static_cast<long>(std::strlen(M::pivSegments->get(i)->getName()));
    }
    long p = M::pivSegments->numberOfElements();
    // Per field, 76 is one 4-byte count plus nine doubles (4 + 72), and 20 is a 4-byte frequency
    // plus two doubles for each bucket. There are two more buckets than getNumberOfBuckets()
    // reports, so 10 buckets give 76 + 20 * 12 = 316 bytes.
    EXPECT_EQ(packedLength(), 4 + names + p * (76 + 20 * (k0 + 2) + 76 + 20 * (k1 + 2)));
    EXPECT_GE(M::computeMsgLen(), packedLength());
}

TEST_F(PartitionMsg, HeldPartitionAddsNewOneFromMessageAlone) {
    run("unit_class");
    std::vector<char> msg = pack();
    // The second block names a partition the master lacks (the first
    // occurrence is a value text of the first block).
    replace(msg, "Iris-versicolor", "Iris-Xersicolor", 1);
    ASSERT_EQ(M::mergePartitions(msg.data(), static_cast<long>(msg.size())), 0);
    ASSERT_EQ(M::pivSegments->numberOfElements(), 4);
    // Setosa is in both sides and gets 50 + 50. Versicolor keeps its 50 because its block now
    // carries the other name.
    EXPECT_EQ(contCount(partition("Iris-setosa")), 100);
    EXPECT_EQ(contCount(partition("Iris-versicolor")), 50);
    const ZYRDPartition* fresh = partition("Iris-Xersicolor");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(M::pivSegments->get(3), fresh);
    EXPECT_EQ(contCount(fresh), 50);
    const ZYRContinuousStatistics* a = fresh->getContinuousStatistics(0);
    const ZYRContinuousStatistics* b = partition("Iris-versicolor")->getContinuousStatistics(0);
    // Exact equality is right here: the new partition takes its numbers from the block with
    // nothing added to them.
    EXPECT_EQ(a->getMinimum(), b->getMinimum());
    EXPECT_EQ(a->getMaximum(), b->getMaximum());
    EXPECT_EQ(a->getValuesSum(), b->getValuesSum());
}

TEST_F(PartitionMsg, UnknownValueLandsInOneLabelledSlot) {
    run("unit_class");
    ZYRField* cls = M::pivDiscFields->get(0);
    long values = cls->getNbValues();
    std::vector<char> msg = pack();
    // The setosa block's value list names a value the master lacks, with
    // setosa's frequency.
    replace(msg, "Iris-setosa", "Iris-setosX", 1);
    ASSERT_EQ(M::mergePartitions(msg.data(), static_cast<long>(msg.size())), 0);
    // The second merge must find the value that the first one added, so the field grows by one
    // value and not by two.
    ASSERT_EQ(M::mergePartitions(msg.data(), static_cast<long>(msg.size())), 0);
    EXPECT_EQ(cls->getNbValues(), values + 1);
    ZYRArray<char*>* texts = cls->getAllStringValues();
    ASSERT_NE(texts, nullptr);
    EXPECT_STREQ(texts->get(values), "Iris-setosX");
    // The caller owns both the array and each text in it.
    for (long i = 0; i < texts->numberOfElements(); ++i) {
        delete[] texts->get(i);
    }
    delete texts;
    const ZYRArray<long>* freq =
        partition("Iris-setosa")->getDiscreteStatistics(0)->getFrequencies();
    // The new value sits at the old value count as its index and collects 50 from each of the two
    // merges, while setosa's own slot 0 keeps its original 50.
    EXPECT_EQ(freq->get(values), 100);
    EXPECT_EQ(freq->get(0), 50);
}

TEST_F(PartitionMsg, SideWithoutValidValuesKeepsTheOthersExtremes) {
    run("unit_num");
    // A message of one block for the first partition whose continuous
    // fields have no valid value.
    const ZYRDPartition* p = M::pivSegments->get(0);
    std::string name = p->getName();
    std::vector<char> msg(4096);
    ZYRPWireWriter out(msg.data(), static_cast<long>(msg.size()));
    out.putInt32(1);
    out.putInt32(static_cast<int32_t>(name.size()));
    out.putBytes(name.data(), static_cast<long>(name.size()));
    for (long j = 0; j < 2; ++j) {
        long k = M::pivContFields->get(j)->getContinuousStatistics()->getNumberOfBuckets();
        const ZYRContinuousStatistics* s = p->getContinuousStatistics(j);
        // Three records are counted in total, but every bucket below is 0, so none of them has a
        // valid value.
        out.putInt32(3);
        // extremes, limits, sums and moments
        for (double v :
             {0.0, 0.0, s->getLowestLimit(), s->getHighestLimit(), 0.0, 0.0, 0.0, 0.0, 0.0}) {
            out.putDouble(v);
        }
        // Frequencies for all buckets come first, then two doubles per bucket. The bucket count
        // and the limits are taken from the held statistics so that both sides have the same
        // layout.
        for (long b = 0; b < k + 2; ++b) {
            out.putInt32(0);
        }
        for (long b = 0; b < 2 * (k + 2); ++b) {
            out.putDouble(0.0);
        }
    }
    double lo = p->getContinuousStatistics(0)->getMinimum();
    double hi = p->getContinuousStatistics(0)->getMaximum();
    // The block's extremes are 0.0, so a positive minimum is needed for the test to notice if that
    // 0.0 replaced it.
    ASSERT_GT(lo, 0.0);
    // offset() passes just the bytes written, not the 4096 of the buffer.
    ASSERT_EQ(M::mergePartitions(msg.data(), out.offset()), 0);
    EXPECT_EQ(p->getContinuousStatistics(0)->getMinimum(), lo);
    EXPECT_EQ(p->getContinuousStatistics(0)->getMaximum(), hi);
    EXPECT_EQ(contCount(p), 50 + 3);
}

TEST_F(PartitionMsg, InvalidValuesBlockMergesIntoInvalidValues) {
    run("unit_class");
    // The model's own invalid values are gone (none in the fixture): give
    // it an empty one, as the MPI master holds, and send a block of 50.
    short rc = 0;
    // The constructor receives pivResult, and the model later returns this same object from
    // invalidValuesPartition(), so it is not deleted here.
    auto* invalid = new ZYRDPartition(rc, "Invalid Values", M::pivResult);
    ASSERT_EQ(rc, 0);
    std::vector<char> msg = pack();
    ZYRPWireReader in(msg.data(), static_cast<long>(msg.size()));
    int32_t blocks = 0;
    int32_t len = 0;
    ASSERT_EQ(in.getInt32(blocks), 0);
    ASSERT_EQ(in.getInt32(len), 0);
    // The first block, renamed: L = -1 and no name bytes.
    std::vector<char> edited;
    ZYRPWireWriter out(nullptr, 0);
    std::vector<char> head(4);
    ZYRPWireWriter h(head.data(), 4);
    h.putInt32(-1);
    edited.insert(edited.end(), msg.begin(), msg.begin() + 4);
    // The count is stored with its high byte first, so setting the fourth byte to 1 leaves one
    // block. The blocks still behind it in the buffer are then not read.
    edited[3] = 1;
    edited.insert(edited.end(), head.begin(), head.end());
    // The copy resumes after the count, the length and the old name: with the 11 bytes of
    // "Iris-setosa" that is offset 19.
    edited.insert(edited.end(), msg.begin() + 8 + len, msg.end());
    ASSERT_EQ(M::mergePartitions(edited.data(), static_cast<long>(edited.size())), 0);
    EXPECT_EQ(M::invalidValuesPartition(), invalid);
    EXPECT_EQ(contCount(invalid), 50);
    EXPECT_EQ(M::pivSegments->numberOfElements(), 3);
    EXPECT_EQ(contCount(partition("Iris-setosa")), 50);
}

TEST_F(PartitionMsg, CountBeyondInt32Gives7615) {
    run("unit_class");
    ZYRDPartition* p = M::pivSegments->get(1);
    const ZYRContinuousStatistics* s = p->getContinuousStatistics(0);
    short rc = 0;
    // The statistics are rebuilt from the existing ones with a total frequency of 2147483648, one
    // more than a 4-byte signed count can hold.
    ZYRContinuousStatistics big(
        rc, s->getMinimum(), s->getMaximum(), s->getValuesSum(), s->getBucketValuesSums(),
        s->getSquaresSum(), s->getBucketSquaresSums(), s->getLowestLimit(), s->getHighestLimit(),
        s->getBucketLimitsList(), s->getFrequencies(), 1L << 31, "sepallength", 50, 0);
    ASSERT_EQ(rc, 0);
    *p->getContinuousStatistics(0) = big;
    long n = M::computeMsgLen();
    std::vector<char> buffer(static_cast<size_t>(n));
    // The buffer has the full computed length, so the refusal comes from the count and not from
    // lack of room.
    EXPECT_EQ(M::packPartitionMsg(buffer.data(), n), -2);
    EXPECT_EQ(lastNumber(), 7615);
}

TEST_F(PartitionMsg, MessageCutShortIsRefused) {
    run("unit_class");
    std::vector<char> msg = pack();
    // The cuts end below the packed length, not the buffer size, since a message missing just the
    // unused tail is still complete.
    long full = packedLength();
    for (long cut = 0; cut < full; ++cut) {
        // A copy of exactly the cut length, so that a read past it is a
        // read past the allocation.
        std::vector<char> part(msg.begin(), msg.begin() + cut);
        EXPECT_EQ(M::mergePartitions(part.empty() ? nullptr : part.data(), cut), -2) << cut;
    }
}

TEST(ExtremeValues, HighAndLowLists) {
    // High lists run downwards and low lists upwards, and duplicates are kept. With keep 3, the
    // values 5, 9, 1 give high {9, 5, 1}; the next 9 pushes out 1, and 7 pushes out 5, leaving {9,
    // 9, 7}. Fewer values than keep give a shorter list, and keep 0 gives empty ones.
    struct Case {
        long keep;
        std::vector<double> values;
        std::vector<double> high;
        std::vector<double> low;
    } cases[] = {{3, {5, 9, 1, 9, 7}, {9, 9, 7}, {1, 5, 7}},
                 {1, {5, 9, 1, 9, 7}, {9}, {1}},
                 {0, {5, 9, 1}, {}, {}},
                 {4, {2, 2}, {2, 2}, {2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        M::ivNumExtrValues = c.keep;
        // One empty list per field index; the test uses index 0 alone, and each case must start
        // without the previous case's values.
        M::pivHighValues.assign(1, {});
        M::pivLowValues.assign(1, {});
        for (double v : c.values) {
            M::insertExtremeValue(0, v);
        }
        EXPECT_EQ(M::pivHighValues[0], c.high);
        EXPECT_EQ(M::pivLowValues[0], c.low);
    }
    // This test has no fixture to clean up after it, so it resets the static model state itself.
    M::reset();
}

} // namespace
