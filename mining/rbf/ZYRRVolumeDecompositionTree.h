// ZYRRVolumeDecompositionTree: the binary volume decomposition of the input
// space; every node holds one region, a node has no children or two.
#ifndef ZYR_MINING_RBF_ZYRRVOLUMEDECOMPOSITIONTREE_H
#define ZYR_MINING_RBF_ZYRRVOLUMEDECOMPOSITIONTREE_H

#include "platform/classlib/ZYRTabularTree.h"

class ZYRRRegion;

class ZYRRVolumeDecompositionTree : public ZYRTabularTree<ZYRRRegion*, 2> {
public:
    // From the node at the cursor down to the leaf that owns the current
    // record; the cursor is left on that leaf.
    ZYRRRegion* determineOwner(Cursor& cursor) const;
};

// Element functions of the tree's apply-to-all; each returns 1.
int resetRegionErrors(ZYRRRegion*& region, void* context);
// context: the region list (ZYRArray<ZYRRRegion*>*).
int inactivateAndDeleteRegion(ZYRRRegion*& region, void* context);
int deleteRegion(ZYRRRegion*& region, void* context);

#endif
