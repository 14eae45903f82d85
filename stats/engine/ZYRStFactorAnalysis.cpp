// ZYRStFactorAnalysis: reads the factor-analysis part of the parameter
// file, reports it, and runs training or application.
#include "stats/engine/ZYRStFactorAnalysis.h"

#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRUseMode.h"
#include "stats/engine/ZYRFAAlgorithmn.h"
#include "stats/engine/ZYRFAFunction.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"

#include <climits>
#include <iostream>
#include <memory>

namespace {

const char* const Source = "zyrssfac";

// The numbers up to InvalidAdditional go to ZYRStatTrace::message as message numbers. The last two
// are status phases for startRun and updateStatusPhase.
enum : long {
    EigenFailed = 7332,
    BadFactorCount = 7333,
    RotationNeedsTwo = 7334,
    TestMode = 7344,
    InvalidFile = 7345,
    InvalidSelected = 7346,
    InvalidTraining = 7347,
    InvalidAdditional = 7348,
    StartPhase = 7400,
    EndPhase = 7401
};

// Common way out of a failed reading. The reset comes first, so no half-read settings are left
// behind for show or run; strings and lists read so far must not be used after it. A null
// traceText skips the trace but not the message.
short invalid(long number, const char* traceText) {
    ZYRStFactorAnalysis::reset();
    if (traceText != nullptr) {
        ZYRStatTrace::trace(Source, traceText);
    }
    return ZYRStatTrace::message(-2, number);
}

// A mode outside the three gives null, on which show leaves out the whole line.
const char* useModeWord(int mode) {
    switch (mode) {
    case ZYR_USE_TRAINING:
        return "training";
    case ZYR_USE_TEST:
        return "test";
    case ZYR_USE_APPLICATION:
        return "application";
    default:
        return nullptr;
    }
}

// The code is joined straight to the text: "End of run: rc =" with -2 is traced as "End of run: rc
// =-2".
void endTrace(const char* text, short rc) {
    ZYRStatTrace::trace(Source, text + std::to_string(rc));
}

// Releases the list when it goes out of scope, so that every return of runApplicationMode, early
// or late, frees the trained names.
struct Names {
    ZYRArray<char*>* list = nullptr;
    ~Names() { ZYRMiningParameters::reinit(list); }
};

} // namespace

// The settings of one run: readParameterFile fills them, show prints them and run hands them on as
// arguments. The initial values here are repeated in reset, so a change to one has to be made in
// the other as well.
int ZYRStFactorAnalysis::ivUseMode = 0;
ZYRArray<char*>* ZYRStFactorAnalysis::pcvSelectedFields = nullptr;
ZYRArray<char*>* ZYRStFactorAnalysis::pcvAddOutputFields = nullptr;
char* ZYRStFactorAnalysis::pcvFactorFieldPrefix = nullptr;
char* ZYRStFactorAnalysis::pcvResultFile = nullptr;
char* ZYRStFactorAnalysis::pcvTrainingResultFile = nullptr;
ZYR_StDiagonalChange ZYRStFactorAnalysis::ivDiagonalChange = ZYR_ST_DIAGONAL_NONE;
ZYR_StHowNumberOfFactor ZYRStFactorAnalysis::ivHowNumberOfFactor = ZYR_ST_FACTORS_AUTOMATIC;
double ZYRStFactorAnalysis::rvPEV = 85.0;
long ZYRStFactorAnalysis::ivRetain = 0;
ZYR_StFactorRotation ZYRStFactorAnalysis::ivFactorRotation = ZYR_ST_ROTATION_NONE;
int ZYRStFactorAnalysis::ivFactorStructure = 0;

// Releases the owned strings and lists as well as setting the plain values back. It clears the
// kernel's parameters too, so it must not be called while a run still uses the data cursor or the
// output cursor.
void ZYRStFactorAnalysis::reset() {
    ZYRMiningParameters::reinitStaticVars();
    ivUseMode = 0;
    ZYRMiningParameters::reinit(pcvSelectedFields);
    ZYRMiningParameters::reinit(pcvAddOutputFields);
    ZYRMiningParameters::reinit(pcvFactorFieldPrefix);
    ZYRMiningParameters::reinit(pcvResultFile);
    ZYRMiningParameters::reinit(pcvTrainingResultFile);
    ivDiagonalChange = ZYR_ST_DIAGONAL_NONE;
    ivHowNumberOfFactor = ZYR_ST_FACTORS_AUTOMATIC;
    rvPEV = 85.0;
    ivRetain = 0;
    ivFactorRotation = ZYR_ST_ROTATION_NONE;
    ivFactorStructure = 0;
}

