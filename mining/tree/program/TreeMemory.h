// The memory accounting of the tree program: every structure of the program
// adds its bytes to MemUsed, and these checks compare the sum with the
// budget BufSize (TreeRun.h). Both are 64-bit and every difference of the
// two is taken signed.
#ifndef ZYR_MINING_TREE_TREEMEMORY_H
#define ZYR_MINING_TREE_TREEMEMORY_H

#include <cstdint>

namespace zyr::tree {

// Bytes of the program's own structures in use.
extern std::int64_t MemUsed;
// 1 once the warning of a use above the budget was given.
extern int MemOverflow;

// Warning 8601 the first time the use exceeds the budget; 1 when it was
// given now, else 0.
int WarnMemoryUsage();
// Ends the run (8505, code -2) when the use exceeds the budget by more than
// the relaxation factor.
void CheckMemoryUsage();
// Reports that memory is exhausted (8505) and ends the run with code -2.
[[noreturn]] void ReportMemoryError();

} // namespace zyr::tree

#endif
