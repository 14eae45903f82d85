// Timer: the runtime's named, accumulating timer over wall-clock and CPU
// time. It is the association program's timer under the runtime's own name,
// so both print alike and there is one implementation to keep.
#ifndef ZYR_MINING_PARALLEL_TIMER_H
#define ZYR_MINING_PARALLEL_TIMER_H

#include "mining/parallel/ZYRKTimer.h"

using Timer = ZYRKTimer;

#endif
