// DataArray: a chunk of training records read from the run's input, one
// row of field values a record in one block, before the rows are handed to
// the attribute lists.
#ifndef ZYR_MINING_TREE_DATAARRAY_H
#define ZYR_MINING_TREE_DATAARRAY_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/DataVector.h"

#include <deque>
#include <vector>

namespace zyr::tree {

class AttArray;
class ClassAttArray;
class Feature;

class DataArray : public Array<DataVector*> {
public:
    DataArray(DataVector* init, long capacity);
    ~DataArray() override;

    void allocate(int fieldCount);
    void deallocate(int fieldCount);
    // Reads records into the rows until they are full (0) or the input
    // ends (1). A record is taken with the probability fraction.
    int fill(int fieldCount, float fraction, Array<Feature*>* features, int noValidFlags);
    // Appends every row's attribute values to the lists, with the record
    // id that follows the list's count and the row's class value.
    void distribute(int classIndex, Array<Feature*>* features, AttArray** lists,
                    ClassAttArray* classList);
    // Empties the rows for the next fill.
    void reset();

private:
    std::vector<DataVector> vectors_;
    std::vector<double> values_;
    // Rows of a capacity-0 array, one a record; it takes the whole input.
    std::deque<std::vector<double>> extra_;
    std::deque<DataVector> extraVectors_;
    int fieldCount_ = 0;
};

// The record id of this task's first record (0 but in the parallel growth).
extern int FirstRecordId;

} // namespace zyr::tree

#endif
