// ZYRDChiSquareResult: the chi-square test of one field across the
// partitions of a statistics result, from a contingency table of counts
// (rows: partitions, columns: the field's values or buckets).
//
// The caller fills the columns (value texts, owned by the object) and the
// rows (count rows that stay the caller's, each with a partition name that
// the object takes over), then computes. Rows are stored at the caller's
// partition index; a partition without a row (or with no counts at all)
// takes no part in the test, and the accessors still take partition
// indexes. Columns whose counts are all 0 are dropped by the computation;
// the column accessors then count kept columns.
//
// The class carries its own distribution functions: the complementary error
// function, the standard normal distribution, the logarithm of the gamma
// function and the cumulative chi-square distribution. Counts are 64-bit.
#ifndef ZYR_KERNEL_RESULTS_ZYRDCHISQUARERESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDCHISQUARERESULT_H

#include "kernel/base/ZYRArray.h"

#include <ostream>

class ZYRDChiSquareResult {
public:
    ZYRDChiSquareResult();
    ~ZYRDChiSquareResult();
    ZYRDChiSquareResult(const ZYRDChiSquareResult&) = delete;
    ZYRDChiSquareResult& operator=(const ZYRDChiSquareResult&) = delete;

    // A copy of the name.
    void setFieldName(const char* name);
    // Takes over the array and its texts as the columns.
    void setOccuringValues(ZYRArray<char*>* values);
    // Column j gets the text (taken over); the column array is made with room
    // for size entries when there is none.
    void setOccuringValue(long j, char* text, long size);
    // Row i gets the caller's counts (one per column, in column order; the
    // row stays the caller's) and the partition name (taken over).
    void setRowOfContingencyTable(long i, const ZYRArray<long>* counts, char* partitionName,
                                  long size);

    // Computes the test. 0, or -2: fewer than 2 partitions (2174) or fewer
    // than 2 columns with counts (2175), reported only while tracing; an
    // error of the distribution function (2176, always reported). The
    // caller's text names the statistics result in the messages.
    short computeChiSquareTest(const char* callerText);

    // Kept column j; partition i (its caller's index).
    const char* getOccuringValue(long j) const;
    const char* getPartitionName(long i) const;
    long getColumnSum(long j) const;
    long getRowSum(long i) const;
    long getContingencyTable(long i, long j) const;
    double getExpectedValue(long i, long j) const;

    // Empties the object for the next field; the caller's rows are not freed.
    void reinit();

    const char* getFieldName() const { return pivFieldName; }
    double getChiSquareStatistic() const { return ivChiSquareStat; }
    double getProbability() const { return ivProbability; }
    long getNumberOfExpectedBelow1() const { return ivExpectedBelow1; }
    long getNumberOfExpectedBelow5() const { return ivExpectedBelow5; }
    int getDegreesOfFreedom() const { return ivDegreesOfFreedom; }
    long getTotalCount() const { return ivTotalCount; }
    // Number of kept columns (all columns before a computation).
    long numberOfColumns() const;
    // Number of partition slots (rows may be absent among them).
    long numberOfPartitions() const;
    // 1 when partition i has a row that takes part in the test.
    int hasRow(long i) const;
    int isReliable() const { return ivReliable; }
    int isValid() const { return ivValid; }

    // erfc(x): 0 from 13 on, 2 from -6.25 down.
    static double erff(double x);
    // The standard normal distribution function.
    static double norpcum(double x);
    // log Gamma(x); error 1 for x <= 0, 2 above 1.28e305 (the result is then 0).
    static double loggamma(double x, int& error);
    // P(chi-square with k degrees of freedom <= x); on an error (1, 2 from
    // the gamma function, 2 no convergence, 4 a series sum not positive, 8 a
    // result out of range) the result is 0.
    static double chipcum(double x, long k, int& error);

    friend std::ostream& operator<<(std::ostream& os, const ZYRDChiSquareResult& result);

private:
    const ZYRArray<long>* row(long i) const;
    long keptColumn(long j) const;

    char* pivFieldName = nullptr;
    double ivChiSquareStat = 0.0;
    double ivProbability = 0.0;
    long ivExpectedBelow1 = 0;
    long ivExpectedBelow5 = 0;
    ZYRArray<char*>* pivPartitionNames = nullptr;
    ZYRArray<char*>* pivOccuringValues = nullptr;
    int ivDegreesOfFreedom = 0;
    ZYRArray<const ZYRArray<long>*>* pivContingencyTable = nullptr;
    ZYRArray<long>* pivRowSums = nullptr;
    ZYRArray<long>* pivColumnSums = nullptr;
    long ivTotalCount = 0;
    ZYRArray<long>* pivKeptColumns = nullptr;
    int ivReliable = 0;
    int ivValid = 0;
};

std::ostream& operator<<(std::ostream& os, const ZYRDChiSquareResult& result);

#endif
