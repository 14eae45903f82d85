// ParApriori: the settings of the parallel mining algorithm (count
// distribution) and the run's working-memory record. On a single task the
// exchanges of item numbers and statistics change nothing; with several
// tasks they go through the task network.
#ifndef ZYR_MINING_ASSOC_PARAPRIORI_H
#define ZYR_MINING_ASSOC_PARAPRIORI_H

#include "kernel/base/ZYRDMPI.h"
#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/passes/WorkingMem.h"
#include "mining/parallel/Timer.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ControlPar;
class Db;
class DbStat;

class ParApriori {
public:
    ParApriori() = delete;

    // Copies the algorithm, the timing switch and the temporary directory.
    static void init(const ControlPar& cp);
    // One numbering of the item texts on every task; nothing on one task.
    static void agreeOnGlobalHash(Db* db, DbStat* stat);
    // The statistics of the whole data; returns 1 (at once on one task).
    static int exchangeDbStats(Db& db, DbStat& stat);
    // Each of the item counts becomes its sum over the tasks (nothing on
    // one task).
    static void sumItemCounts(std::vector<Count>& counts);

    // A new working-memory record of limit bytes (null when limit < 1); it
    // replaces the previous one.
    static WorkingMem* allocMemory(int64_t limit);
    // Frees the working-memory record; its limit stays for _display.
    static void freeMemory();
    // The "Total memory" and "Initial Alg" lines of the parallel statistics.
    static void _display(std::ostream& out);

    static int _initAlg;
    static int _alg;
    static char _time;
    static std::optional<std::string> _space;
    static std::unique_ptr<WorkingMem> _workmem;
    // "ParApriori - generate candidates" (never run) and "ParApriori -
    // exchange data" (around the summations), made by init under -time.
    static Timer* _genT;
    static Timer* _exchangeT;

    // The agreement itself: replaces the table of db by the common one.
    static void exchangeItemHash(Db* db, int& n);
    // The free memory of the working-memory record, the smallest over the
    // tasks, so that every task takes the same decisions from it.
    static int64_t agreedFreeMem();

private:
    static int64_t lastLimit_;
};

// The reduction of two arrays of statistics records, element by element:
// sums of counts and of weighted averages, maxima of sizes, the range of
// times.
void zyrkMergeDbStat(void* in, void* inout, int* len, ZYRTaskRecord* type);

#endif
