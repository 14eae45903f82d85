// ZYRBStatisticModel: the partition message that carries a slave's split
// partitions to the master, its size bound, packing, merge and the naming
// of numeric partitions by their ranges.
//
// Layout (big-endian, no gaps; ZYRPWire): P (int32, the number of partition
// blocks), then per block: the name length L and L name bytes (L = -1 marks
// the block of the invalid values, without name bytes); per discrete field
// the value count C, C value texts (length and bytes), the total, C
// frequencies and the invalid count; per continuous field the count, the
// minimum, maximum, lower and upper histogram limit, sum and sum of squares
// (doubles), k + 2 frequencies and k + 2 pairs of bucket sum and sum of
// squares (52 + 20 (k + 2) bytes).
#include "mining/descstat/ZYRBStatisticModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPartition.h"
#include "mining/pmsg/ZYRPWire.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using M = ZYRBStatisticModel;

// Moves partition statistics from a slave to the master. On the slave, blocksToSend fixes the
// blocks and their order, computeMsgLen bounds the buffer and packPartitionMsg fills it; on the
// master, mergePartitions reads block by block, with readDiscrete and readContinuous adding
// message and held statistics. Both sides walk pivDiscFields and pivContFields in order, and the
// message carries neither field names nor bucket counts, so these must agree between tasks.
// Partition names are the merge keys, so changePartitionNames has to wait until the last message
// is merged.
constexpr long cvCountTooLarge = 7615;
const char* const cvInvalidValuesName = "Invalid Values";

// Pairs a partition with the way its header is written: by name, or by the mark -1. The pointer is
// borrowed.
struct Block {
    ZYRDPartition* partition;
    bool invalidValues;
};

// What travels: the split partitions, then the invalid values when this
// task counted any.
std::vector<Block> blocksToSend() {
    std::vector<Block> blocks;
    for (long i = 0; M::pivSegments != nullptr && i < M::pivSegments->numberOfElements(); ++i) {
        blocks.push_back({M::pivSegments->get(i), false});
    }
    ZYRDPartition* invalid = M::invalidValuesPartition();
    // An invalid-values partition without records is left out, so the number of blocks can differ
    // from task to task.
    if (invalid != nullptr && invalid->getFrequency() > 0) {
        blocks.push_back({invalid, true});
    }
    return blocks;
}

long discreteFieldCount() {
    return M::pivDiscFields != nullptr ? M::pivDiscFields->numberOfElements() : 0;
}

long continuousFieldCount() {
    return M::pivContFields != nullptr ? M::pivContFields->numberOfElements() : 0;
}

// Taken from the field's overall statistics, not from a partition, because sender and receiver
// both size their loops with it. A field without statistics counts as 0 buckets and still sends
// its two extra slots.
long bucketCount(long j) {
    const ZYRContinuousStatistics* s = M::pivContFields->get(j)->getContinuousStatistics();
    return s != nullptr ? s->getNumberOfBuckets() : 0;
}

// The field's dictionary texts; owned by the caller.
std::vector<std::string> valueTexts(const ZYRField* field) {
    std::vector<std::string> texts;
    std::unique_ptr<ZYRArray<char*>> values(field->getAllStringValues());
    if (values) {
        for (long i = 0; i < values->numberOfElements(); ++i) {
            char* t = values->get(i);
            // A null entry becomes an empty text instead of being dropped, so that positions still
            // match the frequency slots.
            texts.emplace_back(t != nullptr ? t : "");
            delete[] t;
        }
    }
    return texts;
}

short putCount(ZYRPWireWriter& out, long value, const ZYRDPartition* p) {
    // A count such as 3000000000 does not fit the four bytes of the message (limit 2147483647); it
    // is reported with the partition's name instead of being cut.
    if (value > INT32_MAX || value < INT32_MIN) {
        std::string count = std::to_string(value);
        return ZYRMsg::exception(-2, 2, cvCountTooLarge, p->getName(), count.c_str());
    }
    return out.putInt32(static_cast<int32_t>(value));
}

} // namespace

