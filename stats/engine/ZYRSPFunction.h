// ZYRSPFunction: carries a fitted polynomial regression into the linear
// regression result (regression table, analysis of variance, run data) and,
// for application runs, reads the regression table back into term names,
// an equation and the indicator mapping, and checks the input fields
// against the trained terms.
#ifndef ZYR_STATS_ENGINE_ZYRSPFUNCTION_H
#define ZYR_STATS_ENGINE_ZYRSPFUNCTION_H

#include "kernel/base/ZYRArray.h"

#include <string>

class ZYRCAVarList;
class ZYRLIAnova;
class ZYRLIEquation;
class ZYRSPRegression;
class ZYRStatLinearRegressionResult;
class ZYRStatNumberOfVariables;

class ZYRSPFunction {
public:
    ZYRSPFunction() = delete;
    // The largest degree of a polynomial term (the options' range).
    static constexpr long cvMaxDegree = 7;

    static void writeRegressionTable2(ZYRStatLinearRegressionResult& result,
                                      ZYRArray<char*>* selected, int constantFlag, int degree,
                                      ZYRSPRegression& model, ZYRCAVarList& categorical,
                                      ZYRStatNumberOfVariables& counts);
    static void writeRegressionAnova(ZYRStatLinearRegressionResult& result, ZYRLIAnova& anova);
    static void writeRegressionData(ZYRStatLinearRegressionResult& result,
                                    const char* dependentName, double confidenceLevel, long lag,
                                    double durbinWatson, int throughOrigin);
    // 0 or a message code; the caller owns termNames (and its texts), means
    // (freevec) and equation.
    static short readRegressionTable2(const char* file, ZYRArray<char*>*& termNames, int& degree,
                                      double*& means, ZYRLIEquation*& equation,
                                      ZYRCAVarList& categorical, ZYRStatNumberOfVariables& counts);
    static short checkInputVariables(ZYRArray<char*>* input, ZYRArray<char*>* training);
    // Position of the first entry equal to name, 0 when there is none.
    static int hasIndex(const char* name, ZYRArray<char*>* list);
    static int isContainedIn(const char* name, ZYRArray<char*>* list);
    // "Age", "Age **2"; "Colour(red)".
    static std::string numericName(const char* field, long exponent);
    static std::string categoricalName(const char* field, const char* member);
};

#endif
