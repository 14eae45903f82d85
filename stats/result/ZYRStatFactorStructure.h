// ZYRStatFactorStructure: the variables of a factor analysis rearranged by
// factor: their names in the new order, one loading each, and their
// correlations (n x n) in that order.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORSTRUCTURE_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORSTRUCTURE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatFactorStructure {
public:
    ZYRStatFactorStructure();
    explicit ZYRStatFactorStructure(const ZYRStatFactorStructure* source);
    ZYRStatFactorStructure(const ZYRStatFactorStructure&) = delete;
    ZYRStatFactorStructure& operator=(const ZYRStatFactorStructure&) = delete;
    ~ZYRStatFactorStructure();

    void setSize(long n);
    void setRearrangedVariableName(long i, const char* name);
    void setRearrangedFactorOfVariable(long i, double value);
    void setRearrangedCorrelationOfVariables(long row, long column, double value);
    const char* getRearrangedVariableName(long i) const;
    double getRearrangedFactorOfVariable(long i) const;
    double getRearrangedCorrelationOfVariables(long row, long column) const;
    long getSize() const;
    // 1 when the sorted correlations exist.
    int hasCorrelations() const { return pivCorrelations ? 1 : 0; }

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRArray<double>> pivLoadings;
    std::unique_ptr<ZYRMatrix0<double>> pivCorrelations;
};

#endif
