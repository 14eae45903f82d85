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
#include <cstring>
#include <iostream>
#include <set>
#include <streambuf>
#include <string>
#include <tuple>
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

// Shared hashes gathered before their texts are compared: a reading of
// the data again for every round would cost a pass a round where crafted
// ids share hashes.
constexpr std::size_t kIdPendingHashes = std::size_t{1} << 12;

// Every task: each task's byte count of a gathering and where its bytes
// start in the whole.
struct GatherLayout {
    std::vector<int> counts;
    std::vector<int> displs;
    int total = 0;
};

GatherLayout gatherLayout(int bytes) {
    const int n = ParAlg::_gsize;
    GatherLayout layout;
    layout.counts.resize(static_cast<std::size_t>(n));
    ZYRDMPI::allgather(&bytes, sizeof bytes, layout.counts.data(), ParAlg::_group);
    layout.displs.assign(static_cast<std::size_t>(n), 0);
    for (std::size_t k = 1; k < layout.displs.size(); ++k) {
        layout.displs[k] = layout.displs[k - 1] + layout.counts[k - 1];
    }
    layout.total = layout.displs.back() + layout.counts.back();
    return layout;
}

// Every task: the hashes of one round that two or more tasks hold,
// ascending (each task's hashes ascending, each once); held gets those of
// them that this task holds.
std::vector<uint64_t> sharedIn(const std::vector<uint64_t>& mine, std::vector<uint64_t>& held) {
    int bytes = static_cast<int>(mine.size() * sizeof(uint64_t));
    const GatherLayout layout = gatherLayout(bytes);
    std::vector<uint64_t> all(static_cast<std::size_t>(layout.total) / sizeof(uint64_t));
    ZYRDMPI::allgatherv(mine.data(), bytes, all.data(), layout.counts.data(), layout.displs.data(),
                        ParAlg::_group);
    std::sort(all.begin(), all.end());
    std::vector<uint64_t> shared;
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i] == all[i - 1] && (shared.empty() || shared.back() != all[i])) {
            shared.push_back(all[i]);
        }
    }
    for (uint64_t h : shared) {
        if (std::binary_search(mine.begin(), mine.end(), h)) {
            held.push_back(h);
        }
    }
    return shared;
}

// The hashes' order kept in a signed number, for the reductions.
int64_t ordered(uint64_t h) {
    return static_cast<int64_t>(h ^ (uint64_t{1} << 63));
}

using IdTexts = std::set<std::pair<uint64_t, std::string>>;

// The texts of this task's ids whose hashes are among wanted (ascending),
// read again from this task's data: the check keeps no texts. Every task
// calls it, and kernel input is read to its end: opening a table is a step
// of all tasks.
IdTexts idTextsOf(Db& db, const std::vector<uint64_t>& wanted) {
    IdTexts found;
    auto keep = [&](const std::string& text) {
        const uint64_t h = TaskIds::hash(text);
        if (std::binary_search(wanted.begin(), wanted.end(), h)) {
            found.emplace(h, text);
        }
    };
    if (db.cursor != nullptr) {
        AssocDataCursor* c = db.cursor;
        if (c->getState() != 3) {
            c->close();
        }
        if (c->open() != 0) {
            return found;
        }
        c->allValuesAreValid(0);
        const bool hasCustomer = c->hasCustomerField();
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
            keep(TaskIds::idText(hasCustomer ? &cust : nullptr, transaction));
        }
        c->close();
        return found;
    }
    BinaryReader in;
    if (!db.data_file || !in.open(*db.data_file)) {
        return found;
    }
    int32_t head[3];
    std::vector<char> items;
    while (in.readInt32s(head, 3)) {
        keep(TaskIds::idText(head[0], head[1]));
        if (head[2] < 0 || 4 * static_cast<int64_t>(head[2]) > in.bytesLeft()) {
            break;
        }
        items.resize(4 * static_cast<std::size_t>(head[2]));
        if (!in.readBytes(items.data(), items.size())) {
            break;
        }
    }
    return found;
}

// Every task: the first id (by hash, then text) whose text lies on two
// tasks, with the lowest two of them. A hash that this task held but whose
// text its data no longer give counts as shared, named by the hash, since
// nothing then shows the id apart.
struct Shared {
    std::string text;
    int first = -1;
    int second = -1;
};

