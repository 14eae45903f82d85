// ZYRDFTestResult: the F test of equal variances of two numeric fields of a
// statistics result. The caller stores the two counts and variances in the
// object, names the fields and computes; the probability is two-sided.
//
// Counts are 64-bit.
#ifndef ZYR_KERNEL_RESULTS_ZYRDFTESTRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDFTESTRESULT_H

#include <ostream>

class ZYRDFTestResult {
public:
    ZYRDFTestResult();
    ~ZYRDFTestResult();
    ZYRDFTestResult(const ZYRDFTestResult&) = delete;
    ZYRDFTestResult& operator=(const ZYRDFTestResult&) = delete;

    // which 1: the numerator's name, 2: the denominator's (copies); any other
    // value stores nothing.
    void setNumFieldName(int which, const char* name);

    // F and its probability. 0, or -2 when a field has fewer than 2 values
    // (2172) or a variance of 0 (2173), reported only while tracing.
    short computeFTest();

    // Frees both names and clears every number.
    void reinit();

    // P(F' <= F) for the F distribution with m and n degrees of freedom.
    static double fpcum(double f, long m, long n);

    const char* getNumFieldName() const { return pivNumFieldName; }
    const char* getDenFieldName() const { return pivDenFieldName; }
    double getFStatistic() const { return ivFStatistic; }
    double getProbability() const { return ivProbability; }
    int isValid() const { return ivValid; }

    // Stored by the caller before computeFTest.
    double ivNumVariance = 0.0;
    double ivDenVariance = 0.0;
    long ivNumCount = 0;
    long ivDenCount = 0;

    friend std::ostream& operator<<(std::ostream& os, const ZYRDFTestResult& result);

private:
    char* pivNumFieldName = nullptr;
    char* pivDenFieldName = nullptr;
    double ivFStatistic = 0.0;
    double ivProbability = 0.0;
    int ivValid = 0;
};

std::ostream& operator<<(std::ostream& os, const ZYRDFTestResult& result);

#endif
