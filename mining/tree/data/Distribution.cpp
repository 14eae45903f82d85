// The per-node value distributions of the tree program: filling, reading,
// writing and their flat layout for the exchange between tasks.
#include "mining/tree/data/Distribution.h"

#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>

namespace zyr::tree {

namespace {

// Zero or a magnitude that single precision holds as a normal number.
bool inSingleRange(double x) {
    // False for subnormal numbers, infinities and NaN, as well as for figures beyond the float
    // range.
    double a = std::fabs(x);
    return a == 0.0 || (a >= FLT_MIN && a <= FLT_MAX);
}

} // namespace

Distribution::Distribution(int buckets)
    : n(buckets > 0 ? buckets : 0), counts(static_cast<std::size_t>(n), 0) {
    // Within this constructor the size is that of the base class, even when a derived object is
    // being built.
    MemUsed += static_cast<std::int64_t>(sizeof(*this)) + 4 * static_cast<std::int64_t>(n);
}

Distribution::~Distribution() {
    // Takes back what the constructor added, so n must not change during the object's life.
    MemUsed -= static_cast<std::int64_t>(sizeof(Distribution)) + 4 * static_cast<std::int64_t>(n);
}

bool Distribution::read(std::istream& in) {
    for (int& c : counts) {
        if (!(in >> c)) {
            return false;
        }
    }
    return true;
}

void Distribution::print(std::ostream& out) const {
    for (int c : counts) {
        out << c << ' ';
    }
    out << '\n';
}

// Writes from the given position and advances it, so that many tables can be packed one after
// another into the same arrays.
void Distribution::save(int* ints, double*, double*, double*, int& intPos, int&, int&, int&) const {
    for (int c : counts) {
        ints[intPos++] = c;
    }
}

void Distribution::load(const int* ints, const double*, const double*, const double*, int& intPos,
                        int&, int&, int&) {
    for (int& c : counts) {
        c = ints[intPos++];
    }
}

ContDistribution::ContDistribution(double upper, double lower, int buckets)
    : Distribution(buckets), upperBound(upper), lowerBound(lower) {
    // Adds only what the derived class has beyond the base, whose constructor has already counted
    // its own size and the buckets.
    MemUsed += static_cast<std::int64_t>(sizeof(ContDistribution) - sizeof(Distribution));
}

ContDistribution::~ContDistribution() {
    MemUsed -= static_cast<std::int64_t>(sizeof(ContDistribution) - sizeof(Distribution));
}

void ContDistribution::addElem(double x) {
    int b = 0;
    if (upperBound != lowerBound) {
        if (x <= lowerBound) {
            b = 0;
        } else if (x >= upperBound) {
            b = n - 1;
        } else {
            double f = 0.0;
            if (inSingleRange(x) && inSingleRange(upperBound) && inSingleRange(lowerBound)) {
                // Figures within the float range take the bucket that
                // single precision gives them, as they always have.
                auto xf = static_cast<float>(x);
                auto lf = static_cast<float>(lowerBound);
                auto uf = static_cast<float>(upperBound);
                f = static_cast<float>((xf - lf) * static_cast<float>(n) / (uf - lf));
            } else {
                // Double precision keeps a target such as 1e100, which a float cannot hold.
                f = (x - lowerBound) / (upperBound - lowerBound) * n;
            }
            b = static_cast<int>(f);
            // Rounding can lift a figure just below the upper bound onto it: 9.99999999 becomes 10
            // in single precision and gives bucket 10, which is moved back to 9.
            if (b > n - 1) {
                b = n - 1;
            }
        }
    } else {
        // Equal bounds leave no width to divide, so every figure goes to the last bucket.
        b = n - 1 < 1 ? 0 : n - 1;
    }
    // A table without buckets counts nothing here but still keeps its extremes, sum and count.
    if (b >= 0 && b < n) {
        ++counts[static_cast<std::size_t>(b)];
    }
    // The first figure sets both ends: a target below -3.4e38 passes the
    // initial maximum.
    if (count == 0 || x > maximum) {
        maximum = x;
    }
    if (count == 0 || x < minimum) {
        minimum = x;
    }
    ++count;
    sum += x;
}

double ContDistribution::avg() const {
    if (count < 1) {
        return 0.0;
    }
    double a = sum / count;
    // The mean is rounded to single precision where it fits, and a mean such as 1e100 keeps its
    // double.
    return inSingleRange(a) ? static_cast<float>(a) : a;
}

bool ContDistribution::read(std::istream& in) {
    if (!(in >> maximum >> minimum >> sum)) {
        return false;
    }
    // print writes the mean in third place, not the sum. Taking it as the sum of one figure makes
    // avg return it again: a stored 5 gives 5 / 1. The true number of records is not restored.
    count = 1;
    return Distribution::read(in);
}

void ContDistribution::print(std::ostream& out) const {
    out << heldFigure(maximum) << ' ' << heldFigure(minimum) << ' ' << heldFigure(avg()) << ' ';
    Distribution::print(out);
}

void ContDistribution::save(int* ints, double* sums, double* maxima, double* minima, int& intPos,
                            int& sumPos, int& maxPos, int& minPos) const {
    // The order must match load. A table with ten buckets takes one place in each double array and
    // eleven in ints, the count first and then the buckets.
    maxima[maxPos++] = maximum;
    minima[minPos++] = minimum;
    sums[sumPos++] = sum;
    ints[intPos++] = count;
    Distribution::save(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
}

void ContDistribution::load(const int* ints, const double* sums, const double* maxima,
                            const double* minima, int& intPos, int& sumPos, int& maxPos,
                            int& minPos) {
    maximum = maxima[maxPos++];
    minimum = minima[minPos++];
    sum = sums[sumPos++];
    count = ints[intPos++];
    // The base reads on from the position after the count, so this call has to come last.
    Distribution::load(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
}

} // namespace zyr::tree
