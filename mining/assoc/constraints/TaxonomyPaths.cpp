// The taxonomy of kernel input: built from the taxonomy paths of the
// parameter file, each a table of (child, parent) values of two item
// categories.
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/ItemHash.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDTaxonomyPath.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRAssocSeqPatParameters.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PathView {
    ZYRDataSourceInput* table;
    const ZYRCategoricalField* child;
    const ZYRCategoricalField* parent;
    long childCat;
    long parentCat;
};

std::vector<PathView> pathViews() {
    std::vector<PathView> views;
    const ZYRArray<ZYRDTaxonomyPath*>* paths = ZYRAssocSeqPatParameters::pcvTaxPaths;
    for (long i = 0; paths != nullptr && i < paths->numberOfElements(); ++i) {
        const ZYRDTaxonomyPath* p = paths->get(i);
        if (p == nullptr || p->getTable() == nullptr || p->getPathFields() == nullptr ||
            p->getPathFields()->numberOfElements() < 2 || p->getCategoryNumbers() == nullptr ||
            p->getCategoryNumbers()->numberOfElements() < 2) {
            continue;
        }
        views.push_back({p->getTable(), p->getPathFields()->get(0), p->getPathFields()->get(1),
                         p->getCategoryNumbers()->get(0), p->getCategoryNumbers()->get(1)});
    }
    return views;
}

// The categories reachable from c over the paths (child category to parent
// category) must not lead back to one on the way: the visit of the paths
// would not end. The run is refused naming a category on the cycle.
void refuseCategoryCycle(const std::vector<PathView>& views, long c) {
    std::vector<long> onWay;
    std::vector<long> done;
    // Depth first; each frame holds a category and the next path to try.
    std::vector<std::pair<long, std::size_t>> stack{{c, 0}};
    onWay.push_back(c);
    while (!stack.empty()) {
        auto& [k, next] = stack.back();
        if (next < views.size()) {
            const PathView& v = views[next++];
            if (v.childCat != k) {
                continue;
            }
            if (std::find(onWay.begin(), onWay.end(), v.parentCat) != onWay.end()) {
                assocFatal(-1, 8095, std::to_string(v.parentCat).c_str());
            }
            if (std::find(done.begin(), done.end(), v.parentCat) == done.end()) {
                onWay.push_back(v.parentCat);
                stack.emplace_back(v.parentCat, 0);
            }
            continue;
        }
        done.push_back(k);
        onWay.erase(std::find(onWay.begin(), onWay.end(), k));
        stack.pop_back();
    }
}

std::string keyOf(long category, const char* text) {
    return std::to_string(category) + "@" + text;
}

} // namespace

Taxonomy::Taxonomy(ItemHash& h, int32_t itemCat) : Taxonomy() {
    std::vector<PathView> views = pathViews();
    refuseCategoryCycle(views, itemCat);
    std::vector<long> visit{itemCat};
    while (!visit.empty()) {
        std::vector<long> next;
        for (long k : visit) {
            for (const PathView& v : views) {
                if (v.childCat != k) {
                    continue;
                }
                if (std::find(next.begin(), next.end(), v.parentCat) == next.end()) {
                    next.push_back(v.parentCat);
                }
                if (v.table->open() != 0) {
                    ZYRKabort(-2);
                }
                while (v.table->getNextRecord() == 1) {
                    const char* child = nullptr;
                    const char* parent = nullptr;
                    v.child->getStringValue(child);
                    v.parent->getStringValue(parent);
                    if (child == nullptr || *child == '\0' || parent == nullptr ||
                        *parent == '\0') {
                        continue;
                    }
                    std::string childKey = keyOf(v.childCat, child);
                    ItemNo x = v.childCat == itemCat ? h.lookup(childKey) : h.convert(childKey);
                    if (x < 0) {
                        continue;
                    }
                    add(h.convert(keyOf(v.parentCat, parent)), x);
                }
                long state = v.table->getState();
                v.table->close();
                if (state != 1) {
                    // Reported as a file error, not by the message number as
                    // a status, which would read as a crash.
                    assocFatal(-2, 8075);
                }
            }
        }
        visit = std::move(next);
    }
    finish();
}
