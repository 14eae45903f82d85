// ZYRStatCorrelationMatrix: pairwise correlations of a set of variables:
// the variable names, the coefficients (rows x columns) and a list of
// significance levels with one value each.
#ifndef ZYR_STATS_RESULT_ZYRSTATCORRELATIONMATRIX_H
#define ZYR_STATS_RESULT_ZYRSTATCORRELATIONMATRIX_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

// Declares a part that can be filled by setters or from the items of a file. In the first case
// setSize and setSigArraySize come before the element setters, as they create the arrays those
// write to. In the second, readItem is offered one item after another.
class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatCorrelationMatrix {
public:
    ZYRStatCorrelationMatrix();
    // The one way to copy a part, as copying by reference is deleted; null is allowed and gives an
    // empty part.
    explicit ZYRStatCorrelationMatrix(const ZYRStatCorrelationMatrix* source);
    ZYRStatCorrelationMatrix(const ZYRStatCorrelationMatrix&) = delete;
    ZYRStatCorrelationMatrix& operator=(const ZYRStatCorrelationMatrix&) = delete;
    ~ZYRStatCorrelationMatrix();

    // Recreates names and coefficients; the significance lists stay.
    void setSize(long rows, long columns);
    void setSigArraySize(long k);
    void setVariableName(long i, const char* name);
    void setCoefficient(long row, long column, double value);
    void setSigArrayLevel(long i, double value);
    void setSigArrayValue(long i, double value);

    const char* getVariableName(long i) const;
    double getCoefficient(long row, long column) const;
    double getSigArrayLevel(long i) const;
    double getSigArrayValue(long i) const;
    void getSize(long& rows, long& columns) const;
    void getSigArraySize(long& k) const;
    // Tests that the matrix exists, not that it has cells or that names are present.
    int hasCoefficients() const { return pivCoefficients ? 1 : 0; }

    void writeItems(ZYRCfOutFile& out) const;
    // Returns 1 when the item belonged to this part and was handled, 0 when the name is unknown.
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    // Each pointer is null until its size is set or its item is read.
    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRMatrix0<double>> pivCoefficients;
    std::unique_ptr<ZYRArray<double>> pivSigLevels;
    std::unique_ptr<ZYRArray<double>> pivSigValues;
};

#endif
