// IndexJoin: the in-memory epsilon joins: the self join, the join of two
// trees and the join of one series against the tree. Pruning is by stripes
// only; inside leaves, band joins on the leaf sort dimension avoid comparing
// every pair.
#include "mining/simseq/Index.h"

#include <algorithm>
#include <cmath>

namespace zyr::simseq {

namespace {

// Reads entry w - 3 of the process-wide order, so the window size must be at least 3 and
// deriveParameters must have filled the order. For w = 8 and the order 2 0 1 4 7 3 5 6, entry 5
// gives dimension 3.
long sortDimension(const PatternPar& par) {
    return dimensionOrder[static_cast<std::size_t>(par.windowSize - 3)];
}

} // namespace

std::unique_ptr<WinMatchBag> Index::newBag() const {
    return std::make_unique<WinMatchBag>(par_.doStitch, bagCapacity);
}

void Index::setStripeReach() {
    if (par_.buildEpsilon < par_.epsilon) {
        par_.stripeReach = static_cast<long>(std::ceil(par_.epsilon / par_.buildEpsilon));
    } else {
        par_.stripeReach = 1;
    }
}

// The test counter rises before the checks, so it includes pairs from one series, which are
// dropped unless the vectors are synthetic.
void Index::candidate(WinMatchBag& bag, const Data& a, const Data& b) {
    ++stat_.joinTestCount;
    if (!par_.useSyntheticData && a.seqId == b.seqId) {
        return;
    }
    if (a.joinTest(b, par_.epsilon, par_.distanceNorm)) {
        bag.insert(a, b);
    }
}

void Index::sortLeaf(Node& leaf) {
    long dim = sortDimension(par_);
    // In a leaf, dimension marks the component the records are sorted by, so a leaf met by many
    // band joins is sorted and counted once.
    if (leaf.dimension == dim) {
        return;
    }
    std::sort(leaf.records.begin(), leaf.records.end(),
              [dim](const Data* a, const Data* b) { return (*a)[dim] < (*b)[dim]; });
    leaf.dimension = dim;
    stat_.sortCount += static_cast<long>(leaf.records.size());
}

// Both leaves must already be sorted on the sort dimension: lo and hi only move forward as x
// grows. With epsilon 0.1, x = 0.2 and inner values 0.0, 0.15, 0.25, 0.5, lo stops at 1 and hi at
// 3, so two pairs reach the full test.
void Index::bandJoin(WinMatchBag& bag, Node& outer, Node& inner) {
    const long c = sortDimension(par_);
    const double eps = par_.epsilon;
    const std::vector<Data*>& y = inner.records;
    std::size_t lo = 0;
    std::size_t hi = 0;
    for (const Data* x : outer.records) {
        double xc = (*x)[c];
        while (lo < y.size() && (*y[lo])[c] < xc - eps) {
            ++lo;
        }
        hi = std::max(hi, lo);
        while (hi < y.size() && (*y[hi])[c] <= xc + eps) {
            ++hi;
        }
        for (std::size_t j = lo; j < hi; ++j) {
            candidate(bag, *x, *y[j]);
        }
    }
}

void Index::bandSelfJoin(WinMatchBag& bag, Node& leaf) {
    const long c = sortDimension(par_);
    const double eps = par_.epsilon;
    const std::vector<Data*>& e = leaf.records;
    std::size_t upper = 0;
    // Written as i + 1 < size because size - 1 would wrap around for an empty leaf.
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        upper = std::max(upper, i + 1);
        double bound = (*e[i])[c] + eps;
        while (upper < e.size() && (*e[upper])[c] <= bound) {
            ++upper;
        }
        for (std::size_t j = i + 1; j < upper; ++j) {
            candidate(bag, *e[i], *e[j]);
        }
    }
}

