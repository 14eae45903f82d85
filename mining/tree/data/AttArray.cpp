// Attribute lists: the storage pool of the in-memory lists, the private
// temporary files of the file lists, filling, copying, truncating and the
// in-memory sort, and the list iterator of both kinds.
#include "mining/tree/data/AttArray.h"

#include "mining/tree/growth/Sorter.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUProcess.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace zyr::tree {

SprintAtt InitAtt;
std::vector<double> Targets;

namespace {

struct Block {
    long n;
    SprintAtt* first;
};

// Stamps by block address: open addressing with linear probing, so that
// the many short-lived lists of a level allocate nothing here.
class AddressIndex {
public:
    void clear() { clear(0); }

    // Empty, with room for n entries without growing.
    void clear(std::size_t n) {
        std::size_t size = 64;
        while (size < 2 * (n + 1)) {
            size *= 2;
        }
        keys_.assign(size, nullptr);
        values_.assign(size, 0);
        used_ = 0;
    }

    long find(const SprintAtt* p) const {
        if (keys_.empty()) {
            return -1;
        }
        for (std::size_t i = home(p);; i = (i + 1) & mask()) {
            if (keys_[i] == p) {
                return values_[i];
            }
            if (keys_[i] == nullptr) {
                return -1;
            }
        }
    }

    // p is not present yet.
    void put(const SprintAtt* p, long value) {
        if (keys_.empty() || 2 * (used_ + 1) > keys_.size()) {
            grow();
        }
        std::size_t i = home(p);
        while (keys_[i] != nullptr) {
            i = (i + 1) & mask();
        }
        keys_[i] = p;
        values_[i] = value;
        ++used_;
    }

    // p is present; the entries after it move back so that no search
    // stops early.
    void erase(const SprintAtt* p) {
        std::size_t i = home(p);
        while (keys_[i] != p) {
            i = (i + 1) & mask();
        }
        keys_[i] = nullptr;
        --used_;
        for (std::size_t j = (i + 1) & mask(); keys_[j] != nullptr; j = (j + 1) & mask()) {
            std::size_t k = home(keys_[j]);
            // The entry at j stays when its home lies cyclically in (i, j].
            bool stays = i < j ? (k > i && k <= j) : (k > i || k <= j);
            if (!stays) {
                keys_[i] = keys_[j];
                values_[i] = values_[j];
                keys_[j] = nullptr;
                i = j;
            }
        }
    }

private:
    std::size_t mask() const { return keys_.size() - 1; }
    std::size_t home(const SprintAtt* p) const {
        auto h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h >> 32) & mask();
    }
    void grow() {
        std::vector<const SprintAtt*> keys(std::max<std::size_t>(64, 2 * keys_.size()), nullptr);
        std::vector<long> values(keys.size(), 0);
        keys.swap(keys_);
        values.swap(values_);
        used_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != nullptr) {
                put(keys[i], values[i]);
            }
        }
    }

    std::vector<const SprintAtt*> keys_;
    std::vector<long> values_;
    std::size_t used_ = 0;
};

// The free blocks of the pool form one list, the block returned last at its
// head; storage is taken from the first block of the list that fits. The
// list is kept as stamps (a later stamp is nearer the head) with indexes by
// the first and by the end address of a block, for the merging of
// neighbours, a heap of stamps per size, for the first block of an exact
// size, and a maximum tree over the stamps, for the first block larger than
// a size; each step costs a logarithm of the number of free blocks where a
// walk of the list would cost their number.
class FreePool {
public:
    void clear() {
        starts_.clear();
        ends_.clear();
        bySize_.clear();
        slots_.clear();
        tree_.clear();
        leaves_ = 0;
        next_ = 0;
        live_ = 0;
    }

    // The block becomes the head of the list.
    void push(SprintAtt* first, long n) {
        if (next_ == leaves_) {
            renumber();
        }
        long stamp = next_++;
        enter(stamp, first, n);
    }

    // The first block of the list with exactly n slots, taken out; null
    // when there is none.
    SprintAtt* takeExact(long n) {
        auto it = bySize_.find(n);
        if (it == bySize_.end()) {
            return nullptr;
        }
        std::vector<long>& heap = it->second;
        while (!heap.empty()) {
            long stamp = heap.front();
            std::pop_heap(heap.begin(), heap.end());
            heap.pop_back();
            // A stamp whose block left or shrank has gone stale here.
            if (slots_[static_cast<std::size_t>(stamp)] != nullptr && sizeOf(stamp) == n) {
                SprintAtt* p = slots_[static_cast<std::size_t>(stamp)];
                leave(stamp);
                return p;
            }
        }
        return nullptr;
    }