// Reads by position: use mode, selected fields, six numbers, result file, training result file
// (not for training), factor prefix and additional output fields. Nothing in the file names an
// item, so the order of the calls is the file format, and an item left out shifts all that follow.
short ZYRStFactorAnalysis::readParameterFile(long argc, char** argv) {
    std::istream* in = nullptr;
    short rc = ZYRStDriver::readCommon(argc, argv, in, Source, "FactorAnalysis", InvalidFile);
    if (rc != 0) {
        return rc;
    }
    const char* const badFile = "End of parameter reading: invalid parameter file";
    ZYRStDriver::readUseMode(*in, ivUseMode);
    // The two failures are told apart: code 1, an unreadable count, counts as a bad file, while
    // code 2, a missing name line, gets the message for the selected fields.
    int lrc = ZYRStDriver::readNames(*in, pcvSelectedFields);
    if (lrc == 1) {
        return invalid(InvalidFile, badFile);
    }
    if (lrc == 2) {
        return invalid(InvalidSelected, "End of parameter reading: invalid selected fields");
    }
    // The choices are read into longs, since readNumber fills a long, and reach the members only
    // when all six reads have succeeded. rvPEV and ivRetain are read straight into their members;
    // if a later item fails, invalid sets them back.
    long diagonal = 0;
    long rule = 0;
    long rotation = 0;
    long structure = 0;
    // The three choices have their lists (0 to 2): another value names no
    // method and is refused, never stored. The structure is a flag.
    if (ZYRStDriver::readNumber(*in, diagonal, "the diagonal change", 0, 2) != 0 ||
        ZYRStDriver::readNumber(*in, rule, "the rule for the number of factors", 0, 2) != 0 ||
        ZYRStDriver::readNumber(*in, rvPEV) != 0 || ZYRStDriver::readNumber(*in, ivRetain) != 0 ||
        ZYRStDriver::readNumber(*in, rotation, "the factor rotation", 0, 2) != 0 ||
        ZYRStDriver::readNumber(*in, structure, "the factor structure", INT_MIN, INT_MAX) != 0) {
        return invalid(InvalidFile, badFile);
    }
    // The casts cannot leave the lists, because the reads above refused whatever lies outside 0 to
    // 2. The structure was held within the range of an int for the same reason.
    ivDiagonalChange = static_cast<ZYR_StDiagonalChange>(diagonal);
    ivHowNumberOfFactor = static_cast<ZYR_StHowNumberOfFactor>(rule);
    ivFactorRotation = static_cast<ZYR_StFactorRotation>(rotation);
    ivFactorStructure = static_cast<int>(structure);
    // Extraction with >> stops before the line end after the last number. Passing over empty lines
    // here skips that rest, which would otherwise be taken for the name of the result file.
    if (ZYRStDriver::readLine(*in, pcvResultFile, 1) != 0) {
        return invalid(InvalidFile, badFile);
    }
    // A training file has no such line; reading one regardless would swallow the factor prefix and
    // shift the fields after it.
    if (ivUseMode == ZYR_USE_TEST || ivUseMode == ZYR_USE_APPLICATION) {
        // The line after the result file; an empty one names no file.
        if (ZYRStDriver::readLine(*in, pcvTrainingResultFile, 0) != 0 ||
            pcvTrainingResultFile[0] == '\0') {
            return invalid(InvalidTraining, nullptr);
        }
    }
    // Empty lines are not skipped, because an empty prefix is a valid setting; skipping it would
    // take the count of the additional fields as the prefix.
    if (ZYRStDriver::readLine(*in, pcvFactorFieldPrefix, 0) != 0) {
        return invalid(InvalidFile, badFile);
    }
    lrc = ZYRStDriver::readNames(*in, pcvAddOutputFields);
    if (lrc == 1) {
        return invalid(InvalidFile, badFile);
    }
    if (lrc == 2) {
        return invalid(InvalidAdditional,
                       "End of parameter reading: invalid addional output fields");
    }
    ZYRMiningParameters::completeOutputFields(pcvAddOutputFields);
    // Closed only after the last item is read; in points to the stream destroyed here and must not
    // be used below this line.
    ZYRStDriver::closeStream();
    ZYRStatTrace::trace(Source, "End of parameter reading: rc =0");
    return 0;
}

