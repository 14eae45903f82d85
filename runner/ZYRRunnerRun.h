// Running a settings object, the runner's test modes, and the result that a
// run leaves in the mining base: found, and shown with its default browse
// format.
#ifndef ZYR_RUNNER_ZYRRUNNERRUN_H
#define ZYR_RUNNER_ZYRRUNNERRUN_H

#include "runner/ZYRRunnerOptions.h"

class ZYRResult;
class ZYRSequence;
class ZYRSettings;

// Runs the settings and waits for the end; the code went through
// zyrHandleException (context " Settings->start()").
short zyrRunSettings(ZYRSettings& settings);

// Modes 2 to 4: runs the settings unless the mode is 4, then exports its
// result into a new private file and has zyrCheckResult compare it with the
// check directory; a failed check ends the runner with status 2. A sequence
// in mode 2 or 4 is tested element by element.
void zyrTestSettings(ZYRSettings& settings, ZYRRunCheckMode mode);

// zyrTestSettings on every element of the sequence in order, enabled or
// not; nested sequences are expanded in turn.
void zyrTestSequence(ZYRSequence& sequence, ZYRRunCheckMode mode);

// The result named by the settings in the loaded mining base, or null.
ZYRResult* zyrGetFinalResult(ZYRSettings& settings);

// Shows the result with its default browse format: the first in key order,
// or the first whose menu text begins with "*". 1 when the result type has
// no browse format.
short zyrLaunchDefaultBrowser(ZYRResult& result);

#endif
