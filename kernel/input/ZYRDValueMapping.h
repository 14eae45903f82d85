// ZYRDValueMapping: a table read from the parameter file that maps a
// combination of argument values to a value. Computed fields of the
// value-mapping kind and some function parameters use it. Mappings stay
// registered under their table's name for the process.
//
// A combination is numbered by a combined key: each argument's position in
// its field's value dictionary (one reserved digit for a value that is
// missing or unknown) in a mixed radix. Keys are 64-bit; a mapping whose
// key space does not fit is refused when it is initialised.
#ifndef ZYR_KERNEL_INPUT_ZYRDVALUEMAPPING_H
#define ZYR_KERNEL_INPUT_ZYRDVALUEMAPPING_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRHashTable.h"

#include <istream>

class ZYRDataInput;
class ZYRDataSourceInput;
class ZYRField;

class ZYRDValueMapping {
public:
    ZYRDValueMapping();
    // Reads the table's data-source part, "argument-fields" with the field
    // names and "value-field" with its name, and registers the mapping.
    ZYRDValueMapping(short& rc, std::istream& in);
    ZYRDValueMapping(const ZYRDValueMapping&) = delete;
    ZYRDValueMapping& operator=(const ZYRDValueMapping&) = delete;
    ~ZYRDValueMapping();

    static ZYRDValueMapping* get(const char* name);

    // Builds the look-up from two passes over the table: 1 when done
    // before, 0 after building, negative on failure. name is the name the
    // caller knows the mapping by (for messages).
    short initialize(const char* name);

    // The index of the mapped value in the value field's dictionary for the
    // arguments' current values, with its text (the dictionary's own) in
    // value; -10 when the combination has no row, -2 when the row's value is
    // missing. value is set only for a result of 0 or more.
    long evalCurrentRecord(long count, const ZYRField** arguments, char*& value);
    // The same with the text converted to a number.
    long evalCurrentRecord(long count, const ZYRField** arguments, double& value);
    // The combined key of the arguments' current values; -1 before
    // initialisation.
    long indexOfAllArgValues(long count, const ZYRField** arguments);

    short getState() const { return ivState; }
    int isInitialized() const { return ivInitialized; }
    ZYRDataSourceInput* getTable() const { return pivTable; }
    const ZYRArray<ZYRField*>* getArgumentFields() const { return pivArgumentFields; }
    ZYRField* getValueField() const { return pivValueField; }

private:
    long combinedKey(long count, const ZYRField** arguments);
    long rowOfKey(long key, bool insert);

    short ivState = -2;
    int ivInitialized = 0;
    ZYRHashTable ivCombinations{16384, 0.6};
    ZYRArray<long>* pivRowValues = nullptr;
    ZYRArray<long>* pivRadices = nullptr;
    ZYRDataSourceInput* pivTable = nullptr;
    ZYRArray<ZYRField*>* pivArgumentFields = nullptr;
    ZYRField* pivValueField = nullptr;
};

// The registered mapping with its table, argument fields and value field:
// 1, or 0 with a null mapping.
int zyrGetValueMapping(const char* name, ZYRDValueMapping*& mapping, ZYRDataInput*& table,
                       const ZYRArray<ZYRField*>*& argumentFields, const ZYRField*& valueField);
short zyrInitializeVmp(ZYRDValueMapping& mapping, const char* name);
long zyrVmpEvalCurrentRecord(ZYRDValueMapping& mapping, long count, const ZYRField** arguments,
                             char*& value);
long zyrVmpEvalCurrentRecord(ZYRDValueMapping& mapping, long count, const ZYRField** arguments,
                             double& value);

#endif