    // The first n slots of the first block of the list with more than n;
    // the block keeps the rest and its place. Null when there is none.
    SprintAtt* carve(long n) {
        long stamp = lastLarger(n);
        if (stamp < 0) {
            return nullptr;
        }
        SprintAtt* p = slots_[static_cast<std::size_t>(stamp)];
        long rest = sizeOf(stamp) - n;
        starts_.erase(p);
        starts_.put(p + n, stamp);
        slots_[static_cast<std::size_t>(stamp)] = p + n;
        setSize(stamp, rest);
        pushSize(rest, stamp);
        return p;
    }

    // Returns n slots from p; the blocks that end where they begin and begin
    // where they end merge with them, and the merged range becomes the head.
    // No two free blocks are neighbours (every return merges with both), so
    // there is at most one on each side.
    void give(SprintAtt* p, long n) {
        long above = starts_.find(p + n);
        if (above >= 0) {
            n += sizeOf(above);
            leave(above);
        }
        long below = ends_.find(p);
        if (below >= 0) {
            p = slots_[static_cast<std::size_t>(below)];
            n += sizeOf(below);
            leave(below);
        }
        push(p, n);
    }

    long freeSlots() const {
        long n = 0;
        for (long stamp = 0; stamp < next_; ++stamp) {
            n += sizeOf(stamp);
        }
        return n;
    }

    long blocks() const { return live_; }

private:
    void enter(long stamp, SprintAtt* first, long n) {
        slots_[static_cast<std::size_t>(stamp)] = first;
        setSize(stamp, n);
        starts_.put(first, stamp);
        ends_.put(first + n, stamp);
        pushSize(n, stamp);
        ++live_;
    }

    void leave(long stamp) {
        SprintAtt* first = slots_[static_cast<std::size_t>(stamp)];
        starts_.erase(first);
        ends_.erase(first + sizeOf(stamp));
        slots_[static_cast<std::size_t>(stamp)] = nullptr;
        setSize(stamp, 0);
        --live_;
    }

    void pushSize(long n, long stamp) {
        std::vector<long>& heap = bySize_[n];
        heap.push_back(stamp);
        std::push_heap(heap.begin(), heap.end());
    }

    long sizeOf(long stamp) const { return tree_[static_cast<std::size_t>(stamp + leaves_)]; }

    void setSize(long stamp, long n) {
        std::size_t i = static_cast<std::size_t>(stamp + leaves_);
        tree_[i] = n;
        for (i /= 2; i > 0; i /= 2) {
            tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]);
        }
    }

    // The latest stamp whose block has more than n slots, or -1.
    long lastLarger(long n) const {
        if (tree_.empty() || tree_[1] <= n) {
            return -1;
        }
        std::size_t i = 1;
        while (i < static_cast<std::size_t>(leaves_)) {
            i = tree_[2 * i + 1] > n ? 2 * i + 1 : 2 * i;
        }
        return static_cast<long>(i) - leaves_;
    }

    // Stamps are handed out in rising order; when they run out, the free
    // blocks are numbered again from 0 in their order, with room for three
    // times as many new ones and a thousand more: a renumbering, which costs
    // as much as entering every free block, comes once in that many returns.
    void renumber() {
        std::vector<std::pair<SprintAtt*, long>> live;
        for (long stamp = 0; stamp < next_; ++stamp) {
            if (SprintAtt* p = slots_[static_cast<std::size_t>(stamp)]) {
                live.emplace_back(p, sizeOf(stamp));
            }
        }
        leaves_ = 1024;
        while (leaves_ < 4 * static_cast<long>(live.size()) + 1024) {
            leaves_ *= 2;
        }
        slots_.assign(static_cast<std::size_t>(leaves_), nullptr);
        tree_.assign(2 * static_cast<std::size_t>(leaves_), 0);
        starts_.clear(live.size());
        ends_.clear(live.size());
        bySize_.clear();
        next_ = 0;
        live_ = 0;
        for (const auto& [p, n] : live) {
            enter(next_++, p, n);
        }
    }

    AddressIndex starts_;
    AddressIndex ends_;
    std::unordered_map<long, std::vector<long>> bySize_;
    std::vector<SprintAtt*> slots_;
    std::vector<long> tree_;
    long leaves_ = 0;
    long next_ = 0;
    long live_ = 0;
};

