// ZYRStatLinRegTable: the terms of a regression model, one entry per term
// (an independent variable, a power of one, or the indicator of one
// category of a categorical variable): display name, coefficient, standard
// error, beta, F value and probability, mean, the field it is built from,
// the category (indicators) and the exponent (numeric terms), and the
// model's constant with its standard error.
//
// A default-constructed table has no members; setSize creates them all. A
// table loaded from a file has the members that the file held.
#ifndef ZYR_STATS_RESULT_ZYRSTATLINREGTABLE_H
#define ZYR_STATS_RESULT_ZYRSTATLINREGTABLE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatLinRegTable {
public:
    ZYRStatLinRegTable();
    // A copy of what source holds (an empty table for a null source).
    explicit ZYRStatLinRegTable(const ZYRStatLinRegTable* source);
    ZYRStatLinRegTable(const ZYRStatLinRegTable&) = delete;
    ZYRStatLinRegTable& operator=(const ZYRStatLinRegTable&) = delete;
    ~ZYRStatLinRegTable();

    void setSize(long n);

    void setIndependentVariableName(long i, const char* name);
    void setRegressionCoefficient(long i, double value);
    void setStdError(long i, double value);
    void setBetaCoefficient(long i, double value);
    void setFValue(long i, double value);
    void setFProbability(long i, double value);
    void setMean(long i, double value);
    void setConstant(double value, double standardError);
    void setNumericVariable(long i, const char* fieldName, long exponent);
    void setCategoricalVariable(long i, const char* fieldName, const char* memberName);

    // The number of terms (names).
    long getSize() const;
    const char* getIndependentVariableName(long i) const;
    double getRegressionCoefficient(long i) const;
    double getStdError(long i) const;
    double getBetaCoefficient(long i) const;
    double getFValue(long i) const;
    double getFProbability(long i) const;
    double getMean(long i) const;
    void getConstant(double& value, double& standardError) const;
    // Without types (a file written without them) every term is numeric:
    // its field is its display name and its exponent 1.
    int isCategoricalVariable(long i) const;
    int isNumericVariable(long i) const;
    void getCategoricalVariable(long i, const char*& fieldName, const char*& memberName) const;
    void getNumericVariable(long i, const char*& fieldName, long& exponent) const;

    // The table's items in a regression result file.
    void writeItems(ZYRCfOutFile& out) const;
    // 1 when name is one of the table's items (then read), else 0.
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    double coefficient(long i, long column) const;
    void setCoefficient(long i, long column, double value);

    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRMatrix0<double>> pivCoefficients;
    std::unique_ptr<ZYRArray<double>> pivConstant;
    std::unique_ptr<ZYRArray<double>> pivMeans;
    std::unique_ptr<ZYRArray<std::string>> pivFieldNames;
    std::unique_ptr<ZYRArray<std::string>> pivMemberNames;
    std::unique_ptr<ZYRArray<long>> pivTypes;
    std::unique_ptr<ZYRArray<long>> pivExponents;
};

#endif
