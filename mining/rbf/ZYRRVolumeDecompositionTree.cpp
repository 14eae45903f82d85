// The volume-decomposition tree of the RBF model and its element functions.
#include "mining/rbf/ZYRRVolumeDecompositionTree.h"

#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"

// Finds the leaf region for the current record and supplies the functions that reset or delete
// regions node by node. The descent asks each inner region which child to enter, and an invalid
// cursor yields null.
ZYRRRegion* ZYRRVolumeDecompositionTree::determineOwner(Cursor& cursor) const {
    while (cursor.isValid() && !isLeaf(cursor)) {
        const long side = cursor.element()->getSubdivisionNumber();
        cursor.setToChild(side);
    }
    return cursor.isValid() ? cursor.element() : nullptr;
}

int resetRegionErrors(ZYRRRegion*& region, void*) {
    region->resetErrors();
    return 1;
}

int inactivateAndDeleteRegion(ZYRRRegion*& region, void* context) {
    // The region leaves the list before it is deleted, so the list keeps no dangling pointer.
    ZYRRRegionModel::removeFromList(static_cast<ZYRArray<ZYRRRegion*>*>(context), region);
    delete region;
    // Clears the node's own pointer, which is passed by reference.
    region = nullptr;
    return 1;
}

int deleteRegion(ZYRRRegion*& region, void*) {
    delete region;
    region = nullptr;
    return 1;
}