FreePool freeBlocks;
// Every block ever carved.
std::vector<Block> allocated;

[[noreturn]] void failList(long number, const std::string& insert) {
    treeMessage(-2, number, insert.c_str());
    ZYRLAbort(-2);
}

// Holds off the end signals while a temporary file exists unregistered: an
// end signal in between would leave it behind.
class EndSignalsHeld {
public:
    EndSignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int* s = ZYRUProcess__endSigs; *s != 0; ++s) {
            sigaddset(&set, *s);
        }
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t old_;
};

} // namespace

std::FILE* openListFile(std::string& name, int attribute, const char* place) {
    {
        EndSignalsHeld held;
        char* tmp =
            ZYRUFile::newTempDirFileName(WorkSpace.empty() ? nullptr : WorkSpace.c_str(), "SLIQ");
        if (tmp == nullptr) {
            treeMessage(-2, 8511, place);
            ZYRLAbort(-2);
        }
        name = tmp;
        delete[] tmp;
        ZYRUFile::onTriggerRemove(name.c_str(), 1);
    }
    // The name was just made exclusively; a link put in its place in a
    // shared work space is not followed.
    int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_TRUNC);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (f == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        std::string a = std::to_string(attribute);
        errno = 0;
        // The sorted file of the external sort has a message of its own.
        if (std::string(place) == "4") {
            ZYRMsg::exception(-2, 2, 8514, name.c_str(), "w+b");
        } else {
            ZYRMsg::exception(-2, 2, 8512, name.c_str(), "w+b", a.c_str(), place);
        }
        ZYRLAbort(-2);
    }
    // Reached through the stream alone: without a name, nothing of the
    // copy of the records stays when the run is killed in any way. Kept
    // for inspection under ZYR_DEBUG.
    if (std::getenv("ZYR_DEBUG") == nullptr) {
        ::unlink(name.c_str());
        ZYRUFile::forgetRemove(name.c_str());
    }
    return f;
}

void dropListFile(std::FILE*& f, const std::string&) {
    // The file has no name (see openListFile) or is kept under ZYR_DEBUG.
    if (f != nullptr) {
        std::fclose(f);
        f = nullptr;
    }
}

AttArray::AttArray(long n, int att, int disk, int rids)
    : Array<SprintAtt>(InitAtt, 0), hasRids(rids), attribute(att), diskBased(disk) {
    if (n < 0) {
        n = 0;
    }
    if (n > INT32_MAX) {
        ReportMemoryError();
    }
    if (diskBased != 0) {
        MemUsed += 4000;
        file = openListFile(fileName, attribute, "1");
        capacity_ = static_cast<std::int32_t>(n);
        return;
    }
    if (n > 0) {
        buffer_ = findAttArray(n);
        capacity_ = static_cast<std::int32_t>(n);
        for (long i = 0; i < n; ++i) {
            buffer_[i].rid = static_cast<std::int32_t>(i);
        }
    }
}

AttArray::~AttArray() {
    if (diskBased != 0) {
        dropListFile(file, fileName);
        MemUsed -= 4000;
    } else {
        addAttArray(capacity_, buffer_);
    }
    // The storage belongs to the pool, not to the base array.
    buffer_ = nullptr;
    capacity_ = 0;
}

SprintAtt* AttArray::findAttArray(long& n) {
    if (n < 1) {
        return nullptr;
    }
    if (SprintAtt* p = freeBlocks.takeExact(n)) {
        return p;
    }
    if (SprintAtt* p = freeBlocks.carve(n)) {
        return p;
    }
    auto* p = new (std::nothrow) SprintAtt[static_cast<std::size_t>(n)];
    if (p == nullptr) {
        ReportMemoryError();
    }
    MemUsed += n * static_cast<std::int64_t>(sizeof(SprintAtt));
    CheckMemoryUsage();
    allocated.push_back({n, p});
    return p;
}

void AttArray::addAttArray(long n, SprintAtt* p) {
    if (n < 1 || p == nullptr) {
        return;
    }
    freeBlocks.give(p, n);
}

void AttArray::deleteList() {
    for (auto& b : allocated) {
        delete[] b.first;
        MemUsed -= b.n * static_cast<std::int64_t>(sizeof(SprintAtt));
    }
    allocated.clear();
    freeBlocks.clear();
}

long AttArray::poolAllocated() {
    long n = 0;
    for (auto& b : allocated) {
        n += b.n;
    }
    return n;
}

