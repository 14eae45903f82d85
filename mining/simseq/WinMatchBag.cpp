// WinMatchBag: buffering, sorted runs, their merge and the reading by pair
// of series. Run and sorted files hold 16-byte records in machine order:
// they are written and read by the same process.
#include "mining/simseq/WinMatchBag.h"

#include "mining/simseq/SimSeqRun.h"

#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>

namespace zyr::simseq {

// A value of 1 or less leaves the choice to fanIn(), which works it out from the open-file limit;
// a value above 1 is taken as it stands.
long WinMatchBag::mergeFanIn = 0;

// Both ids are compared before either start, although start1 comes before seqId2 in the record.
// This puts the matches of one pair of series side by side, which readGroup relies on: ids 1 and 2
// with start1 9 sort before ids 1 and 3 with start1 0.
bool keyLess(const WinMatch& a, const WinMatch& b) {
    if (a.seqId1 != b.seqId1) {
        return a.seqId1 < b.seqId1;
    }
    if (a.seqId2 != b.seqId2) {
        return a.seqId2 < b.seqId2;
    }
    if (a.start1 != b.start1) {
        return a.start1 < b.start1;
    }
    return a.start2 < b.start2;
}

namespace {

[[noreturn]] void bagFailure(const char* text, const std::string& name, long number,
                             const char* step) {
    std::cerr << text << name << "\n";
    std::cerr.flush();
    if (step != nullptr) {
        ZYRMsg::exception(-2, 2, number, name.c_str(), step);
    } else {
        ZYRMsg::exception(-2, 2, number);
    }
    // Keeps the promise of noreturn if ZYRMsg::exception comes back.
    std::exit(-2);
}

// Runs that one merge pass opens at most: what the open-file limit leaves
// after the files the process already holds.
long fanIn() {
    // A width of 1 must not get through: MwaySort would pass each run on alone and its list of
    // names would not get shorter.
    if (WinMatchBag::mergeFanIn > 1) {
        return WinMatchBag::mergeFanIn;
    }
    rlimit rl{};
    long limit = 1024;
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
        limit = static_cast<long>(rl.rlim_cur);
    }
    // A limit of 1024 gives 992 runs and a limit of 20 gives 2, since merging fewer than two runs
    // makes no progress. An unlimited or unreadable limit counts as 1024.
    return std::max(2L, std::min(1000L, limit - 32));
}

FILE* openScratch(const std::string& name) {
    int fd = createScratchFile(name);
    if (fd < 0) {
        return nullptr;
    }
    FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        // fdopen takes over the descriptor only on success, so it is closed here on failure.
        close(fd);
    }
    return f;
}

// One input run of a merge, read through a buffer of its own.
struct RunReader {
    // Opened and closed by mergeRuns; the reader does not close it itself.
    FILE* f = nullptr;
    std::vector<WinMatch> buf;
    std::size_t pos = 0;
    bool eof = false;

    void fill(std::size_t size) {
        buf.resize(size);
        std::size_t n = std::fread(buf.data(), sizeof(WinMatch), size, f);
        buf.resize(n);
        pos = 0;
        // A run whose length is an exact multiple of size needs one more, empty read to find its
        // end; pos and buf.size() are then both 0 and the merge passes the run over.
        if (n < size) {
            eof = true;
        }
    }
};

