// SplitTable and PartitionTable: the value ranges of the tasks of an MPI
// tree run. A table holds strictly increasing split points; range k holds
// the values from point k - 1 (inclusive) to point k (exclusive), and task k
// owns range k. PartitionTable derives the points from a sorted sample.
#ifndef ZYR_MINING_TREE_SPLITTABLE_H
#define ZYR_MINING_TREE_SPLITTABLE_H

#include <ostream>
#include <vector>

namespace zyr::tree {

template <class T> class SplitTable {
public:
    SplitTable() = default;
    virtual ~SplitTable() = default;

    // The index of the range holding v: the number of points <= v, so a
    // value equal to a point belongs to the range above it.
    int owner(T v) const {
        int lo = 0;
        int hi = static_cast<int>(points_.size());
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (points_[static_cast<std::size_t>(mid)] <= v) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }

    // Takes a copy of n points; 0 and the old points kept when they do not
    // increase strictly.
    int load(const T* points, int n) {
        if (n < 0 || (n > 0 && points == nullptr)) {
            return 0;
        }
        for (int i = 1; i < n; ++i) {
            if (!(points[i - 1] < points[i])) {
                return 0;
            }
        }
        points_.assign(points, points + n);
        return 1;
    }

    // Copies the points to out; their number.
    int dump(T* out) const {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            out[i] = points_[i];
        }
        return count();
    }

    int count() const { return static_cast<int>(points_.size()); }
    T point(int i) const { return points_[static_cast<std::size_t>(i)]; }

protected:
    std::vector<T> points_;
};

template <class T> std::ostream& operator<<(std::ostream& out, const SplitTable<T>& t) {
    out << "SplitTable[nsplits:" << t.count() << ", splitpts:";
    for (int i = 0; i < t.count(); ++i) {
        out << " " << t.point(i);
    }
    return out << "]";
}

class PartitionTable : public SplitTable<float> {
public:
    // parts - 1 points from n ascending values, interpolated at equal
    // shares; equal widths when two interpolated points repeat.
    void partition(int parts, const float* sorted, int n);
};

// Comparator of two floats for qsort.
int floatCmp(const void* a, const void* b);

} // namespace zyr::tree

#endif
