// ZYRStatRankCorrelationMatrix: pairwise rank correlations of a set of
// variables: the variable names and, per pair (rows x columns), the rank
// coefficient, the number of observations, the degrees of freedom (both
// integers), Student's statistic and the one- and two-tail probabilities.
#ifndef ZYR_STATS_RESULT_ZYRSTATRANKCORRELATIONMATRIX_H
#define ZYR_STATS_RESULT_ZYRSTATRANKCORRELATIONMATRIX_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

// Declares a part object that a larger result can own, copy, write and read without knowing its
// aggregates. It has two ways to be filled, setSize followed by the setters, or repeated readItem
// calls, and both work on the same seven owning pointers. An empty pointer means that the member
// is absent, and a new object starts with all of them empty. The stream classes are used by
// reference only, so forward declarations are enough here.
class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatRankCorrelationMatrix {
public:
    ZYRStatRankCorrelationMatrix();
    // The one way to copy a part. It takes a pointer so that an absent source can be passed, and
    // explicit prevents a silent conversion from a pointer.
    explicit ZYRStatRankCorrelationMatrix(const ZYRStatRankCorrelationMatrix* source);
    ZYRStatRankCorrelationMatrix(const ZYRStatRankCorrelationMatrix&) = delete;
    ZYRStatRankCorrelationMatrix& operator=(const ZYRStatRankCorrelationMatrix&) = delete;
    ~ZYRStatRankCorrelationMatrix();

    void setSize(long rows, long columns);
    void setVariableName(long i, const char* name);
    void setRankCoefficient(long row, long column, double value);
    void setNbOfObservations(long row, long column, long value);
    void setDegreeOfFreedom(long row, long column, long value);
    void setStudentsStatistic(long row, long column, double value);
    void setOneTailProbability(long row, long column, double value);
    void setTwoTailProbability(long row, long column, double value);

    const char* getVariableName(long i) const;
    double getRankCoefficient(long row, long column) const;
    long getNbOfObservations(long row, long column) const;
    long getDegreeOfFreedom(long row, long column) const;
    double getStudentsStatistic(long row, long column) const;
    double getOneTailProbability(long row, long column) const;
    double getTwoTailProbability(long row, long column) const;
    void getSize(long& rows, long& columns) const;
    // Tells a missing coefficient matrix from one that is present, which the zeros of getSize
    // alone do not explain.
    int hasCoefficients() const { return pivCoefficients ? 1 : 0; }

    void writeItems(ZYRCfOutFile& out) const;
    // Returns 1 when the item was one of this part's and has been read, otherwise 0.
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    // Indexed by row; the matrices below share the (row, column) index of a pair.
    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRMatrix0<double>> pivCoefficients;
    std::unique_ptr<ZYRMatrix0<long>> pivObservations;
    std::unique_ptr<ZYRMatrix0<long>> pivDegrees;
    std::unique_ptr<ZYRMatrix0<double>> pivStudents;
    std::unique_ptr<ZYRMatrix0<double>> pivOneTail;
    std::unique_ptr<ZYRMatrix0<double>> pivTwoTail;
};

#endif
