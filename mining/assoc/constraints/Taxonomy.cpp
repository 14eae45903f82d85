// Item taxonomy: links, levels with a cycle check, statistics, ancestors and
// the binary taxonomy file.
#include "mining/assoc/constraints/Taxonomy.h"

#include "mining/assoc/input/BinaryReader.h"
#include "mining/assoc/input/BinaryWriter.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

// Holds the parent links between items in a table indexed by item number and derives levels,
// statistics and ancestor answers from them. Links go in through add; finish must follow once they
// are complete, because it computes the levels first and then the statistics that read them. The
// byte counter is shared by all taxonomies, and charged_ records the share of one object so that
// its destructor can give it back. convert writes the links in the form that the file constructor
// reads.
int64_t Taxonomy::mem_used = 0;

namespace {
constexpr int64_t kSlotBytes = static_cast<int64_t>(sizeof(TaxNode*));
constexpr int64_t kNodeBytes = static_cast<int64_t>(sizeof(TaxNode));
} // namespace

Taxonomy::Taxonomy() : nodes(16384) {
    charged_ = kSlotBytes * table_size + 4;
    mem_used += charged_;
}

Taxonomy::Taxonomy(const char* file) : Taxonomy() {
    BinaryReader in;
    if (!in.open(file)) {
        std::cerr << "Unable to open binary taxonomy file " << file << std::endl;
        assocFatal(-2, 8045, file);
    }
    // The node table is indexed by item number: numbers beyond what the
    // file's size accounts for are damage.
    const ItemNo maxItem = maxItemNumber(in.size());
    for (;;) {
        // Taken before the read, so that the error names the position where the damaged pair
        // begins.
        int64_t start = in.offset();
        int32_t pair[2];
        if (!in.readInt32s(pair, 2)) {
            break;
        }
        if (pair[0] < 0 || pair[1] < 0 || pair[0] > maxItem || pair[1] > maxItem) {
            assocFatal(-2, 8043, file, std::to_string(start).c_str());
        }
        // A pair is stored as child, parent, while add takes the parent first.
        add(pair[1], pair[0]);
    }
    // Levels depend on the whole set of links, so they are computed only after the last pair.
    finish();
}

Taxonomy::~Taxonomy() {
    mem_used -= charged_;
}

void Taxonomy::grow(ItemNo largest) {
    // Doubling leaves room for further numbers: item 20000 makes a table of 40000 slots. The
    // callers pass a number not below table_size, so the table only grows. The result is capped to
    // fit the 32-bit table_size.
    int64_t newSize = 2 * static_cast<int64_t>(largest);
    if (newSize > INT32_MAX) {
        newSize = INT32_MAX;
    }
    // Charges the difference to the old size, so both counters must be updated before table_size
    // is.
    mem_used += kSlotBytes * (newSize - table_size);
    charged_ += kSlotBytes * (newSize - table_size);
    nodes.resize(static_cast<std::size_t>(newSize));
    table_size = static_cast<int32_t>(newSize);
}

// Neither number may be negative, since both are used as indexes; the file constructor checks this
// beforehand.
void Taxonomy::add(ItemNo p, ItemNo x) {
    if (p >= table_size || x >= table_size) {
        grow(std::max(p, x));
    }
    // Returns before any node is made, so an item linked only to itself stays absent from the
    // taxonomy.
    if (p == x) {
        return;
    }
    for (ItemNo n : {x, p}) {
        if (!nodes[static_cast<std::size_t>(n)]) {
            nodes[static_cast<std::size_t>(n)] = std::make_unique<TaxNode>();
            mem_used += kNodeBytes;
            charged_ += kNodeBytes;
        }
    }
    TaxNode& child = *nodes[static_cast<std::size_t>(x)];
    // A repeated link is ignored, which keeps nparents equal to the length of the parent list and
    // counts each child once.
    if (std::find(child.parents.begin(), child.parents.end(), p) != child.parents.end()) {
        return;
    }
    child.parents.push_back(p);
    mem_used += static_cast<int64_t>(sizeof(ItemNo));
    charged_ += static_cast<int64_t>(sizeof(ItemNo));
    child.nparents += 1;
    nodes[static_cast<std::size_t>(p)]->nchildren += 1;
}

void Taxonomy::finish() {
    computeLevels();
    computeStatistics();
}

