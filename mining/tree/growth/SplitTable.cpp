// Split points of the tasks' value ranges from a sorted sample.
#include "mining/tree/growth/SplitTable.h"

#include <cfloat>

namespace zyr::tree {

// Cuts an ascending sample into parts ranges by parts - 1 points at evenly spaced positions,
// interpolating between neighbours. With n = 10 and parts = 4 the positions are 2.5, 5 and 7.5, so
// the first point lies midway between sorted[2] and sorted[3]. Points that coincide are then
// replaced by a second rule. Fewer than two parts or an empty sample leaves no points.
void PartitionTable::partition(int parts, const float* sorted, int n) {
    points_.clear();
    if (parts < 2 || n < 1 || sorted == nullptr) {
        return;
    }
    const int m = parts - 1;
    points_.resize(static_cast<std::size_t>(m));
    const float step = static_cast<float>(n) / static_cast<float>(parts);
    float position = step;
    int k = 0;
    for (int i = 0; i < m; ++i) {
        k = static_cast<int>(position);
        if (k > n - 1) {
            k = n - 1;
        }
        float fraction = position - static_cast<float>(k);
        float p = sorted[k];
        if (fraction != 0.0f) {
            // The position, summed in single precision, may reach the last
            // value; the one above it is then the last value itself.
            int above = k + 1 < n ? k + 1 : n - 1;
            p = sorted[k] + fraction * (sorted[above] - sorted[k]);
        }
        points_[static_cast<std::size_t>(i)] = p;
        position += step;
    }
    if (m > 1) {
        bool repeated = false;
        for (int i = 1; i < m; ++i) {
            if (points_[static_cast<std::size_t>(i)] == points_[static_cast<std::size_t>(i - 1)]) {
                repeated = true;
                break;
            }
        }
        // Equal points would leave a range empty, so all are respaced by value: a sample from 0 to
        // 8 in 4 parts gives 2, 4 and 6.
        if (repeated) {
            float range = sorted[n - 1] - sorted[0];
            float width =
                range < static_cast<float>(m) * FLT_MIN ? 1.0f : range / static_cast<float>(parts);
            for (int i = 0; i < m; ++i) {
                points_[static_cast<std::size_t>(i)] =
                    sorted[0] + static_cast<float>(i + 1) * width;
            }
        }
    } else if (points_[0] == sorted[0]) {
        // A single point on the smallest value moves up to the next larger one: 1, 1, 1, 5 gives
        // 5. A constant sample keeps its point.
        for (int j = k + 1; j < n; ++j) {
            if (sorted[j] != sorted[0]) {
                points_[0] = sorted[j];
                break;
            }
        }
    }
}

int floatCmp(const void* a, const void* b) {
    float x = *static_cast<const float*>(a);
    float y = *static_cast<const float*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace zyr::tree
