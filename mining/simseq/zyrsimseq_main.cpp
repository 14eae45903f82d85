// zyrsimseq: finds similar subsequences in a set of time series.
#include "mining/simseq/SimSeqDriver.h"

int main(int argc, char** argv) {
    return zyr::simseq::simseqMain(argc, argv);
}