// An upper bound, not the exact length, since the name bytes of all blocks are counted once per
// block. Take blocks "1" and "12", a discrete field with the texts "a" and "bc" and a continuous
// field of 10 buckets: names is 5 + 6 = 11, discrete 20 + 5 + 6 = 31, continuous 316. The result
// is 2 * 358 + 304 = 1020, while packing writes 709 bytes.
long ZYRBStatisticModel::computeMsgLen() {
    std::vector<Block> blocks = blocksToSend();
    long names = 0;
    for (const Block& b : blocks) {
        names += 4 + (b.invalidValues || b.partition->getName() == nullptr
                          ? 0
                          : static_cast<long>(std::strlen(b.partition->getName())));
    }
    long discrete = 0;
    for (long j = 0; j < discreteFieldCount(); ++j) {
        std::vector<std::string> texts = valueTexts(pivDiscFields->get(j));
        long k = static_cast<long>(texts.size());
        // Four bytes each for k frequencies, the value count, the total and the invalid count.
        discrete += 4 * (k + 2) + 4;
        for (const std::string& t : texts) {
            discrete += 4 + static_cast<long>(t.size());
        }
    }
    long continuous = 0;
    for (long j = 0; j < continuousFieldCount(); ++j) {
        // 4 bytes for the count, 9 * 8 = 72 for the doubles and 20 for each of k + 2 slots: 76 +
        // 20 (k + 2) = 116 + 20 k. Another double in the block needs 8 more here.
        continuous += 116 + 20 * bucketCount(j);
    }
    return static_cast<long>(blocks.size()) * (names + discrete + continuous) + 304;
}

// Writes in exactly the order in which mergePartitions reads, so a change here needs the same
// change there. Once rc is negative the remaining puts are skipped, and the caller gets -2
// whatever the code was. The buffer should have the length computeMsgLen gives for the same
// partitions and dictionaries, unchanged in between.
short ZYRBStatisticModel::packPartitionMsg(char* buffer, long capacity) {
    ZYRPWireWriter out(buffer, capacity);
    std::vector<Block> blocks = blocksToSend();
    short rc = out.putInt32(static_cast<int32_t>(blocks.size()));
    for (const Block& b : blocks) {
        const ZYRDPartition* p = b.partition;
        if (b.invalidValues) {
            // -1 cannot be confused with an empty or null name, which is sent with length 0.
            rc = rc < 0 ? rc : out.putInt32(-1);
        } else {
            const char* name = p->getName() != nullptr ? p->getName() : "";
            long len = static_cast<long>(std::strlen(name));
            rc = rc < 0 ? rc : out.putInt32(static_cast<int32_t>(len));
            rc = rc < 0 ? rc : out.putBytes(name, len);
        }
        for (long j = 0; rc >= 0 && j < discreteFieldCount(); ++j) {
            std::vector<std::string> texts = valueTexts(pivDiscFields->get(j));
            const ZYRDiscreteStatistics* s = p->getDiscreteStatistics(j);
            // The texts travel because a slot number has a meaning only in this task's dictionary;
            // the master finds its own slot by the text.
            rc = out.putInt32(static_cast<int32_t>(texts.size()));
            for (const std::string& t : texts) {
                rc = rc < 0 ? rc : out.putInt32(static_cast<int32_t>(t.size()));
                rc = rc < 0 ? rc : out.putBytes(t.data(), static_cast<long>(t.size()));
            }
            // Missing statistics are sent as zeros, so that the block keeps the shape the reader
            // expects.
            const ZYRArray<long>* freq = s != nullptr ? s->getFrequencies() : nullptr;
            rc = rc < 0 ? rc : putCount(out, s != nullptr ? s->getTotalFrequency() : 0, p);
            for (size_t v = 0; rc >= 0 && v < texts.size(); ++v) {
                rc = putCount(out, freq != nullptr ? freq->get(static_cast<long>(v)) : 0, p);
            }
            rc = rc < 0 ? rc : putCount(out, s != nullptr ? s->getOutOfRangeFrequency() : 0, p);
        }
        for (long j = 0; rc >= 0 && j < continuousFieldCount(); ++j) {
            const ZYRContinuousStatistics* s = p->getContinuousStatistics(j);
            ZYRContinuousStatistics empty;
            if (s == nullptr) {
                s = &empty;
            }
            long k = bucketCount(j);
            rc = putCount(out, s->getTotalFrequency(), p);
            const ZYRMoments& moments = s->getMoments();
            // The reader takes these nine by position, as v[0] to v[8].
            const double reals[] = {s->getMinimum(),      s->getMaximum(),   s->getLowestLimit(),
                                    s->getHighestLimit(), s->getValuesSum(), s->getSquaresSum(),
                                    moments.reference(),  moments.offset(),  moments.deviations()};
            for (double r : reals) {
                rc = rc < 0 ? rc : out.putDouble(r);
            }
            // All frequencies come first, then all pairs of sums; the reader has the same two
            // loops.
            for (long bkt = 0; rc >= 0 && bkt < k + 2; ++bkt) {
                rc = putCount(out, s->getFrequency(bkt), p);
            }
            for (long bkt = 0; rc >= 0 && bkt < k + 2; ++bkt) {
                rc = out.putDouble(s->getValuesSum(bkt));
                rc = rc < 0 ? rc : out.putDouble(s->getSquaresSum(bkt));
            }
        }
        if (rc < 0) {
            break;
        }
    }
    return rc < 0 ? -2 : 0;
}

