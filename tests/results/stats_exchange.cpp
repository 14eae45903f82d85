// stats_exchange: the MPI driver of the field-statistics exchange.
//
//   stats_exchange allgather|gather FIXTURES OUTDIR
//     Every task reads its partition FIXTURES/exchange.I<task> through the
//     statistics filter, exchanging the statistics after each pass with the
//     chosen pattern, and compares the text of the last merged statistics
//     with that of a run without exchange over the four partitions one
//     after another. The records are integers, and per task every bucket
//     holds one value, so that merged sums are exact.
//   stats_exchange switch FIXTURES OUTDIR
//     A "num" field with 15 distinct values on every task, 60 in all, is
//     continuous in the merged statistics of every task, after 2089.
//   stats_exchange fail FIXTURES OUTDIR
//     Task 1 exchanges statistics it has not completed: every task must see
//     the exchange fail (with both patterns); the exit code is then 3.
//
// Every task writes its messages to OUTDIR/msg.I<task>. The exit code is 0
// when every task passed.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/stats/ZYRFieldsStatistics.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

int cvTask = 0;
int cvTasks = 1;

// One task's report goes out in one write, so that the lines of several
// tasks do not mix in the launcher's output.
void report(const std::string& text) {
    const std::string line = "task " + std::to_string(cvTask) + text;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// The filter over flat-file records: C (cat), D (discr-num), A (cont, four
// buckets from 0 to 100) and S (cont, width 0.5 standard deviations).
std::unique_ptr<ZYRInStatisticsFilter> openFilter(const std::string& dataFile,
                                                  ZYR_CursorType type) {
    std::string par = "EXCHANGE\ndatatype UVXFILE\ndatafiles 1\n" + dataFile +
                      "\nrecllen 19\ndatafields 4\n"
                      "C\ncat single 1 1 5 \n\n"
                      "D\ndiscr-num single 1 7 9 \n"
                      "A\ncont single 1 11 14 nb-buckets 4 lowest-highest-limits 0 100\n"
                      "S\ncont single 1 16 19 bucket-width 0.5 width-unit stand-dev\n"
                      "computed-fields 0\nrecord-filter-disjunctions 0\n";
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream in(par);
    ZYRDataSourceInput* input = nullptr;
    if (ZYRDataCursorAux::createDataSourceInput(in, input, type) != 0) {
        delete input;
        return nullptr;
    }
    input->allValuesAreValid(0);
    auto filter = std::make_unique<ZYRInStatisticsFilter>(input);
    filter->setOwnsLowerInput(1);
    return filter;
}

// One exchange of the filter's statistics; null after a failure (the same
// on every task).
ZYRFieldsStatistics* exchange(ZYRInStatisticsFilter& filter, const std::string& pattern, int pass) {
    if (pattern == "allgather") {
        return filter.allgatherMergeStats(cvTask, cvTasks, pass);
    }
    const int root = 0;
    if (cvTask == root) {
        ZYRFieldsStatistics* merged = filter.gatherMergeStatsFromSlaves(root, cvTasks - 1, pass);
        if (merged == nullptr) {
            return nullptr;
        }
        short rc = filter.broadcastMergedStats(root, merged);
        if (rc < 0) {
            delete merged;
            return nullptr;
        }
        return merged;
    }
    if (filter.sendStatsToMaster(root) < 0) {
        return nullptr;
    }
    return filter.receiveMergedStats(root);
}

std::string statisticsText(const ZYRInStatisticsFilter& filter) {
    short rc = 0;
    ZYRFieldsStatistics s(rc, filter.continuousStatisticsFields(),
                          filter.discreteStatisticsFields());
    char* buffer = nullptr;
    long length = 0;
    if (rc < 0 || s.saveToBuffer(buffer, length) < 0 || buffer == nullptr) {
        return "";
    }
    std::string text(buffer);
    delete[] buffer;
    return text;
}

// Passes until the statistics are complete; with a pattern, an exchange
// after every pass, and `text` the text of the last merged statistics
// (without a pattern: of the fields' own statistics). 0 or -2.
short runPasses(ZYRInStatisticsFilter& filter, const std::string& pattern, std::string& text) {
    if (filter.open() != 0) {
        return -2;
    }
    for (int guard = 0; guard < 5; ++guard) {
        while (filter.getNextRecord()) {
        }
        filter.rewind();
        if (!pattern.empty()) {
            std::unique_ptr<ZYRFieldsStatistics> merged(
                exchange(filter, pattern, static_cast<int>(filter.getPassCounter())));
            if (!merged) {
                filter.close();
                return -2;
            }
            char* buffer = nullptr;
            long length = 0;
            text = merged->saveToBuffer(buffer, length) == 0 && buffer != nullptr ? buffer : "";
            delete[] buffer;
            short rc = filter.updateStatsFields(merged.get());
            if (rc < 0) {
                filter.close();
                return rc;
            }
        } else {
            text = statisticsText(filter);
        }
        // Every task goes on as long as one of them needs another pass.
        int done = pattern.empty() ? filter.isComplete()
                                   : ZYRDMPI::agreeStatus(filter.isComplete() ? 0 : -1) == 0;
        if (done) {
            filter.close();
            return 0;
        }
    }
    filter.close();
    return -2;
}

short compareWithSerial(const std::string& fixtures, const std::string& out,
                        const std::string& pattern) {
    auto mine = openFilter(fixtures + "/exchange", ZYR_CT_MAIN);
    std::string merged;
    if (!mine || runPasses(*mine, pattern, merged) != 0) {
        report(": the exchange failed\n");
        return -2;
    }

    // The same records without exchange: the partitions one after another.
    std::string all = out + "/exchange.all.I" + std::to_string(cvTask);
    {
        std::ofstream joined(all, std::ios::binary | std::ios::trunc);
        for (int t = 0; t < 4; ++t) {
            std::ifstream part(fixtures + "/exchange.I" + std::to_string(t), std::ios::binary);
            joined << part.rdbuf();
        }
    }
    auto serial = openFilter(all, ZYR_CT_AUXILIARY);
    std::string expected;
    if (!serial || runPasses(*serial, "", expected) != 0) {
        report(": the run without exchange failed\n");
        return -2;
    }
    if (merged.empty() || merged != expected) {
        report(": merged statistics differ\n--- merged\n" + merged + "--- expected\n" + expected);
        return -1;
    }
    return 0;
}

short switchToContinuous(const std::string& out) {
    ZYRNumericField x("X", ZYR_FT_NUMERIC, nullptr);
    x.ZYRField::initStatistics();
    for (int k = 0; k < 15; ++k) {
        x.setValue(cvTask * 15 + k);
        int switched = 0;
        x.updateDiscrStatistics(switched);
    }
    // Complete, but not yet decided between discrete and continuous.
    x.getDiscreteStatistics()->setComplete(1);
    ZYRArray<ZYRField*> discrete(nullptr, 1);
    discrete.addAsLast(&x);
    short rc = 0;
    ZYRFieldsStatistics own(rc, nullptr, &discrete);
    std::unique_ptr<ZYRFieldsStatistics> merged(
        ZYRFieldsStatistics::allgatherMergeStatsNew(&own, cvTask, cvTasks, 1));
    short result = 0;
    if (!merged || merged->numberOfContinuousFields() != 1 ||
        merged->numberOfDiscreteFields() != 0) {
        report(": X is not continuous in the merged statistics\n");
        result = -1;
    } else {
        const ZYRNumericField* mx = merged->getContinuousFields()->get(0);
        if (std::strcmp(mx->getName(), "X") != 0 || mx->getFieldType() != ZYR_FT_CONTINUOUS ||
            mx->getContinuousStatistics()->getValidValues() != 60 ||
            merged->getContinuousFlags()->numberOfElements() != 1) {
            report(": the merged X is wrong\n");
            result = -1;
        }
    }
    std::ifstream messages(out + "/msg.I" + std::to_string(cvTask));
    std::string line;
    bool reported = false;
    while (std::getline(messages, line)) {
        if (line.rfind("2089 ", 0) == 0 && line.find("X") != std::string::npos &&
            line.find("50") != std::string::npos) {
            reported = true;
        }
    }
    if (!reported) {
        report(": no message 2089 naming X and 50\n");
        result = -1;
    }
    return result;
}

// Task 1 exchanges before it has completed its statistics.
int failEverywhere(const std::string& fixtures) {
    int failures = 0;
    for (const char* pattern : {"allgather", "gather"}) {
        auto filter = openFilter(fixtures + "/exchange", ZYR_CT_MAIN);
        if (!filter || filter->open() != 0) {
            return -2;
        }
        while (filter->getNextRecord()) {
        }
        if (cvTask != 1) {
            filter->gatherStats();
        }
        ZYRFieldsStatistics* merged = exchange(*filter, pattern, 1);
        if (merged == nullptr) {
            report(std::string(": exchange failed (") + pattern + ")\n");
            ++failures;
        }
        delete merged;
        filter->close();
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    cvTask = ZYRDMPI::myTaskId();
    cvTasks = ZYRDMPI::numberOfTasks();
    if (argc != 4) {
        std::cerr << "usage: stats_exchange allgather|gather|switch|fail FIXTURES OUTDIR\n";
        ZYRDMPI::finalize();
        return 2;
    }
    std::string mode = argv[1];
    std::string fixtures = argv[2];
    std::string out = argv[3];
    std::string suffix = ".I" + std::to_string(cvTask);
    ZYRMsg::init(nullptr, (out + "/msg" + suffix).c_str(), (out + "/last" + suffix).c_str(), 0,
                 (out + "/trc" + suffix).c_str());

    int exitCode = 0;
    if (mode == "fail") {
        // Both patterns fail on every task; the run ends non-zero.
        exitCode = failEverywhere(fixtures) == 2 ? 3 : 1;
    } else {
        short rc =
            mode == "switch" ? switchToContinuous(out) : compareWithSerial(fixtures, out, mode);
        exitCode = ZYRDMPI::agreeStatus(rc) == 0 ? 0 : 1;
    }
    ZYRDMPI::finalize();
    return exitCode;
}