// Depth-first over the parent links; a parent met while its own level is
// still being computed lies on a cycle, which the run refuses.
void Taxonomy::computeLevels() {
    // State 0 means not visited, 1 on the stack with its level still open, 2 finished. The
    // explicit stack keeps long chains from deepening the call stack.
    std::vector<uint8_t> state(static_cast<std::size_t>(table_size), 0);
    std::vector<std::pair<ItemNo, std::size_t>> stack;
    for (ItemNo start = 0; start < table_size; ++start) {
        if (!nodes[static_cast<std::size_t>(start)] ||
            state[static_cast<std::size_t>(start)] == 2) {
            continue;
        }
        stack.emplace_back(start, 0);
        state[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            // Both names refer into the stack's storage, which emplace_back may move. The loop
            // therefore continues right after pushing a parent and takes the references anew.
            auto& [x, next] = stack.back();
            TaxNode& n = *nodes[static_cast<std::size_t>(x)];
            if (next < n.parents.size()) {
                // The position is advanced within the stack entry, so the item resumes with its
                // next parent once this one is finished.
                ItemNo p = n.parents[next++];
                if (state[static_cast<std::size_t>(p)] == 1) {
                    assocFatal(-1, 8095, std::to_string(p).c_str());
                }
                if (state[static_cast<std::size_t>(p)] == 0) {
                    state[static_cast<std::size_t>(p)] = 1;
                    stack.emplace_back(p, 0);
                }
                continue;
            }
            // By now each parent is finished. With 1 under 10 and 10 under 20, item 20 gets level
            // 1, item 10 level 2 and item 1 level 3.
            int level = 1;
            for (ItemNo p : n.parents) {
                level = std::max(level, nodes[static_cast<std::size_t>(p)]->level + 1);
            }
            // Capped to what the 16-bit level field can hold.
            n.level = static_cast<int16_t>(std::min(level, 32767));
            state[static_cast<std::size_t>(x)] = 2;
            stack.pop_back();
        }
    }
}

void Taxonomy::computeStatistics() {
    max_item = 0;
    // Searches from the top and stops at the first node; max_item stays 0 when no item above 0 has
    // one.
    for (ItemNo x = table_size - 1; x >= 1; --x) {
        if (nodes[static_cast<std::size_t>(x)]) {
            max_item = x;
            break;
        }
    }
    nleaves = ninterior = nroots = nchild_links = 0;
    max_children = max_parents = max_depth = 0;
    for (const auto& n : nodes) {
        if (!n) {
            continue;
        }
        if (n->nchildren > 0) {
            ninterior += 1;
            nchild_links += n->nchildren;
            max_children = std::max(max_children, n->nchildren);
        } else {
            nleaves += 1;
        }
        if (n->nparents == 0) {
            nroots += 1;
        } else {
            max_parents = std::max(max_parents, n->nparents);
        }
        max_depth = std::max(max_depth, static_cast<int32_t>(n->level));
    }
    // Indexed directly by level. Slot 0 stays 0 because computeLevels gives each node at least
    // level 1.
    depth_count.assign(static_cast<std::size_t>(max_depth) + 1, 0);
    for (const auto& n : nodes) {
        if (n) {
            depth_count[static_cast<std::size_t>(n->level)] += 1;
        }
    }
}

// Walks up from the parents of x with an explicit stack. x itself is not compared, so an item does
// not count as its own ancestor.
int Taxonomy::ancestor(ItemNo x, ItemNo a) const {
    const TaxNode* start = node(x);
    if (start == nullptr || node(a) == nullptr || start->parents.empty()) {
        return 0;
    }
    // Pushed in reverse so that the first parent is taken first.
    std::vector<ItemNo> todo(start->parents.rbegin(), start->parents.rend());
    std::vector<uint8_t> seen(static_cast<std::size_t>(table_size), 0);
    while (!todo.empty()) {
        ItemNo p = todo.back();
        todo.pop_back();
        if (p == a) {
            return 1;
        }
        // An ancestor reached over several paths is expanded once, which keeps stacked diamonds
        // from multiplying the work.
        if (seen[static_cast<std::size_t>(p)]) {
            continue;
        }
        seen[static_cast<std::size_t>(p)] = 1;
        if (const TaxNode* n = node(p)) {
            todo.insert(todo.end(), n->parents.rbegin(), n->parents.rend());
        }
    }
    return 0;
}

void Taxonomy::display_stat() const {
    assocTrace("Taxonomy Information:");
    assocTracef("Number of leaves = %ld", static_cast<long>(nleaves));
    assocTracef("Number of interior nodes = %ld", static_cast<long>(ninterior));
    assocTracef("Avg. #children per interior node = %f",
                ninterior > 0 ? static_cast<double>(nchild_links) / ninterior : 0.0);
    assocTracef("Max. number of parents = %ld", static_cast<long>(max_parents));
    assocTracef("Max. number of children = %ld", static_cast<long>(max_children));
    assocTracef("Maximum depth = %ld", static_cast<long>(max_depth));
    assocTrace("Number at depth : ");
    for (int32_t d = 1; d <= max_depth; ++d) {
        assocTracef("Depth: %ld -> elements: %ld )", static_cast<long>(d),
                    static_cast<long>(depth_count[static_cast<std::size_t>(d)]));
    }
}

short Taxonomy::convert(const char* file) const {
    BinaryWriter out;
    if (!out.create(file)) {
        std::cerr << "Unable to create file " << file << std::endl;
        assocFatal(-2, 8048, file, "4");
    }
    // Stops early once a write has failed; the failure then shows when the file is closed. Failing
    // to create the file ends the run, whereas failing to complete it only returns -2.
    for (ItemNo x = 0; x < table_size && out.good(); ++x) {
        const TaxNode* n = node(x);
        if (n == nullptr) {
            continue;
        }
        // An item without parents writes no pair of its own and appears only as the parent in its
        // children's pairs.
        for (ItemNo p : n->parents) {
            int32_t pair[2] = {x, p};
            out.writeInt32s(pair, 2);
        }
    }
    if (!out.close()) {
        std::cerr << "Taxonomy::convert : Warning : Not enough space" << std::endl;
        return -2;
    }
    return 0;
}