void ZYRStFactorAnalysis::show() {
    if (ZYRMsg::cvTraceLevel != 0) {
        ZYRMiningParameters::show();
    }
    std::cout << " \nFactor analysis parameters\n\n";
    if (const char* word = useModeWord(ivUseMode)) {
        std::cout << "Use mode: " << word << "\n";
    }
    ZYRStDriver::showNames("Selected Fields: ", pcvSelectedFields);
    static const char* const diagonalWords[] = {"No Change", "SMC", "MAR"};
    // The value serves as an index into the words, so their order must follow the numbers 0 to 2
    // of the parameter file. The test keeps a value outside the list from reading past the array.
    // The rule and the rotation below are handled alike.
    if (ivDiagonalChange >= 0 && ivDiagonalChange <= 2) {
        std::cout << "diagonal change: " << diagonalWords[ivDiagonalChange] << "\n";
    }
    static const char* const ruleWords[] = {"Automatic selection", "PEV", "RETAIN"};
    if (ivHowNumberOfFactor >= 0 && ivHowNumberOfFactor <= 2) {
        std::cout << "how the number of factor: " << ruleWords[ivHowNumberOfFactor] << "\n";
        // The figure is shown only with the rule that uses it: rvPEV for PEV, ivRetain for RETAIN,
        // and neither for the automatic selection.
        if (ivHowNumberOfFactor == ZYR_ST_FACTORS_PEV) {
            std::cout << "pev                     : " << rvPEV << "\n";
        } else if (ivHowNumberOfFactor == ZYR_ST_FACTORS_RETAIN) {
            std::cout << "retain                  : " << ivRetain << "\n";
        }
    }
    static const char* const rotationWords[] = {"No Rotation", "VRM", "QRM"};
    if (ivFactorRotation >= 0 && ivFactorRotation <= 2) {
        std::cout << "factor rotation: " << rotationWords[ivFactorRotation] << "\n";
    }
    std::cout << "show factor structure: " << (ivFactorStructure ? "Yes" : "No") << "\n";
    std::cout << "Result File Name: " << (pcvResultFile ? pcvResultFile : "") << "\n";
    if (pcvTrainingResultFile != nullptr) {
        std::cout << "Training result File Name: " << pcvTrainingResultFile << "\n";
    }
    if (pcvFactorFieldPrefix != nullptr && pcvFactorFieldPrefix[0] != '\0') {
        std::cout << "Factor field prefix: " << pcvFactorFieldPrefix << "\n";
    }
    ZYRStDriver::showAdditional(pcvAddOutputFields);
    std::cout.flush();
}

// Needs a successful readParameterFile before it, since the cursors and settings come from static
// members. The input may be null here; both modes test it themselves.
short ZYRStFactorAnalysis::run() {
    ZYRStDriver::startRun(StartPhase);
    ZYRDataSourceInput* input = ZYRMiningParameters::getDataCursor();
    ZYROutputCursor* output = ZYRMiningParameters::pcvOutputCursor;
    short rc;
    if (ivUseMode == ZYR_USE_TRAINING) {
        rc = runTrainingMode(input, output, pcvSelectedFields, pcvAddOutputFields, ivDiagonalChange,
                             ivHowNumberOfFactor, rvPEV, ivRetain, ivFactorRotation,
                             ivFactorStructure, pcvResultFile, pcvFactorFieldPrefix);
    } else if (ivUseMode == ZYR_USE_APPLICATION) {
        rc = runApplicationMode(input, output, pcvSelectedFields, pcvAddOutputFields,
                                ivFactorStructure, pcvTrainingResultFile, pcvFactorFieldPrefix);
    } else {
        // Test mode is accepted by the reader but ends here with message 7344, before the end
        // phase is set.
        return ZYRStatTrace::message(-2, TestMode);
    }
    // The end phase is set whether the mode succeeded or failed; only rc tells the two apart.
    ZYRMsg::updateStatusPhase(EndPhase, 1, 0.0);
    return rc;
}

