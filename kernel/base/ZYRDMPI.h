// ZYRDMPI: the task environment of a mining run.
//
// One class serves the serial build (one task) and the MPI build (several
// tasks started together, ZYR_MPI defined), so mining programs and the
// kernel are written once. Task 0 alone reads shared input files (above all
// the parameter file) and hands their contents to every other task; every
// task can stop the whole run. A program's main calls initialize first and
// finalize last.
//
// In the MPI build openMasterStream, broadcastFile, copyFile and agreeStatus
// are collective: every task calls them in the same order.
#ifndef ZYR_KERNEL_BASE_ZYRDMPI_H
#define ZYR_KERNEL_BASE_ZYRDMPI_H

#include <istream>
#include <streambuf>

// An input stream over a character buffer that the stream owns (allocated
// with new[]) and frees when it is destroyed; it reads exactly `length`
// characters and can be positioned like a file stream.
class zyr_my_istrstream : public std::istream {
public:
    zyr_my_istrstream(char* buffer, long length);
    ~zyr_my_istrstream() override;
    zyr_my_istrstream(const zyr_my_istrstream&) = delete;
    zyr_my_istrstream& operator=(const zyr_my_istrstream&) = delete;

private:
    class Buf : public std::streambuf {
    public:
        Buf(char* buffer, long length);

    protected:
        pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };

    char* ivBuffer;
    Buf ivBuf;
};

// Holds the processor name: 257 bytes in the MPI build (256 characters and
// a terminator, at least MPI's own limit), 21 in the serial build.
extern char ZYRDMPI__cvProcessorNameBuf[];

class ZYRDMPI {
public:
    ZYRDMPI() = delete;

    static int cvIsInitialized;
    static int cvTaskId;
    static int cvNbTasks;
    static char* cvProcessorName;
    static int cvProcessorNameLen;

    // Starts the task environment (MPI build: MPI unless it already runs)
    // and fetches task number, number of tasks and processor name. 0.
    static int initialize(int* argc, char*** argv);

    // Ends the task environment (MPI build: MPI's finalize result).
    static int finalize();

    // Stops the whole run with exit code 2.
    [[noreturn]] static void abort();

    // Fetches the three values; the operations below call it on first use
    // when initialize has not been called.
    static int initClassVars();

    static int myTaskId();
    static int numberOfTasks();
    static const char* myProcessorName();

    // Always "localhost".
    static const char* myHostName();

    // The named file's contents as an input stream: task 0 reads the file
    // and broadcasts it to every task. None (null) when task 0 cannot open
    // it. Release the stream with closeMasterStream.
    static std::istream* openMasterStream(const char* file);
    static int closeMasterStream(std::istream* stream);

    // Makes a local copy of the file on every task other than 0, under the
    // per-task name "<file>.I<task>", and returns that name; task 0 (and the
    // serial build) return a copy of the name given. The caller owns the
    // text (delete[]). None when the file cannot be read or the copy made.
    static char* broadcastFile(const char* file);

    // Makes the file available under its own name on every task's file
    // system; tasks that already hold the same contents keep their file.
    static int copyFile(const char* file);

    // Every task gives its return code and gets the worst of all: the lowest
    // when any is negative (-3 before -2 before -1), else the highest.
    static short agreeStatus(short rc);
};

#endif
