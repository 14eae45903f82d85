// ZYRStCrossSums: sums and cross products of the columns of a row, gathered
// in one pass so that neither a common offset nor the size of the values
// costs digits or range. Each column is taken about its first value and
// counted in units of a power of two that follows the largest distance
// seen (the sums are moved exactly when it grows), so that products stay
// far inside the double range for values near 1e308 or 1e-300 alike.
#ifndef ZYR_STATS_ENGINE_ZYRSTCROSSSUMS_H
#define ZYR_STATS_ENGINE_ZYRSTCROSSSUMS_H

#include <cmath>
#include <vector>

class ZYRStCrossSums {
public:
    // n columns, nothing gathered.
    void reset(long n);
    // One row of n values; a missing value (DBL_MAX) takes its column's
    // running mean, written back into the row, before any sum uses it.
    void add(double* row);
    // Takes the sums about 0 instead of the first values (for a model
    // without a constant term); the shifts become 0.
    void centreAtZero();

    long count() const { return ivCount; }
    long size() const { return ivN; }
    double shift(long i) const { return ivShift[static_cast<size_t>(i)]; }
    int exponent(long i) const { return ivExponent[static_cast<size_t>(i)]; }
    // The sum of the distances from the shift and the sum of their products,
    // in units of 2^exponent (2^(exponent(i) + exponent(j)) for a product).
    double sum(long i) const { return ivSum[static_cast<size_t>(i)]; }
    double cross(long i, long j) const { return ivCross[index(i, j)]; }
    // The mean's distance from the shift (true size) and the mean.
    double centredMean(long i) const;
    double mean(long i) const { return shift(i) + centredMean(i); }

    // The distance of x from column i's shift, in the column's units.
    double distanceOf(long i, double x) const;

    // The true size of a figure given in units of 2^exponent; lost is set
    // when it cannot be held as a normal double (nor as 0 when it is 0).
    static double trueSize(double scaled, int exponent, bool& lost);

private:
    size_t index(long i, long j) const {
        return static_cast<size_t>(i < j ? i * ivN + j : j * ivN + i);
    }
    // Moves column i to units of 2^e (e above its exponent).
    void rescale(long i, int e);

    long ivN = 0;
    long ivCount = 0;
    std::vector<double> ivShift;
    std::vector<int> ivExponent;
    std::vector<char> ivScaled;
    std::vector<double> ivSum;
    std::vector<double> ivCross;
    std::vector<double> ivRow;
};

#endif