// Takes the correlations through diagonal change, eigenvalues, number of factors, loadings,
// optional rotation and structure to the regression that gives the score coefficients. Each step
// adds its figures to result, which is saved once near the end, so an early return saves nothing.
short ZYRStFactorAnalysis::runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                           ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                           ZYR_StDiagonalChange diagonal,
                                           ZYR_StHowNumberOfFactor rule, double pev, long retain,
                                           ZYR_StFactorRotation rotation, int structure,
                                           char* resultFile, char* prefix) {
    ZYRStatTrace::trace(Source, "Run statistic");
    short rc = 0;
    // The constructor reports through rc, which is why rc is set to 0 before it. Only a negative
    // code ends the run.
    ZYRStatFactorAnalysisResult result(rc, resultFile, ZYR_USE_TRAINING);
    if (rc < 0) {
        ZYRStatTrace::trace(Source, std::string("End statistic - invalid result file:") +
                                        (resultFile ? resultFile : ""));
        return rc;
    }
    if (input == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    ZYRStatTrace::trace(Source, "Run statistic - calculate InputAnalysis");
    long n = 0;
    long records = 0;
    ZYRStMatrix r;
    ZYRStMatrix c;
    ZYRStMatrix w;
    ZYRStRVector means;
    // Fills the sizes and all the matrices in one call: r the correlations, c the covariances, and
    // the means. n is known only from here on, so everything sized by it is declared below.
    rc = ZYRStInput::correlationForRun(input, selected, Source, n, records, r, c, w, means);
    if (rc < 0) {
        return rc;
    }
    // The result holds the covariances.
    if (ZYRStInput::lostFigure() != nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvOutOfRange, ZYRStInput::lostFigure());
    }
    // A copy taken before the diagonal changes. The factors are extracted from the changed r,
    // while the regression further down needs the correlations as they were; moving this line
    // below the change would alter the scores.
    ZYRStMatrix r0(r);

    // Only the SMC way hands back a code that can stop the run. Without a change r goes on as it
    // is.
    if (diagonal == ZYR_ST_DIAGONAL_SMC) {
        rc = ZYRFAAlgorithmn::correlationBySMC(n, r);
        if (rc != 0) {
            endTrace("End of run: rc =", rc);
            return rc;
        }
    } else if (diagonal == ZYR_ST_DIAGONAL_MAR) {
        ZYRFAAlgorithmn::correlationByMAR(n, r);
    }
    ZYRStMatrix vectors(n, n);
    ZYRStRVector values(n);
    // Works on r after the diagonal change, so the eigenvalues and the vectors belong to the
    // changed matrix and not to r0.
    if (ZYRStMatrixOp::positiveEigenValues(r, n, vectors, values) != 0) {
        return ZYRStatTrace::message(-2, EigenFailed);
    }
    ZYRFAFunction::writeInputAnalysis(result, selected, n, diagonal, values, means, r, c);
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRStatTrace::trace(Source, "Run statistic - calculate FactorAnalysis");
    // Exactly one rule sets k; the automatic one also serves as the fallback for a value that is
    // neither PEV nor RETAIN.
    long k = 0;
    if (rule == ZYR_ST_FACTORS_PEV) {
        ZYRFAAlgorithmn::pevDetermineFactor(values, n, pev, k);
    } else if (rule == ZYR_ST_FACTORS_RETAIN) {
        ZYRFAAlgorithmn::retainDetermineFactor(values, n, retain, k);
    } else {
        ZYRFAAlgorithmn::autoDetermineFactor(values, n, k);
    }
    // ivRetain is read without a range, and a rule may find no factor, so k is tested before it
    // sizes anything. With n = 5, both 0 and 6 end here with message 7333.
    if (k > n || k < 1) {
        return ZYRStatTrace::message(-2, BadFactorCount);
    }
    ZYRStRVector pct(k);
    ZYRStRVector cum(k);
    ZYRFAAlgorithmn::variance(values, n, k, pct);
    // cum holds the running total of pct: shares of 50 and 30 give 50 and 80.
    double running = 0.0;
    for (long j = 0; j < k; ++j) {
        running += pct[j];
        cum[j] = running;
    }
    ZYRStMatrix a(n, k);
    ZYRStRVector h(n);
    ZYRFAAlgorithmn::factorMatrix(vectors, values, n, k, a, h);
    ZYRFAFunction::writeFactorStatistic(result, selected, prefix, n, k, h, pct, cum, vectors, a);
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRStMatrix ar(n, k);
    bool rotated = false;
    if (rotation != ZYR_ST_ROTATION_NONE) {
        ZYRStatTrace::trace(Source, "Run statistic - calculate FactorRotation");
        // Rotation turns factors against one another, so a single factor leaves nothing to turn. k
        // = 1 with a rotation asked for ends the run rather than going on unrotated.
        if (k < 2) {
            return ZYRStatTrace::message(-2, RotationNeedsTwo);
        }
        long iterations = 0;
        ZYRStRVector criteria;
        ZYRStRVector pv(k);
        ZYRStRVector hr(n);
        ZYRStRVector difference(n);
        ZYRFAAlgorithmn::rotatedFactorMatrix(a, h, n, k, rotation, iterations, criteria, ar, pv, hr,
                                             difference);
        ZYRFAFunction::writeFactorRotation(result, selected, prefix, n, k, rotation, h, hr,
                                           difference, pv, ar, iterations, criteria);
        rotated = true;
        ZYRMsg::incrementStatusProgress(0.1);
    }
    // A reference, not a copy: from here on the structure, the regression and so the scores use
    // the rotated loadings if there are any, else the plain ones. ar and a must therefore live on
    // to the end of the method.
    ZYRStMatrix& l = rotated ? ar : a;
    if (structure) {
        ZYRStatTrace::trace(Source, "Run statistic - calculate FactorStructure");
        ZYRStRVector loading;
        ZYRStRVector variableNumber;
        ZYRStMatrix s;
        // Takes the changed r along with the loadings, unlike the regression, which takes r0.
        ZYRFAAlgorithmn::structure(l, r, n, k, loading, variableNumber, s);
        ZYRFAFunction::writeFactorStructure(result, selected, n, loading, variableNumber, s);
        ZYRMsg::incrementStatusProgress(0.1);
    }

    ZYRStatTrace::trace(Source, "Run statistic - calculate FactorRegression");
    ZYRStMatrix b;
    // Does two things: it sets b, the coefficients that writeScores needs, and receives result to
    // add the regression to it. It must therefore come before the save.
    rc = ZYRFAAlgorithmn::regression(selected, prefix, l, r0, n, k, b, result);
    if (rc != 0) {
        endTrace("End of run: rc =", rc);
        return rc;
    }

    // Asked before the save, so that input with lost records leaves neither a saved result nor
    // scores.
    if (ZYRStInput::readsWhole() != 0) {
        endTrace("End of run: records lost, rc =", -2);
        return -2;
    }
    ZYRStatTrace::trace(Source, "Run statistic - save result");
    rc = result.save();
    if (rc != 0) {
        // The result class has reported the failure; no scores without a result.
        endTrace("End of run: rc =", rc);
        return rc;
    }
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRStatTrace::trace(Source, "Run statistic - write factor scores");
    // b, c and means depend on all the records, so the scores cannot be written while those are
    // being gathered; the same input is handed over again here.
    rc = ZYRFAAlgorithmn::writeScores(input, selected, additional, prefix, b, c, means, n, k,
                                      output, 1);
    endTrace("End of run: rc =", rc);
    return rc;
}

