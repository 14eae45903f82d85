// KQRTaskExchange: the few collective steps of the neural networks over the
// tasks of a run: broadcast from task 0, sums, a minimum and a maximum.
// In the serial build (and with one task) every step returns its input.
// Every task must make the same calls in the same order.
#ifndef ZYR_MINING_NEURAL_KQRTASKEXCHANGE_H
#define ZYR_MINING_NEURAL_KQRTASKEXCHANGE_H

#include <cstdint>

namespace KQRTaskExchange {

// True in the build whose tasks exchange (the MPI build).
bool parallelBuild();
int numberOfTasks();
// n doubles of task 0 replace those of every other task.
void broadcast(double* values, long n);
// Each of the n doubles becomes its sum over the tasks.
void sum(double* values, long n);
std::int64_t sum(std::int64_t value);
int sum(int value);
int minimum(int value);
double maximum(double value);

} // namespace KQRTaskExchange

#endif
