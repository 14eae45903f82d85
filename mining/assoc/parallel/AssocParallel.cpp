// The driver's steps of a run of several tasks.
#include "mining/assoc/parallel/AssocParallel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"
#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/BinaryReader.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/TaskIds.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#ifdef ZYR_MPI

namespace {

bool endsTogether = false;

// Takes every character and keeps none: the stream of a task that writes
// no result stays good.
class SinkBuf : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

void assocParallelStart(int& argc, const char* const*& argv) {
    // The run frame edits the argument vector: it gets a copy of its own.
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    texts.assign(argv, argv + argc);
    args.clear();
    for (std::string& t : texts) {
        args.push_back(t.data());
    }
    args.push_back(nullptr);
    char** av = args.data();
    std::ostream* out = ParAlg::init(argc, av);
    if (out == nullptr) {
        std::cerr << "MPI cannot be started." << std::endl;
        std::exit(-2);
    }
    argv = av;
    output_stream = out;
    endsTogether = true;
}

bool assocEndsTogether() {
    return endsTogether;
}

bool assocCountsShared() {
    return ParApriori::_alg != 0 && ParAlg::_gsize > 1;
}

void assocParallelInit(const PatternPar& pp, const ControlPar& cp) {
    ParApriori::init(cp);
    if (ParAlg::_gsize > 1) {
        // Each task would write the same converted files, and the support
        // search has no sample of the whole data.
        if (cp.convertBase) {
            assocFatal(-1, 8039, "-convert");
        }
        if (pp.minSup == -0.01) {
            assocFatal(-1, 8039, "-sup -1");
        }
    }
}

void assocParallelApart() {
    endsTogether = false;
}

OptText assocTaskDataFile(const OptText& dataFile) {
    if (!dataFile) {
        return dataFile;
    }
    char* name = ZYRUFile::makeTaskFileName(dataFile->c_str(), ParAlg::_myrank);
    std::string taskName = name != nullptr ? name : *dataFile;
    delete[] name;
    return taskName;
}

bool assocOpensResultFile() {
    return ParAlg::_myrank == 0 && ParAlg::_outBase.empty();
}

short assocAgreeResult(short rc) {
    return ParAlg::_outBase.empty() ? ZYRDMPI::agreeStatus(rc) : rc;
}

void assocTaskResultStream() {
    static SinkBuf sink;
    static std::ostream none(&sink);
    if (ParAlg::_myrank != 0) {
        output_stream = &none;
    }
}

void assocTaskIdsOpen(const PatternPar& pp) {
    if (ParAlg::_gsize > 1) {
        TaskIds::open(pp.custSupport != 0);
    }
}

namespace {

// A task's hashes travel in rounds of at most this many a task.
constexpr std::size_t kIdRoundHashes = std::size_t{1} << 16;

// Every task: the smallest hash that two tasks hold, with the lowest two
// of them, among the hashes of one round (each task's ascending, each once).
struct Shared {
    uint64_t hash = 0;
    int first = -1;
    int second = -1;
};

Shared sharedIn(const std::vector<uint64_t>& mine) {
    const int n = ParAlg::_gsize;
    int bytes = static_cast<int>(mine.size() * sizeof(uint64_t));
    std::vector<int> counts(static_cast<std::size_t>(n));
    ZYRDMPI::allgather(&bytes, sizeof bytes, counts.data(), ParAlg::_group);
    std::vector<int> displs(static_cast<std::size_t>(n), 0);
    for (int k = 1; k < n; ++k) {
        displs[static_cast<std::size_t>(k)] =
            displs[static_cast<std::size_t>(k) - 1] + counts[static_cast<std::size_t>(k) - 1];
    }
    const int total = displs.back() + counts.back();
    std::vector<uint64_t> all(static_cast<std::size_t>(total) / sizeof(uint64_t));
    ZYRDMPI::allgatherv(mine.data(), bytes, all.data(), counts.data(), displs.data(),
                        ParAlg::_group);
    std::vector<std::pair<uint64_t, int>> owned;
    owned.reserve(all.size());
    for (int k = 0; k < n; ++k) {
        const std::size_t from = static_cast<std::size_t>(displs[static_cast<std::size_t>(k)]) / 8;
        const std::size_t to =
            from + static_cast<std::size_t>(counts[static_cast<std::size_t>(k)]) / 8;
        for (std::size_t i = from; i < to; ++i) {
            owned.emplace_back(all[i], k);
        }
    }
    std::sort(owned.begin(), owned.end());
    Shared found;
    for (std::size_t i = 1; i < owned.size(); ++i) {
        if (owned[i].first == owned[i - 1].first) {
            found.hash = owned[i].first;
            found.first = owned[i - 1].second;
            found.second = owned[i].second;
            break;
        }
    }
    return found;
}

// The hashes' order kept in a signed number, for the reductions.
int64_t ordered(uint64_t h) {
    return static_cast<int64_t>(h ^ (uint64_t{1} << 63));
}

// The text of the id with the hash, read again from this task's data: the
// check keeps no texts. Empty when the data no longer hold it. Every task
// calls it, and kernel input is read to its end: opening a table is a step
// of all tasks.
std::string idTextOf(Db& db, uint64_t hash) {
    if (db.cursor != nullptr) {
        AssocDataCursor* c = db.cursor;
        if (c->getState() != 3) {
            c->close();
        }
        if (c->open() != 0) {
            return std::string();
        }
        c->allValuesAreValid(0);
        const bool hasCustomer = c->hasCustomerField();
        std::string found;
        while (c->getNextRecord() == 1) {
            const char* item = nullptr;
            const char* transaction = nullptr;
            const char* customer = nullptr;
            if (c->getStringValue(AssocDataCursor::Item, item) == 0 ||
                c->getStringValue(AssocDataCursor::TransactionId, transaction) == 0 ||
                transaction == nullptr ||
                (hasCustomer && (c->getStringValue(AssocDataCursor::CustomerId, customer) == 0 ||
                                 customer == nullptr))) {
                continue;
            }
            const std::string cust = hasCustomer ? customer : "";
            const std::string text = TaskIds::idText(hasCustomer ? &cust : nullptr, transaction);
            if (found.empty() && TaskIds::hash(text) == hash) {
                found = text;
            }
        }
        c->close();
        return found;
    }
    BinaryReader in;
    if (!db.data_file || !in.open(*db.data_file)) {
        return std::string();
    }
    int32_t head[3];
    std::vector<char> items;
    while (in.readInt32s(head, 3)) {
        const std::string text = TaskIds::idText(head[0], head[1]);
        if (TaskIds::hash(text) == hash) {
            return text;
        }
        if (head[2] < 0 || 4 * static_cast<int64_t>(head[2]) > in.bytesLeft()) {
            break;
        }
        items.resize(4 * static_cast<std::size_t>(head[2]));
        if (!in.readBytes(items.data(), items.size())) {
            break;
        }
    }
    return std::string();
}

} // namespace

void assocCheckTaskIds(Db& db) {
    if (ParAlg::_gsize <= 1) {
        return;
    }
    const bool byCustomer = TaskIds::byCustomer();
    TaskIds::Hashes ids = TaskIds::close();
    // The hashes in rounds, in ascending order: each task takes at most a
    // round's worth of its next ones; the round ends at the least of the
    // last hashes that the full tasks took, so that every task sends all it
    // holds up to there and no task holds more than a round at once.
    std::vector<uint64_t> taken;
    taken.reserve(kIdRoundHashes);
    Shared found;
    for (;;) {
        uint64_t h = 0;
        while (taken.size() < kIdRoundHashes && ids.next(h)) {
            taken.push_back(h);
        }
        const bool full = taken.size() == kIdRoundHashes && ids.more();
        const int64_t last = full ? ordered(taken.back()) : INT64_MAX;
        const int64_t unread = ids.failed() ? 1 : 0;
        int64_t least = 0;
        int64_t anyUnread = 0;
        ZYRDMPI::allreduce(&last, &least, 1, ZYRReduceOp::Min, ParAlg::_group);
        ZYRDMPI::allreduce(&unread, &anyUnread, 1, ZYRReduceOp::Max, ParAlg::_group);
        if (anyUnread != 0) {
            endsTogether = true;
            assocFatal(-2, 8051);
        }
        auto end = taken.begin();
        while (end != taken.end() && (least == INT64_MAX || ordered(*end) <= least)) {
            ++end;
        }
        found = sharedIn(std::vector<uint64_t>(taken.begin(), end));
        taken.erase(taken.begin(), end);
        if (found.first >= 0 || least == INT64_MAX) {
            break;
        }
    }
    if (found.first < 0) {
        return;
    }
    // The lower task names the id to all.
    std::string text = idTextOf(db, found.hash);
    int32_t length = 0;
    if (ParAlg::_myrank == found.first) {
        if (text.empty()) {
            char hex[24];
            std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(found.hash));
            text = hex;
        }
        length = static_cast<int32_t>(text.size());
    }
    ZYRDMPI::broadcast(&length, sizeof length, found.first, ParAlg::_group);
    text.resize(static_cast<std::size_t>(length));
    ZYRDMPI::broadcast(text.data(), length, found.first, ParAlg::_group);
    const std::string first = std::to_string(found.first);
    const std::string second = std::to_string(found.second);
    // Every task gets here with the same finding: they end together.
    endsTogether = true;
    assocFatal(-1, byCustomer ? 8056 : 8057, text.c_str(), first.c_str(), second.c_str());
}

