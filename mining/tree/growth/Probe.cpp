// The record-id probes: a hash set of the noted ids and a bit map over all
// record ids, each with the combination of the tasks' notes for the
// parallel build (the gathering of the runtime's buffers, or a bitwise OR
// reduction in message-sized pieces).
#include "mining/tree/growth/Probe.h"

#include "mining/tree/program/TreeMemory.h"

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/Buf.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zyr::tree {

namespace {

// The smallest power of two above n (2 for n = 1).
std::int64_t powerAbove(std::int64_t n) {
    std::int64_t p = 1;
    // The comparison includes equality, so 4 gives 8: a table sized for n keys keeps at least one
    // empty slot, which ends the searches in store and probe.
    while (p <= n) {
        p *= 2;
    }
    return p;
}

// A result of 0 means no splitting: BitProbe then reduces its map in one piece.
std::int32_t messageChunk() {
    return ParAlg::_msgLen > 0 ? ParAlg::_msgLen * 1024 : 0;
}

} // namespace

// A serial probe gets its table at once. A parallel one collects keys of 4 bytes in notes_ and has
// no table until fill builds it during synchronization, so probe answers 0 for every id before
// that.
HashProbe::HashProbe(int n) : parallel_(ZYRDMPI::isParallelBuild()) {
    capacity = n > 0 ? n : 0;
    chunkSize = messageChunk();
    if (parallel_) {
        notes_ = std::make_unique<Buf>(capacity * 4, 0);
    } else if (capacity > 0) {
        makeTable(capacity);
    }
}

HashProbe::~HashProbe() {
    MemUsed -= static_cast<std::int64_t>(table_.size()) * 4;
}

// For n = 5 the table has 8 slots, so the result is 32 + 28 = 60. The value for n = 1 equals what
// the formula gives for 2 slots.
long HashProbe::requiredMemory(int n) {
    if (n < 1) {
        return 0;
    }
    if (n == 1) {
        return 36;
    }
    return static_cast<long>(4 * powerAbove(n) + 28);
}

void HashProbe::makeTable(std::int64_t above) {
    // The old table's bytes are taken off while its size is still known; the destructor relies on
    // this charge matching the current size.
    MemUsed -= static_cast<std::int64_t>(table_.size()) * 4;
    table_.assign(static_cast<std::size_t>(powerAbove(above)), 0);
    MemUsed += static_cast<std::int64_t>(table_.size()) * 4;
}

// The mask works as a modulo because the table size is a power of two. In 8 slots, keys 3 and 11
// both start at slot 3, so the second moves on to slot 4. Keys are not compared: a repeated key
// takes another slot and raises count again. At least one slot must be empty, or the loop would
// not end.
void HashProbe::store(std::int32_t key) {
    std::size_t mask = table_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(key) & mask;
    while (table_[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    table_[slot] = key;
    ++count;
}

void HashProbe::clear() {
    std::fill(table_.begin(), table_.end(), 0);
    if (notes_) {
        notes_->clear(0);
    }
    count = 0;
}

// Returns 0 when the note is refused and 1 otherwise. An id that is not noted needs no entry,
// since absence says it; such a call does not take back an earlier note.
int HashProbe::consider(int recordId, char noted) {
    if (recordId < 0) {
        return 0;
    }
    if (noted == 0) {
        return 1;
    }
    if (count >= capacity) {
        return 0;
    }
    // Slot value 0 marks an empty slot, so record 0 is stored as key 1.
    std::int32_t key = recordId + 1;
    if (parallel_) {
        // A full buffer is enlarged and the append tried again; the note is refused only when both
        // ways of enlarging fail.
        while (notes_->append(&key, 4) != 4) {
            if (notes_->enlarge(-1) < 0 && notes_->enlarge(64) < 0) {
                return 0;
            }
        }
        return 1;
    }
    store(key);
    return 1;
}

int HashProbe::probe(int recordId) const {
    if (recordId < 0 || table_.empty()) {
        return 0;
    }
    std::int32_t key = recordId + 1;
    std::size_t mask = table_.size() - 1;
    std::size_t first = static_cast<std::size_t>(key) & mask;
    std::size_t slot = first;
    do {
        if (table_[slot] == key) {
            return 1;
        }
        // store puts a key into the first empty slot from its start and single keys are never
        // removed, so an empty slot proves the id absent.
        if (table_[slot] == 0) {
            return 0;
        }
        slot = (slot + 1) & mask;
    } while (slot != first);
    return 0;
}

// Makes one synchronizeAll report failure after its gather has succeeded, then resets itself.
bool HashProbe::failNextGather = false;

void HashProbe::fill(const std::vector<std::pair<const char*, int>>& pieces) {
    std::int64_t keys = 0;
    for (const auto& piece : pieces) {
        keys += piece.second;
    }
    // Six notes give capacity 7, a request for 11 and thus 16 slots. With no notes the capacity is
    // 1 and the table has 2 empty slots, so lookups still work.
    capacity = static_cast<std::int32_t>(keys + 1);
    // As full as a probe made for these notes (at most 60%): lookups of ids
    // that were not noted end at an empty slot soon.
    makeTable(static_cast<std::int64_t>(capacity / 0.6));
    count = 0;
    for (const auto& [at, n] : pieces) {
        for (int i = 0; i < n; ++i) {
            std::int32_t key = 0;
            std::memcpy(&key, at + static_cast<std::ptrdiff_t>(i) * 4, 4);
            store(key);
        }
    }
}

int HashProbe::synchronize() {
    return synchronizeAll({this});
}

// Combines several probes in one gather. Every task must pass the same number of probes in the
// same order, because notes are matched by position. The tables change only after all gathered
// parts have been checked, so a return of 0 leaves them as they were.
int HashProbe::synchronizeAll(const std::vector<HashProbe*>& probes) {
    if (probes.empty()) {
        return 1;
    }
    if (!probes.front()->parallel_) {
        return 1;
    }
    // This task's part: the number of notes of every probe, then the notes
    // of the probes one after the other.
    const auto m = static_cast<std::int64_t>(probes.size());
    std::int64_t bytes = 4 * m;
    for (const HashProbe* p : probes) {
        bytes += p->notes_->size;
    }
    // The sum is kept in 64 bits because a buffer's size is an int.
    if (bytes > INT32_MAX) {
        return 0;
    }
    Buf all(static_cast<int>(bytes), 0);
    for (const HashProbe* p : probes) {
        std::int32_t n = p->notes_->size / 4;
        all.append(&n, 4);
    }
    for (const HashProbe* p : probes) {
        all.append(p->notes_->data, p->notes_->size);
    }
    if (all.size != bytes || all.collect() == 0) {
        return 0;
    }
    if (failNextGather) {
        failNextGather = false;
        return 0;
    }
    // The tasks' parts in rank order; each probe takes its pieces.
    std::vector<std::vector<std::pair<const char*, int>>> pieces(probes.size());
    const int tasks = std::max(ParAlg::_gsize, 1);
    std::int64_t pos = 0;
    // Example with two probes: task 0 noted ids 4 and 9 in the first, task 1 noted id 7 in the
    // second. The parts are 2, 0, 5, 10 and 0, 1, 8; the first probe gets keys 5 and 10, the
    // second gets 8.
    for (int t = 0; t < tasks; ++t) {
        if (all.size - pos < 4 * m) {
            return 0;
        }
        std::vector<std::int32_t> counts(probes.size());
        std::memcpy(counts.data(), all.data + pos, static_cast<std::size_t>(4 * m));
        pos += 4 * m;
        for (std::size_t j = 0; j < probes.size(); ++j) {
            if (counts[j] < 0 || (all.size - pos) / 4 < counts[j]) {
                return 0;
            }
            pieces[j].emplace_back(all.data + pos, counts[j]);
            pos += 4 * static_cast<std::int64_t>(counts[j]);
        }
    }
    if (pos != all.size) {
        return 0;
    }
    for (std::size_t j = 0; j < probes.size(); ++j) {
        // The pieces point into the gathered buffer, so the tables are filled while it exists.
        // Clearing the notes means a later synchronization rebuilds the table from newer notes
        // alone.
        probes[j]->fill(pieces[j]);
        probes[j]->notes_->clear(0);
    }
    return 1;
}

BitProbe::BitProbe(int records) {
    capacity = records > 0 ? records : 0;
    chunkSize = messageChunk();
    if (records > 0) {
        // Ten records take 2 bytes, sixteen take 3. count is then the number of bits in the map,
        // not of notes, and clear leaves it alone.
        bits_.assign(static_cast<std::size_t>(records / 8 + 1), 0);
    }
    count = static_cast<std::int32_t>(bits_.size() * 8);
    MemUsed += static_cast<std::int64_t>(bits_.size());
}

BitProbe::~BitProbe() {
    MemUsed -= static_cast<std::int64_t>(bits_.size());
}

long BitProbe::requiredMemory(int n) {
    return n < 1 ? 0 : n / 8 + 25;
}

void BitProbe::clear() {
    std::fill(bits_.begin(), bits_.end(), 0);
}

// Unlike in HashProbe, a noted of 0 removes an earlier note. Id 10 is bit 2 of byte 1, mask 4.
int BitProbe::consider(int recordId, char noted) {
    if (recordId < 0 || recordId >= capacity) {
        return 0;
    }
    auto bit = static_cast<unsigned char>(1u << (recordId % 8));
    unsigned char& byte = bits_[static_cast<std::size_t>(recordId / 8)];
    byte = noted != 0 ? static_cast<unsigned char>(byte | bit)
                      : static_cast<unsigned char>(byte & ~bit);
    return 1;
}

int BitProbe::probe(int recordId) const {
    if (recordId < 0 || recordId >= capacity) {
        // An id outside the map gives -1, not 0, so a caller must compare with 1 instead of
        // testing for nonzero.
        return -1;
    }
    return (bits_[static_cast<std::size_t>(recordId / 8)] >> (recordId % 8)) & 1;
}

// Collective: the tasks need maps of equal size and equal chunk sizes, so that their pieces match.
// A bit set on any task ends up set on all, even where another task cleared it.
int BitProbe::synchronize() {
    if (!ZYRDMPI::isParallelBuild() || bits_.empty()) {
        return 1;
    }
    long total = static_cast<long>(bits_.size());
    // A map of 2500 bytes with a chunk of 1024 goes in pieces of 1024, 1024 and 452.
    long piece = chunkSize > 0 && total >= chunkSize ? chunkSize : total;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(piece));
    for (long at = 0; at < total; at += piece) {
        long n = std::min(piece, total - at);
        if (ZYRDMPI::allreduceBitOr(bits_.data() + at, scratch.data(), n, ParAlg::_group) != 0) {
            // Pieces before the failed one are already combined; the rest still hold this task's
            // notes alone.
            return 0;
        }
        std::memcpy(bits_.data() + at, scratch.data(), static_cast<std::size_t>(n));
    }
    return 1;
}

} // namespace zyr::tree
