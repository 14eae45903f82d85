// The parallel algorithm's settings, the working-memory record, and the
// exchanges of item numbers and statistics between the tasks.
#include "mining/assoc/parallel/ParApriori.h"

#include "mining/assoc/ControlPar.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/ItemHashPoke.h"
#include "mining/assoc/parallel/HashExchange.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>

#include <ostream>

// Gives every task of a run the same item numbering, the same statistics and the same view of free
// memory, so that decisions taken from them agree. All state is static: init copies the settings
// and fetches the timers, while allocMemory and freeMemory replace and drop the memory record that
// the count exchange reads. The exchanges are collective, so the tasks must reach them in the same
// order. On one task the exchanges return before any traffic.
int ParApriori::_initAlg = 1;
int ParApriori::_alg = 1;
char ParApriori::_time = 0;
std::optional<std::string> ParApriori::_space;
std::unique_ptr<WorkingMem> ParApriori::_workmem;
// Kept apart from the record so that the limit can still be printed once the record is gone.
int64_t ParApriori::lastLimit_ = 0;

// Both timers stay null unless init runs with timing on, so users test for null first.
Timer* ParApriori::_genT = nullptr;
Timer* ParApriori::_exchangeT = nullptr;

void ParApriori::init(const ControlPar& cp) {
    _initAlg = cp.parAlg;
    _alg = cp.parAlg;
    _time = static_cast<char>(cp.time);
    _space = cp.spaceDir;
    if (_time) {
        _genT = ParAlg::getTimer("ParApriori - generate candidates", 0);
        _exchangeT = ParAlg::getTimer("ParApriori - exchange data", 0);
    }
}

// The maximum of the flags decides for all: with 1, 0, 0 every task enters the exchange, because
// one staying out would leave the others waiting in a collective call.
void ParApriori::agreeOnGlobalHash(Db* db, DbStat*) {
    if (ParAlg::_gsize <= 1) {
        return;
    }
    Timer* t = _time ? ParAlg::getTimer("ParApriori - agreeOnGlobalHash", 1) : nullptr;
    // Every task takes part, also one without an item table: binary input
    // brings its numbers with the data, and then no task has a table.
    int32_t have = db != nullptr && db->item_ht ? 1 : 0;
    int32_t any = 0;
    ZYRDMPI::allreduce(&have, &any, 1, ZYRReduceOp::Max, ParAlg::_group);
    if (any) {
        int n = 0;
        exchangeItemHash(db, n);
    }
    if (t != nullptr) {
        t->stop();
    }
}

// Numbers given before this call no longer hold afterwards. The count argument is ignored.
void ParApriori::exchangeItemHash(Db* db, int&) {
    int32_t texts = db->item_ht ? db->item_ht->nitems : 0;
    // Sized for twice an even share of this task's texts: 6000 texts on 4 tasks ask for 3000. The
    // product is formed in 64 bits because doubling could overflow 32.
    HashExchange ex(static_cast<int32_t>(2 * static_cast<int64_t>(texts) / ParAlg::_gsize));
    {
        ItemHashPoke walk(db->item_ht.get());
        int32_t number = 0;
        const char* text = nullptr;
        while (walk(number, text)) {
            if (number != 0 && text != nullptr) {
                ex.write(text);
            }
        }
    }
    // The walk's scope has closed by now, so nothing still points into the old table when it is
    // freed, before close builds the common one.
    db->item_ht.reset();
    ItemHash* common = nullptr;
    ex.close(common);
    db->set_ht(common);
}

namespace {

// The statistics record of the merge. The wire form is private to the job,
// whose tasks are of one kind.
struct StatRec {
    int64_t ntrans;
    int64_t ncust;
    int32_t nitem_slots;
    int32_t nitems;
    int32_t max_trans_size;
    int32_t min_time;
    int32_t max_time;
    // Totals travel instead of averages, since averages of tasks with different counts cannot be
    // added.
    double raw_items;
    double items;
    int64_t max_cust_size;
    double cust_trans;
};

} // namespace

// Folds each record of in into the same position of inout; sums and extremes let the records be
// combined in any grouping.
void zyrkMergeDbStat(void* in, void* inout, int* len, ZYRTaskRecord*) {
    const auto* a = static_cast<const StatRec*>(in);
    auto* b = static_cast<StatRec*>(inout);
    for (int i = 0; i < *len; ++i) {
        b[i].ntrans += a[i].ntrans;
        b[i].ncust += a[i].ncust;
        b[i].nitem_slots = std::max(b[i].nitem_slots, a[i].nitem_slots);
        b[i].nitems = std::max(b[i].nitems, a[i].nitems);
        b[i].max_trans_size = std::max(b[i].max_trans_size, a[i].max_trans_size);
        b[i].min_time = std::min(b[i].min_time, a[i].min_time);
        b[i].max_time = std::max(b[i].max_time, a[i].max_time);
        b[i].raw_items += a[i].raw_items;
        b[i].items += a[i].items;
        b[i].max_cust_size = std::max(b[i].max_cust_size, a[i].max_cust_size);
        b[i].cust_trans += a[i].cust_trans;
    }
}

