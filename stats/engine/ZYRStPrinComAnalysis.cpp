// ZYRStPrinComAnalysis: reads the principal-component part of the
// parameter file, reports it, and runs the analysis.
#include "stats/engine/ZYRStPrinComAnalysis.h"

#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRPRAlgorithmn.h"
#include "stats/engine/ZYRPRFunction.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/result/ZYRStatPrinComAnalysisResult.h"

#include <climits>
#include <iostream>

namespace {

// Reads the analysis settings into static fields, prints them and runs the analysis with them.
// readParameterFile has to come before show and run, which take their settings from those fields,
// and reset puts the fields back to their defaults. runTrainingMode gets its settings as
// arguments: it builds the matrices, decomposes the chosen one, saves the result and only then
// writes the scores. A step that fails ends the run with its code, so no later step works on
// incomplete figures.
const char* const Source = "zyrsspri";

enum : long {
    InvalidFile = 7364,
    InvalidSelected = 7365,
    InvalidAdditional = 7366,
    EigenFailed = 7367,
    StartPhase = 7410,
    EndPhase = 7411
};

// Drops the settings read so far before reporting, so a failed read leaves no half-filled set
// behind. A null traceText skips the trace line but not the message.
short invalid(long number, const char* traceText) {
    ZYRStPrinComAnalysis::reset();
    if (traceText != nullptr) {
        ZYRStatTrace::trace(Source, traceText);
    }
    return ZYRStatTrace::message(-2, number);
}

} // namespace

ZYRArray<char*>* ZYRStPrinComAnalysis::pcvSelectedFields = nullptr;
ZYRArray<char*>* ZYRStPrinComAnalysis::pcvAddOutputFields = nullptr;
char* ZYRStPrinComAnalysis::pcvPrincipalFieldPrefix = nullptr;
char* ZYRStPrinComAnalysis::pcvResultFile = nullptr;
ZYR_StPrinComFrom ZYRStPrinComAnalysis::ivPrinComFrom = ZYR_ST_PRINCOM_CORRELATION;

// Also runs when reading stops early, while the fields further on in the parameter file are still
// null.
void ZYRStPrinComAnalysis::reset() {
    ZYRMiningParameters::reinitStaticVars();
    ZYRMiningParameters::reinit(pcvSelectedFields);
    ZYRMiningParameters::reinit(pcvAddOutputFields);
    ZYRMiningParameters::reinit(pcvPrincipalFieldPrefix);
    ZYRMiningParameters::reinit(pcvResultFile);
    ivPrinComFrom = ZYR_ST_PRINCOM_CORRELATION;
}

