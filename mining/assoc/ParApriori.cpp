// The parallel algorithm's settings and the working-memory record; the
// single-task bodies of the exchanges.
#include "mining/assoc/ParApriori.h"

#include "mining/assoc/ControlPar.h"

#include <ostream>

int ParApriori::_initAlg = 1;
int ParApriori::_alg = 1;
char ParApriori::_time = 0;
std::optional<std::string> ParApriori::_space;
std::unique_ptr<WorkingMem> ParApriori::_workmem;
int64_t ParApriori::lastLimit_ = 0;

void ParApriori::init(const ControlPar& cp) {
    _initAlg = cp.parAlg;
    _alg = cp.parAlg;
    _time = static_cast<char>(cp.time);
    _space = cp.spaceDir;
}

void ParApriori::agreeOnGlobalHash(Db*, DbStat*) {}

int ParApriori::exchangeDbStats(Db&, DbStat&) {
    return 1;
}

WorkingMem* ParApriori::allocMemory(int64_t limit) {
    _workmem.reset(limit >= 1 ? new WorkingMem(limit) : nullptr);
    if (_workmem) {
        lastLimit_ = limit;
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