long AttArray::poolFree() {
    return freeBlocks.freeSlots();
}

long AttArray::poolFreeBlocks() {
    return freeBlocks.blocks();
}

void AttArray::deleteExtra() {
    if (diskBased != 0) {
        return;
    }
    addAttArray(capacity_ - count_, buffer_ + count_);
    capacity_ = count_;
    if (capacity_ == 0) {
        buffer_ = nullptr;
    }
}

void AttArray::open() {
    if (diskBased == 0 || file == nullptr) {
        return;
    }
    std::fflush(file);
    if (::ftruncate(::fileno(file), 0) != 0) {
        failList(8502, std::to_string(attribute));
    }
    std::rewind(file);
    count_ = 0;
    stopReading();
}

void AttArray::close() {
    if (diskBased != 0 && file != nullptr) {
        std::fflush(file);
    }
}

void AttArray::toEnd() {
    if (reading_) {
        std::fseek(file, static_cast<long>(count_) * kSprintAttBytes, SEEK_SET);
        stopReading();
    }
}

void AttArray::writeRecord(const SprintAtt& r) {
    toEnd();
    std::int32_t id = r.rid;
    if (std::fwrite(&r.value, 4, 1, file) != 1 || std::fwrite(&id, 4, 1, file) != 1 ||
        std::fwrite(&r.cls, sizeof r.cls, 1, file) != 1) {
        treeMessage(-2, 8503, fileName.c_str());
        ZYRLAbort(-2);
    }
    ++count_;
}

void AttArray::poolGrow(long room, const SprintAtt& fill) {
    std::int64_t wanted = 2 * static_cast<std::int64_t>(capacity_);
    if (wanted < 20) {
        wanted = 20;
    }
    while (wanted - count_ < room) {
        wanted *= 2;
    }
    if (wanted > INT32_MAX) {
        ReportMemoryError();
    }
    long n = static_cast<long>(wanted);
    SprintAtt* fresh = findAttArray(n);
    for (long i = 0; i < capacity_; ++i) {
        fresh[i] = buffer_[i];
    }
    for (long i = capacity_; i < n; ++i) {
        fresh[i] = fill;
    }
    if (capacity_ > 0) {
        addAttArray(capacity_, buffer_);
    }
    buffer_ = fresh;
    capacity_ = static_cast<std::int32_t>(n);
}

void AttArray::insert(const SprintAtt& r) {
    if (diskBased != 0) {
        writeRecord(r);
        return;
    }
    if (count_ == capacity_) {
        poolGrow(0, InitAtt);
    }
    buffer_[count_++] = r;
}

void AttArray::insert(float v, long id) {
    if (diskBased != 0) {
        writeRecord(SprintAtt(v, static_cast<std::int32_t>(id), InitAtt.cls));
        return;
    }
    if (count_ == capacity_) {
        poolGrow(0, InitAtt);
    }
    buffer_[count_].value = v;
    buffer_[count_].rid = static_cast<std::int32_t>(id);
    ++count_;
}

void AttArray::insert(float v) {
    if (diskBased != 0) {
        writeRecord(SprintAtt(v, count_, InitAtt.cls));
        return;
    }
    if (count_ == capacity_) {
        poolGrow(0, InitAtt);
    }
    buffer_[count_++].value = v;
}

void AttArray::insert(const SprintAtt& r, long pos) {
    if (diskBased != 0) {
        std::string a = std::to_string(attribute);
        treeMessage(-2, 8515, a.c_str());
        ZYRLAbort(-2);
    }
    if (count_ == capacity_) {
        poolGrow(0, InitAtt);
    }
    if (pos < 0 || pos > count_) {
        pos = count_;
    }
    for (long i = count_; i > pos; --i) {
        buffer_[i] = buffer_[i - 1];
    }
    buffer_[pos] = r;
    ++count_;
}

void AttArray::grow(SprintAtt fill, long n) {
    if (diskBased != 0) {
        capacity_ = static_cast<std::int32_t>(n);
        return;
    }
    poolGrow(n, fill);
}

int AttArray::fill(ArrayIter<SprintAtt>* it, AttArray* target) {
    target->clear(-1);
    long position = 0;
    while (target->count() < target->capacity()) {
        SprintAtt* r = it->getNext();
        if (r == nullptr) {
            return 1;
        }
        if (target->hasRids == 0) {
            target->insert(r->value);
        } else if (hasRids != 0) {
            target->insert(*r);
        } else {
            target->insert(SprintAtt(r->value, static_cast<std::int32_t>(position), r->cls));
        }
        ++position;
    }
    return it->peek() == nullptr ? 1 : 0;
}

