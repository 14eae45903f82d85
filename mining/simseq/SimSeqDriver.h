// SimSeqDriver: the run of the similar-sequences program: options,
// parameter file, input, index, join, stitching, result file and data
// sample, with the status reports and the exit codes.
#ifndef ZYR_MINING_SIMSEQ_SIMSEQDRIVER_H
#define ZYR_MINING_SIMSEQ_SIMSEQDRIVER_H

namespace zyr::simseq {

// The program; 0 after a complete run. Failures end the process with -1
// (options, parameter file) or -2 (the run).
int simseqMain(int argc, char** argv);

} // namespace zyr::simseq

#endif
