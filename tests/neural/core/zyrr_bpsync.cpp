// Test driver of the back-propagation network under several MPI tasks: two
// tasks with 5000 and 3000 records and batched updates end each epoch with
// the same weights, the short task joining the long task's updates from its
// end of epoch; per-record class factors keep them equal; networks of
// different sizes stop the run with message 4452; with -average (3 tasks),
// every exchange gives each task the mean of the tasks' networks, the same
// on every task after every exchange, for tasks of 0, 1 and many records.
//
// Usage: mpiexec -n 2 zyrr_bpsync [-mismatch]; mpiexec -n 3 zyrr_bpsync -average
// Each task writes its messages to bpsync.err.<task>. Exit 0 when every
// check holds.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::cerr << "task " << ZYRDMPI::myTaskId() << ": " << what << "\n";
    }
}

bool sameAsTaskZero(const double* values, long n) {
    std::vector<double> first(values, values + n);
    KQRTaskExchange::broadcast(first.data(), n);
    return n <= 0 || std::memcmp(first.data(), values, sizeof(double) * n) == 0;
}

// The same weights, thresholds and last changes on every task, to the bit.
bool sameOnAllTasks(BackPropNetwork& net) {
    int same = 1;
    for (KQRFloatBuffer* b :
         {&net.Weights1, &net.Weights2, &net.Weights3, &net.Weights4, &net.Threshold}) {
        same &= sameAsTaskZero(b->values, b->size) ? 1 : 0;
    }
    for (std::vector<double>* v :
         {&net.WgtDeltas1, &net.WgtDeltas2, &net.WgtDeltas3, &net.WgtDeltas4, &net.ThrDeltas}) {
        same &= sameAsTaskZero(v->data(), static_cast<long>(v->size())) ? 1 : 0;
    }
    return KQRTaskExchange::minimum(same) == 1;
}

// Record i of a task: three inputs and two class outputs, class (i + task) % 2.
void fillRecord(BackPropNetwork& net, long i) {
    const int task = ZYRDMPI::myTaskId();
    double* link = net.InputBufferLink.values;
    const double x = static_cast<double>((i * 7 + task * 3) % 101) / 100;
    link[0] = x;
    link[1] = 1 - x;
    link[2] = static_cast<double>(i % 13) / 12;
    const int cls = static_cast<int>((i + task) % 2);
    link[3] = cls == 0 ? 1 : 0;
    link[4] = cls == 1 ? 1 : 0;
}

// One training epoch over `records` synthetic records; the class of record
// i is (i + task) % 2. Returns how often endEpoch answered 99.
long epoch(BackPropNetwork& net, long records) {
    net.beginEpoch();
    for (long i = 0; i < records; ++i) {
        fillRecord(net, i);
        net.process();
    }
    long waits = 0;
    while (net.endEpoch() == 99) {
        ++waits;
    }
    return waits;
}

void trainedTogether(bool factors) {
    const int task = ZYRDMPI::myTaskId();
    BackPropNetwork net("Sync");
    net.setNetArchitecture(3, 4, 0, 0, 2, 0);
    check(sameOnAllTasks(net), "initial weights differ");
    net.EpochUpdates.value = 1;
    net.RecsPerUpdate.value = 2000;
    if (factors) {
        // Output 0 starts on for every record, so every record of class 1
        // is taken for class 0 and learns with the factor 2, and the last
        // records of the two tasks (classes 1 and 0) have different factors.
        net.Threshold.values[net.ivFirstOutput] = 2;
        net.Threshold.values[net.ivFirstOutput + 1] = -2;
        net.Tolerance.value = 0.2;
        net.setErrorFactor(1, 2);
    }
    const long records = task == 0 ? 5000 : 3000;
    const long waits = epoch(net, records);
    check(waits == (task == 0 ? 0 : 1), "endEpoch answered 99 " + std::to_string(waits) + " times");
    const double n = net.ivNumCorrect + net.ivNumIncorrect + net.ivNumUnknown;
    check(n == 8000, "N is " + std::to_string(n));
    check(sameOnAllTasks(net), factors ? "weights differ with class factors" : "weights differ");
    // A second epoch keeps them together.
    epoch(net, records);
    check(sameOnAllTasks(net), "weights differ after the second epoch");
}

void rateFloor() {
    BackPropNetwork net("Floor");
    net.setNetArchitecture(3, 4, 0, 0, 2, 0);
    net.EpochUpdates.value = 1;
    net.AdaptLearnRate.value = 1;
    net.LearnRate.value = 0.00005;
    epoch(net, 10);
    check(net.LearnRate.value == 0.001,
          "learning rate floor " + std::to_string(net.LearnRate.value));
}

// Output 0 starts on for every record, so every record of class 1 is taken
// for class 0 and learns with the factor 2: the tasks' last records have
// different factors.
void classFactors(BackPropNetwork& net) {
    net.Threshold.values[net.ivFirstOutput] = 2;
    net.Threshold.values[net.ivFirstOutput + 1] = -2;
    net.Tolerance.value = 0.2;
    net.setErrorFactor(1, 2);
}