Shared confirmedIn(Db& db, const std::vector<uint64_t>& shared, const std::vector<uint64_t>& held) {
    const IdTexts texts = idTextsOf(db, shared);
    // This task's entries: hash, text length (-1: not found again), text.
    std::string mine;
    auto put = [&](const void* p, std::size_t n) { mine.append(static_cast<const char*>(p), n); };
    for (uint64_t h : held) {
        auto at = texts.lower_bound({h, std::string()});
        if (at == texts.end() || at->first != h) {
            const int32_t none = -1;
            put(&h, sizeof h);
            put(&none, sizeof none);
            continue;
        }
        for (; at != texts.end() && at->first == h; ++at) {
            const int32_t length = static_cast<int32_t>(at->second.size());
            put(&h, sizeof h);
            put(&length, sizeof length);
            put(at->second.data(), at->second.size());
        }
    }
    const int n = ParAlg::_gsize;
    int bytes = static_cast<int>(mine.size());
    const GatherLayout layout = gatherLayout(bytes);
    const std::vector<int>& counts = layout.counts;
    const std::vector<int>& displs = layout.displs;
    std::string all(static_cast<std::size_t>(layout.total), '\0');
    ZYRDMPI::allgatherv(mine.data(), bytes, all.data(), counts.data(), displs.data(),
                        ParAlg::_group);
    // (hash, not found again, text, task), in the order that names the first.
    std::vector<std::tuple<uint64_t, bool, std::string, int>> entries;
    for (int k = 0; k < n; ++k) {
        std::size_t at = static_cast<std::size_t>(displs[static_cast<std::size_t>(k)]);
        const std::size_t end = at + static_cast<std::size_t>(counts[static_cast<std::size_t>(k)]);
        while (at + sizeof(uint64_t) + sizeof(int32_t) <= end) {
            uint64_t h = 0;
            int32_t length = 0;
            std::memcpy(&h, all.data() + at, sizeof h);
            std::memcpy(&length, all.data() + at + sizeof h, sizeof length);
            at += sizeof h + sizeof length;
            std::string text;
            if (length > 0) {
                text.assign(all, at, static_cast<std::size_t>(length));
                at += static_cast<std::size_t>(length);
            }
            entries.emplace_back(h, length < 0, std::move(text), k);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // A hash not found again first, so that it is named before its
        // texts; tasks ascending within one text.
        if (std::get<0>(a) != std::get<0>(b)) {
            return std::get<0>(a) < std::get<0>(b);
        }
        if (std::get<1>(a) != std::get<1>(b)) {
            return std::get<1>(a);
        }
        if (std::get<2>(a) != std::get<2>(b)) {
            return std::get<2>(a) < std::get<2>(b);
        }
        return std::get<3>(a) < std::get<3>(b);
    });
    Shared found;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [h, lost, text, task] = entries[i];
        if (lost) {
            // The lowest other task that holds the hash.
            for (const auto& e : entries) {
                if (std::get<0>(e) == h && std::get<3>(e) != task) {
                    char hex[24];
                    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(h));
                    found.text = hex;
                    found.first = std::min(task, std::get<3>(e));
                    found.second = std::max(task, std::get<3>(e));
                    return found;
                }
            }
            continue;
        }
        if (i > 0 && std::get<0>(entries[i - 1]) == h && !std::get<1>(entries[i - 1]) &&
            std::get<2>(entries[i - 1]) == text) {
            found.text = text;
            found.first = std::get<3>(entries[i - 1]);
            found.second = task;
            return found;
        }
    }
    return found;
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
    // holds up to there and no task holds more than a round at once. A hash
    // on two tasks is only a hint: the ids' texts decide.
    std::vector<uint64_t> taken;
    taken.reserve(kIdRoundHashes);
    std::vector<uint64_t> shared;
    std::vector<uint64_t> held;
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
        const std::vector<uint64_t> more =
            sharedIn(std::vector<uint64_t>(taken.begin(), end), held);
        shared.insert(shared.end(), more.begin(), more.end());
        taken.erase(taken.begin(), end);
        // Every task has the same shared hashes, so all read again together.
        if (!shared.empty() && (shared.size() >= kIdPendingHashes || least == INT64_MAX)) {
            found = confirmedIn(db, shared, held);
            shared.clear();
            held.clear();
        }
        if (found.first >= 0 || least == INT64_MAX) {
            break;
        }
    }
    if (found.first < 0) {
        return;
    }
    const std::string first = std::to_string(found.first);
    const std::string second = std::to_string(found.second);
    // Every task gets here with the same finding: they end together.
    endsTogether = true;
    assocFatal(-1, byCustomer ? 8056 : 8057, found.text.c_str(), first.c_str(), second.c_str());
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