// Walks down to the leaves and keeps in path the child number taken at each depth. A leaf is
// joined with itself and then with leaves that come after it in tree order, so two leaves meet
// once, from the earlier one.
void Index::selfJoin(WinMatchBag& bag, Node& n, std::vector<long>& path, long level) {
    if (!n.isLeaf) {
        for (std::size_t k = 0; k < n.children.size(); ++k) {
            path[static_cast<std::size_t>(level)] = static_cast<long>(k);
            selfJoin(bag, *n.children[k], path, level + 1);
        }
        return;
    }
    if (n.records.empty()) {
        return;
    }
    ++stat_.leafNodeCount;
    sortLeaf(n);
    bandSelfJoin(bag, n);
    if (root_->isLeaf) {
        return;
    }
    const long p = path[0];
    // A leaf directly below the root has had its self join, so the scan starts behind it. A deeper
    // leaf still has later leaves under its own root child p, so p is included.
    const long from = level == 1 ? p + 1 : p;
    const long to = std::min(p + par_.stripeReach + 1, static_cast<long>(root_->children.size()));
    for (long c = from; c < to; ++c) {
        Node& child = *root_->children[static_cast<std::size_t>(c)];
        if (child.isLeaf) {
            if (!child.records.empty()) {
                sortLeaf(child);
                bandJoin(bag, child, n);
            }
        } else {
            selfJoinInnerNonLeaf(bag, child, 1, n, path, level, c == p);
        }
    }
}

// Joins the leaf with the leaves below m, an inner node at depth d. sameBranch says that m is an
// ancestor of the leaf; then the stripes before the leaf's own are left out, as those leaves have
// already met this one.
void Index::selfJoinInnerNonLeaf(WinMatchBag& bag, Node& m, long d, Node& leaf,
                                 std::vector<long>& path, long leafLevel, bool sameBranch) {
    const long count = static_cast<long>(m.children.size());
    const long reach = par_.stripeReach;
    long from = 0;
    long to = count;
    if (sameBranch) {
        long p = path[static_cast<std::size_t>(d)];
        // With p = 5 and reach 1, a leaf that is itself child 5 scans only child 6; a leaf further
        // down scans 5 and 6.
        from = leafLevel > d + 1 ? p : p + 1;
        to = std::min(p + reach + 1, count);
    } else if (leafLevel > d) {
        long p = path[static_cast<std::size_t>(d)];
        // In another branch nothing has been paired yet, so both sides count: p = 5 and reach 1
        // give children 4 to 6. A leaf no deeper than d was never cut in this dimension and keeps
        // the full range.
        from = std::max(p - reach, 0L);
        to = std::min(p + reach + 1, count);
    }
    for (long c = from; c < to; ++c) {
        Node& child = *m.children[static_cast<std::size_t>(c)];
        if (child.isLeaf) {
            if (!child.records.empty()) {
                sortLeaf(child);
                bandJoin(bag, child, leaf);
            }
        } else {
            // The path entry for depth d is read only on the leaf's own branch, where it is known
            // to be set.
            bool same = sameBranch && c == path[static_cast<std::size_t>(d)];
            selfJoinInnerNonLeaf(bag, child, d + 1, leaf, path, leafLevel, same);
        }
    }
}

std::unique_ptr<WinMatchBag> Index::SelfEpsilonJoin() {
    std::unique_ptr<WinMatchBag> bag = newBag();
    setStripeReach();
    std::vector<long> path(static_cast<std::size_t>(par_.windowSize + 1), 0);
    if (root_ != nullptr) {
        selfJoin(*bag, *root_, path, 0);
    }
    bag->finishSaveToDisk();
    stat_.joinResultCount += bag->total();
    return bag;
}

