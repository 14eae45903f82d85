// ZYRStLinearRegression: the linear-regression part of the parameter file,
// the algorithm option, the settings report, and the order of the steps of
// a training or application run.
#include "stats/engine/ZYRStLinearRegression.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRLIEquation.h"
#include "stats/engine/ZYRSPAlgorithmn.h"
#include "stats/engine/ZYRSPFunction.h"
#include "stats/engine/ZYRSPRegression.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStatCmdOptions.h"
#include "stats/engine/ZYRStatDurbinWatson.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// Reads the regression part of a parameter file into static settings, lets one command option
// choose the kind of model, prints the settings and then trains or applies a model.
// readParameterFile has to come before show and run, which read the statics it fills. Training
// goes from the regression over the predictions to a saved result and, with an output cursor, to
// written predictions. Application reads the saved table back, checks the selected fields against
// it and writes predictions. Errors end as a negative return code with a message, and reset puts
// the statics back to their defaults.
const char* const Source = "zyrsslin";

enum : long {
    OptionEcho = 2099,
    ResultNotSaved = 2023,
    LagNegative = 7241,
    InvalidFile = 7266,
    InvalidSelected = 7267,
    InvalidTrainingResult = 7268,
    InvalidAdditional = 7269,
    NoTestMode = 7270,
    StartPhase = 7420,
    EndPhase = 7421
};

// Replaced at the start of each read and released at the end of a successful one.
std::unique_ptr<std::ifstream> cvStream;

void trace(const std::string& text) {
    ZYRStatTrace::trace(Source, text);
}

// Clears the settings before it reports, so no half-read set is left behind. A null traceText
// leaves out the trace but not the message.
short invalid(long number, const char* traceText) {
    ZYRStLinearRegression::reset();
    if (traceText != nullptr) {
        trace(traceText);
    }
    return ZYRStatTrace::message(-2, number);
}

// A line as the reader gives it: skipEmpty 1 for a name line, 0 for a line
// taken as it stands. 0, or 1 at the end of the input.
int readLine(std::istream& in, char*& text, int skipEmpty) {
    // The target is reinitialised before the read, so a pointer that still holds an earlier string
    // can be passed in.
    ZYRMiningParameters::reinit(text);
    return ZYRBuffer::getLine(in, text, skipEmpty, 1) != 0 ? 1 : 0;
}

// One line with its blanks.
int readWholeLine(std::istream& in, char*& text) {
    ZYRMiningParameters::reinit(text);
    return ZYRBuffer::getWholeLine(in, text, 0) != 0 ? 1 : 0;
}

// A count on a name line, then that many name lines (whole lines with
// wholeLines) into a new list; discardFirst reads the first as a whole line
// and drops it.
int readList(std::istream& in, ZYRArray<char*>*& list, int wholeLines, int discardFirst) {
    ZYRMiningParameters::reinit(list);
    char* line = nullptr;
    if (readLine(in, line, 1) != 0) {
        delete[] line;
        return 1;
    }
    long count = 0;
    std::string countText = zyrStrip(line);
    // A count of 0 is accepted and gives an empty list; a negative one is treated like text that
    // is no number.
    if (!zyrParseInteger(countText, count) || count < 0) {
        ZYRStDriver::notANumber(in, countText);
        delete[] line;
        return 1;
    }
    delete[] line;
    // A count beyond the names in the file ends at the file's end.
    list = new ZYRArray<char*>(nullptr, ZYRArrayIO<long>::initialCapacity(count > 0 ? count : 2));
    for (long i = 0; i < count; ++i) {
        char* name = nullptr;
        // The entry to drop may be a blank line. Read as a name line it would be skipped and the
        // next name lost in its place. With discardFirst a count of 3 leaves two names.
        int whole = discardFirst && i == 0;
        int rc = whole || wholeLines ? readWholeLine(in, name) : readLine(in, name, 1);
        if (rc != 0) {
            delete[] name;
            return 1;
        }
        if (whole) {
            delete[] name;
            continue;
        }
        list->addAsLast(name);
    }
    return 0;
}

