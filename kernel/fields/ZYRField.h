// ZYRField: the abstract field with everything that does not depend on the
// kind of value: the descriptor, the valid flag, the value dictionary (texts
// to dense indexes), the stable dictionary and its index map, the name
// mapping and the value descriptions taken from it, the value range and the
// discrete statistics. ZYRCategoricalField and ZYRNumericField add the value.
//
// Index conventions of every getIndexValue: >= 0 a position in the value
// dictionary, -1 a value outside the closed value range, -2 missing (no valid
// value, or no dictionary); in the stable index map -3 marks an entry not
// resolved yet.
#ifndef ZYR_KERNEL_FIELDS_ZYRFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRFIELD_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldDescr.h"
#include "kernel/fields/ZYRGeneralField.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"

#include <istream>
#include <ostream>
#include <vector>

class ZYRField : public ZYRGeneralField {
public:
    // Number of distinct values at which a field of type 4 becomes
    // continuous; the parameter reader sets it from
    // "max-nb-of-numeric-values".
    static long cvMaxNbOfNumericValues;

    ZYRField();
    // The name is copied; descriptor and name-mapping name (new[]) are taken
    // over.
    ZYRField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor);
    ZYRField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor,
             char* nameMappingName);
    ~ZYRField() override;

    void updateComputedValue(ZYR_ComputationState state) override = 0;
    // Writes the value into at most size - 1 bytes, padded to the field width.
    // Result: the length written, or -1 when the value could not be written.
    virtual int putValue(char* buffer, unsigned int size, int cNumeric) const = 0;
    // The field's part of a parameter file, after its header line.
    virtual void writeFieldParFormat(std::ostream& os, int noNameMapping) const = 0;
    // The kind's part of the mining-base record.
    virtual void writeSpecificMnbFormat(std::ostream& os) const = 0;
    // Index in this dictionary of the other field's current value (look-up).
    virtual long getIndexValue(ZYRField* other) = 0;
    virtual int getIndexValue(long& index) const = 0;
    virtual long getIndexValue() const = 0;
    virtual int getStringValue(const char*& text) const = 0;
    virtual const char* getStringValue() const = 0;
    virtual int getRealValue(double& value) const = 0;
    virtual double getRealValue() const = 0;
    // New arrays of the dictionary values in index order (the caller owns
    // array and texts); null without dictionary.
    virtual ZYRArray<char*>* getAllStringValues() const = 0;
    virtual ZYRArray<double>* getAllRealValues() const = 0;
    virtual int isOrdered() const = 0;
    virtual long getCycleLength() const = 0;
    virtual long getCycleBegin() const = 0;
    // Sets the type by the kind's rule.
    virtual void setFieldType(ZYR_FieldType type) = 0;

    // Number of dictionary entries; -1 without dictionary.
    long getNbValues() const;
    long getFieldWidth() const;

    // Copies of the given texts (null clears them).
    void setDescriptions(const ZYRArray<char*>* descriptions);
    // Loads the descriptions from the name mapping once.
    void initDescriptions();
    // One text a dictionary value: its description, or the value where it has
    // none; null without descriptions. The caller owns array and texts.
    ZYRArray<char*>* getAllDescriptionsOnly() const;
    ZYRArray<char*>* getAllDescriptions() const;
    // Description of index i, else its dictionary text; null without either.
    const char* getDescriptionOfIndex(long i) const;

    // Replaces the dictionary by a copy of the given one.
    void updateHashTable(const ZYRHashTable& table);
    // 0 when the dictionary holds at least one value a frequency; else 2050.
    short checkHashTable(const ZYRArray<long>* frequencies) const;
    void synchronizeIndexMap();
    // Grows the stable index map so that entry n exists.
    void extendIndexMap(long n);

    // Discrete statistics of the statistics pass.
    void initStatistics();
    void updateStatistics();
    // As updateStatistics; switched is 1 for the record that made a field of
    // type 4 continuous.
    void updateDiscrStatistics(int& switched);
    void completeStatistics();
    void completeDiscrStatistics();
    short setStatistics(const ZYRDiscreteStatistics& statistics);
    short setStatistics(const ZYRArray<long>* frequencies, long invalid, long total);
    // Adds another task's statistics of the same field.
    short mergeWith(const ZYRField& other);

    // Value range and name mapping of the parameter file.
    void writeCommonParFormat(std::ostream& os, int noNameMapping) const;
    // The mining-base record that describes the field in output-parameter
    // files.
    void writeFieldMnbFormat(std::ostream& os) const;

    ZYRFieldDescr* getDescriptor() const { return pivDescriptor; }
    int isValid() const { return ivValid; }
    void setValid(int valid) { ivValid = valid; }
    // The value counts as valid: always-valid or the valid flag.
    int hasValidValue() const { return ivAlwaysValid || ivValid; }
    ZYRHashTable* getHashTable() const { return pivHashTable; }
    ZYRHashTable* getStableHashTable() const { return pivStableHashTable; }
    long getIndexMapSize() const { return static_cast<long>(ivIndexMap.size()); }
    long getIndexMapEntry(long s) const;
    const char* getNameMappingName() const { return pivNameMappingName; }
    const ZYRArray<char*>* getDescriptions() const { return pivDescriptions; }
    int hasValueRange() const { return ivValueRangeSet; }
    ZYRDiscreteStatistics* getDiscreteStatistics() const { return pivDiscreteStatistics; }

protected:
    // Closes the dictionary to the given texts, in order; frequencies of the
    // old dictionary move to the new indexes.
    void setValueRangeTexts(const std::vector<const char*>& texts);
    // Index of a text: looked up under a value range, inserted otherwise;
    // -2 without dictionary or text.
    long rangeIndex(const char* text) const;
    void dropDescriptions();
    // The next token of a parameter block as a number in the C form; a token
    // that is not one reports 2002 and gives -2.
    static short readReal(std::istream& in, double& value);
    static short readWhole(std::istream& in, long& value);

    ZYRFieldDescr* pivDescriptor = nullptr;
    int ivValid = 1;
    ZYRHashTable* pivHashTable = nullptr;
    ZYRHashTable* pivStableHashTable = nullptr;
    mutable std::vector<long> ivIndexMap;
    char* pivNameMappingName = nullptr;
    int ivDescriptionsLoadable = 1;
    ZYRArray<char*>* pivDescriptions = nullptr;
    int ivValueRangeSet = 0;
    ZYRDiscreteStatistics* pivDiscreteStatistics = nullptr;
    mutable int ivFitWarningGiven = 0;
    long ivDebugStamp = 188402;
};

#endif
