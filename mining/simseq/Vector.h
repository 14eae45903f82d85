// Vector and ZYRRectangle: a window as a point in w-dimensional space with
// the three distance tests of the joins, and the query box around a window.
#ifndef ZYR_MINING_SIMSEQ_VECTOR_H
#define ZYR_MINING_SIMSEQ_VECTOR_H

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace zyr::simseq {

class Vector {
public:
    Vector() = default;
    explicit Vector(long n) : v_(static_cast<std::size_t>(n > 0 ? n : 0)) {}

    std::int32_t dimension() const { return static_cast<std::int32_t>(v_.size()); }
    double& operator[](long i) { return v_[static_cast<std::size_t>(i)]; }
    double operator[](long i) const { return v_[static_cast<std::size_t>(i)]; }
    double* data() { return v_.data(); }
    const double* data() const { return v_.data(); }

    // Loads n big-endian IEEE doubles (the stored form of window records).
    void setVector(const unsigned char* buffer, long n);

    Vector operator-(double x) const;
    Vector operator+(double x) const;

    // Infinity norm, one-norm and two-norm tests: true when the distance is
    // at most epsilon (equal matches). Compared over this vector's dimension.
    bool jointest(const Vector& b, double epsilon) const;
    bool jointest1(const Vector& b, double epsilon) const;
    bool jointest2(const Vector& b, double epsilon) const;
    // The test of the given norm (0, 1 or 2).
    bool joinTest(const Vector& b, double epsilon, long norm) const;

private:
    std::vector<double> v_;
};

std::ostream& operator<<(std::ostream& out, const Vector& v);

class ZYRRectangle {
public:
    // Invalid corners (a low component above the high one over the shared
    // dimensions): "Invalid ZYRRectangle : ..." on the error stream, message
    // 8219 with "1" (constructor) or "4" (newcord), exit -2.
    ZYRRectangle(const Vector& low, const Vector& high);
    void newcord(const Vector& low, const Vector& high);

    const Vector& low() const { return low_; }
    const Vector& high() const { return high_; }

private:
    static void check(const Vector& low, const Vector& high, const char* where);
    Vector low_;
    Vector high_;
};

} // namespace zyr::simseq

#endif