// Tasks of 300, 200 and 0 records and no exchange within the epoch: the
// epoch's exchange gives every task the mean of the three networks.
void meanOfTasks() {
    const int task = ZYRDMPI::myTaskId();
    const long records = task == 0 ? 300 : task == 1 ? 200 : 0;
    BackPropNetwork net("Mean");
    net.setNetArchitecture(3, 4, 0, 0, 2, 0);
    classFactors(net);
    net.EpochUpdates.value = 1;
    net.RecsPerUpdate.value = 1000;
    net.beginEpoch();
    for (long i = 0; i < records; ++i) {
        fillRecord(net, i);
        net.process();
    }
    std::vector<double> mean(net.Weights1.values, net.Weights1.values + net.Weights1.size);
    KQRTaskExchange::sum(mean.data(), static_cast<long>(mean.size()));
    const long waits = [&] {
        long n = 0;
        while (net.endEpoch() == 99) {
            ++n;
        }
        return n;
    }();
    check(waits == 0, "endEpoch answered 99 " + std::to_string(waits) + " times");
    check(net.ivLastUpdateRecords == 500,
          "the exchange covered " + std::to_string(net.ivLastUpdateRecords));
    bool equal = true;
    for (size_t w = 0; w < mean.size(); ++w) {
        const double want = mean[w] / 3;
        equal = equal &&
                std::fabs(net.Weights1.values[w] - want) <= 1e-12 * std::max(1.0, std::fabs(want));
    }
    check(equal, "the exchange did not give the mean of the tasks' networks");
    check(sameOnAllTasks(net), "networks differ after the mean");
}

// Tasks of the given records with an exchange every 100 records a task and
// class factors: after every exchange, in the pass and at its end, every
// task holds the same network, and every task made the same exchanges.
void togetherAfterEveryExchange(const long (&counts)[3]) {
    const int task = ZYRDMPI::myTaskId();
    const long records = counts[task];
    BackPropNetwork net("Together");
    net.setNetArchitecture(3, 4, 0, 0, 2, 0);
    classFactors(net);
    net.EpochUpdates.value = 1;
    net.RecsPerUpdate.value = 100;
    const std::string what = std::to_string(counts[0]) + ", " + std::to_string(counts[1]) +
                             " and " + std::to_string(counts[2]) + " records: ";
    for (int pass = 0; pass < 2; ++pass) {
        const std::int64_t before = net.ivExchanges;
        long checks = 0;
        net.beginEpoch();
        for (long i = 0; i < records; ++i) {
            fillRecord(net, i);
            const std::int64_t made = net.ivExchanges;
            net.process();
            if (net.ivExchanges != made) {
                check(sameOnAllTasks(net), what + "networks differ after an exchange");
                ++checks;
            }
        }
        while (net.endEpoch() == 99) {
            check(sameOnAllTasks(net), what + "networks differ after an exchange");
            ++checks;
        }
        check(sameOnAllTasks(net), what + "networks differ at the end of the epoch");
        const long longest = std::max({counts[0], counts[1], counts[2]});
        const std::int64_t made = net.ivExchanges - before;
        check(made == longest / 100 + 1, what + std::to_string(made) + " exchanges");
        check(checks == longest / 100, what + std::to_string(checks) + " checks");
        const double n = net.ivNumCorrect + net.ivNumIncorrect + net.ivNumUnknown;
        check(n == counts[0] + counts[1] + counts[2], what + "N is " + std::to_string(n));
    }
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    const std::string tag = std::to_string(ZYRDMPI::myTaskId());
    ZYRMsg::init(nullptr, ("bpsync.err." + tag).c_str(), ("bpsync.lst." + tag).c_str(), 0,
                 ("bpsync.trc." + tag).c_str());
    ZYRRAgent agent("A"); // the framework's messages become kernel messages
    if (argc > 1 && std::strcmp(argv[1], "-mismatch") == 0) {
        // The weight matrices have the same sizes, the unit counts differ.
        BackPropNetwork net("Mismatch");
        if (ZYRDMPI::myTaskId() == 0) {
            net.setNetArchitecture(6, 2, 0, 0, 3, 0);
        } else {
            net.setNetArchitecture(4, 3, 0, 0, 2, 0);
        }
        net.EpochUpdates.value = 0;
        for (long i = 0; i < 10; ++i) {
            net.process();
        }
        std::cerr << "the size check let the run go on\n";
        ZYRDMPI::finalize();
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "-average") == 0) {
        meanOfTasks();
        togetherAfterEveryExchange({1, 0, 2500});
        togetherAfterEveryExchange({250, 2500, 2500});
    } else {
        trainedTogether(false);
        trainedTogether(true);
        rateFloor();
    }
    const int all = KQRTaskExchange::sum(failures);
    ZYRDMPI::finalize();
    return all == 0 ? 0 : 1;
}
