// The runner's main flow after the command line: session set-up, the mining
// base, the settings object, the run or test, the final result and the save.
#ifndef ZYR_RUNNER_ZYRRUNNERMAIN_H
#define ZYR_RUNNER_ZYRRUNNERMAIN_H

#include "runner/ZYRRunnerOptions.h"

// The exit status: 0, 1 (settings not found) or 2. Ends the process itself
// on an error of the object model.
int zyrRunnerMain(ZYRRunnerOptions& options);

#endif
