// ZYRFlatFileDataCursor: reads one or more flat files of fixed-length
// records or of text lines. The main input of a run of several tasks reads
// the task's own partition files ("<name>.I<task>") in the MPI build. A
// named pipe given as a data file is copied to a temporary file on the first
// open when several passes are needed, so that every pass reads the same
// records.
//
// Numbers are converted in the numeric locale of the environment while the
// cursor is open (in "C" for data the kernel stored itself); the locale is
// "C" again after close.
#ifndef ZYR_KERNEL_INPUT_ZYRFLATFILEDATACURSOR_H
#define ZYR_KERNEL_INPUT_ZYRFLATFILEDATACURSOR_H

#include "kernel/input/ZYRFilePipeDataCursor.h"

#include <istream>

class ZYRFlatFileDataCursor : public ZYRFilePipeDataCursor {
public:
    // Reads the flat-file section after "datatype UVXFILE". A file name
    // replaces every data file name read; offset is added to the file
    // offset read (the data sample of a result passes both with type 2).
    ZYRFlatFileDataCursor(short& rc, std::istream& par, const char* name, ZYR_CursorType type,
                          const char* fileName, long offset);
    ~ZYRFlatFileDataCursor() override;

    void needMultiplePasses(int flag) override { ivMultiplePasses = flag; }
    long getFileOffset() const { return ivFileOffset; }
    // The temporary copy of a named-pipe data file, or null.
    const char* getTemporaryCopy() const { return pivTempCopy; }

protected:
    short open2() override;
    short rewind2() override;
    short close2() override;

private:
    void setNumericLocale() const;
    // Fails the open: state 2, the files opened so far closed, -2.
    short failOpen();
    // Copies the named pipe at index i to a temporary file whose name then
    // replaces the pipe's; 0 or -2.
    short copyNamedPipe(long i);

    long ivFileOffset = 0;
    int ivMultiplePasses = 1;
};

#endif
