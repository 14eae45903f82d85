// The itemsets section.
#include "mining/assoc/rules/Listings.h"

#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringArrIter.h"
#include "mining/assoc/itemsets/StringCmp.h"
#include "mining/assoc/rules/GroupTable.h"

#include <ostream>

namespace {

// Writes the itemsets section from a snapshot array of the tree's itemsets. With grouping on, each
// non-empty itemset first gets the group number of its first item. Only then is the array sorted
// by displayOrder and printed between the two ruled lines, and the snapshot is released last.
long displayOrder(String* a, String* b) {
    return str_dispcmp_pval(a, b);
}

} // namespace

void show_lits(HashTree* large, Names* names, ControlPar& ctl) {
    StringArr* all = large->get_all();
    if (ctl.groups) {
        GroupTable table(all, "Itemsets");
        table.display(ctl.printGroups, names);
        StringArrIter it(all);
        while (String* s = it()) {
            // An itemset without items has no items[0] to look up, so it keeps the group it has.
            if (s->count > 0) {
                s->group = static_cast<int32_t>(table.group_id(s->items[0]));
            }
        }
    }
    std::ostream& out = *output_stream;
    out << "--------------------------------- Itemsets -----------------------------------"
        << "\n";
    all->sort(&displayOrder);
    all->xdisplay("itemsets", names, ctl.confLevel);
    out << "------------------------------------------------------------------------------"
        << "\n";
    checkOutputStream();
    releaseSnapshot(all);
}