namespace {

// The index of a message value in the master field; a text the field lacks
// joins its dictionary, so that it has a label and later messages find it.
long masterIndex(ZYRField* field, const std::map<std::string, long>& known,
                 const std::string& text) {
    auto it = known.find(text);
    if (it != known.end()) {
        return it->second;
    }
    ZYRHashTable* table = field->getHashTable();
    // Without a table a new text cannot get a slot; the -1 makes readDiscrete fail with -2.
    if (table == nullptr) {
        return -1;
    }
    // The table of a numeric field is entered by number, so the text is turned back into a double
    // first.
    if (dynamic_cast<ZYRNumericField*>(field) != nullptr) {
        return table->convert(std::strtod(text.c_str(), nullptr));
    }
    return table->convert(text.c_str());
}

// Reads one discrete field of a block and builds in merged the sum of the message and current,
// which itself stays unchanged. current is null when the master does not hold the partition yet.
// Slots are matched by text, not by position. -2 means a message that cannot be read or a value
// without a slot; other codes come from building the statistics.
short readDiscrete(ZYRPWireReader& in, ZYRField* field, const ZYRDiscreteStatistics* current,
                   std::unique_ptr<ZYRDiscreteStatistics>& merged) {
    int32_t c = 0;
    if (in.getInt32(c) < 0 || c < 0) {
        return -2;
    }
    std::map<std::string, long> known;
    std::vector<std::string> own = valueTexts(field);
    for (size_t i = 0; i < own.size(); ++i) {
        known.emplace(own[i], static_cast<long>(i));
    }
    std::vector<std::string> texts;
    for (int32_t i = 0; i < c; ++i) {
        int32_t len = 0;
        const char* bytes = nullptr;
        if (in.getInt32(len) < 0 || in.getBytes(bytes, len) < 0) {
            return -2;
        }
        texts.emplace_back(bytes, static_cast<size_t>(len));
    }
    int32_t total = 0;
    if (in.getInt32(total) < 0) {
        return -2;
    }
    std::vector<int32_t> freq(static_cast<size_t>(c));
    for (int32_t& f : freq) {
        if (in.getInt32(f) < 0) {
            return -2;
        }
    }
    int32_t invalid = 0;
    if (in.getInt32(invalid) < 0) {
        return -2;
    }
    // The starting length is that of the field's own frequency list, or of its dictionary when
    // there is no such list.
    long k = field->getDiscreteStatistics() != nullptr &&
                     field->getDiscreteStatistics()->getFrequencies() != nullptr
                 ? field->getDiscreteStatistics()->getFrequencies()->numberOfElements()
                 : static_cast<long>(own.size());
    const ZYRArray<long>* mine = current != nullptr ? current->getFrequencies() : nullptr;
    // Values an earlier message added stay in their slots.
    if (mine != nullptr && mine->numberOfElements() > k) {
        k = mine->numberOfElements();
    }
    ZYRArray<long> list(0, k > 2 ? k : 2);
    for (long i = 0; i < k; ++i) {
        list.addAsLast(mine != nullptr ? mine->get(i) : 0);
    }
    for (int32_t i = 0; i < c; ++i) {
        long at = masterIndex(field, known, texts[static_cast<size_t>(i)]);
        if (at < 0) {
            return -2;
        }
        // Remembers a text that was new, so that a repeat in the same message lands in the same
        // slot.
        known.emplace(texts[static_cast<size_t>(i)], at);
        // With 3 slots and at = 5, three zeros are appended so that slot 5 exists before the
        // frequency is added to it.
        while (list.numberOfElements() <= at) {
            list.addAsLast(0);
        }
        list.putAtPosition(at, list.get(at) + freq[static_cast<size_t>(i)]);
    }
    // Added up as long, since each message is bounded by int32 but the running sum over the tasks
    // is not.
    long sumTotal = (current != nullptr ? current->getTotalFrequency() : 0) + total;
    long sumInvalid = (current != nullptr ? current->getOutOfRangeFrequency() : 0) + invalid;
    short rc = 0;
    merged =
        std::make_unique<ZYRDiscreteStatistics>(rc, &list, sumInvalid, sumTotal, field->getName());
    return rc;
}

// Continuous counterpart of readDiscrete: merged receives message plus current, and current stays
// as it is. The bucket number k comes from the master's field; had the sender used another k, the
// reads after the first frequencies would be shifted. Slots are added position by position, which
// presumes the same bucket limits on both sides.
short readContinuous(ZYRPWireReader& in, ZYRNumericField* field,
                     const ZYRContinuousStatistics* current,
                     std::unique_ptr<ZYRContinuousStatistics>& merged) {
    const ZYRContinuousStatistics* overall = field->getContinuousStatistics();
    long k = overall != nullptr ? overall->getNumberOfBuckets() : 0;
    int32_t count = 0;
    // extremes, histogram limits, sums, then the moments
    double v[9] = {};
    if (in.getInt32(count) < 0) {
        return -2;
    }
    for (double& d : v) {
        if (in.getDouble(d) < 0) {
            return -2;
        }
    }
    ZYRArray<long> freq(0, k + 2);
    ZYRArray<double> sums(0.0, k + 2);
    ZYRArray<double> squares(0.0, k + 2);
    long messageValid = 0;
    long ownValid = 0;
    for (long b = 0; b < k + 2; ++b) {
        int32_t f = 0;
        if (in.getInt32(f) < 0) {
            return -2;
        }
        // The number of valid values is not sent but recovered as the sum of the k + 2
        // frequencies; count is the separate total frequency.
        messageValid += f;
        long own = current != nullptr ? current->getFrequency(b) : 0;
        ownValid += own;
        freq.addAsLast(own + f);
    }
    for (long b = 0; b < k + 2; ++b) {
        double s = 0.0;
        double q = 0.0;
        if (in.getDouble(s) < 0 || in.getDouble(q) < 0) {
            return -2;
        }
        sums.addAsLast((current != nullptr ? current->getValuesSum(b) : 0.0) + s);
        squares.addAsLast((current != nullptr ? current->getSquaresSum(b) : 0.0) + q);
    }
    double minimum = v[0];
    double maximum = v[1];
    double lower = v[2];
    double upper = v[3];
    double sum = v[4];
    double sumSq = v[5];
    long total = count;
    if (current != nullptr) {
        // Only a side with valid values has extremes.
        if (ownValid > 0 && messageValid > 0) {
            // Own extremes 2 and 8 with 1 and 5 from the message give 1 and 8. When only the
            // message has valid values, its pair stays as read.
            minimum = std::min(minimum, current->getMinimum());
            maximum = std::max(maximum, current->getMaximum());
        } else if (ownValid > 0) {
            minimum = current->getMinimum();
            maximum = current->getMaximum();
        }
        // A side whose histogram range is empty (an empty partition) does
        // not narrow or move the other's.
        double ownLower = current->getLowestLimit();
        double ownUpper = current->getHighestLimit();
        // Written as a negation so that a NaN limit counts as an empty range too. With own limits
        // 10 to 100, a message range 0 to 0 gives 10 to 100, and 0 to 50 gives 0 to 100.
        if (!(lower < upper)) {
            lower = ownLower;
            upper = ownUpper;
        } else if (ownLower < ownUpper) {
            lower = std::min(lower, ownLower);
            upper = std::max(upper, ownUpper);
        }
        sum += current->getValuesSum();
        sumSq += current->getSquaresSum();
        total += current->getTotalFrequency();
    }
    // Neither side had a usable range, so the field's overall limits are taken.
    if (!(lower < upper) && overall != nullptr) {
        lower = overall->getLowestLimit();
        upper = overall->getHighestLimit();
    }
    const ZYRArray<double>* limits = overall != nullptr ? overall->getBucketLimitsList() : nullptr;
    if (limits != nullptr && limits->numberOfElements() == 0) {
        limits = nullptr;
    }
    // The moments merge exactly, where the sums would cancel their digits.
    ZYRMoments moments(messageValid, v[6], v[7], v[8]);
    if (current != nullptr) {
        const ZYRMoments& own = current->getMoments();
        // Both counts come from the bucket frequencies, so the weights used in the merge match the
        // frequencies stored beside the moments.
        ZYRMoments mine(ownValid, own.reference(), own.offset(), own.deviations());
        mine.merge(moments);
        moments = mine;
    }
    short rc = 0;
    merged = std::make_unique<ZYRContinuousStatistics>(rc, minimum, maximum, sum, &sums, sumSq,
                                                       &squares, lower, upper, limits, &freq, total,
                                                       field->getName(), 0, 1);
    // Without valid values the new object keeps the moments its constructor gave it.
    if (rc >= 0 && moments.count() > 0) {
        merged->setMoments(moments);
    }
    return rc;
}

} // namespace

