// DistMatrix: class histograms of one tree node, one row of class counts
// per attribute, as the tasks of an MPI tree run exchange them.
#ifndef ZYR_MINING_TREE_DISTMATRIX_H
#define ZYR_MINING_TREE_DISTMATRIX_H

#include <iosfwd>
#include <vector>

namespace zyr::tree {

class DistMatrix {
public:
    DistMatrix(int classes, int attributes);

    // Row operations: 1, or 0 for an attribute outside the matrix.
    int loadHist(int attribute, const int* counts);
    int dumpHist(int attribute, int* out) const;
    // Adds the row to out; 1 without adding when the matrix has no classes.
    int addHist(int attribute, int* out) const;

    // The whole data, attributes x classes counts, row by row.
    void load(const int* all);
    void dump(int* all) const;
    void add(const int* all);
    // Adds the other's data; 0 and nothing changed for another shape.
    int add(const DistMatrix& other);

    int count(int attribute) const;
    void display(std::ostream& out) const;

    int classes() const { return classes_; }
    int attributes() const { return attributes_; }
    int* data() { return data_.data(); }

private:
    bool inside(int attribute) const { return attribute >= 0 && attribute < attributes_; }

    int classes_;
    int attributes_;
    std::vector<int> data_;
};

} // namespace zyr::tree

#endif
