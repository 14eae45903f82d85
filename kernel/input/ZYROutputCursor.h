// ZYROutputCursor: the abstract record output. A program gives it its
// output fields, opens it with the expected number of records, writes the
// fields' current values as one record at a time and closes it; at close
// the cursor describes what it wrote in its output-parameter file.
//
// States: 3 closed (after construction and a successful close), 0 open,
// 2 error (records are refused; close is still allowed).
#ifndef ZYR_KERNEL_INPUT_ZYROUTPUTCURSOR_H
#define ZYR_KERNEL_INPUT_ZYROUTPUTCURSOR_H

#include "kernel/base/ZYRArray.h"

class ZYRField;

class ZYROutputCursor {
public:
    // Copies of the output's name and of the output-parameter file name
    // (which may be null).
    ZYROutputCursor(const char* name, const char* outParFile);
    ZYROutputCursor(const ZYROutputCursor&) = delete;
    ZYROutputCursor& operator=(const ZYROutputCursor&) = delete;
    virtual ~ZYROutputCursor();

    virtual short open2(long expected) = 0;
    // 0, 1 when a value did not fit its field, negative on failure.
    virtual short putRecord2() = 0;
    virtual short close2() = 0;
    // The cursor keeps its own copy of the list (not of the fields); an
    // empty list gives 2037 and -2.
    virtual short initRecord(ZYRArray<ZYRField*>* fields);
    virtual long getState() const { return ivState; }

    // open2 in state 3; else warning 2105.
    short open(long expected);
    // close2 in any state but 3; in state 3 warning 2106.
    short close();

    // Drops what this run wrote: the records are refused from now on and the
    // close keeps the output that was there before (a written pipe or
    // device keeps what it got).
    void discard() { ivState = 2; }

    const char* getName() const { return pivName; }
    const char* getOutParFileName() const { return pivOutParFileName; }
    long getNbFields() const { return ivNbFields; }

protected:
    // The one check of every record before it leaves the program: 0, or -2
    // after 2263 (naming the field and the record) when a numeric field
    // holds a value that is not a finite number; the output is then
    // refused like a failed write, so that no table holds inf or nan.
    short refuseNonFinite();

    char* pivName = nullptr;
    char* pivOutParFileName = nullptr;
    ZYRArray<ZYRField*>* pivFields = nullptr;
    ZYRField** pivFieldView = nullptr;
    long ivNbFields = 0;
    long ivState = 3;
    // Records offered since the open.
    long ivRecordsOffered = 0;
};

#endif
