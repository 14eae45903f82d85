// GlobalSortClassifier: reads the training records into one attribute list
// an input attribute (value, record id, class), in chunks that the memory
// budget allows, and sorts the continuous lists once before growth.
#ifndef ZYR_MINING_TREE_GLOBALSORTCLASSIFIER_H
#define ZYR_MINING_TREE_GLOBALSORTCLASSIFIER_H

#include "mining/tree/model/TreeClassifier.h"

#include <vector>

namespace zyr::tree {

class AttArray;
class ClassAttArray;

class GlobalSortClassifier : public TreeClassifier {
public:
    GlobalSortClassifier();
    ~GlobalSortClassifier() override;

    void readData(float fraction) override;
    // Gives every task the targets of every task's records.
    void shareTargets();
    // Sets the frame of the regression sums from the targets read.
    void frameTargets();
    void initializeRoot() override;
    virtual void prepareData();
    void distribute(float fraction);
    // Releases every list still held and the class list.
    void releaseLists();

    ClassAttArray* classList = nullptr;
    // One list an attribute; the last slot is the class field's.
    std::vector<AttArray*> lists;
    std::vector<int> testedPrev;
    std::vector<int> notTestedPrev;
    std::vector<int> testedNow;
};

} // namespace zyr::tree

#endif
