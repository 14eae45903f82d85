// How the MPI build of demographic clustering divides its work among the
// tasks: records per work unit, stripe and span of the record numbering,
// whether every task reads its own data, and the record count of each task.
// The values are class-level; the serial build only carries them.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSPARALLELSETTINGS_H
#define ZYR_MINING_DEMOCLUS_ZYRSPARALLELSETTINGS_H

#include <cstdint>
#include <vector>

class ZYRSParallelSettings {
public:
    ZYRSParallelSettings() = delete;

    static int32_t Npara;
    static int32_t Nstripe;
    static int32_t Nspan;
    static int32_t dataStoredLocally;
    // The record count of every task, in task order; empty while unset.
    static std::vector<int64_t> partition;

    // Replaces the partition table by a copy of the n given counts; 0.
    static short setPartitions(const int64_t* counts, long n);
    static void show();
    // Records per parallel read, one value for every task: the "npara"
    // parameter when it is positive, else a tenth of the largest task's
    // record count, at most 10000; at least 2 with several tasks, so that
    // every read advances and the end of the passes is reached, and 1 with
    // one task.
    static int32_t chooseNpara(long parameter, int64_t largestCount, int tasks);
    // An optional "Nspan" token with its value; Npara becomes 1000 and
    // Nstripe 1. 0, or -2 when the file cannot be read or holds a value out
    // of range.
    static short readParallelSettingsFile(const char* path);
};

#endif