std::string text(double value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point a point, so 0.05 is echoed as 0.05 under any
    // global locale.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

// These defaults are repeated in reset(); a change to one of them has to be made in both places.
int ZYRStLinearRegression::ivUseMode = 0;
ZYRArray<char*>* ZYRStLinearRegression::pcvOrderedByFields = nullptr;
ZYRArray<char*>* ZYRStLinearRegression::pcvSelectedFields = nullptr;
ZYRArray<char*>* ZYRStLinearRegression::pcvAddOutputFields = nullptr;
char* ZYRStLinearRegression::pcvFittedField = nullptr;
char* ZYRStLinearRegression::pcvResidualField = nullptr;
char* ZYRStLinearRegression::pcvStdResidualField = nullptr;
char* ZYRStLinearRegression::pcvLowerMeanField = nullptr;
char* ZYRStLinearRegression::pcvUpperMeanField = nullptr;
char* ZYRStLinearRegression::pcvLowerIndividualField = nullptr;
char* ZYRStLinearRegression::pcvUpperIndividualField = nullptr;
char* ZYRStLinearRegression::pcvResultFile = nullptr;
char* ZYRStLinearRegression::pcvTrainingResultFile = nullptr;
int ZYRStLinearRegression::ivThruOrigin = 0;
double ZYRStLinearRegression::rvCILevel = 0.0;
long ZYRStLinearRegression::ivLagDurbin = 0;
double ZYRStLinearRegression::ivSigInLevel = 0.5;
double ZYRStLinearRegression::ivSigOutLevel = 0.5;
long ZYRStLinearRegression::ivDegreeOfPolynom = 1;
// 1 is the fullest fit by r squared, 2 optimises adjusted r squared, 3 is stepwise, and 4 stands
// when no option chose a kind.
long ZYRStLinearRegression::ivRegressionType = 4;

// Clears the kernel's static parameters as well as the regression's own, so it drops everything
// read so far and not just this part.
void ZYRStLinearRegression::reset() {
    ZYRMiningParameters::reinitStaticVars();
    ivUseMode = 0;
    ZYRMiningParameters::reinit(pcvOrderedByFields);
    ZYRMiningParameters::reinit(pcvSelectedFields);
    ZYRMiningParameters::reinit(pcvAddOutputFields);
    ZYRMiningParameters::reinit(pcvFittedField);
    ZYRMiningParameters::reinit(pcvResidualField);
    ZYRMiningParameters::reinit(pcvStdResidualField);
    ZYRMiningParameters::reinit(pcvLowerMeanField);
    ZYRMiningParameters::reinit(pcvUpperMeanField);
    ZYRMiningParameters::reinit(pcvLowerIndividualField);
    ZYRMiningParameters::reinit(pcvUpperIndividualField);
    ZYRMiningParameters::reinit(pcvResultFile);
    ZYRMiningParameters::reinit(pcvTrainingResultFile);
    ivThruOrigin = 0;
    rvCILevel = 0.0;
    ivLagDurbin = 0;
    ivSigInLevel = 0.5;
    ivSigOutLevel = 0.5;
    ivDegreeOfPolynom = 1;
    ivRegressionType = 4;
}

// Looks at the first option of the string and ignores the rest. Each known name sets the kind and
// degree before its value is looked at, so a value out of range leaves a usable default.
void ZYRStLinearRegression::applyOption(const char* options) {
    if (options == nullptr) {
        return;
    }
    ZYRStatCmdOptions tokens(options);
    std::string name;
    std::string value;
    int hasValue = 0;
    if (!tokens.getNextOption(name, hasValue, value)) {
        return;
    }
    // An absent value or text that is no number becomes 0, which both range checks below refuse.
    double v = hasValue ? std::strtod(value.c_str(), nullptr) : 0.0;
    // One value sets both levels. "-stepwise 0.05" gives 0.05 for each, while "-stepwise 5" lies
    // outside the open range 0 to 1 and leaves the levels as they are.
    auto levels = [&]() {
        if (hasValue && v > 0.0 && v < 1.0) {
            ivSigInLevel = v;
            ivSigOutLevel = v;
        }
    };
    // Fractions are cut off after the range check: 4.9 gives degree 4, while 7.5 is refused and
    // the preset degree stays.
    auto degree = [&]() {
        if (hasValue && v >= 1.0 && v <= 7.0) {
            ivDegreeOfPolynom = static_cast<long>(v);
        }
    };
    // The echo is built from the settings in force and not from the text given: "-poly 9" is
    // echoed as "-poly 3".
    std::string echo;
    if (name == "-stepwise") {
        ivRegressionType = 3;
        ivDegreeOfPolynom = 1;
        levels();
        echo = "-stepwise " + text(ivSigInLevel);
    } else if (name == "-opt") {
        ivRegressionType = 2;
        ivDegreeOfPolynom = 1;
        levels();
        echo = "-opt " + text(ivSigOutLevel);
    } else if (name == "-poly") {
        ivRegressionType = 1;
        ivDegreeOfPolynom = 3;
        degree();
        echo = "-poly " + std::to_string(ivDegreeOfPolynom);
    } else if (name == "-polyopt") {
        ivRegressionType = 2;
        ivDegreeOfPolynom = 3;
        degree();
        echo = "-polyopt " + std::to_string(ivDegreeOfPolynom);
    } else if (name == "-polystep") {
        // Here the value is a significance level, not a degree; the degree is fixed at 3.
        ivRegressionType = 3;
        ivDegreeOfPolynom = 3;
        levels();
        echo = "-polystep " + text(ivSigInLevel);
    } else {
        // An unknown option changes nothing and is not echoed.
        return;
    }
    ZYRMsg::updateStatusMessage(OptionEcho, echo.c_str());
}

// The file is read strictly in sequence, and the use mode decides how later lines are taken, so
// the order of the reads below is the file format. Failures from the field lists onwards go
// through invalid() and clear what was read.
short ZYRStLinearRegression::readParameterFile(long argc, char** argv) {
    cvStream = std::make_unique<std::ifstream>();
    std::istream& in = *cvStream;
    short rc = ZYRMiningParameters::commandLineParams(argc, argv, *cvStream);
    // Any nonzero code stops here, unlike the next step, where a positive code is let through.
    if (rc != 0) {
        return rc;
    }
    rc = ZYRMiningParameters::readParameterFile(in, "statistics-algo", 0);
    // A warning of the kernel's reader (no status file, say) lets the run go on.
    if (rc < 0) {
        trace("End of parameter reading: rc =" + std::to_string(rc));
        return rc;
    }
    // The start phase is written before the option is applied, so the option echo is added to a
    // status that already exists.
    ZYRMsg::writeStatus(StartPhase, 1, 0.0, 0, 0.0, 0);
    if (ZYRMiningParameters::pcvOptions != nullptr) {
        applyOption(ZYRMiningParameters::pcvOptions);
    }
    trace("Read specific parameter");
    // The kernel's reader leaves the stream at this section; without the token nothing after it
    // can be interpreted.
    if (!ZYRBuffer::checkToken(in, "LinearRegression", -2)) {
        trace("End of parameter reading: invalid parameter file");
        return ZYRStatTrace::message(-2, InvalidFile);
    }
    // Needed before the lists: in mode 2 the first selected field is dropped, and modes 1 and 2
    // carry an additional line for the training result.
    ZYRStDriver::readUseMode(in, ivUseMode);
    if (readList(in, pcvOrderedByFields, 1, 0) != 0 ||
        readList(in, pcvSelectedFields, 0, ivUseMode == 2) != 0) {
        return invalid(InvalidSelected, "End of parameter reading: invalid selected fields");
    }
    long through = 0;
    // The flag is an int: a value past its range must not wrap into one.
    if (ZYRStDriver::readNumber(in, through, "the through-origin flag", INT_MIN, INT_MAX) != 0 ||
        ZYRStDriver::readNumber(in, rvCILevel) != 0 ||
        ZYRStDriver::readNumber(in, ivLagDurbin) != 0) {
        // Nothing sensible can follow numbers that cannot be read.
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    // The bounds given to readNumber make this cast exact.
    ivThruOrigin = static_cast<int>(through);
    readLine(in, pcvResultFile, 1);
    // Mode 1 has this line too and is read in full, although run() refuses that mode later. The
    // name is read without skipping empty lines, so an empty one is noticed and the next line is
    // not taken for it.
    if (ivUseMode == 1 || ivUseMode == 2) {
        // An empty name would leave nothing to read the model from.
        if (readLine(in, pcvTrainingResultFile, 0) != 0 || pcvTrainingResultFile[0] == '\0') {
            return invalid(InvalidTrainingResult, nullptr);
        }
    }
    // The order is that of the lines in the file; show() lists the same seven names in the same
    // order.
    char** outputs[] = {&pcvFittedField,         &pcvResidualField,  &pcvStdResidualField,
                        &pcvLowerMeanField,      &pcvUpperMeanField, &pcvLowerIndividualField,
                        &pcvUpperIndividualField};
    for (char** name : outputs) {
        readLine(in, *name, 1);
    }
    long additional = 0;
    if (ZYRStDriver::readNumber(in, additional, "the count of additional output fields", 0,
                                LONG_MAX) != 0) {
        return invalid(InvalidFile, "End of parameter reading: invalid parameter file");
    }
    ZYRMiningParameters::reinit(pcvAddOutputFields);
    // A count beyond the names in the file ends at the file's end.
    pcvAddOutputFields = new ZYRArray<char*>(
        nullptr, ZYRArrayIO<long>::initialCapacity(additional > 0 ? additional : 2));
    // Fewer names than the count says is an error; a count of 0 leaves an empty list.
    for (long i = 0; i < additional; ++i) {
        char* name = nullptr;
        if (readLine(in, name, 1) != 0) {
            delete[] name;
            return invalid(InvalidAdditional,
                           "End of parameter reading: invalid addional output fields");
        }
        pcvAddOutputFields->addAsLast(name);
    }
    // Called once the list is complete, since it works on the list as a whole.
    ZYRMiningParameters::completeOutputFields(pcvAddOutputFields);
    // Reading is over, so the parameter file is closed before the run starts.
    cvStream.reset();
    trace("End of parameter reading: rc =0");
    return 0;
}

// Prints the statics as readParameterFile left them; name lists and output names that are not set
// are left out.
void ZYRStLinearRegression::show() {
    if (ZYRMsg::cvTraceLevel != 0) {
        ZYRMiningParameters::show();
    }
    std::ostream& out = std::cout;
    out << " \n";
    out << (ivDegreeOfPolynom > 1 ? "Stepwise Polynomial Regression " : "Linear Regression ")
        << "\n\n";
    // Kind 4, the default without an option, prints no line about the model.
    switch (ivRegressionType) {
    case 1:
        out << "r squared - maximum fitting\n";
        break;
    case 2:
        out << "adjusted r squared - model optimization\n";
        break;
    case 3:
        out << "stepwise model\n";
        out << "  Probability in level  : " << ivSigInLevel << "\n";
        out << "  Probability out level : " << ivSigOutLevel << "\n";
        break;
    default:
        break;
    }
    out << "Use mode: "
        << (ivUseMode == 1   ? "test"
            : ivUseMode == 2 ? "application"
                             : "training")
        << "\n";
    if (pcvOrderedByFields != nullptr && pcvOrderedByFields->numberOfElements() > 0) {
        ZYRStDriver::showNames("Ordered by Fields            : ", pcvOrderedByFields);
    }
    // 0 for a null list, which keeps the indexing below within bounds.
    long n = pcvSelectedFields != nullptr ? pcvSelectedFields->numberOfElements() : 0;
    // In training the first selected field is the dependent variable and the rest are independent.
    // In application the first entry was dropped while reading, so the whole list is independent.
    // Test mode prints neither.
    if (ivUseMode == 0) {
        out << "Dependent Variable         : \n";
        if (n > 0) {
            out << "     " << (*pcvSelectedFields)[0] << "\n";
        }
        out << "Independent Variables      : \n";
        for (long i = 1; i < n; ++i) {
            out << "     " << (*pcvSelectedFields)[i] << "\n";
        }
    } else if (ivUseMode == 2) {
        ZYRStDriver::showNames("Independent Variables      : ", pcvSelectedFields);
    }
    out << "Through origin?            : " << (ivThruOrigin != 0 ? "Yes" : "No") << "\n";
    out << "Confidence interval level  : " << rvCILevel << "\n";
    out << "Lag for Durbin-Watson      : " << ivLagDurbin << "\n";
    out << "Result File Name: " << orEmpty(pcvResultFile) << "\n";
    if (pcvTrainingResultFile != nullptr) {
        out << "Training result File Name: " << pcvTrainingResultFile << "\n";
    }
    // Labels and names are matched by position, so both arrays and the limit 7 have to change
    // together.
    const char* labels[] = {
        "Fitted field name: ",          "Residual field name: ",   "Standard residual field name: ",
        "Lower mean field name: ",      "Upper mean field name: ", "Lower individual field name: ",
        "Upper individual field name: "};
    const char* names[] = {pcvFittedField,         pcvResidualField,  pcvStdResidualField,
                           pcvLowerMeanField,      pcvUpperMeanField, pcvLowerIndividualField,
                           pcvUpperIndividualField};
    for (int i = 0; i < 7; ++i) {
        if (names[i] != nullptr) {
            out << labels[i] << names[i] << "\n";
        }
    }
    if (pcvAddOutputFields != nullptr && pcvAddOutputFields->numberOfElements() > 0) {
        ZYRStDriver::showNames("Additional output fields: ", pcvAddOutputFields);
    }
    out.flush();
}

// Chooses the mode and passes the statics on as arguments, so the two run methods do not read the
// settings themselves.
short ZYRStLinearRegression::run() {
    // The status of the reading (phase and option echo) stays as it is.
    ZYRDataSourceInput* input = ZYRMiningParameters::getDataCursor();
    // A null cursor is not refused here; runTrainingMode reports it as too few fields.
    if (input != nullptr) {
        input->allValuesAreValid(0);
    }
    short rc = 0;
    if (ivUseMode == 0) {
        rc = runTrainingMode(
            input, ZYRMiningParameters::pcvOutputCursor, pcvSelectedFields, pcvAddOutputFields,
            ivRegressionType, ivDegreeOfPolynom, ivThruOrigin, rvCILevel, ivLagDurbin, ivSigInLevel,
            ivSigOutLevel, pcvResultFile, pcvFittedField, pcvResidualField, pcvStdResidualField,
            pcvLowerMeanField, pcvUpperMeanField, pcvLowerIndividualField, pcvUpperIndividualField);
    } else if (ivUseMode == 2) {
        rc = runApplicationMode(input, ZYRMiningParameters::pcvOutputCursor, pcvSelectedFields,
                                pcvAddOutputFields, pcvTrainingResultFile, pcvFittedField);
    } else {
        // Test mode leaves before the end phase is written.
        return ZYRStatTrace::message(-2, NoTestMode);
    }
    // Written for failed runs too; the failure itself travels in rc.
    ZYRMsg::updateStatusPhase(EndPhase, 1, 0.0);
    return rc;
}

// Data flows from calculateRegression, which fills the model, the categorical list and the counts,
// into the table writers and both prediction steps. The result is saved before any output records
// are written, so a failure while writing predictions leaves a saved result behind.
short ZYRStLinearRegression::runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                             ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                             long type, long degree, int throughOrigin,
                                             double confidenceLevel, long lag, double inLevel,
                                             double outLevel, char* resultFile, char* fitted,
                                             char* residual, char* stdResidual, char* lowerMean,
                                             char* upperMean, char* lowerIndividual,
                                             char* upperIndividual) {
    // The steps below take the opposite flag: 1 for a model with a constant term, 0 for one
    // through the origin.
    int constant = throughOrigin != 0 ? 0 : 1;
    trace("Run statistic");
    short rc = 0;
    // A constructor cannot return a code, so it reports through rc; nothing else may use the
    // result before the test below.
    ZYRStatLinearRegressionResult result(rc, resultFile, ZYR_USE_TRAINING);
    if (rc < 0) {
        trace(std::string("End statistic - invalid result file:") + orEmpty(resultFile));
        return rc;
    }
    // Checked before the first read of the data, as the lag is not needed until the prediction
    // step.
    if (lag < 0) {
        trace("End statistic - invalid durbin lag < 0");
        return ZYRStatTrace::message(-2, LagNegative);
    }
    // One name is enough to pass here, and it makes (*selected)[0] valid for the steps below.
    if (input == nullptr || selected == nullptr || selected->numberOfElements() < 1) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewFields);
    }
    ZYRSPRegression model;
    ZYRCAVarList categorical;
    ZYRStatDurbinWatson durbinWatson;
    ZYRStatNumberOfVariables counts;
    long records = 0;
    ZYRMsg::incrementStatusProgress(0.1);
    trace("Run statistic - calculate Regression");
    rc = ZYRSPAlgorithmn::calculateRegression(input, selected, static_cast<int>(type), constant,
                                              static_cast<int>(degree), inLevel, outLevel, model,
                                              categorical, counts, records);
    // Any nonzero code ends the run here, a positive one included, since a table must not be
    // written from an incomplete model.
    if (rc != 0) {
        trace("End statistic");
        return rc;
    }
    trace("Run statistic - END calculate Regression");
    // Writes into the result object; nothing reaches the result file until save().
    ZYRSPFunction::writeRegressionTable2(result, selected, constant, static_cast<int>(degree),
                                         model, categorical, counts);
    ZYRMsg::incrementStatusProgress(0.1);
    trace("Run statistic - predict Value");
    // Predicts over the input again with the finished model, and hands durbinWatson on for the
    // statistic that is read below.
    rc = ZYRSPAlgorithmn::predictValues(input, selected, constant, static_cast<int>(degree), model,
                                        categorical, counts, lag, records, fitted, durbinWatson,
                                        result);
    if (rc != 0) {
        trace("End statistic");
        return rc;
    }
    trace("Run statistic - END predict Value");
    ZYRSPFunction::writeRegressionAnova(result, model.getAnova());
    // Needs predictValues to have run, because getStatistic() reads the object passed to it.
    ZYRSPFunction::writeRegressionData(result, (*selected)[0], confidenceLevel, lag,
                                       durbinWatson.getStatistic(), throughOrigin);
    // Asked after the last read that feeds the result and before the save: a read that ended in an
    // error would give figures from part of the records.
    if (ZYRStInput::readsWhole() != 0) {
        return -2;
    }
    trace("Run statistic - save result");
    if (result.save() != 0) {
        return ZYRMsg::exception(-2, 0, ResultNotSaved, orEmpty(resultFile));
    }
    ZYRMsg::incrementStatusProgress(0.1);
    // Output is optional; without a cursor the run ends with the saved result.
    if (output != nullptr) {
        trace("Run statistic - write predicted values");
        ZYRLIAnova& anova = model.getAnova();
        // The residual mean square and the standard error come from the fitted model's anova and
        // go in with the confidence level, next to the names for the interval fields. The
        // dependent field is passed by name as the first selected one.
        rc = ZYRSPAlgorithmn::writePrediction(
            input, selected, additional, constant, anova.ivResidual.rvMeanSquare,
            anova.rvStandardError, confidenceLevel, static_cast<int>(degree), model, categorical,
            counts, (*selected)[0], fitted, residual, stdResidual, lowerMean, upperMean,
            lowerIndividual, upperIndividual, output);
        if (rc != 0) {
            trace("End statistic");
            return rc;
        }
        ZYRMsg::incrementStatusProgress(0.1);
    }
    return 0;
}