int AttArray::fill(AttArray* target) {
    ArrayIter<SprintAtt> it(*this);
    return fill(&it, target);
}

AttArray* AttArray::write() {
    auto* out = new AttArray(count_, attribute, 1, 1);
    ArrayIter<SprintAtt> it(*this);
    long position = 0;
    while (SprintAtt* r = it.getNext()) {
        SprintAtt e = *r;
        if (hasRids == 0) {
            e.rid = static_cast<std::int32_t>(position);
        }
        out->insert(e);
        ++position;
    }
    return out;
}

void AttArray::write(std::FILE* f) {
    ArrayIter<SprintAtt> it(*this);
    long position = 0;
    while (SprintAtt* r = it.getNext()) {
        std::int32_t id = hasRids != 0 ? r->rid : static_cast<std::int32_t>(position);
        if (std::fwrite(&r->value, 4, 1, f) != 1 || std::fwrite(&id, 4, 1, f) != 1 ||
            std::fwrite(&r->cls, sizeof r->cls, 1, f) != 1) {
            treeMessage(-2, 8508);
            ZYRLAbort(-2);
        }
        ++position;
    }
    count_ = 0;
}

long AttArray::clear(long n) {
    long removed = n >= 0 && n < count_ ? n : count_;
    count_ -= static_cast<std::int32_t>(removed);
    if (diskBased != 0 && file != nullptr) {
        std::fflush(file);
        // Entries past the count are never read again.
        if (::ftruncate(::fileno(file), static_cast<off_t>(count_) * kSprintAttBytes) != 0) {
            failList(8503, fileName);
        }
        std::fseek(file, static_cast<long>(count_) * kSprintAttBytes, SEEK_SET);
        stopReading();
    }
    return removed;
}

void AttArray::sort() {
    if (count_ == 0) {
        return;
    }
    if (diskBased != 0) {
        Sorter sorter(this, 1);
        sorter.sort(file);
        hasRids = 1;
        return;
    }
    qsort(0, count_ - 1);
}

// A value that is not a number never reaches the lists (it is invalid when
// read); should one come, it sorts after every number, so that the order
// stays a strict one and the sort stays within its range.
int AttArray::tupleCompare(const SprintAtt* a, const SprintAtt* b) {
    const bool aNan = std::isnan(a->value);
    const bool bNan = std::isnan(b->value);
    if (aNan || bNan) {
        return aNan == bNan ? 0 : (aNan ? 1 : -1);
    }
    if (a->value < b->value) {
        return -1;
    }
    return a->value == b->value ? 0 : 1;
}

void AttArray::swap(long i, long j) {
    SprintAtt t = buffer_[i];
    buffer_[i] = buffer_[j];
    buffer_[j] = t;
}

void AttArray::isort(long lo, long hi) {
    for (long k = lo + 1; k <= hi; ++k) {
        SprintAtt x = buffer_[k];
        long j = k - 1;
        while (j >= lo && tupleCompare(&buffer_[j], &x) > 0) {
            buffer_[j + 1] = buffer_[j];
            --j;
        }
        buffer_[j + 1] = x;
    }
}

void AttArray::qsort(long lo, long hi) {
    // Explicit stack of ranges: a sorted or equal-valued list of millions
    // of entries would recurse too deep.
    std::vector<std::pair<long, long>> ranges{{lo, hi}};
    while (!ranges.empty()) {
        auto [l, h] = ranges.back();
        ranges.pop_back();
        if (h - l < 10) {
            isort(l, h);
            continue;
        }
        long mid = (l + h) / 2;
        if (tupleCompare(&buffer_[l], &buffer_[mid]) > 0) {
            swap(l, mid);
        }
        if (tupleCompare(&buffer_[l], &buffer_[h]) > 0) {
            swap(l, h);
        }
        if (tupleCompare(&buffer_[mid], &buffer_[h]) > 0) {
            swap(mid, h);
        }
        SprintAtt pivot = buffer_[mid];
        swap(mid, h - 1);
        long i = l;
        long j = h - 1;
        for (;;) {
            while (tupleCompare(&buffer_[++i], &pivot) < 0) {
            }
            while (tupleCompare(&buffer_[--j], &pivot) > 0) {
            }
            if (i >= j) {
                break;
            }
            swap(i, j);
        }
        swap(i, h - 1);
        ranges.push_back({i + 1, h});
        ranges.push_back({l, i - 1});
    }
}