// Descends both trees together, so two inner nodes that meet are at one depth and cut the same
// dimension. When one side is a leaf, it is carried down unchanged through all children of the
// other, as it has no stripe there to prune by.
void Index::join(WinMatchBag& bag, Node& a, Node& b) {
    if (a.isLeaf) {
        if (a.records.empty()) {
            return;
        }
        if (!b.isLeaf) {
            for (Node* c : b.children) {
                join(bag, a, *c);
            }
            return;
        }
        sortLeaf(a);
        sortLeaf(b);
        if (!b.records.empty()) {
            bandJoin(bag, b, a);
        }
        return;
    }
    if (b.isLeaf) {
        if (!b.records.empty()) {
            for (Node* c : a.children) {
                join(bag, *c, b);
            }
        }
        return;
    }
    // Both inner at one depth: stripes that windows within epsilon can
    // reach, on either side.
    const long n = static_cast<long>(a.children.size());
    const long m = static_cast<long>(b.children.size());
    for (long i = 0; i < n; ++i) {
        long from = std::max(0L, i - par_.stripeReach);
        long to = std::min(m, i + par_.stripeReach + 1);
        for (long j = from; j < to; ++j) {
            join(bag, *a.children[static_cast<std::size_t>(i)],
                 *b.children[static_cast<std::size_t>(j)]);
        }
    }
}

std::unique_ptr<WinMatchBag> Index::EpsilonJoin(Index& other) {
    std::unique_ptr<WinMatchBag> bag = newBag();
    setStripeReach();
    if (root_ != nullptr && other.root_ != nullptr) {
        join(*bag, *root_, *other.root_);
    }
    bag->finishSaveToDisk();
    stat_.joinResultCount += bag->total();
    return bag;
}

// Takes the stripe range from the query's box instead of stripeReach, which is why this join does
// not set the reach. For a component of 0.33, epsilon 0.1 and stripes of 0.1 from -1 on, the box
// runs from 0.23 to 0.43 and children 12 to 14 are visited. Leaves are scanned whole, without
// sorting.
void Index::joinQuery(WinMatchBag& bag, Node& m, long d, const Data& query,
                      const ZYRRectangle& box) {
    long k = dimensionOrder[static_cast<std::size_t>(d)];
    long first = stripeOf(box.low()[k], par_.buildEpsilon, par_.numStripes);
    long last = stripeOf(box.high()[k], par_.buildEpsilon, par_.numStripes);
    long to = std::min(last + 1, static_cast<long>(m.children.size()));
    for (long c = first; c < to; ++c) {
        Node& child = *m.children[static_cast<std::size_t>(c)];
        if (child.isLeaf) {
            for (const Data* e : child.records) {
                candidate(bag, query, *e);
            }
        } else {
            joinQuery(bag, child, d + 1, query, box);
        }
    }
}

std::unique_ptr<WinMatchBag> Index::EpsilonJoinOneSequence() {
    std::unique_ptr<WinMatchBag> bag = newBag();
    if (inputSequence_ != nullptr && root_ != nullptr) {
        const long w = par_.windowSize;
        const Sequence& seq = *inputSequence_;
        Data query(seq.seqId, w);
        std::unique_ptr<ZYRRectangle> box;
        // A series of 10 values with w = 8 gives positions 0, 1 and 2; one shorter than w gives no
        // query.
        for (long pos = 0; pos + w <= seq.length(); ++pos) {
            const double* x = seq.values.data() + pos;
            double mn = *std::min_element(x, x + w);
            double mx = *std::max_element(x, x + w);
            // A window that cannot be scaled is no query: it is not indexed
            // either.
            if (!query.setData(pos, x, w, mn, mx)) {
                continue;
            }
            // The box must follow the scaled query, not the raw values, because the tree is cut on
            // scaled components.
            Vector low = query - par_.epsilon;
            Vector high = query + par_.epsilon;
            if (box == nullptr) {
                box = std::make_unique<ZYRRectangle>(low, high);
            } else {
                box->newcord(low, high);
            }
            if (root_->isLeaf) {
                for (const Data* e : root_->records) {
                    candidate(*bag, query, *e);
                }
            } else {
                joinQuery(*bag, *root_, 0, query, *box);
            }
        }
    }
    bag->finishSaveToDisk();
    stat_.joinResultCount += bag->total();
    return bag;
}

} // namespace zyr::simseq
