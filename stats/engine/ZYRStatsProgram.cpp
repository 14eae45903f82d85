// ZYRStatsProgram: main of zyrstats. Methods 1 (factor analysis), 2
// (principal components), 5 (linear regression) and 6 (univariate curve
// fit) are computed here; 3 and 4 belong to other programs and are refused.
#include "stats/engine/ZYRStatsProgram.h"

#include "kernel/base/ZYRMsg.h"
#include "stats/engine/ZYRStFactorAnalysis.h"
#include "stats/engine/ZYRStLinearRegression.h"
#include "stats/engine/ZYRStOutputs.h"
#include "stats/engine/ZYRStPrinComAnalysis.h"
#include "stats/engine/ZYRStUnivariateCurve.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

const char* const Source = "zyrsstat";

const long RunSucceeded = 7401;

} // namespace

// The driver's parameters are read before any output begins. After ZYRStOutputs::begin, control
// always passes through finish, whether run succeeded or not.
int ZYRStatsProgram::main(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    if (argc < 3) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewArguments);
    }
    // The method is the word's leading digits, read in 64 bits: 2^32 + 1
    // names no method rather than method 1.
    long method = 0;
    if (argv[2] != nullptr) {
        errno = 0;
        // Trailing text is ignored, so "5abc" selects method 5. A word without leading digits
        // gives 0, which is refused below as unknown.
        method = std::strtol(argv[2], nullptr, 10);
        if (errno == ERANGE) {
            method = 0;
        }
    }
    if (method != 1 && method != 2 && method != 5 && method != 6) {
        // Methods 5 and 6 never get here, so the range 3 to 6 picks out just 3 and 4.
        long number = method >= 3 && method <= 6 ? ZYRStatTrace::cvMethodRefused
                                                 : ZYRStatTrace::cvUnknownMethod;
        return ZYRStatTrace::message(-2, number);
    }
    short rc = method == 1   ? ZYRStFactorAnalysis::readParameterFile(argc, argv)
               : method == 5 ? ZYRStLinearRegression::readParameterFile(argc, argv)
               : method == 6 ? ZYRStUnivariateCurve::readParameterFile(argc, argv)
                             : ZYRStPrinComAnalysis::readParameterFile(argc, argv);
    // This return comes before begin, so there is nothing to finish, and neither the closing
    // message nor the end line is produced.
    if (rc != 0) {
        return rc;
    }
    ZYRMsg::updateStatusProgress(0.1);
    ZYRStOutputs::begin();
    if (method == 1) {
        ZYRStFactorAnalysis::show();
        rc = ZYRStFactorAnalysis::run();
    } else if (method == 5) {
        ZYRStLinearRegression::show();
        rc = ZYRStLinearRegression::run();
    } else if (method == 6) {
        ZYRStUnivariateCurve::show();
        rc = ZYRStUnivariateCurve::run();
    } else {
        ZYRStPrinComAnalysis::show();
        rc = ZYRStPrinComAnalysis::run();
    }
    // finish receives the run's code and returns the one that counts from here on: it selects the
    // closing branch and becomes the exit status.
    rc = ZYRStOutputs::finish(rc);
    ZYRMsg::updateStatusProgress(1.0);
    if (rc == 0) {
        // The closing message reaches the last-message file even after warnings.
        ZYRMsg::cvSeverestReturnCode = 0;
        ZYRStatTrace::message(0, RunSucceeded);
    } else {
        ZYR_Component component = 0;
        long number = 0;
        const char* text = nullptr;
        // The failure has already been reported where it arose, and this only repeats the last
        // exception in the trace. A null text is replaced because a std::string cannot be appended
        // from a null pointer.
        if (ZYRMsg::getLastException(component, number, text)) {
            ZYRStatTrace::trace(Source, "Component :" + std::to_string(component) +
                                            " error id :" + std::to_string(number) +
                                            " message :" + (text != nullptr ? text : ""));
        }
    }
    ZYRStatTrace::trace(Source, "End statistic");
    return rc;
}
