// The run of the association and sequential-pattern program: parameters,
// transaction input, statistics, support decision, mining and the result
// file; and the conversion mode that turns kernel input into the program's
// binary files.
#ifndef ZYR_MINING_ASSOC_ASSOCDRIVER_H
#define ZYR_MINING_ASSOC_ASSOCDRIVER_H

#include "mining/assoc/ControlPar.h"

class AssocDataCursor;

// One run; returns 0 after a completed run (errors end the process).
int zyrassocMain(int argc, const char* const* argv);

// Writes <convertBase>.data, .names and (with a taxonomy) .tax from the
// kernel input read through cursor.
void convert(ControlPar& cp, AssocDataCursor* cursor);

#endif