// Merges the named runs into out, equal keys in slot order.
void mergeRuns(const std::vector<std::string>& names, const std::string& out, long capacity) {
    FILE* o = openScratch(out);
    if (o == nullptr) {
        bagFailure("WinMatchBag::MwaySort: Error - Cannot open ", out, 8206, "3");
    }
    // The runs share the capacity: 1000 records over 8 runs give 125 each. A run gets at least one
    // record, however many runs there are.
    std::size_t bufSize =
        static_cast<std::size_t>(std::max(1L, capacity / static_cast<long>(names.size())));
    std::vector<RunReader> runs(names.size());
    for (std::size_t r = 0; r < names.size(); ++r) {
        runs[r].f = std::fopen(names[r].c_str(), "rb");
        if (runs[r].f == nullptr) {
            std::cerr << "WinMatchBag::MwaySort: Error - Cannot open " << names[r] << "\n";
            std::cerr.flush();
            ZYRMsg::exception(-2, 2, 8222);
            std::exit(-2);
        }
        runs[r].fill(bufSize);
    }
    while (true) {
        long best = -1;
        // Finds the smallest head record among the runs not used up. A later run wins only with a
        // strictly smaller key. best stays -1 when no run has a record left, which ends the merge.
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (runs[r].pos < runs[r].buf.size() &&
                (best < 0 || keyLess(runs[r].buf[runs[r].pos],
                                     runs[static_cast<std::size_t>(best)]
                                         .buf[runs[static_cast<std::size_t>(best)].pos]))) {
                best = static_cast<long>(r);
            }
        }
        if (best < 0) {
            break;
        }
        RunReader& rr = runs[static_cast<std::size_t>(best)];
        if (std::fwrite(&rr.buf[rr.pos], sizeof(WinMatch), 1, o) != 1 || std::ferror(o)) {
            bagFailure("WinMatchBag::MwaySort: Error while writing to ", out, 8207, "3");
        }
        ++rr.pos;
        if (rr.pos == rr.buf.size() && !rr.eof) {
            rr.fill(bufSize);
        }
    }
    for (RunReader& rr : runs) {
        std::fclose(rr.f);
    }
    // fclose writes out what is still buffered, so its result counts as that of a write. The input
    // runs are removed only after it succeeds.
    if (std::fclose(o) != 0) {
        bagFailure("WinMatchBag::MwaySort: Error while writing to ", out, 8207, "3");
    }
    for (const std::string& n : names) {
        std::remove(n.c_str());
    }
}

} // namespace

WinMatchBag::WinMatchBag(bool spillMode, long capacity)
    : capacity_(std::max(1L, capacity)), spillMode_(spillMode) {
    // The whole buffer, 16 bytes a record, is taken at once; count_ and not buffer_.size() tells
    // how much of it is in use.
    buffer_.resize(static_cast<std::size_t>(capacity_));
    prefix_ = tempName();
}

WinMatchBag::~WinMatchBag() = default;

void WinMatchBag::writeRun(const char* where, const char* step) {
    // The sort stops at count_, because records behind it do not belong to this run.
    std::sort(buffer_.begin(), buffer_.begin() + count_, keyLess);
    std::string name = runName(runCount_);
    FILE* f = openScratch(name);
    if (f == nullptr) {
        bagFailure((std::string(where) + ": Error - Cannot open ").c_str(), name, 8206, step);
    }
    if (std::fwrite(buffer_.data(), sizeof(WinMatch), static_cast<std::size_t>(count_), f) !=
            static_cast<std::size_t>(count_) ||
        std::ferror(f) || std::fclose(f) != 0) {
        bagFailure((std::string(where) + ": Error while writing to ").c_str(), name, 8207, step);
    }
    ++runCount_;
    count_ = 0;
    spilled_ = true;
}

void WinMatchBag::insert(const Data& a, const Data& b) {
    insert(a.seqId, a.position, b.seqId, b.position);
}

void WinMatchBag::insert(long seqA, long startA, long seqB, long startB) {
    // The buffer is emptied only when one more pair arrives, so it holds at least one pair after a
    // spill. total_ grows by whole buffers here and is complete only after finishSaveToDisk: with
    // capacity 10, 25 pairs give 10, then 20, then 25.
    if (count_ == capacity_) {
        total_ += count_;
        if (!spillMode_) {
            count_ = 0;
        } else {
            writeRun("WinMatchBag::insert", "2");
        }
    }
    // insert(7, 3, 4, 10) is stored as sequence 4 at start 10 and sequence 7 at start 3, so both
    // orders of the arguments give the same record.
    bool swap = seqB < seqA || (seqB == seqA && startB < startA);
    WinMatch& m = buffer_[static_cast<std::size_t>(count_++)];
    if (swap) {
        m = WinMatch{static_cast<std::int32_t>(seqB), static_cast<std::int32_t>(startB),
                     static_cast<std::int32_t>(seqA), static_cast<std::int32_t>(startA)};
    } else {
        m = WinMatch{static_cast<std::int32_t>(seqA), static_cast<std::int32_t>(startA),
                     static_cast<std::int32_t>(seqB), static_cast<std::int32_t>(startB)};
    }
}

// To be called once, after the last insert. Without a spill the pairs stay in memory for the
// iterator; after one, the rest becomes the last run, so that the merge finds all pairs in files.
void WinMatchBag::finishSaveToDisk() {
    total_ += count_;
    if (!spilled_) {
        return;
    }
    writeRun("WinMatchBag::finishSaveToDisk", "1");
}

