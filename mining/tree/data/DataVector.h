// DataVector: the values of one record as the tree program holds them, one
// double a field in the order of the run's fields; categorical values are
// already category codes. Attribute values are rounded to single precision,
// as the attribute lists and the tests keep them; a regression target keeps
// its double value. The vector does not own the values.
#ifndef ZYR_MINING_TREE_DATAVECTOR_H
#define ZYR_MINING_TREE_DATAVECTOR_H

namespace zyr::tree {

class Feature;
template <class T> class Array;

class DataVector {
public:
    DataVector() = default;
    explicit DataVector(double* v) : values(v) {}

    // Converts the current record of the run's input into the values; 0 when
    // the record is accepted, 1 when it is rejected (a missing class).
    int read(int fieldCount, int keep, Array<Feature*>* features, int* validFlags);

    double* values = nullptr;
};

} // namespace zyr::tree

#endif
