// ZYRFlatFileOutputCursor: writes output records as fixed-width text lines
// into flat files (the fields' values one after the other, each in its
// width, and a line end), starting a further file "<name>.<n>" before a file
// would pass the size limit. In the MPI build every task writes its own
// files ("<name>.I<task>"); task 0 then also writes a one-record file under
// each plain name. At close the output-parameter file describes the files
// and holds a data-source section that the cursor factory reads back.
// A data file that is a plain file (or none yet) is written as a temporary
// that replaces it at its close: a run that fails or is killed leaves the
// earlier file whole.
#ifndef ZYR_KERNEL_INPUT_ZYRFLATFILEOUTPUTCURSOR_H
#define ZYR_KERNEL_INPUT_ZYRFLATFILEOUTPUTCURSOR_H

#include "kernel/input/ZYROutputCursor.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZYRUReplaceFile;

class ZYRFlatFileOutputCursor : public ZYROutputCursor {
public:
    // Bytes a data file may not pass (2,048,000,000); tests lower it.
    static long cvMaxFileBytes;

    // dataFile is the data file base name; when null, it is read as a line
    // from par.
    ZYRFlatFileOutputCursor(short& rc, const char* outParFile, std::istream& par, const char* name,
                            const char* dataFile);
    ~ZYRFlatFileOutputCursor() override;

    short open2(long expected) override;
    short putRecord2() override;
    short close2() override;

    // A new text: the task's first data file (its per-task name in the MPI
    // build).
    char* getFirstDataFileName() const;
    // Writes the output-parameter file: 0, or -2 after 2005.
    short writeOutParFile();
    // Writes the data-source section at the current position of out. The
    // embedded form (a data sample inside the same file) writes the file
    // offset of the records, counted from lineBase, and line records.
    short writeOutParFile2(std::fstream& out, int embedded, long maxRecords, long lineBase,
                           int valueFlag);

    // Set before open. A task count of 1 makes this task the only writer of
    // the output, also in an MPI run: it writes the plain file names, as the
    // serial build does, and its close meets no other task (a data sample
    // that one task writes into a temporary file of its own).
    void setNbTasks(long n) {
        ivNbTasks = n;
        ivWritesAlone = n == 1 ? 1 : 0;
    }
    void setTaskNumber(long task) { ivTaskNumber = task; }
    // Set before open: the data file is the writer's own fresh temporary,
    // written in place (there is no earlier file to keep).
    void setWritesInPlace() { ivInPlace = 1; }
    // Handed to each field when it formats a value (1: numbers in the C form).
    void setValueFlag(int flag) { ivValueFlag = flag; }

    long getRecordLength() const { return ivRecordLength; }
    long getNbRecordsWritten() const { return ivRecordsWritten; }
    long getNbDataFiles() const { return ivNbDataFiles; }
    long getNbTasks() const { return ivNbTasks; }
    long getTaskNumber() const { return ivTaskNumber; }
    int getValueFlag() const { return ivValueFlag; }
    const char* getDataFileName(long i) const { return pivDataFileNames->get(i); }

private:
    // The base name for file n: the base name itself below 1, else "%s.%d".
    char* makeFileName(long n) const;
    // True when this task writes per-task file names (an MPI run that does
    // not write alone) and meets the other tasks at its close.
    bool writesTaskFiles() const;
    // The name this task writes for a base name.
    char* taskFileName(const char* name) const;
    long fieldsRecordLength() const;
    FILE* openDataFile(const char* name);
    // Closes the current data file and puts it in place when every write
    // succeeded; 0, or -2 after the messages of the failure.
    short closeDataFile(const char* name);
    // Puts the task's closed data files in place: 0, or -2 after the
    // messages of the first that failed.
    short commitPending();
    short closeCurrent();

    long ivRecordLength = 0;
    long ivRecordSize = 0;
    char* pivRecordBuffer = nullptr;
    int ivFitWarningGiven = 0;
    long ivExpectedRecords = 0;
    long ivRecordsWritten = 0;
    long ivBytesInFile = 0;
    long ivTaskNumber = 0;
    long ivNbTasks = 1;
    int ivValueFlag = 0;
    // 1 once the task count was set to 1: no per-task names, no collectives.
    int ivWritesAlone = 0;
    // 1: the data files are written in place, never replaced.
    int ivInPlace = 0;
    char* pivDataFileName = nullptr;
    ZYRArray<char*>* pivDataFileNames;
    long ivNbDataFiles = 1;
    FILE* pivCurrentFile = nullptr;
    // The replacement of the current data file (none for a pipe or device).
    std::unique_ptr<ZYRUReplaceFile> pivReplace;
    // The task files closed well, with their names: they take their places
    // only once every task closed its own well.
    std::vector<std::pair<std::unique_ptr<ZYRUReplaceFile>, std::string>> pivPending;
    char* pivStreamBuffer;
};

#endif
