// Distribution and ContDistribution: how the values of one attribute are
// spread over the records of a tree node, by category counts or by ten
// equal-width buckets with the extremes, sum and count of the values.
#ifndef ZYR_MINING_TREE_DISTRIBUTION_H
#define ZYR_MINING_TREE_DISTRIBUTION_H

#include <cfloat>
#include <iosfwd>
#include <vector>

namespace zyr::tree {

class Distribution {
public:
    explicit Distribution(int n);
    Distribution(const Distribution&) = delete;
    Distribution& operator=(const Distribution&) = delete;
    virtual ~Distribution();

    // Reads n whitespace-separated counts; false when the stream fails.
    virtual bool read(std::istream& in);
    virtual void print(std::ostream& out) const;
    virtual void save(int* ints, double* sums, double* maxima, double* minima, int& intPos,
                      int& sumPos, int& maxPos, int& minPos) const;
    virtual void load(const int* ints, const double* sums, const double* maxima,
                      const double* minima, int& intPos, int& sumPos, int& maxPos, int& minPos);

    int n;
    std::vector<int> counts;
};

class ContDistribution : public Distribution {
public:
    ContDistribution(double upper, double lower, int n);
    ~ContDistribution() override;

    void addElem(double value);
    double avg() const;
    bool read(std::istream& in) override;
    void print(std::ostream& out) const override;
    void save(int* ints, double* sums, double* maxima, double* minima, int& intPos, int& sumPos,
              int& maxPos, int& minPos) const override;
    void load(const int* ints, const double* sums, const double* maxima, const double* minima,
              int& intPos, int& sumPos, int& maxPos, int& minPos) override;

    // Double, as a regression target may lie beyond the float range; the
    // ends of an empty table are those of the float range.
    double maximum = -FLT_MAX;
    double minimum = FLT_MAX;
    double sum = 0.0;
    double upperBound;
    double lowerBound;
    int count = 0;
};

} // namespace zyr::tree

#endif