// Scores with stored figures alone: b, c, means, n and k all come from the training result, and
// nothing is estimated from the new records. The structure flag has no effect in this mode.
short ZYRStFactorAnalysis::runApplicationMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                              ZYRArray<char*>* selected,
                                              ZYRArray<char*>* additional, int /*structure*/,
                                              char* trainingResultFile, char* prefix) {
    ZYRStatTrace::trace(Source, "RunApp statistic");
    ZYRStatTrace::trace(Source, "RunApp statistic - read factor regression, covariance and mean");
    ZYRStMatrix b;
    ZYRStMatrix c;
    ZYRStRVector means;
    long n = 0;
    long k = 0;
    Names trained;
    short rc =
        ZYRFAFunction::readFactorRegression(trainingResultFile, b, c, means, n, k, trained.list);
    if (rc != 0) {
        endTrace("End of runApp: rc = ", rc);
        return rc;
    }
    // The selected fields are checked against the trained ones before the input is touched, so a
    // mismatch ends the run without any score written.
    rc = ZYRFAFunction::checkInputVariables(selected, trained.list);
    if (rc != 0) {
        endTrace("End of runApp: rc = ", rc);
        return rc;
    }
    if (input == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    ZYRStatTrace::trace(Source, "RunApp statistic - write factor scores");
    // Passes the trained names and not the selected ones, because b, c and means were read
    // together with that list and belong to its fields.
    rc = ZYRFAAlgorithmn::writeScores(input, trained.list, additional, prefix, b, c, means, n, k,
                                      output);
    endTrace("End of runApp: rc =", rc);
    return rc;
}
