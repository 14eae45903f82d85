// BF_GSClassifier: the breadth-first level loop of the global-sort growth.
// All nodes of a level are evaluated together, attribute by attribute,
// then expanded together; the records of split nodes then move to their
// children.
#ifndef ZYR_MINING_TREE_BF_GSCLASSIFIER_H
#define ZYR_MINING_TREE_BF_GSCLASSIFIER_H

#include "mining/tree/growth/GlobalSortClassifier.h"

namespace zyr::tree {

class BF_GSClassifier : public GlobalSortClassifier {
public:
    void cleanup() override;
    void growDecisionTree() override;
    virtual int initializeCore(TreeNode* node);
    virtual int growLevel(Array<TreeNode*>* nodes);
    virtual int updateLabels(int level, Array<TreeNode*>* nodes);
    virtual int _processAtt2(Feature* feature, Array<TreeNode*>* nodes);
    virtual void processAtt(int attribute, Array<TreeNode*>* nodes);
    virtual int updateAttLabels(int level, int attribute);
};

} // namespace zyr::tree

#endif
