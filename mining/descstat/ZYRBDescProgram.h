// zyrbRunDesc: the road of the descriptive-statistics program, serial
// (zyrdesc) or on MPI tasks (zyrdescp): parameter file, model set-up,
// statistics passes, partition exchange, result and status. Returns the
// exit status of main.
#ifndef ZYR_MINING_DESCSTAT_ZYRBDESCPROGRAM_H
#define ZYR_MINING_DESCSTAT_ZYRBDESCPROGRAM_H

int zyrbRunDesc(int argc, char** argv);

#endif
