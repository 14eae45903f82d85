// The steps of the association driver that only a run of several tasks
// takes: starting and ending the run frame, the per-task input, the one
// writer of the result, the item numbering and statistics of the whole data,
// and the parallel statistics under -time. In the serial build every step
// leaves the run as it is.
#ifndef ZYR_MINING_ASSOC_ASSOCPARALLEL_H
#define ZYR_MINING_ASSOC_ASSOCPARALLEL_H

#include "mining/assoc/ControlPar.h"

#include <iosfwd>
#include <memory>

class Db;
class DbStat;
struct PatternPar;

// Starts the run frame and takes its options out of the arguments; argc and
// argv then describe what is left. Sets output_stream to the task's stream.
void assocParallelStart(int& argc, const char* const*& argv);
// After the options are read: the parallel algorithm's settings, and the
// modes that need a single task refused (8039).
void assocParallelInit(const PatternPar& pp, const ControlPar& cp);
// The binary data file this task reads: "<file>.I<task>" in the MPI build.
OptText assocTaskDataFile(const OptText& dataFile);
// True when this task opens the result file of -out itself; otherwise task
// 0 writes into its per-task file, which the end of the run joins into the
// result file, and the other tasks write no result.
bool assocOpensResultFile();
// The worst of every task's rc where task 0 writes the result file itself
// (the status agreement), so that it replaces the earlier file only when
// every task ended well; rc unchanged otherwise.
short assocAgreeResult(short rc);
// Points output_stream of a task that writes no result at a sink.
void assocTaskResultStream();
// Before the first pass over the data: each task keeps the ids of its
// transactions (customers when the run counts customers) for the check.
void assocTaskIdsOpen(const PatternPar& pp);
// Every task, after the first complete pass: the tasks exchange their ids
// once, as hashes in ascending rounds; a hash that two tasks hold is
// confirmed on the ids' texts, which each task reads again from db's data.
// A run in which one transaction (8057) or customer (8056) lies in the
// data of two tasks is refused on every task, naming it and the tasks.
void assocCheckTaskIds(Db& db);
// Whether the data's counts are those of all tasks (exchanged after the
// first pass), so that a decision taken on them is every task's.
bool assocCountsShared();
// The check of the tasks' ids, then one item numbering on every task, and
// the statistics of the whole data in place of the task's own.
void assocParallelStats(Db& db, std::unique_ptr<DbStat>& stat, const PatternPar& pp);
// The "Parallel Stats" block of -time.
void assocParallelTimes(std::ostream& out);
// Ends the run frame, joining the per-task files into the result file.
void assocParallelFinish(const ControlPar& cp);
// True while every task reads the same arguments to the same end: a fatal
// end then reaches every task, which may end in order instead of tearing
// the job down (which can lose what the tasks wrote last).
bool assocEndsTogether();
// Once the arguments are checked: from here on a task may meet a fatal end
// alone (its own data or files), which tears the job down.
void assocParallelApart();

#endif
