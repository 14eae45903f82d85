// ZYRDataInput: the abstract record input of the kernel.
//
// An input owns the lists of typed fields that hold the current record's
// values and offers the look-up of fields by name and kind; the cursors
// (flat files, pipes, matrices, database tables) and the input filters that
// wrap another input fill in the cursor operations. The field objects live
// until the process ends (one run per process): the lists are owned, the
// fields are not.
//
// The plain zyr... functions give user code and the kernel's computed-field
// code access to an input, and resolve the argument lines of functions and
// literals ("F" and a field name, or "C", a kind keyword, a blank and a
// constant).
#ifndef ZYR_KERNEL_INPUT_ZYRDATAINPUT_H
#define ZYR_KERNEL_INPUT_ZYRDATAINPUT_H

#include "kernel/base/ZYRArray.h"

class ZYRField;
class ZYRNumericField;
class ZYRCategoricalField;
class ZYRMultiNumericField;
class ZYRMultiCategoricalField;
class ZYRDaccQueryPar;

class ZYRDataInput {
public:
    ZYRDataInput();
    ZYRDataInput(const ZYRDataInput&) = delete;
    ZYRDataInput& operator=(const ZYRDataInput&) = delete;
    virtual ~ZYRDataInput();

    // 0 here; 4 for the flat-file and pipe cursors, 6 for the matrix cursor.
    virtual long getInputType() const { return 0; }
    virtual long getBaseTableType() const = 0;
    virtual ZYRDataInput* getLowerLevelInput() const = 0;
    // No input of the kernel foundation takes over query parameters.
    virtual int willHandleQueryPar(ZYRDaccQueryPar*) { return 0; }
    virtual short open() = 0;
    // Stores the input itself in *out, then opens it.
    virtual short openO(ZYRDataInput** out);
    // Number of records; -1 when it cannot be known.
    virtual long getInputSize() = 0;
    // 1 when a record was delivered; 0 otherwise (the state says why).
    virtual int getNextRecord() = 0;
    virtual int skipRecord(long n) = 0;
    virtual long getState() const = 0;
    virtual short rewind() = 0;
    virtual void close() = 0;
    virtual long getRecordNumber() const = 0;
    // Adds the partitioning-key columns of the input's table to a list of
    // output field names; only a database input has such columns, so every
    // other input leaves the list as it is. Returns 1.
    virtual int appendPartitioningKey(ZYRArray<char*>* names) {
        (void)names;
        return 1;
    }

    // Sets the always-valid flag of every field of the typed lists.
    void allValuesAreValid(int flag);

    const char* getName() const { return pivName; }

    // Look-up by name (exact, first match in list order).
    ZYRNumericField* findNumField(const char* name) const;
    ZYRNumericField* findContField(const char* name) const;
    ZYRNumericField* findDiscrNumField(const char* name) const;
    ZYRCategoricalField* findDiscrNonNumField(const char* name) const;
    ZYRField* findDiscrField(const char* name) const;
    ZYRField* findField(const char* name) const;

    int getNumericField(const char* name, ZYRNumericField*& field) const;
    int getContinuousField(const char* name, ZYRNumericField*& field) const;
    int getDiscreteNumericField(const char* name, ZYRNumericField*& field) const;
    int getDiscreteNonNumericField(const char* name, ZYRCategoricalField*& field) const;
    int getDiscreteField(const char* name, ZYRNumericField*& num, ZYRCategoricalField*& cat) const;
    int getDiscreteField(const char* name, ZYRField*& field) const;
    int getField(const char* name, ZYRNumericField*& cont, ZYRNumericField*& discrNum,
                 ZYRCategoricalField*& cat) const;
    int getField(const char* name, ZYRNumericField*& cont, ZYRField*& discrete) const;
    int getField(const char* name, ZYRField*& field) const;

    // Field lists: new lists that the caller owns (not the fields). The forms
    // with names keep the order of the names and skip names without a match.
    ZYRArray<ZYRNumericField*>* getNumericFields() const;
    ZYRArray<ZYRNumericField*>* getNumericFields(const ZYRArray<char*>& names) const;
    ZYRArray<ZYRNumericField*>* getContinuousFields() const;
    ZYRArray<ZYRNumericField*>* getContinuousFields(const ZYRArray<char*>& names) const;
    ZYRArray<ZYRNumericField*>* getDiscreteNumericFields() const;
    ZYRArray<ZYRNumericField*>* getDiscreteNumericFields(const ZYRArray<char*>& names) const;
    ZYRArray<ZYRCategoricalField*>* getDiscreteNonNumericFields() const;
    ZYRArray<ZYRCategoricalField*>* getDiscreteNonNumericFields(const ZYRArray<char*>& names) const;
    ZYRArray<ZYRCategoricalField*>* getCategoricalFields() const;
    ZYRArray<ZYRField*>* getDiscreteFields() const;
    ZYRArray<ZYRField*>* getDiscreteFields(const ZYRArray<char*>& names) const;
    ZYRArray<ZYRCategoricalField*>* getBinaryFields() const;
    ZYRArray<ZYRField*>* getFields() const;
    ZYRArray<ZYRField*>* getFields(const ZYRArray<char*>& names) const;

    // The typed lists themselves (not copies).
    ZYRArray<ZYRNumericField*>* numericFieldList() const { return pivNumericFields; }
    ZYRArray<ZYRCategoricalField*>* categoricalFieldList() const { return pivCategoricalFields; }
    ZYRArray<ZYRField*>* allFieldList() const { return pivFields; }

protected:
    // Replaces the name by a copy of name.
    void setName(const char* name);

    ZYRArray<ZYRNumericField*>* pivNumericFields;
    ZYRArray<ZYRCategoricalField*>* pivCategoricalFields;
    ZYRArray<ZYRMultiNumericField*>* pivMultiNumericFields;
    ZYRArray<ZYRMultiCategoricalField*>* pivMultiCategoricalFields;
    ZYRArray<ZYRField*>* pivFields;
    char* pivName = nullptr;
};

short zyrOpen(ZYRDataInput* input);
int zyrGetNextRecord(ZYRDataInput* input);
int zyrGetState(ZYRDataInput* input);
void zyrClose(ZYRDataInput* input);
const char* zyrDataInputName(ZYRDataInput* input);

// Resolves an argument line: a field of the input ("F" and the name; found
// with findNumField), or a "cont" constant, which becomes a new field
// appended to constants (a list is made when constants is null). 1 when a
// field was found or made; else 0 with field null and constants untouched.
int zyrGetNumericField(const ZYRDataInput* input, const char* spec, ZYRArray<ZYRField*>*& constants,
                       ZYRNumericField*& field);
// As zyrGetNumericField with findField and the constant kinds "num", "cont"
// and "cat".
int zyrGetArgumentField(const ZYRDataInput* input, const char* spec,
                        ZYRArray<ZYRField*>*& constants, ZYRField*& field);

#endif
