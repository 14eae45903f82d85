// KQRTaskExchange: the networks' collective steps, over the kernel's task
// network in the world of the run.
#include "mining/neural/KQRTaskExchange.h"

#include "kernel/base/ZYRDMPI.h"

namespace KQRTaskExchange {

bool parallelBuild() {
    return ZYRDMPI::isParallelBuild();
}

int numberOfTasks() {
    return ZYRDMPI::numberOfTasks();
}

void broadcast(double* values, long n) {
    // The kernel call counts bytes, so n is scaled by the size of a double. An n of 0 or less
    // makes no exchange, so the tasks must agree on n.
    if (n > 0) {
        ZYRDMPI::broadcast(values, n * static_cast<long>(sizeof(double)), 0);
    }
}

void sum(double* values, long n) {
    // Input and result are the same array: each task's own share is overwritten by the total.
    ZYRDMPI::allreduce(values, values, n, ZYRReduceOp::Sum);
}

std::int64_t sum(std::int64_t value) {
    std::int64_t total = 0;
    ZYRDMPI::allreduce(&value, &total, 1, ZYRReduceOp::Sum);
    return total;
}

int sum(int value) {
    std::int32_t total = 0;
    // The exchange works on 32-bit copies, so the total over the tasks must fit into 32 bits too.
    std::int32_t own = value;
    ZYRDMPI::allreduce(&own, &total, 1, ZYRReduceOp::Sum);
    return total;
}

int minimum(int value) {
    std::int32_t low = 0;
    std::int32_t own = value;
    ZYRDMPI::allreduce(&own, &low, 1, ZYRReduceOp::Min);
    return low;
}

double maximum(double value) {
    double high = 0;
    ZYRDMPI::allreduce(&value, &high, 1, ZYRReduceOp::Max);
    return high;
}

} // namespace KQRTaskExchange
