// zyrstats: the statistics program. Arguments: the parameter file and the
// method number.
#include "stats/engine/ZYRStatsProgram.h"

int main(int argc, char** argv) {
    return ZYRStatsProgram::main(argc, argv);
}
