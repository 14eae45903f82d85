// Vector and ZYRRectangle: distance tests, text form and corner checks.
#include "mining/simseq/Vector.h"

#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace zyr::simseq {

// Loads windows as points, compares them under three norms, and checks the corners of query boxes.
// setVector builds each double from eight bytes, most significant first, so the result does not
// depend on the host's byte order. joinTest picks the norm, and a ZYRRectangle takes new corners
// only after check has let them through.
void Vector::setVector(const unsigned char* buffer, long n) {
    v_.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (long i = 0; i < n; ++i) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) {
            bits = (bits << 8) | buffer[8 * i + k];
        }
        v_[static_cast<std::size_t>(i)] = std::bit_cast<double>(bits);
    }
}

// Subtracting and adding the same non-negative x gives the low and high corner of a box around the
// window.
Vector Vector::operator-(double x) const {
    Vector r = *this;
    for (double& c : r.v_) {
        c -= x;
    }
    return r;
}

Vector Vector::operator+(double x) const {
    Vector r = *this;
    for (double& c : r.v_) {
        c += x;
    }
    return r;
}

// b needs at least as many components as this vector; none of the three tests compares the sizes.
bool Vector::jointest(const Vector& b, double epsilon) const {
    for (std::size_t i = 0; i < v_.size(); ++i) {
        if (std::fabs(v_[i] - b.v_[i]) > epsilon) {
            return false;
        }
    }
    return true;
}

bool Vector::jointest1(const Vector& b, double epsilon) const {
    double s = 0.0;
    for (std::size_t i = 0; i < v_.size(); ++i) {
        s += std::fabs(v_[i] - b.v_[i]);
        // The sum never falls, so once it is above epsilon the answer is settled.
        if (s > epsilon) {
            return false;
        }
    }
    return true;
}

bool Vector::jointest2(const Vector& b, double epsilon) const {
    // Comparing squares saves the root: differences 3 and 4 sum to 25, which still matches at
    // epsilon 5. Epsilon must not be negative, as squaring loses the sign.
    const double e2 = epsilon * epsilon;
    double s = 0.0;
    for (std::size_t i = 0; i < v_.size(); ++i) {
        double d = v_[i] - b.v_[i];
        s += d * d;
        if (s > e2) {
            return false;
        }
    }
    return true;
}

bool Vector::joinTest(const Vector& b, double epsilon, long norm) const {
    switch (norm) {
    case 1:
        return jointest1(b, epsilon);
    case 2:
        return jointest2(b, epsilon);
    // Norm 0 and any unlisted value use the infinity norm.
    default:
        return jointest(b, epsilon);
    }
}

std::ostream& operator<<(std::ostream& out, const Vector& v) {
    out << "(";
    for (long i = 0; i < v.dimension(); ++i) {
        if (i > 0) {
            out << ", ";
        }
        out << v[i];
    }
    return out << ")";
}

void ZYRRectangle::check(const Vector& low, const Vector& high, const char* where) {
    long m = std::min(low.dimension(), high.dimension());
    for (long i = 0; i < m; ++i) {
        // Equal components pass, so a box may be flat in some dimensions.
        if (low[i] > high[i]) {
            std::cerr << "Invalid ZYRRectangle : " << low << ", " << high << "\n";
            std::cerr.flush();
            ZYRMsg::exception(-2, 2, 8219, where);
            std::exit(-2);
        }
    }
}

ZYRRectangle::ZYRRectangle(const Vector& low, const Vector& high) {
    check(low, high, "1");
    low_ = low;
    high_ = high;
}

void ZYRRectangle::newcord(const Vector& low, const Vector& high) {
    check(low, high, "4");
    low_ = low;
    high_ = high;
}

} // namespace zyr::simseq
