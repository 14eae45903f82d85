// SimSeqRun: what the parts of the similar-sequences program share: the run
// statistics, the normal generator of synthetic vectors, the name
// delimiters of the result file and the private scratch directory with its
// fresh names.
#ifndef ZYR_MINING_SIMSEQ_SIMSEQRUN_H
#define ZYR_MINING_SIMSEQ_SIMSEQRUN_H

#include "mining/parallel/Timer.h"
#include "mining/parallel/UniformDist.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zyr::simseq {

struct AlgStat {
    Timer buildTimer{nullptr, 0};
    Timer joinTimer{nullptr, 0};
    Timer sortTimer{nullptr, 0};
    Timer stitchTimer{nullptr, 0};
    std::int64_t joinResultCount = 0;
    std::int64_t joinTestCount = 0;
    std::int64_t sortCount = 0;
    std::int64_t screenCount = 0;
    std::int64_t leafNodeCount = 0;

    // The report on the trace stream.
    void display(std::ostream& out) const;
};

// Clears a timer and starts it.
void restart(Timer& t);

// Normal deviates by the polar method over the uniform generator.
class NormalDist {
public:
    NormalDist(float mean, float stdDev, long seed)
        : mean(mean), stdDev(stdDev), uniform(static_cast<std::int32_t>(seed), 0) {}
    // Mean 0, standard deviation 1.
    double gasdev();

    float mean;
    float stdDev;

private:
    long haveSpare = 0;
    float spare = 0.0f;
    zyr::UniformDist uniform;
};

// The strings around every sequence name in the result file, converted
// from UCS-2 "[" and "]" to the local code page.
const std::string& startDelimiter();
const std::string& endDelimiter();

// A fresh name in the run's private scratch directory, made on the first
// call (mode 0700, in the kernel's temporary directory or "."), which is
// registered for removal after its files. 8220 and exit -2 on failure.
std::string tempName();
// Creates a scratch file exclusively (mode 0600, no symbolic link followed)
// and registers it for removal. The open descriptor, or -1 after the
// caller's message.
int createScratchFile(const std::string& name);

// Writes a name with every control character as a blank.
std::string cleanName(const char* name);

} // namespace zyr::simseq

#endif
