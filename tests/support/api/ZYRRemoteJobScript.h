// The scripted stand-in of ZYRRemoteJob: until the job client lands, the API
// tests link a job class that runs nothing. A test sets a script of what
// start reports (its result, the final state, the exit code, an error text)
// and what the "job" leaves behind (a result file), and reads back what the
// jobs were created with.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRREMOTEJOBSCRIPT_H
#define ZYR_TESTS_SUPPORT_API_ZYRREMOTEJOBSCRIPT_H

#include "api/core/ZYRJobState.h"

#include <string>

struct ZYRTestJobScript {
    // What the constructor returns for a non-empty program (an empty one
    // always gives 230).
    int constructResult = 0;
    // What start returns; the error text is handed back with it.
    int startResult = 0;
    std::string errorText;
    // Final state and exit code of a waiting start.
    ZYR_JobState state = ZYR_JobExited;
    int exitCode = 0;
    // When set, start writes resultText into the file named by a
    // blank-separated word of the parameters, as a probe would.
    bool writeResult = false;
    std::string resultText;
    // The word of the parameters that names the result file: 0 the last,
    // N the N-th (from 1).
    int resultWord = 0;
    // When set, start writes it into the file that the first line of the
    // result file names (the message file of the partition count).
    std::string messageText;
};

struct ZYRTestJobRecord {
    std::string host;
    std::string program;
    std::string parameters;
    long noWait = 0;
    long processes = 0;
    // Whether the result file named by the parameters existed when the job
    // started.
    bool resultFileExisted = false;
    // The result file's content and permission bits when the job started.
    std::string resultFileText;
    unsigned resultFileMode = 0;
};

// Replaces the script and forgets the jobs seen so far.
void zyrTestSetJobScript(const ZYRTestJobScript& script);
// Jobs constructed and destroyed since the script was set.
long zyrTestJobsCreated();
long zyrTestJobsDestroyed();
// Of those, the jobs destroyed with their clean-up flag set (which the real
// class would clean up on the server).
long zyrTestJobsCleanedUp();
// The last job constructed (empty when none).
ZYRTestJobRecord zyrTestLastJob();

#endif
