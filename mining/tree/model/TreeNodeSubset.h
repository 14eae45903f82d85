// The working state of the category subset search (TreeNode::findSubset):
// one search runs at a time, so its sets are process-wide.
#ifndef ZYR_MINING_TREE_TREENODESUBSET_H
#define ZYR_MINING_TREE_TREENODESUBSET_H

namespace zyr::tree {

class Set;

// Number of categories of the attribute being searched.
extern int SetSize;
// The categories on the left side (child 0) and on the right side; set
// only while a search runs.
extern Set* InSet;
extern Set* OutSet;

} // namespace zyr::tree

#endif
