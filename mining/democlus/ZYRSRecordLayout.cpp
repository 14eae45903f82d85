// The global record numbering of a parallel clustering run.
#include "mining/democlus/ZYRSRecordLayout.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/pmsg/ZYRPWire.h"

#include <cstddef>
#include <limits>
#include <string>

namespace {

// Turns a table of record counts per task into one global numbering, and packs and checks that
// table for the wire. The set method derives the first record of each task, the list of tasks with
// records and the choice between stripes and contiguous blocks; the two lookup methods then work
// from these values alone and are inverse to each other. Tasks agree on the numbering only if they
// call set with the same counts and stripe, since the task number passed with them affects just
// the first and last record kept.
constexpr long cvBadPeerData = 3139;
constexpr long cvCountTooLarge = 3149;

} // namespace

short ZYRSRecordLayout::packCounts(const std::vector<int64_t>& counts, int firstTask,
                                   std::vector<char>& out) {
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] < 0 || counts[i] > std::numeric_limits<int32_t>::max()) {
            std::string task = std::to_string(firstTask + static_cast<long>(i));
            std::string count = std::to_string(counts[i]);
            return ZYRMsg::exception(-2, 2, cvCountTooLarge, task.c_str(), count.c_str());
        }
    }
    // Reached once all counts have passed, so a refused table leaves out as it was.
    out.assign(4 * counts.size(), 0);
    ZYRPWireWriter w(out.data(), static_cast<long>(out.size()));
    for (int64_t c : counts) {
        w.putInt32(static_cast<int32_t>(c));
    }
    return w.failed() ? -2 : 0;
}

short ZYRSRecordLayout::readCounts(const char* data, long length, long n, int sender,
                                   std::vector<int64_t>& counts) {
    std::string from = std::to_string(sender);
    // Three counts need exactly 12 bytes. With n at 0 and length 0, null data is accepted.
    if (n < 0 || length != 4 * n || (data == nullptr && length > 0)) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "record counts: length", from.c_str());
    }
    ZYRPWireReader r(data, length);
    // Collected apart, so counts keeps its former content when a later entry is refused.
    std::vector<int64_t> read;
    for (long i = 0; i < n; ++i) {
        int32_t c = 0;
        if (r.getInt32(c) < 0 || c < 0) {
            return ZYRMsg::exception(-2, 2, cvBadPeerData, "record counts: count", from.c_str());
        }
        read.push_back(c);
    }
    counts = read;
    return 0;
}

// Needs ivCounts, ivHolders and ivTotal already filled, and a positive s because it divides by it.
bool ZYRSRecordLayout::stripedFits(long s) const {
    const std::size_t n = ivCounts.size();
    if (n == 0) {
        return false;
    }
    auto q = [&](std::size_t t) { return ivCounts[t] / s; };
    auto r = [&](std::size_t t) { return ivCounts[t] % s; };
    bool pattern = false;
    // First and last task have equally many full stripes, so only task 0 may hold a remainder: 7,
    // 5, 5 by 5.
    if (q(0) == q(n - 1)) {
        pattern = true;
        for (std::size_t t = 1; t < n; ++t) {
            pattern = pattern && r(t) == 0 && q(t) <= q(0);
        }
    } else if (q(0) == q(n - 1) + 1 && r(0) == 0) {
        // Task 1 holds the full stripes of task 0 or those of the last task
        // with any remainder.
        pattern = n < 2 || (q(1) == q(0) && r(1) == 0) || q(1) == q(n - 1);
        // In 10, 8, 5 by 5 the short stripe falls on task 1, and the tasks after it must hold full
        // stripes only.
        for (std::size_t t = 2; t < n; ++t) {
            pattern = pattern && q(t) == q(n - 1) && r(t) == 0;
        }
    }
    if (!pattern) {
        return false;
    }
    // The pattern alone admits counts that are no deal (10, 5, 10 by 5):
    // numbered as stripes they would leave gaps. Deal the total again.
    std::vector<int64_t> dealt(n, 0);
    int64_t left = ivTotal;
    while (left > 0 && !ivHolders.empty()) {
        for (int t : ivHolders) {
            // The last stripe may be short: 17 records by 5 over three tasks go out as 5, 5, 5, 2
            // and give 7, 5, 5.
            const int64_t take = left < s ? left : s;
            dealt[static_cast<std::size_t>(t)] += take;
            left -= take;
            if (left == 0) {
                break;
            }
        }
    }
    return dealt == ivCounts;
}

