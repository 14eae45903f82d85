// ZYRDGenExpr: common part of the expression nodes.
#include "kernel/codegen/ZYRDGenExpr.h"

bool ZYRDGenExpr::isArray() const {
    return false;
}

bool ZYRDGenExpr::isArray2() const {
    return false;
}

ZYRDGenExpr::~ZYRDGenExpr() {
    // A volatile store, so that the compiler keeps it although the object
    // ends here: the writer relies on it to spot a destroyed node.
    *static_cast<volatile int*>(&marker_) = 0;
}

bool ZYRDGenExpr::invariant() const {
    return marker_ == kLiveMarker;
}
