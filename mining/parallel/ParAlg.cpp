// Class-level state of the run frame; a serial run is task 0 of 1.
#include "mining/parallel/ParAlg.h"

#ifndef ZYR_MPI
int ParAlg::_myrank = 0;
int ParAlg::_gsize = 1;
int ParAlg::_mypid = 0;
const bool ParAlg::_parallelBuild = false;
#endif
