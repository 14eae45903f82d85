// The run of zyrprepfn: command line, parameter file, function choice,
// construction, execution and the final status record.
#ifndef ZYR_PREP_ZYRPENTRY_H
#define ZYR_PREP_ZYRPENTRY_H

#include <ostream>

struct ZYRPExit {
    int status;     // -1, -2 or the function's return code
    bool immediate; // end without exit handlers
};

ZYRPExit zyrprepRun(int argc, char** argv, std::ostream& err);

#endif