void AttArray::adoptFile(std::FILE* f, const std::string& name, long n) {
    file = f;
    fileName = name;
    count_ = static_cast<std::int32_t>(n);
    reading_ = true;
    readAt_ = -1;
}

ArrayIter<SprintAtt>::ArrayIter(Array<SprintAtt>& array)
    : end_(array.count()), list_(static_cast<AttArray*>(&array)) {}

SprintAtt* ArrayIter<SprintAtt>::getNext() {
    AttArray& a = *list_;
    if (a.diskBased != 0) {
        if (pos_ == 0) {
            if (a.readAt_ != 0) {
                if (!a.reading_) {
                    std::fflush(a.file);
                }
                std::fseek(a.file, 0, SEEK_SET);
                std::clearerr(a.file);
                a.readAt_ = 0;
            }
            a.fileDeletions = 0;
        }
        a.reading_ = true;
        if (pos_ >= end_) {
            canDelete_ = false;
            return nullptr;
        }
        // Where the read stops is not known until it is whole.
        const long at = a.readAt_;
        a.readAt_ = -1;
        if (std::fread(&a.current.value, 4, 1, a.file) != 1) {
            canDelete_ = false;
            return nullptr;
        }
        std::int32_t id = 0;
        if (a.hasRids != 0) {
            if (std::fread(&id, 4, 1, a.file) != 1) {
                treeMessage(-2, 8509, a.fileName.c_str(), "1");
                ZYRLAbort(-2);
            }
        } else {
            id = static_cast<std::int32_t>(pos_);
        }
        a.current.rid = id;
        if (std::fread(&a.current.cls, sizeof a.current.cls, 1, a.file) != 1) {
            treeMessage(-2, 8509, a.fileName.c_str(), "3");
            ZYRLAbort(-2);
        }
        a.readAt_ = at >= 0 && a.hasRids != 0 ? at + 1 : -1;
        ++pos_;
        canDelete_ = true;
        return &a.current;
    }
    if (pos_ >= end_) {
        if (deleted_ > 0) {
            end_ -= deleted_;
            a.count_ -= static_cast<std::int32_t>(deleted_);
            // The pass's deletions give the last slots back to the pool.
            a.capacity_ -= static_cast<std::int32_t>(deleted_);
            AttArray::addAttArray(deleted_, a.buffer_ + a.capacity_);
            if (a.capacity_ == 0) {
                a.buffer_ = nullptr;
            }
        }
        pos_ = end_;
        write_ = -1;
        deleted_ = 0;
        canDelete_ = false;
        return nullptr;
    }
    SprintAtt* slot = &a.buffer_[pos_];
    ++pos_;
    if (write_ != -1) {
        a.buffer_[write_] = *slot;
        slot = &a.buffer_[write_];
        ++write_;
    }
    canDelete_ = true;
    return slot;
}

int ArrayIter<SprintAtt>::getNext(SprintAtt& out) {
    SprintAtt* p = getNext();
    if (p == nullptr) {
        return 0;
    }
    out = *p;
    return 1;
}

void ArrayIter<SprintAtt>::deleteLast() {
    if (pos_ == 0 || !canDelete_) {
        return;
    }
    canDelete_ = false;
    if (list_->diskBased != 0) {
        ++list_->fileDeletions;
        return;
    }
    write_ = write_ == -1 ? pos_ - 1 : write_ - 1;
    ++deleted_;
}

int ArrayIter<SprintAtt>::seek(long i) {
    if (i < 0 || i >= end_) {
        return 0;
    }
    pos_ = i;
    write_ = -1;
    deleted_ = 0;
    canDelete_ = false;
    if (list_->diskBased != 0) {
        // Consecutive segments of a list are read one after the other: the
        // file is often at the entry already.
        if (list_->readAt_ != i) {
            // A stream that was read only keeps its buffer, and a seek
            // within it moves no file position.
            if (!list_->reading_) {
                std::fflush(list_->file);
            }
            std::fseek(list_->file, i * kSprintAttBytes, SEEK_SET);
            std::clearerr(list_->file);
            list_->readAt_ = i;
        }
        list_->reading_ = true;
    }
    return 1;
}

SprintAtt* ArrayIter<SprintAtt>::peek() {
    if (pos_ >= end_) {
        return nullptr;
    }
    return list_->diskBased != 0 ? &list_->current : &list_->buffer_[pos_];
}

} // namespace zyr::tree
