// The SPRINT node core: its lists and the left class counts it keeps for
// the unified pass.
#include "mining/tree/growth/SPRINTCore.h"

#include "mining/tree/data/AttArray.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"

namespace zyr::tree {

SPRINTCore::SPRINTCore(TreeNode* n, int s, int numAtts)
    : GSCore(n), startPositions(static_cast<std::size_t>(numAtts), 0), side(s),
      lists(static_cast<std::size_t>(numAtts), nullptr) {}

SPRINTCore::~SPRINTCore() {
    setLeftClassCounts(nullptr);
    deleteLists();
}

void SPRINTCore::deleteLists() {
    for (auto& l : lists) {
        if (ownsLists) {
            delete l;
        }
        l = nullptr;
    }
}

void SPRINTCore::setLeftClassCounts(int* counts) {
    if (leftClassCounts != nullptr) {
        delete[] leftClassCounts;
        MemUsed -= static_cast<std::int64_t>(node->numClasses) * 4;
    }
    leftClassCounts = counts;
    if (counts != nullptr) {
        MemUsed += static_cast<std::int64_t>(node->numClasses) * 4;
    }
}

} // namespace zyr::tree