void assocParallelStats(Db& db, std::unique_ptr<DbStat>& stat, const PatternPar& pp) {
    assocCheckTaskIds(db);
    if (ParApriori::_alg == 0 || ParAlg::_gsize <= 1) {
        return;
    }
    ParApriori::agreeOnGlobalHash(&db, stat.get());
    db.recomputeTaxonomy();
    stat.reset();
    AprioriStat::pinfoMessageId = 8104;
    AprioriStat::updateProgressIndicator(0.5f);
    stat = std::make_unique<DbStat>(db, pp.custSupport != 0, pp.hashSize);
    ParApriori::exchangeDbStats(db, *stat);
}

void assocParallelTimes(std::ostream& out) {
    if (ParAlg::_myrank != 0) {
        return;
    }
    out << "\n/*--------------- Parallel Stats: -------------\n\n";
    ParAlg::_display(out);
    ParApriori::_display(out);
    out << "\n  --------------- Parallel Timers: ------------\n\n";
    ParAlg::displayTimes(out);
    out << "\n  ---------------------------------------------*/\n\n";
}

void assocParallelFinish(const ControlPar& cp) {
    output_stream = &std::cout;
    std::cout.flush();
    if (ParAlg::finish(cstr(cp.outFile)) == 0) {
        assocFatal(-2, 8040, cp.outFile ? cp.outFile->c_str() : "(standard output)");
    }
}

#else

void assocParallelStart(int&, const char* const*&) {}
void assocParallelInit(const PatternPar&, const ControlPar&) {}
OptText assocTaskDataFile(const OptText& dataFile) {
    return dataFile;
}
bool assocOpensResultFile() {
    return true;
}
short assocAgreeResult(short rc) {
    return rc;
}
void assocTaskResultStream() {}
void assocTaskIdsOpen(const PatternPar&) {}
void assocCheckTaskIds(Db&) {}
void assocParallelStats(Db&, std::unique_ptr<DbStat>&, const PatternPar&) {}
void assocParallelTimes(std::ostream&) {}
void assocParallelFinish(const ControlPar&) {}
void assocParallelApart() {}
bool assocEndsTogether() {
    return false;
}
bool assocCountsShared() {
    return false;
}

#endif
