// ZYRCAVarList: the categorical fields of a regression run as indicator
// columns. In training it orders the selected fields (categorical ones
// last), collects the members in one pass and computes the dependent
// variable's statistics for the outlier rule; in application it is rebuilt
// from the regression table. It maps records to indicator columns and
// indicator indexes to (field, member) pairs and back.
#ifndef ZYR_STATS_ENGINE_ZYRCAVARLIST_H
#define ZYR_STATS_ENGINE_ZYRCAVARLIST_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRCAVariable.h"

#include "stats/engine/ZYRStCrossSums.h"

#include <memory>
#include <vector>

class ZYRDataSourceInput;
class ZYRField;

class ZYRCAVarList {
public:
    ZYRCAVarList() = default;

    // Orders selected (from position first on), collects members and the
    // dependent variable's statistics. 0 or a message code.
    short init(ZYRDataSourceInput* input, ZYRArray<char*>* selected, long& categoricalCount,
               long first);
    short appendVariable(const char* name);
    short updateVariable(const char* name, const char* member);
    void initArrayOffsets();
    // The member count of variable index, and index + 1; -1 past the end.
    long getNextNbOfMembers(long& index) const;
    void mapValues(ZYRArray<ZYRField*>* fields, long firstCategorical, double* row,
                   long firstIndicator) const;
    long getMapping(const char* name, const char* member) const;
    void getNextMappingName(long& index, const char*& name, const char*& member) const;

    // The dependent variable's statistics: each value of the pass adds one
    // step of a running mean and a running sum of squared deviations.
    void addDependent(double y);
    // 0, or 7279 / 7280 for too few or constant values.
    short finishDependent(long selectedCount);

    long getVariableCount() const { return static_cast<long>(ivVariables.size()); }
    long getIndicatorCount() const { return ivIndicatorCount; }
    double getDependentMean() const { return rvMean; }
    double getDependentStdDev() const { return rvStdDev; }
    double getBoundedRange() const { return rvBoundedRange; }
    double getFrequentExtremes() const { return rvFrequentExtremes; }
    const ZYRCAVariable* getVariable(long v) const {
        return ivVariables[static_cast<size_t>(v)].get();
    }

    static int isCategorical(const ZYRField* field);

private:
    ZYRCAVariable* find(const char* name) const;

    long ivIndicatorCount = 0;
    double rvMean = 0.0;
    double rvStdDev = 0.0;
    double rvBoundedRange = 0.0;
    double rvFrequentExtremes = 0.0;
    std::vector<std::unique_ptr<ZYRCAVariable>> ivVariables;

    long ivValid = 0;
    // The dependent values' sums, about the first value and in a unit that
    // follows their size.
    ZYRStCrossSums ivDependent;
    double rvSmallest = 0.0;
    double rvLargest = 0.0;
    long ivSmallestCount = 0;
    long ivLargestCount = 0;
};

#endif