// Works from the saved table alone: terms, degree, means, coefficients and categorical values all
// come from the training result, and the selection serves to check that the input fits it.
short ZYRStLinearRegression::runApplicationMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                                ZYRArray<char*>* selected,
                                                ZYRArray<char*>* additional,
                                                char* trainingResultFile, char* fitted) {
    trace("RunApp statistic");
    // Done before the table is read, so a missing input field is reported by name first.
    if (input != nullptr && selected != nullptr) {
        ZYRArray<ZYRField*>* found = nullptr;
        short rc = ZYRStInput::lookupFields(input, selected, found, Source);
        // The lookup is a check and its array is not used. On failure found is null, which delete
        // accepts.
        delete found;
        if (rc != 0) {
            return rc;
        }
    }
    trace("RunApp statistic - read regression table");
    ZYRCAVarList categorical;
    ZYRStatNumberOfVariables counts;
    ZYRArray<char*>* terms = nullptr;
    int degree = 1;
    double* means = nullptr;
    ZYRLIEquation* equation = nullptr;
    short rc = ZYRSPFunction::readRegressionTable2(trainingResultFile, terms, degree, means,
                                                   equation, categorical, counts);
    // Takes over the equation straight after the read, so it is freed on every way out.
    std::unique_ptr<ZYRLIEquation> ownedEquation(equation);
    // terms and means come back as raw pointers and need different release calls. means is set to
    // null so that a second call would not free the same vector again.
    auto release = [&]() {
        ZYRMiningParameters::reinit(terms);
        freevec(means);
        means = nullptr;
    };
    if (rc == 0) {
        // The selection has to match the terms of the table before any record is predicted.
        rc = ZYRSPFunction::checkInputVariables(selected, terms);
        if (rc == 0) {
            ZYRMsg::incrementStatusProgress(0.1);
            trace("RunApp statistic - write predicted values");
            // The table's terms are passed instead of the selection, because the means and
            // coefficients were read together with them.
            rc = ZYRSPAlgorithmn::writePrediction(input, terms, additional, degree, means,
                                                  equation->ivCoefficient, categorical, counts,
                                                  fitted, output);
        }
    }
    // Reached with and without an error, as the steps above are skipped through rc and do not
    // return early.
    release();
    trace("End of runApp: rc =" + std::to_string(rc));
    return rc;
}
