// The parallel settings of demographic clustering and their settings file.
#include "mining/democlus/ZYRSParallelSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <string>

// Keeps the parallel settings as one set of values per process, and reads, derives and prints
// them. Reading a settings file stores straight into the shared values, whereas chooseNpara
// returns its number and leaves Npara alone. Printing shows whatever was stored last.
int32_t ZYRSParallelSettings::Npara = 0;
int32_t ZYRSParallelSettings::Nstripe = 0;
int32_t ZYRSParallelSettings::Nspan = 37;
int32_t ZYRSParallelSettings::dataStoredLocally = 1;
std::vector<int64_t> ZYRSParallelSettings::partition;

short ZYRSParallelSettings::setPartitions(const int64_t* counts, long n) {
    // With n at zero or below the table becomes empty and counts is not read.
    partition.assign(counts, counts + (n > 0 ? n : 0));
    return 0;
}

int32_t ZYRSParallelSettings::chooseNpara(long parameter, int64_t largestCount, int tasks) {
    if (tasks <= 1) {
        return 1;
    }
    constexpr int64_t cvMaxPerRead = 10000;
    int64_t n = parameter > 0 ? parameter : std::min<int64_t>(largestCount / 10, cvMaxPerRead);
    // Clamped while still 64 bits wide, so 5000000000 becomes INT32_MAX before the cast. The lower
    // bound then lifts a tenth of 5, which is 0, to 2.
    n = std::min<int64_t>(n, INT32_MAX);
    return static_cast<int32_t>(std::max<int64_t>(n, 2));
}

void ZYRSParallelSettings::show() {
    std::printf("Parallel Settings: \n");
    std::printf("\tNspan = %d\n", Nspan);
    std::printf("\tNpara = %d\n", Npara);
    std::printf("\tNstripe = %d\n", Nstripe);
    for (size_t t = 0; t < partition.size(); ++t) {
        std::printf("\tTask %zu has %lld records\n", t, static_cast<long long>(partition[t]));
    }
    std::printf("\t%s\n",
                dataStoredLocally ? "Local data partition exists" : "No local data partition");
}

short ZYRSParallelSettings::readParallelSettingsFile(const char* path) {
    std::ifstream in(path != nullptr ? path : "");
    if (!in) {
        std::printf("New ZYRMsg <%s>\n", "ParallelSettings - cannot open Parallel Settings File");
        return -2;
    }
    in.imbue(std::locale::classic());
    // Stored before parsing, so a rejected value still leaves 1000 and 1 behind, while a file that
    // cannot be opened changes nothing.
    Npara = 1000;
    Nstripe = 1;
    std::string token;
    bool valid = true;
    if (in >> token && token == "Nspan") {
        std::string value;
        valid = false;
        if (in >> value) {
            errno = 0;
            char* end = nullptr;
            long v = std::strtol(value.c_str(), &end, 10);
            // The whole token must be a number: 12x stops at the x and is refused. Nspan is
            // written after these checks and otherwise keeps its former value.
            if (errno == 0 && end != nullptr && *end == '\0' && v > 0 && v <= INT32_MAX) {
                Nspan = static_cast<int32_t>(v);
                valid = true;
            }
        }
    }
    if (!valid || !(Npara > 0) || Nstripe < 0 || !(Nspan > 0)) {
        std::printf("New ZYRMsg <%s>\n", "ParallelSettings - invalid value in file");
        return -2;
    }
    return 0;
}