void WinMatchBag::MwaySort() {
    // The runs' buffers together take no more room than the main buffer.
    std::vector<WinMatch>().swap(buffer_);
    std::vector<std::string> names;
    for (long i = 0; i < runCount_; ++i) {
        names.push_back(runName(i));
    }
    long width = fanIn();
    // Merged runs are numbered after the first ones. Five runs at width 2 become runs 5, 6 and 4,
    // then 7 and 4, which the last merge takes.
    long next = runCount_;
    while (static_cast<long>(names.size()) > width) {
        std::vector<std::string> merged;
        for (std::size_t i = 0; i < names.size(); i += static_cast<std::size_t>(width)) {
            std::size_t end = std::min(names.size(), i + static_cast<std::size_t>(width));
            std::vector<std::string> part(names.begin() + static_cast<long>(i),
                                          names.begin() + static_cast<long>(end));
            if (part.size() == 1) {
                merged.push_back(part[0]);
                continue;
            }
            std::string out = runName(next++);
            mergeRuns(part, out, capacity_);
            merged.push_back(out);
        }
        names.swap(merged);
    }
    mergeRuns(names, sortedName(), capacity_);
}

// finishSaveToDisk has to come first: for a spilled bag MwaySort frees the buffer, and pairs not
// yet in a run would be lost. The merge also removes the runs, so a spilled bag can be read by one
// iterator only.
WinMatchBagSeqPairIter::WinMatchBagSeqPairIter(WinMatchBag& bag) : bag_(bag) {
    fileMode_ = bag_.spilled_;
    if (!fileMode_) {
        std::sort(bag_.buffer_.begin(), bag_.buffer_.begin() + bag_.count_, keyLess);
        return;
    }
    bag_.MwaySort();
    sortedName_ = bag_.sortedName();
    in_ = std::fopen(sortedName_.c_str(), "rb");
    if (in_ == nullptr) {
        std::cerr << "WinMatchBagSeqPairIter::WinMatchBagSeqPairIter:Error - Cannot open "
                  << sortedName_ << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, 2, 8222);
        std::exit(-2);
    }
}

WinMatchBagSeqPairIter::~WinMatchBagSeqPairIter() {
    if (in_ != nullptr) {
        std::fclose(in_);
        std::remove(sortedName_.c_str());
    }
}

// The reading starts with one call of current and goes on with next until it returns false. In
// memory a group is the range from start_ up to, but without, end_ in the sorted buffer.
bool WinMatchBagSeqPairIter::readGroup(std::vector<WinMatch>& group, bool first) {
    group.clear();
    if (!fileMode_) {
        if (!first) {
            start_ = end_;
        }
        if (start_ >= bag_.count_) {
            return false;
        }
        const WinMatch& s = bag_.buffer_[static_cast<std::size_t>(start_)];
        end_ = start_;
        while (end_ < bag_.count_ &&
               bag_.buffer_[static_cast<std::size_t>(end_)].seqId1 == s.seqId1 &&
               bag_.buffer_[static_cast<std::size_t>(end_)].seqId2 == s.seqId2) {
            ++end_;
        }
        group.assign(bag_.buffer_.begin() + start_, bag_.buffer_.begin() + end_);
        return true;
    }
    WinMatch rec{};
    // In a file the end of a group shows only at the first record of the next one, which waits in
    // pending_ for the next call. No pending record after the first call means that the file is
    // used up.
    if (first || !havePending_) {
        if (!first || std::fread(&rec, sizeof rec, 1, in_) != 1) {
            return false;
        }
    } else {
        rec = pending_;
    }
    havePending_ = false;
    group.push_back(rec);
    WinMatch r{};
    while (std::fread(&r, sizeof r, 1, in_) == 1) {
        if (r.seqId1 != rec.seqId1 || r.seqId2 != rec.seqId2) {
            pending_ = r;
            havePending_ = true;
            break;
        }
        group.push_back(r);
    }
    start_ = 0;
    end_ = static_cast<long>(group.size());
    return true;
}

bool WinMatchBagSeqPairIter::current(std::vector<WinMatch>& group) {
    return readGroup(group, true);
}

bool WinMatchBagSeqPairIter::next(std::vector<WinMatch>& group) {
    return readGroup(group, false);
}

} // namespace zyr::simseq
