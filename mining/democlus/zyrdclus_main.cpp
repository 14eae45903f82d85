// zyrdclus PARFILE [ignored]: demographic clustering; main only hands its
// command line to the run control. The exit status is the run's status in
// eight bits (-2 gives 254).
#include "mining/democlus/ZYRSControl.h"

int main(int argc, char** argv) {
    return ZYRSControl::run(argc, argv) & 0xff;
}
