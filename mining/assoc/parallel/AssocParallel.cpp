// The driver's steps of a run of several tasks.
#include "mining/assoc/parallel/AssocParallel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"
#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/TaskIds.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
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

// A task's ids travel in rounds of at most this many bytes a task.
constexpr int64_t kIdRoundBytes = int64_t{1} << 24;

// Every task: the smallest hash that two tasks hold, with the lowest two
// of them, among the ids of one round (the ids whose hash falls into it).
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

} // namespace

void assocCheckTaskIds() {
    if (ParAlg::_gsize <= 1) {
        return;
    }
    const bool byCustomer = TaskIds::byCustomer();
    const std::vector<std::pair<uint64_t, std::string>> ids = TaskIds::close();
    // The ids in rounds by their hash, so that no task holds more than a
    // round of every task's hashes at once.
    int64_t count = static_cast<int64_t>(ids.size());
    int64_t most = 0;
    ZYRDMPI::allreduce(&count, &most, 1, ZYRReduceOp::Max, ParAlg::_group);
    const int64_t perRound = kIdRoundBytes / static_cast<int64_t>(sizeof(uint64_t));
    const uint64_t rounds =
        static_cast<uint64_t>(std::max<int64_t>(1, (most + perRound - 1) / perRound));
    Shared found;
    for (uint64_t r = 0; r < rounds && found.first < 0; ++r) {
        std::vector<uint64_t> mine;
        for (const auto& id : ids) {
            if (id.first % rounds == r) {
                mine.push_back(id.first);
            }
        }
        found = sharedIn(mine);
    }
    if (found.first < 0) {
        return;
    }
    // The lower task names the id to all.
    std::string text;
    int32_t length = 0;
    if (ParAlg::_myrank == found.first) {
        auto at =
            std::lower_bound(ids.begin(), ids.end(), std::make_pair(found.hash, std::string()));
        text = at != ids.end() && at->first == found.hash ? at->second : std::string();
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
    assocCheckTaskIds();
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
void assocCheckTaskIds() {}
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
