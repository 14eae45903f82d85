// The class table of the runner's test build, zyrt_runner: test settings
// under the names and in the places of association (8), sequential-pattern
// (9), correlation-matrices (35), discard-records (21) and random-sample (32)
// settings, after the real settings sequences. Generic settings (44) are
// read but have no row.
#include "api/sequence/ZYRSequence.h"
#include "runner/ZYRRunnerLookup.h"
#include "tests/runner/ZYRtRunnerSettings.h"

#include <vector>

namespace {

#define ZYRT_ROW(cls, T) ZYR_RUNNER_ROW_AS(ZYRtRunnerSettingsOf<cls>, "try " #T "*")

const std::vector<ZYRRunnerClassRow>& rows() {
    static const std::vector<ZYRRunnerClassRow> all = [] {
        std::vector<ZYRRunnerClassRow> named = {
            ZYRT_ROW(8, ZYRAssocSettings),
            ZYRT_ROW(9, ZYRSeqPatternSettings),
            ZYRT_ROW(35, ZYRStatCorrMatrices),
            ZYRT_ROW(21, ZYRDiscardRecordsWithMissingValues),
            ZYR_RUNNER_ROW_AS(ZYRtRunnerSettingsOf<32>, "try ZYRGetRandomSample *"),
        };
        const char* const names[] = {"ZYRAssocSettings", "ZYRSeqPatternSettings",
                                     "ZYRStatCorrMatrices", "ZYRDiscardRecordsWithMissingValues",
                                     "ZYRGetRandomSample"};
        for (size_t i = 0; i < named.size(); ++i)
            named[i].name = names[i];
        named.insert(named.begin(), ZYR_RUNNER_ROW(ZYRSequence));
        return named;
    }();
    return all;
}

// The readers are in place before the runner loads its mining base.
const bool cvRegistered = (zyrtRegisterRunnerSettings({8, 9, 21, 32, 35, 44}), true);

} // namespace

std::span<const ZYRRunnerClassRow> zyrRunnerClassRows() {
    return rows();
}