namespace {

// Sums n counts over the tasks, running the exchange timer meanwhile.
void sumCounts(Count* counts, int64_t n) {
    // A timer that is already running belongs to a caller, so it is neither restarted nor stopped
    // here.
    Timer* t = ParApriori::_exchangeT;
    bool started = t != nullptr && !t->running();
    if (started) {
        t->run();
    }
    ZYRDMPI::allreduce(counts, counts, static_cast<long>(n), ZYRReduceOp::Sum, ParAlg::_group);
    if (started) {
        t->stop();
    }
}

} // namespace

// Entry i is added to entry i, so every task must pass a vector of the same length under the same
// numbering.
void ParApriori::sumItemCounts(std::vector<Count>& counts) {
    if (ParAlg::_gsize > 1 && !counts.empty()) {
        sumCounts(counts.data(), static_cast<int64_t>(counts.size()));
    }
}

int ParApriori::exchangeDbStats(Db&, DbStat& stat) {
    if (ParAlg::_gsize <= 1) {
        return 1;
    }
    Timer* t = _time ? ParAlg::getTimer("ParApriori - exchangeDbStats", 1) : nullptr;
    StatRec r{};
    r.ntrans = stat.ntrans;
    r.ncust = stat.ncust;
    r.nitem_slots = stat.nitem_slots;
    r.nitems = stat.nitems;
    r.max_trans_size = stat.max_trans_size;
    r.min_time = stat.min_time;
    r.max_time = stat.max_time;
    // For example, 100 transactions averaging 5 and 300 averaging 9 give 500 + 2700 = 3200, and
    // 3200 / 400 = 8, not the 7 of a plain mean.
    r.raw_items = stat.avg_raw_trans_size * static_cast<double>(stat.ntrans);
    r.items = stat.avg_trans_size * static_cast<double>(stat.ntrans);
    r.max_cust_size = stat.max_cust_size;
    r.cust_trans = stat.avg_cust_size * static_cast<double>(stat.ncust);
    StatRec m{};
    ZYRDMPI::allreduceRecord(&r, &m, sizeof(StatRec), 1, &zyrkMergeDbStat, true, ParAlg::_group);

    stat.ntrans = m.ntrans;
    stat.ncust = m.ncust;
    stat.ntrans_total = m.ntrans;
    stat.ncust_total = m.ncust;
    // The merged slot count is not copied here, because its difference from the task's own decides
    // below whether the arrays are resized.
    stat.nitems = m.nitems;
    stat.max_trans_size = m.max_trans_size;
    stat.min_time = m.min_time;
    stat.max_time = m.max_time;
    double nt = static_cast<double>(m.ntrans);
    // With no transactions at all the average is set to 1, which avoids dividing zero by zero.
    stat.avg_raw_trans_size = m.ntrans == 0 ? 1.0 : m.raw_items / nt;
    stat.avg_trans_size = m.ntrans == 0 ? 1.0 : m.items / nt;
    stat.max_cust_size = m.max_cust_size;
    stat.avg_cust_size = m.ncust == 0 ? 1.0 : m.cust_trans / static_cast<double>(m.ncust);

    // The item counts at the common length (new entries 0), summed; the
    // transaction counts per item stay the task's own.
    if (m.nitem_slots != stat.nitem_slots) {
        // The merged length is a maximum, so this can only lengthen the arrays.
        stat.resizeArrays(m.nitem_slots);
    }
    if (stat.nitem_slots > 0) {
        sumCounts(stat.item_count.data(), stat.nitem_slots);
    }
    // Each task admitted pairs by its own buckets otherwise, and the count
    // exchange would pair unrelated candidates.
    int32_t hashSize = stat.hash_size;
    int32_t maxHash = 0;
    ZYRDMPI::allreduce(&hashSize, &maxHash, 1, ZYRReduceOp::Max, ParAlg::_group);
    if (maxHash > 0 && maxHash == hashSize) {
        // Buckets are added by position, which requires one hash_size on all tasks, or zero on
        // all.
        sumCounts(stat.hash_counts.data(), hashSize);
    }
    // Comes after the summations, so it works on the counts of the whole data.
    stat.trim();
    if (t != nullptr) {
        t->stop();
    }
    return 1;
}

// Collective when a record exists. The 0 returned without one is no budget: ParCount tests for the
// record first, as 0 would mean batches of one candidate.
int64_t ParApriori::agreedFreeMem() {
    if (!_workmem) {
        return 0;
    }
    _workmem->agree();
    return _workmem->freeMem();
}

// The record stays owned here; the returned pointer is good until the next allocMemory or
// freeMemory. A limit below 1 drops the old record but leaves the remembered limit unchanged.
WorkingMem* ParApriori::allocMemory(int64_t limit) {
    _workmem.reset(limit >= 1 ? new WorkingMem(limit) : nullptr);
    if (_workmem) {
        lastLimit_ = limit;
        // A pass starts: the tasks agree on their free memory.
        _workmem->agree();
    }
    return _workmem.get();
}

void ParApriori::freeMemory() {
    _workmem.reset();
}

void ParApriori::_display(std::ostream& out) {
    out << "\t     Total memory: " << lastLimit_ << "\n";
    out << "\t      Initial Alg: "
        << "Count\n";
}
