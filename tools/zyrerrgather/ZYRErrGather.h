// The message gatherer of parallel runs: after an MPI job of N tasks every
// task has left its own message file and last-message file (task t > 0
// under the per-task names "<name>.I<t>"). The gatherer merges them on
// task 0, so that the caller reads one message file and the last-message
// file of the most severe task, as after a serial run.
//
// Every operation is entered by every task of the job in the same order
// and returns 0 or its first failure (-1 a file that could not be opened,
// -2 a failed transfer or write).
#ifndef ZYR_TOOLS_ZYRERRGATHER_ZYRERRGATHER_H
#define ZYR_TOOLS_ZYRERRGATHER_ZYRERRGATHER_H

#include <istream>
#include <ostream>
#include <vector>

// Set by the program when tracing is asked for.
extern int zyrErrGatherTrace;

// Size of the chunks a file travels in.
constexpr int ZYRErrGatherChunk = 4000;

// The task whose code is the most severe: every negative code beats every
// non-negative one, among negative codes the lower wins, among the others
// the higher; on equal codes the lower task stays.
int mostSevereTask(const std::vector<int>& codes);

// Code of a last-message file: the second of its two leading numbers, 0
// when they cannot be read.
int readLastMessageCode(std::istream& in);

// Replaces the last-message file of task 0 with that of the most severe
// task; the replacement takes place only once the whole file has arrived.
int gatherLstMessage(const char* name);

// Appends the message files of tasks 1 .. N-1 to task 0's, each after a
// separator line: the file is replaced by its whole new contents once every
// transfer has arrived (a FIFO or a device gets the appended part).
int gatherErrMessages(const char* name);

// Moves the input stream of task `source` to the output stream of task
// `dest`, in chunks of ZYRErrGatherChunk characters ended by a shorter
// (possibly empty) one. The source reads `in`, the destination writes
// `out`.
int SendRecvStream(std::istream& in, int source, std::ostream& out, int dest);

#endif