// Adds one slave's message to the master's partitions; receivePartitions calls it once per
// message. A failure ends the work at its block, while the blocks before it stay merged. The sent
// length is a bound, so there may be unused bytes after the last block, and these are not looked
// at. Returns 0, or a negative code, -2 for a message that cannot be read.
short ZYRBStatisticModel::mergePartitions(const char* message, long length) {
    ZYRPWireReader in(message, length);
    int32_t blocks = 0;
    if (in.getInt32(blocks) < 0 || blocks < 0) {
        return -2;
    }
    for (int32_t n = 0; n < blocks; ++n) {
        int32_t len = 0;
        if (in.getInt32(len) < 0 || len < -1) {
            return -2;
        }
        std::string name = cvInvalidValuesName;
        if (len >= 0) {
            const char* bytes = nullptr;
            if (in.getBytes(bytes, len) < 0) {
                return -2;
            }
            name.assign(bytes, static_cast<size_t>(len));
        }
        // Stays null when the master has no such partition; the block then becomes a new one.
        ZYRDPartition* held = nullptr;
        if (len < 0) {
            held = invalidValuesPartition();
        } else {
            for (long i = 0;
                 pivSegments != nullptr && i < pivSegments->numberOfElements() && held == nullptr;
                 ++i) {
                const char* own = pivSegments->get(i)->getName();
                // Names are compared as text, and the first match ends the search.
                if (own != nullptr && name == own) {
                    held = pivSegments->get(i);
                }
            }
        }
        // The whole block is read before anything of it is merged.
        std::vector<std::unique_ptr<ZYRDiscreteStatistics>> disc(
            static_cast<size_t>(discreteFieldCount()));
        std::vector<std::unique_ptr<ZYRContinuousStatistics>> cont(
            static_cast<size_t>(continuousFieldCount()));
        for (long j = 0; j < discreteFieldCount(); ++j) {
            short rc = readDiscrete(in, pivDiscFields->get(j),
                                    held != nullptr ? held->getDiscreteStatistics(j) : nullptr,
                                    disc[static_cast<size_t>(j)]);
            if (rc < 0) {
                // Raises a weaker code to the usual failure: -1 becomes -2, while -5 would pass
                // unchanged.
                return rc < -2 ? rc : -2;
            }
        }
        for (long j = 0; j < continuousFieldCount(); ++j) {
            short rc = readContinuous(in, pivContFields->get(j),
                                      held != nullptr ? held->getContinuousStatistics(j) : nullptr,
                                      cont[static_cast<size_t>(j)]);
            if (rc < 0) {
                return rc < -2 ? rc : -2;
            }
        }
        // disc and cont already include the counts of held, so they replace its statistics; adding
        // them would count the held values twice.
        if (held != nullptr) {
            for (long j = 0; j < discreteFieldCount(); ++j) {
                *held->getDiscreteStatistics(j) = *disc[static_cast<size_t>(j)];
            }
            for (long j = 0; j < continuousFieldCount(); ++j) {
                *held->getContinuousStatistics(j) = *cont[static_cast<size_t>(j)];
            }
            continue;
        }
        // The lists only borrow: cont and disc keep ownership and free the statistics when this
        // iteration ends.
        ZYRArray<ZYRContinuousStatistics*> contList(nullptr, continuousFieldCount() + 1);
        ZYRArray<ZYRDiscreteStatistics*> discList(nullptr, discreteFieldCount() + 1);
        for (auto& c : cont) {
            contList.addAsLast(c.get());
        }
        for (auto& d : disc) {
            discList.addAsLast(d.get());
        }
        short rc = 0;
        auto* part = new ZYRDPartition(rc, name.c_str(), pivResult, &contList, &discList);
        if (rc < 0) {
            delete part;
            return rc;
        }
        // A block of invalid values stays out of pivSegments; a later -1 block looks for its
        // partition through invalidValuesPartition.
        if (len >= 0) {
            if (pivSegments == nullptr) {
                pivSegments = new ZYRArray<ZYRDPartition*>(nullptr, 5);
            }
            pivSegments->addAsLast(part);
        }
    }
    return 0;
}

