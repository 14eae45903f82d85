// ParAlg: the run frame of the parallel runtime, with which every MPI
// program of the system begins and ends. It holds at class level what one
// task of a run knows about the run: the communicator, its rank and the
// number of tasks, the size of the exchanges' message buffers, the supply of
// message tags, the turn token that lets the tasks act one after another in
// rank order, the task's output stream with its optional per-task file, and
// the registered timers.
//
// The serial build is a run of a single task (rank 0 of 1) with the same
// interface; the MPI build talks to the other tasks, through the kernel's
// task network. Mining code reads these members and never tests the build
// itself. The runtime reports
// success with 1 and refusal with 0 and writes its diagnostics to the error
// stream as "[<task>] <text>".
#ifndef ZYR_MINING_PARALLEL_PARALG_H
#define ZYR_MINING_PARALLEL_PARALG_H

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/IdList.h"
#include "mining/parallel/Timer.h"

#include <iosfwd>
#include <sstream>
#include <string>

class ParAlg {
public:
    ParAlg() = delete;

    // The group of every runtime message: the world of the task network.
    static ZYRTaskGroup _group;
    // Rank of this task and number of tasks of the run.
    static int _myrank;
    static int _gsize;
    // The task's number in banners and diagnostics and the sender mark of
    // sent buffers.
    static int _mypid;
    // The any-source wildcard of receives.
    static int _anyTask;
    // Size in bytes of one message buffer of an exchange.
    static int _msgLen;
    // The next free message tag and the highest one; every exchange takes a
    // tag at construction.
    static int _msgtype;
    static int _highmsgtype;
    // Tag of the turn token, below every exchange tag.
    static int _WaitTurnMsg;
    // 1 while this task holds the turn token.
    static char _token;
    // The name given with -paraOut (empty without it) and this task's file
    // built from it, "<name>.<rank>" (empty when it could not be created).
    static std::string _outBase;
    static std::string _outfile;
    // The task's output stream: standard output, or the per-task file while
    // it is open.
    static std::ostream* _cout;
    // 1 after -paraQuiet: no banner, no settings display, no timer list.
    static char _quiet;
    // Shown by _display; nothing sets them.
    static const char* _initCmd;
    static const char* _finCmd;
    // The timers made by getTimer, in registration order; the list owns them.
    static IdList _timers;
    // True in the MPI build: its help text lists the runtime's options.
    static const bool _parallelBuild;

    // Starts MPI (unless it already runs) and the task's state, takes the
    // runtime options out of the arguments and writes the task's banner.
    // Returns the stream on which the program writes its output, or null
    // when MPI cannot be started. Called once, first thing in main.
    static std::ostream* init(int& argc, char**& argv);
    // Removes -paraMsgLen <n>, -paraOut <name> and -paraQuiet from argv and
    // sets argc to the number of arguments left. An option without its value
    // or a message size below 64 ends every task with status -1
    // (endTogether).
    static void _parseCommand(int& argc, char** argv);

    // A new timer, registered for displayTimes; it lives until the process
    // ends.
    static Timer* getTimer(const char* name, char start);

    // The task of the given rank holds the token, every other one not.
    static void setTurn(int rank);
    // Returns once this task holds the token, received from rank - 1.
    static void waitTurn();
    // Passes a held token to rank + 1, if there is one.
    static void endTurn();

    // Ends the run: with -paraOut the per-task files are joined into the
    // named file in rank order (a null name keeps them), then MPI ends.
    // 1 when everything was written; 0 after a failed open, read or write,
    // which is reported on the error stream.
    static int finish(const char* name);
    // Ends this task in order with the status, an end that every task of
    // the job reaches at the same step: flushes its streams, ends MPI
    // together with the other tasks and exits. Does not return.
    [[noreturn]] static void endTogether(int status);
    // Ends the whole job with the status, every task of it; for an end that
    // one task meets alone. A status of 0 becomes 2, so that the job never
    // reports success. Does not return.
    [[noreturn]] static void abort(int status);

    // The runtime's settings and the registered timers, unless quiet.
    static void _display(std::ostream& out);
    static void displayTimes(std::ostream& out);

    // One diagnostic line, "[<task>] <text>", written to the error stream
    // in a single write when the object goes, so that the lines of the
    // tasks of a job do not interleave.
    class Diag {
    public:
        Diag() = default;
        Diag(const Diag&) = delete;
        Diag& operator=(const Diag&) = delete;
        ~Diag();
        template <class T> Diag& operator<<(const T& value) {
            text_ << value;
            return *this;
        }

    private:
        std::ostringstream text_;
    };
    static Diag _err() { return Diag(); }
    // Writes the text to the error stream in one piece.
    static void _writeErr(const std::string& text);
};

#endif
