// The road of an RBF run: parameters, model and input chain, training or
// the stored model's pass, status and exit code.
#ifndef ZYR_MINING_RBF_ZYRRRBFPROGRAM_H
#define ZYR_MINING_RBF_ZYRRRBFPROGRAM_H

// Runs the program on its command line (the parameter file is the only
// argument); the exit code: 0 when the last step returned 0 or 1, else 2.
int zyrrRunRBF(int argc, char** argv);

#endif