// Turns names that are bucket numbers into ranges: "3" with the limits 20 and 30 becomes "[20 ;
// 30]". It belongs after the last merge, as an incoming "3" would no longer match the new name,
// and it should run once, as a second call would read bucket 0 from a text that starts with "[".
// Names stay as they are unless the split field is a continuous field with statistics.
void ZYRBStatisticModel::changePartitionNames() {
    if (pivSegments == nullptr || pivSegments->numberOfElements() == 0 ||
        pivSplitField == nullptr) {
        return;
    }
    ZYRNumericField* split = nullptr;
    for (long i = 0; i < continuousFieldCount() && split == nullptr; ++i) {
        if (static_cast<ZYRField*>(pivContFields->get(i)) == pivSplitField) {
            split = pivContFields->get(i);
        }
    }
    if (split == nullptr || split->getContinuousStatistics() == nullptr) {
        return;
    }
    for (long i = 0; i < pivSegments->numberOfElements(); ++i) {
        ZYRDPartition* p = pivSegments->get(i);
        long bucket = std::strtol(p->getName() != nullptr ? p->getName() : "0", nullptr, 10);
        double low = 0.0;
        double high = 0.0;
        // A bucket for which no limits are found leaves the partition its number as name.
        if (split->getContinuousStatistics()->getBucketLimits(bucket, low, high)) {
            char text[128];
            // %g keeps six significant digits, so 1234567 appears as 1.23457e+06, and two such
            // numbers fit easily into 128 characters.
            std::snprintf(text, sizeof text, "[%g ; %g]", low, high);
            p->updateName(text);
        }
    }
}