void ZYRSRecordLayout::set(const std::vector<int64_t>& counts, long stripe, int me) {
    ivCounts = counts;
    ivHolders.clear();
    ivTotal = 0;
    for (std::size_t t = 0; t < counts.size(); ++t) {
        ivTotal += static_cast<long>(counts[t]);
        if (counts[t] > 0) {
            ivHolders.push_back(static_cast<int>(t));
        }
    }
    // The test for a positive width comes first and keeps zero away from the divisions in
    // stripedFits.
    ivStripe = stripe > 0 && stripedFits(stripe) ? stripe : 0;
    ivFirst.assign(counts.size(), 0);
    ivNumRecsInBand = 0;
    ivBandToBandSkip = 0;
    // A task number outside the table falls back to task 0.
    const std::size_t mine = me >= 0 && static_cast<std::size_t>(me) < counts.size() ? me : 0;
    if (counts.empty()) {
        ivFirstLocalRecord = ivAbsLastRecord = 0;
        return;
    }
    if (ivStripe > 0) {
        const long s = ivStripe;
        long k = 0;
        for (std::size_t t = 0; t < counts.size(); ++t) {
            // Tasks without records take no turn: 5, 0, 5 by 5 gives the first numbers 1, 0, 6.
            ivFirst[t] = counts[t] > 0 ? s * k++ + 1 : 0;
        }
        ivNumRecsInBand = s * static_cast<long>(ivHolders.size());
        ivBandToBandSkip = ivNumRecsInBand - s;
        ivFirstLocalRecord = ivFirst[mine];
        const long q = static_cast<long>(counts[mine]) / s;
        const long r = static_cast<long>(counts[mine]) % s;
        // A remainder lies in the band after the q full ones: for 7, 5, 5 by 5, task 0 ends at 2 +
        // 15 + 1 - 1 = 17. Without one, the last full stripe counts: for 10, 10, 10, task 1 ends
        // at 6 + 5 + 15 - 1 = 25.
        ivAbsLastRecord = r != 0 ? r + ivNumRecsInBand * q + ivFirstLocalRecord - 1
                                 : ivFirstLocalRecord + s + ivNumRecsInBand * (q - 1) - 1;
        return;
    }
    long next = 1;
    for (std::size_t t = 0; t < counts.size(); ++t) {
        ivFirst[t] = next;
        next += static_cast<long>(counts[t]);
    }
    ivFirstLocalRecord = ivFirst[mine];
    // For a task without records this is one less than its first number.
    ivAbsLastRecord = ivFirstLocalRecord + static_cast<long>(counts[mine]) - 1;
}

long ZYRSRecordLayout::globalNumber(int task, long local) const {
    if (task < 0 || static_cast<std::size_t>(task) >= ivCounts.size() || local < 1 ||
        local > ivCounts[static_cast<std::size_t>(task)]) {
        return 0;
    }
    const long first = ivFirst[static_cast<std::size_t>(task)];
    if (ivStripe == 0) {
        return first + local - 1;
    }
    // Full stripes before the record, then its place from 1 within its stripe. With 10, 10, 10 by
    // 5, local 7 of task 1 has q = 1 and p = 2, hence 2 + 15 + 6 - 1 = 22.
    const long q = (local - 1) / ivStripe;
    const long p = (local - 1) % ivStripe + 1;
    return p + q * ivNumRecsInBand + first - 1;
}

int ZYRSRecordLayout::nodeHoldingRecord(long g) const {
    // Also keeps the modulo below from a band width of 0 when no task has records.
    if (g < 1 || g > ivTotal) {
        return -1;
    }
    if (ivStripe == 0) {
        long sum = 0;
        for (std::size_t t = 0; t < ivCounts.size(); ++t) {
            sum += static_cast<long>(ivCounts[t]);
            // An empty task does not raise the sum and so is not chosen: with 3, 0, 2, record 4
            // belongs to task 2.
            if (sum >= g) {
                return static_cast<int>(t);
            }
        }
        return -1;
    }
    // The turn within the band, which indexes the tasks with records and not all tasks. For 10,
    // 10, 10 by 5, record 22 gives 21 % 15 = 6 and 6 / 5 = 1, the second holder.
    const long k = ((g - 1) % ivNumRecsInBand) / ivStripe;
    return ivHolders[static_cast<std::size_t>(k)];
}
