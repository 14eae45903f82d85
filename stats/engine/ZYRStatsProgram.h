// ZYRStatsProgram: the steps of the statistics program's main: the method
// number, the method driver's reading, report and run, the closing status
// and message. The exit status is the run's code.
#ifndef ZYR_STATS_ENGINE_ZYRSTATSPROGRAM_H
#define ZYR_STATS_ENGINE_ZYRSTATSPROGRAM_H

class ZYRStatsProgram {
public:
    ZYRStatsProgram() = delete;

    // argv[1] the parameter file, argv[2] the method number.
    static int main(int argc, char** argv);
};

#endif
