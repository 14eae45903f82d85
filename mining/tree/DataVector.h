// DataVector: the values of one record as the tree program holds them, one
// float a field in the order of the run's fields; categorical values are
// already category codes. The vector does not own the values.
#ifndef ZYR_MINING_TREE_DATAVECTOR_H
#define ZYR_MINING_TREE_DATAVECTOR_H

namespace zyr::tree {

class DataVector {
public:
    DataVector() = default;
    explicit DataVector(float* v) : values(v) {}

    float* values = nullptr;
};

} // namespace zyr::tree

#endif