short ZYRStPrinComAnalysis::readParameterFile(long argc, char** argv) {
    std::istream* in = nullptr;
    short rc = ZYRStDriver::readCommon(argc, argv, in, Source, "PrincipalComponent", InvalidFile);
    if (rc != 0) {
        return rc;
    }
    // The reads share one stream, so their order is the file format: selected names, matrix
    // number, result file, prefix, additional names. A code of 1 is reported as a bad file and 2
    // as bad names.
    int lrc = ZYRStDriver::readNames(*in, pcvSelectedFields);
    if (lrc == 1) {
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    if (lrc == 2) {
        return invalid(InvalidSelected, "End of parameter reading: invalid selected fields");
    }
    long from = 0;
    if (ZYRStDriver::readNumber(*in, from, "the matrix of the components", INT_MIN, INT_MAX) != 0) {
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    // Any number in the int range gets through here, even one that names no matrix;
    // runTrainingMode refuses such a value.
    ivPrinComFrom = static_cast<ZYR_StPrinComFrom>(from);
    if (ZYRStDriver::readLine(*in, pcvResultFile, 1) != 0 ||
        ZYRStDriver::readLine(*in, pcvPrincipalFieldPrefix, 0) != 0) {
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    lrc = ZYRStDriver::readNames(*in, pcvAddOutputFields);
    if (lrc == 1) {
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    if (lrc == 2) {
        return invalid(InvalidAdditional,
                       "End of parameter reading: invalid addional output fields");
    }
    ZYRMiningParameters::completeOutputFields(pcvAddOutputFields);
    ZYRStDriver::closeStream();
    ZYRStatTrace::trace(Source, "End of parameter reading: rc =0");
    return 0;
}

void ZYRStPrinComAnalysis::show() {
    if (ZYRMsg::cvTraceLevel != 0) {
        ZYRMiningParameters::show();
    }
    std::cout << " \nPrincipal Component Analysis\n\n";
    ZYRStDriver::showNames("Selected Fields            : ", pcvSelectedFields);
    // A value that is neither of the two prints no line.
    if (ivPrinComFrom == ZYR_ST_PRINCOM_CORRELATION) {
        std::cout << "calculate component from   : Correlation\n";
    } else if (ivPrinComFrom == ZYR_ST_PRINCOM_COVARIANCE) {
        std::cout << "calculate component from   : Covariance\n";
    }
    // Streaming a null char pointer is undefined, hence the empty string.
    std::cout << "Result File Name           : " << (pcvResultFile ? pcvResultFile : "") << "\n";
    if (pcvPrincipalFieldPrefix != nullptr && pcvPrincipalFieldPrefix[0] != '\0') {
        std::cout << "Principal field prefix: " << pcvPrincipalFieldPrefix << "\n";
    }
    ZYRStDriver::showAdditional(pcvAddOutputFields);
    std::cout.flush();
}

short ZYRStPrinComAnalysis::run() {
    ZYRStDriver::startRun(StartPhase);
    short rc =
        runTrainingMode(ZYRMiningParameters::getDataCursor(), ZYRMiningParameters::pcvOutputCursor,
                        pcvSelectedFields, pcvAddOutputFields, ivPrinComFrom, pcvResultFile,
                        pcvPrincipalFieldPrefix);
    // The end phase is reported whatever the outcome; rc carries the failure.
    ZYRMsg::updateStatusPhase(EndPhase, 1, 0.0);
    return rc;
}

short ZYRStPrinComAnalysis::runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                            ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                            ZYR_StPrinComFrom from, char* resultFile,
                                            char* prefix) {
    ZYRStatTrace::trace(Source, "Run statistic");
    short rc = 0;
    // The constructor sets rc, so an unusable result file ends the run before any data is read.
    ZYRStatPrinComAnalysisResult result(rc, resultFile, ZYR_USE_TRAINING);
    if (rc < 0) {
        ZYRStatTrace::trace(Source, std::string("End statistic - invalid result file:") +
                                        (resultFile ? resultFile : ""));
        return rc;
    }
    if (input == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    ZYRStatTrace::trace(Source, "Run statistic - calculate correlation matrix");
    long n = 0;
    long records = 0;
    ZYRStMatrix r;
    ZYRStMatrix c;
    ZYRStMatrix w;
    ZYRStRVector means;
    // Supplies n, the order of the matrices, so the vectors and values below can be sized only
    // after this call.
    rc = ZYRStInput::correlationForRun(input, selected, Source, n, records, r, c, w, means);
    if (rc < 0) {
        return rc;
    }

    ZYRStatTrace::trace(Source, "Run statistic - calculate eigenvalue");
    ZYRStMatrix vectors(n, n);
    ZYRStRVector values(n);
    long m = n;
    if (from != ZYR_ST_PRINCOM_CORRELATION && from != ZYR_ST_PRINCOM_COVARIANCE) {
        // Without a matrix there would be nothing to decompose; refused before
        // anything is saved.
        return ZYRStatTrace::message(-2, InvalidFile);
    }
    // Components of the covariances need them held.
    if (from == ZYR_ST_PRINCOM_COVARIANCE && ZYRStInput::lostFigure() != nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvOutOfRange, ZYRStInput::lostFigure());
    }
    // A reference, so the matrix decomposed is also the one passed to writeCorrelation below.
    ZYRStMatrix& matrix = from == ZYR_ST_PRINCOM_CORRELATION ? r : c;
    if (ZYRStMatrixOp::positiveEigenValues(matrix, n, vectors, values) != 0) {
        return ZYRStatTrace::message(-2, EigenFailed);
    }
    for (long j = 0; j < n; ++j) {
        // The comparison with 0.0 can be exact because positiveEigenValues sets eigenvalues that
        // are not positive to exactly 0. Values of 2.1, 0.9 and 0 give m = 2. The loops below use
        // the first m entries, which relies on the zeros standing last.
        if (values[j] == 0.0) {
            --m;
        }
    }
    ZYRPRFunction::writeCorrelation(result, from, n, m, selected, prefix, matrix);
    ZYRPRFunction::writeEigenvector(result, n, m, vectors);
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRStatTrace::trace(Source, "Run statistic - calculate attributes of principles");
    ZYRStRVector differences(m > 0 ? m : 0);
    ZYRStRVector proportions(m > 0 ? m : 0);
    ZYRStRVector cumulative(m > 0 ? m : 0);
    double total = 0.0;
    // If every eigenvalue is 0, m is 0 and neither loop runs, so total is never used as a divisor.
    for (long j = 0; j < m; ++j) {
        total += values[j];
    }
    double running = 0.0;
    for (long j = 0; j < m; ++j) {
        // Eigenvalues 2.0, 0.75 and 0.25 total 3.0. The differences are 1.25, 0.5 and 0.0, the
        // last having no successor; the proportions are about 0.667, 0.25 and 0.083, and the
        // cumulative ones about 0.667, 0.917 and 1.0.
        differences[j] = j + 1 < m ? values[j] - values[j + 1] : 0.0;
        proportions[j] = values[j] / total;
        running += proportions[j];
        cumulative[j] = running;
    }
    ZYRPRFunction::writeAttributes(result, m, values, differences, proportions, cumulative);

    // Checked before the save, so that figures from an incomplete read are not stored as a result.
    if (ZYRStInput::readsWhole() != 0) {
        return -2;
    }
    ZYRStatTrace::trace(Source, "Run statistic - save result");
    rc = result.save();
    // Any nonzero code stops here, whereas the checks after the constructor and the matrix step
    // stop only on negative ones.
    if (rc != 0) {
        // The result class has reported the failure; no scores without a result.
        ZYRStatTrace::trace(Source, "End of run: rc =" + std::to_string(rc));
        return rc;
    }
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRStatTrace::trace(Source, "Run statistic - write principal component scores");
    // The input is passed a second time, now with the eigenvectors and means, which are complete
    // only after the first pass. Both n and m go along, since m may be smaller than the number of
    // variables.
    rc = ZYRPRAlgorithmn::writeScores(input, selected, additional, prefix, from, vectors, c, w,
                                      means, n, m, records, output);
    ZYRStatTrace::trace(Source, "End of run: rc =" + std::to_string(rc));
    return rc;
}
