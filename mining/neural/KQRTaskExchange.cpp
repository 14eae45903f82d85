// KQRTaskExchange: the networks' collective steps. This is the one file of
// the neural code that speaks to the message-passing library.
#include "mining/neural/KQRTaskExchange.h"

#include "kernel/base/ZYRDMPI.h"

#ifdef ZYR_MPI
#include <mpi.h>

#include <vector>
#endif

namespace KQRTaskExchange {

int numberOfTasks() {
    return ZYRDMPI::numberOfTasks();
}

#ifdef ZYR_MPI

void broadcast(double* values, long n) {
    if (n > 0) {
        MPI_Bcast(values, static_cast<int>(n), MPI_DOUBLE, 0, MPI_COMM_WORLD);
    }
}

void sum(double* values, long n) {
    if (n < 1) {
        return;
    }
    std::vector<double> total(static_cast<size_t>(n));
    MPI_Allreduce(values, total.data(), static_cast<int>(n), MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
    for (long k = 0; k < n; ++k) {
        values[k] = total[static_cast<size_t>(k)];
    }
}

std::int64_t sum(std::int64_t value) {
    std::int64_t total = 0;
    MPI_Allreduce(&value, &total, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
    return total;
}

int sum(int value) {
    int total = 0;
    MPI_Allreduce(&value, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
    return total;
}

int minimum(int value) {
    int low = 0;
    MPI_Allreduce(&value, &low, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    return low;
}

double maximum(double value) {
    double high = 0;
    MPI_Allreduce(&value, &high, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
    return high;
}

#else

void broadcast(double*, long) {}
void sum(double*, long) {}
std::int64_t sum(std::int64_t value) {
    return value;
}
int sum(int value) {
    return value;
}
int minimum(int value) {
    return value;
}
double maximum(double value) {
    return value;
}

#endif

} // namespace KQRTaskExchange
