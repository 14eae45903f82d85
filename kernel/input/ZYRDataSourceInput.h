// ZYRDataSourceInput: the base of every cursor that reads one data source
// (flat files, a pipe, a matrix, a database table).
//
// It turns the cursor's raw read steps (the operations ending in 2) into the
// public cursor operations: it keeps the state and the record number,
// evaluates the computed fields after every raw record, asks the record
// filter whether the record is delivered, and honours a maximum number of
// records.
//
// States: 3 closed (after construction and close), 0 open, 1 end of data,
// 2 error. The record number counts delivered and skipped records since the
// last open or rewind.
#ifndef ZYR_KERNEL_INPUT_ZYRDATASOURCEINPUT_H
#define ZYR_KERNEL_INPUT_ZYRDATASOURCEINPUT_H

#include "kernel/fields/ZYRFieldTypes.h"
#include "kernel/input/ZYRDataInput.h"

class ZYRMultiField;
class ZYRRecordFilter;

// How an input was made: 0 the main input of a run (per-task partition
// files in a run of several tasks), 1 an auxiliary input that every task
// reads whole, 2 data that the kernel stored itself (numbers in "C").
enum ZYR_CursorType { ZYR_CT_MAIN = 0, ZYR_CT_AUXILIARY = 1, ZYR_CT_STORED = 2 };

class ZYRDataSourceInput : public ZYRDataInput {
public:
    ZYRDataSourceInput();
    ~ZYRDataSourceInput() override;

    long getBaseTableType() const override { return ivBaseTableType; }
    ZYRDataInput* getLowerLevelInput() const override { return nullptr; }
    short open() override;
    int getNextRecord() override;
    int skipRecord(long n) override;
    long getState() const override { return ivState; }
    short rewind() override;
    void close() override;
    long getRecordNumber() const override { return ivRecordNumber; }

    // Joins the numeric or categorical list by its type, the computed-field
    // list and the all-fields list; nothing for null.
    virtual void addComputedField(ZYRField* field);
    // A program that makes a single pass says so before it opens.
    virtual void needMultiplePasses(int) {}

    ZYRField* findComputedField(const char* name) const;
    // Tells every computed field the state, in order of definition; 1.
    int updateComputedFields(ZYR_ComputationState state);

    // Replaces the record filter (the input owns it; null removes it).
    void setRecordFilter(ZYRRecordFilter* filter);
    ZYRRecordFilter* getRecordFilter() const { return pivRecordFilter; }
    int isOrderDependent() const { return ivOrderDependent; }
    ZYR_CursorType getCursorType() const { return ivCursorType; }
    long getMaxNbRecords() const { return ivMaxNbRecords; }
    void setMaxNbRecords(long n) { ivMaxNbRecords = n; }
    const ZYRArray<ZYRField*>* getComputedFields() const { return pivComputedFields; }

    // Reads of this process that ended in an error (state 2): records were
    // lost, so no result may come from what was read.
    static long readErrors() { return cvReadErrors; }

    // Text conversions of the cursors. stringToReal parses in the numeric
    // locale of the process; anything but blanks after the number, or no
    // number at all, gives valid 0 and 0.0.
    static double stringToReal(const char* text, int& valid);
    static long stringToInteger(const char* text, int& valid);
    // 1 for null, empty and blank-only texts.
    static int onlyBlanks(const char* text);

protected:
    virtual short open2() = 0;
    virtual int skipRecord2(long n) = 0;
    virtual int getNextRecord2() = 0;
    virtual short rewind2() = 0;
    virtual short close2() = 0;

    static long cvReadErrors;

    int ivOrderDependent = 0;
    long ivBaseTableType = 0;
    long ivState = 3;
    long ivRecordNumber = 0;
    long ivMaxNbRecords = -1;
    ZYR_CursorType ivCursorType = ZYR_CT_AUXILIARY;
    ZYRRecordFilter* pivRecordFilter = nullptr;
    ZYRArray<ZYRField*>* pivComputedFields;
    ZYRArray<ZYRMultiField*>* pivMultiFields;
};

#endif
