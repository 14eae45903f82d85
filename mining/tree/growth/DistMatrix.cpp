// Class histograms of a node by attribute.
#include "mining/tree/growth/DistMatrix.h"

#include <ostream>

namespace zyr::tree {

// Keeps the counts of all attributes in one flat array, so that a node's histograms can be loaded,
// dumped or summed either by row or as a whole. The count of class c for attribute a is at a *
// classes + c: with 3 classes, attribute 2 and class 1 give index 7. If either dimension is not
// positive both become 0, so the row checks reject every attribute and the loops do nothing.
DistMatrix::DistMatrix(int classes, int attributes)
    : classes_(classes > 0 && attributes > 0 ? classes : 0),
      attributes_(classes > 0 && attributes > 0 ? attributes : 0),
      data_(static_cast<std::size_t>(classes_) * static_cast<std::size_t>(attributes_), 0) {}

int DistMatrix::loadHist(int attribute, const int* counts) {
    if (!inside(attribute)) {
        return 0;
    }
    for (int c = 0; c < classes_; ++c) {
        data_[static_cast<std::size_t>(attribute * classes_ + c)] = counts[c];
    }
    return 1;
}

int DistMatrix::dumpHist(int attribute, int* out) const {
    if (!inside(attribute)) {
        return 0;
    }
    for (int c = 0; c < classes_; ++c) {
        out[c] = data_[static_cast<std::size_t>(attribute * classes_ + c)];
    }
    return 1;
}

int DistMatrix::addHist(int attribute, int* out) const {
    // Tested before the attribute, so an empty matrix reports success for any attribute, where
    // loadHist and dumpHist report 0.
    if (classes_ == 0) {
        return 1;
    }
    if (!inside(attribute)) {
        return 0;
    }
    for (int c = 0; c < classes_; ++c) {
        out[c] += data_[static_cast<std::size_t>(attribute * classes_ + c)];
    }
    return 1;
}

// The caller's array must hold attributes x classes counts in this matrix's layout; its length
// cannot be checked here.
void DistMatrix::load(const int* all) {
    for (std::size_t i = 0; i < data_.size(); ++i) {
        data_[i] = all[i];
    }
}

void DistMatrix::dump(int* all) const {
    for (std::size_t i = 0; i < data_.size(); ++i) {
        all[i] = data_[i];
    }
}

void DistMatrix::add(const int* all) {
    for (std::size_t i = 0; i < data_.size(); ++i) {
        data_[i] += all[i];
    }
}

// The shapes must match in both dimensions: 2 x 3 and 3 x 2 have equally many counts, but the same
// index means a different class.
int DistMatrix::add(const DistMatrix& other) {
    if (other.classes_ != classes_ || other.attributes_ != attributes_) {
        return 0;
    }
    add(other.data_.data());
    return 1;
}

// Sums the row; an attribute outside gives 0, the same as a row without records.
int DistMatrix::count(int attribute) const {
    if (!inside(attribute)) {
        return 0;
    }
    int n = 0;
    for (int c = 0; c < classes_; ++c) {
        n += data_[static_cast<std::size_t>(attribute * classes_ + c)];
    }
    return n;
}

void DistMatrix::display(std::ostream& out) const {
    out << "DistMatrix[";
    for (int a = 0; a < attributes_; ++a) {
        if (a > 0) {
            // Lines each further row up under the first.
            out << "\n           ";
        }
        for (int c = 0; c < classes_; ++c) {
            out << " " << data_[static_cast<std::size_t>(a * classes_ + c)];
        }
    }
    out << "]\n";
}

} // namespace zyr::tree
