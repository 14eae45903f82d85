// The driver's steps of a run of several tasks.
#include "mining/assoc/parallel/AssocParallel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"
#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/parallel/ParAlg.h"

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

void assocParallelStats(Db& db, std::unique_ptr<DbStat>& stat, const PatternPar& pp) {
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
        assocFatal(-2, 8040);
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
void assocParallelStats(Db&, std::unique_ptr<DbStat>&, const PatternPar&) {}
void assocParallelTimes(std::ostream&) {}
void assocParallelFinish(const ControlPar&) {}
void assocParallelApart() {}
bool assocEndsTogether() {
    return false;
}

#endif
