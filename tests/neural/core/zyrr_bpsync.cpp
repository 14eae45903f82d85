// Test driver of the back-propagation network under several MPI tasks: two
// tasks with 5000 and 3000 records and batched updates end each epoch with
// the same weights, the short task joining the long task's updates from its
// end of epoch; per-record class factors keep them equal; networks of
// different sizes stop the run with message 4452; with -mean, every update
// steps by the mean derivative of the records it covers.
//
// Usage: mpiexec -n 2 zyrr_bpsync [-mismatch | -mean]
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

// The same weights on every task, to the bit.
bool sameOnAllTasks(BackPropNetwork& net) {
    int same = 1;
    for (KQRFloatBuffer* b :
         {&net.Weights1, &net.Weights2, &net.Weights3, &net.Weights4, &net.Threshold}) {
        std::vector<double> first(b->values, b->values + b->size);
        KQRTaskExchange::broadcast(first.data(), b->size);
        if (b->size > 0 && std::memcmp(first.data(), b->values, sizeof(double) * b->size) != 0) {
            same = 0;
        }
    }
    return KQRTaskExchange::minimum(same) == 1;
}

// One training epoch over `records` synthetic records; the class of record
// i is (i + task) % 2. Returns how often endEpoch answered 99.
long epoch(BackPropNetwork& net, long records) {
    const int task = ZYRDMPI::myTaskId();
    net.beginEpoch();
    for (long i = 0; i < records; ++i) {
        double* link = net.InputBufferLink.values;
        const double x = static_cast<double>((i * 7 + task * 3) % 101) / 100;
        link[0] = x;
        link[1] = 1 - x;
        link[2] = static_cast<double>(i % 13) / 12;
        const int cls = static_cast<int>((i + task) % 2);
        link[3] = cls == 0 ? 1 : 0;
        link[4] = cls == 1 ? 1 : 0;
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
    check(net.LearnRate.value == 0.0001,
          "learning rate floor " + std::to_string(net.LearnRate.value));
}

// The step of an update is the learning rate times the mean derivative of
// the records it covers: two tasks of 300 and 200 records, one update at
// the end of the epoch over all 500; then updates every 120 records a task,
// whose last one covers the 60 records that the long task has left.
void meanStep() {
    const int task = ZYRDMPI::myTaskId();
    const long records = task == 0 ? 300 : 200;
    BackPropNetwork net("Mean");
    net.setNetArchitecture(3, 0, 0, 0, 2, 0);
    net.EpochUpdates.value = 1;
    net.RecsPerUpdate.value = 1000;
    net.Momentum.value = 0;
    net.LearnRate.value = 0.5;
    const std::vector<double> w0(net.Weights4.values, net.Weights4.values + net.Weights4.size);
    net.beginEpoch();
    for (long i = 0; i < records; ++i) {
        double* link = net.InputBufferLink.values;
        link[0] = static_cast<double>((i * 7 + task * 3) % 101) / 100;
        link[1] = 1 - link[0];
        link[2] = static_cast<double>(i % 13) / 12;
        link[3] = (i + task) % 2 == 0 ? 1 : 0;
        link[4] = 1 - link[3];
        net.process();
    }
    std::vector<double> g = net.WgtDeriv4;
    KQRTaskExchange::sum(g.data(), static_cast<long>(g.size()));
    while (net.endEpoch() == 99) {
    }
    check(net.ivLastUpdateRecords == 500,
          "the epoch's update covered " + std::to_string(net.ivLastUpdateRecords));
    bool mean = true;
    for (size_t w = 0; w < g.size(); ++w) {
        const double want = w0[w] + 0.5 * g[w] / 500;
        if (std::fabs(net.Weights4.values[w] - want) > 1e-12 * std::max(1.0, std::fabs(want))) {
            mean = false;
        }
    }
    check(mean, "the step is not the learning rate times the mean derivative");
    net.RecsPerUpdate.value = 120;
    const long waits = epoch(net, records);
    check(waits == (task == 0 ? 0 : 1), "endEpoch answered 99 " + std::to_string(waits) + " times");
    check(net.ivLastUpdateRecords == 60,
          "the last update covered " + std::to_string(net.ivLastUpdateRecords));
    check(sameOnAllTasks(net), "weights differ after updates of the mean");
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
    if (argc > 1 && std::strcmp(argv[1], "-mean") == 0) {
        meanStep();
    } else {
        trainedTogether(false);
        trainedTogether(true);
        rateFloor();
    }
    const int all = KQRTaskExchange::sum(failures);
    ZYRDMPI::finalize();
    return all == 0 ? 0 : 1;
}
