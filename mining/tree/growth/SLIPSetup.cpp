// Value ranges and record ids agreed by the tasks of an MPI tree run.
#include "mining/tree/growth/SLIPSetup.h"

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/model/TreeClassifier.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace zyr::tree {

namespace {

[[noreturn]] void failed(const char* place) {
    treeMessage(-2, 8518, place);
    ParAlg::abort(-2);
}

} // namespace

int agreeSplitTables(const std::vector<Sample<float>*>& samples,
                     std::vector<PartitionTable>& tables) {
    const int size = std::max(ParAlg::_gsize, 1);
    tables.assign(samples.size(), PartitionTable());
    std::vector<std::size_t> continuous;
    std::int32_t held = INT32_MAX;
    for (std::size_t a = 0; a < samples.size(); ++a) {
        if (samples[a] != nullptr) {
            continuous.push_back(a);
            std::int64_t n = std::min<std::int64_t>(samples[a]->seen(), samples[a]->capacity());
            held = std::min<std::int32_t>(held, static_cast<std::int32_t>(n));
        }
    }
    if (continuous.empty()) {
        held = 0;
    }
    // A task whose sample holds fewer values than the others' (records
    // without a class) must not leave slots unset, and one that holds none
    // must not skip the exchange the others enter: all send what the
    // poorest task holds.
    std::int32_t agreed = 0;
    if (ZYRDMPI::allreduce(&held, &agreed, 1, ZYRReduceOp::Min, ParAlg::_group) != 0) {
        failed("sample size");
    }
    if (agreed <= 0) {
        return 0;
    }
    const std::size_t m = static_cast<std::size_t>(agreed);
    const std::size_t each = continuous.size() * m;
    if (each * sizeof(float) * static_cast<std::size_t>(size) > static_cast<std::size_t>(INT_MAX)) {
        failed("sample size");
    }
    std::vector<float> mine(each);
    std::vector<float> all(each * static_cast<std::size_t>(size));
    std::vector<float> values(m);
    for (std::size_t j = 0; j < continuous.size(); ++j) {
        std::vector<float> copy(static_cast<std::size_t>(samples[continuous[j]]->capacity()));
        samples[continuous[j]]->dump(copy.data());
        std::copy(copy.begin(), copy.begin() + static_cast<long>(m),
                  mine.begin() + static_cast<long>(j * m));
    }
    if (ZYRDMPI::allgather(mine.data(), static_cast<int>(each * sizeof(float)), all.data(),
                           ParAlg::_group) != 0) {
        failed("sample exchange");
    }
    std::vector<float> pooled(m * static_cast<std::size_t>(size));
    for (std::size_t j = 0; j < continuous.size(); ++j) {
        for (int k = 0; k < size; ++k) {
            const float* from = all.data() + static_cast<std::size_t>(k) * each + j * m;
            std::copy(from, from + m,
                      pooled.begin() + static_cast<long>(static_cast<std::size_t>(k) * m));
        }
        std::qsort(pooled.data(), pooled.size(), sizeof(float), floatCmp);
        PartitionTable t;
        t.partition(size, pooled.data(), static_cast<int>(pooled.size()));
        std::vector<float> points(static_cast<std::size_t>(t.count()));
        t.dump(points.data());
        tables[continuous[j]].load(points.data(), t.count());
    }
    return 1;
}

void calculateRidRanges(int count, RecordIdRanges& out) {
    const int size = std::max(ParAlg::_gsize, 1);
    out.counts.assign(static_cast<std::size_t>(size), 0);
    std::int32_t mine = count;
    if (ZYRDMPI::allgather(&mine, 4, out.counts.data(), ParAlg::_group) != 0) {
        failed("record counts");
    }
    std::vector<int> firsts(static_cast<std::size_t>(size), 0);
    std::int64_t sum = 0;
    for (int k = 0; k < size; ++k) {
        firsts[static_cast<std::size_t>(k)] = static_cast<int>(sum);
        sum += out.counts[static_cast<std::size_t>(k)];
    }
    if (sum > INT32_MAX) {
        failed("record counts");
    }
    out.total = static_cast<int>(sum);
    // A task without records starts where the next one does: the table of
    // strictly increasing points then keeps none, so the first id comes
    // from the list itself.
    out.firsts.load(firsts.data(), size);
    int r = ParAlg::_myrank;
    out.first = r >= 0 && r < size ? firsts[static_cast<std::size_t>(r)] : 0;
}

} // namespace zyr::tree
