// ZYRStatRSquare: R squared and adjusted R squared of observed against
// predicted values, as the squared correlation of the two. The sums are
// taken of each value's distance from the first pair's, so that a large
// offset common to the values does not cancel the digits of their spread;
// callers that can form the values about a reference of their own hand
// those distances in.
#ifndef ZYR_STATS_ENGINE_ZYRSTATRSQUARE_H
#define ZYR_STATS_ENGINE_ZYRSTATRSQUARE_H

class ZYRStatRSquare {
public:
    // A pair with a missing value (DBL_MAX) is ignored.
    void add(double observed, double predicted);
    // p: the number of terms of the model.
    void calculate(long p);
    double getRSquare() const { return rvRSquare; }
    double getAdjustedRSquare() const { return rvAdjusted; }

private:
    long ivCount = 0;
    double rvReferenceY = 0.0;
    double rvReferenceP = 0.0;
    double rvSumY = 0.0;
    double rvSumY2 = 0.0;
    double rvSumP = 0.0;
    double rvSumP2 = 0.0;
    double rvSumYP = 0.0;
    double rvRSquare = 0.0;
    double rvAdjusted = 0.0;
};

#endif
