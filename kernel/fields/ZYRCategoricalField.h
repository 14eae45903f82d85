// ZYRCategoricalField: the text-valued field (types "cat" and "bin"). The
// current text points into the field's value buffer, into a dictionary or
// into the cursor's record buffer; its dictionary index is computed once per
// record and cached until the next value is set. Stable indexes number the
// texts in a dictionary that only grows, so a text keeps its number while the
// value dictionary is replaced; the index map translates them.
#ifndef ZYR_KERNEL_FIELDS_ZYRCATEGORICALFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRCATEGORICALFIELD_H

#include "kernel/fields/ZYRField.h"

#include <istream>

class ZYRCategoricalField : public ZYRField {
public:
    // Reads the field's block of a parameter file; the stream stands after
    // the field's header. rc 0 or the failing code.
    ZYRCategoricalField(short& rc, std::istream& in, const char* name, ZYR_FieldType type,
                        ZYRFieldDescr* descriptor);
    ZYRCategoricalField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor,
                        char* nameMappingName);
    // Output field of the given width.
    ZYRCategoricalField(const char* name, long width, ZYR_FieldType type);
    // Constant: no name, no dictionary, the value as its text.
    explicit ZYRCategoricalField(const char* value);
    ZYRCategoricalField();
    ~ZYRCategoricalField() override;

    // Copies at most width bytes of the text into the value buffer.
    void setValue(const char* text);
    // Points the current value at the caller's text (not copied, valid until
    // the next value is set); the valid flag is the text not being blank.
    void setCurrentText(const char* text);
    void setValueByIndex(long i);
    void setValueByStableIndex(long s);
    // Stable index of the current text (-2 when the valid flag is 0).
    long getStableIndex();

    void updateComputedValue(ZYR_ComputationState state) override;
    int putValue(char* buffer, unsigned int size, int cNumeric) const override;
    void writeFieldParFormat(std::ostream& os, int noNameMapping) const override;
    void writeSpecificMnbFormat(std::ostream& os) const override;
    long getIndexValue(ZYRField* other) override;
    int getIndexValue(long& index) const override;
    long getIndexValue() const override;
    int getStringValue(const char*& text) const override;
    const char* getStringValue() const override;
    int getRealValue(double& value) const override;
    double getRealValue() const override;
    ZYRArray<char*>* getAllStringValues() const override;
    ZYRArray<double>* getAllRealValues() const override;
    int isOrdered() const override { return 0; }
    long getCycleLength() const override { return 0; }
    long getCycleBegin() const override { return 0; }
    // Types 0 and 5 stay; any other becomes 0.
    void setFieldType(ZYR_FieldType type) override;

    // -2 for a null text; else its index, looked up under a value range and
    // inserted otherwise.
    long getRangeIndexValue(const char* text) const;
    // The field's array holding the current text as its only element.
    ZYRArray<char*>* getStringValues();
    // Closes the dictionary to the given texts (see ZYRField).
    void setValueRange(const ZYRArray<char*>* values);
    // Description of the text's value, else its dictionary text, else the
    // text itself; null for a null text. Not a copy.
    const char* getDescriptionOfValue(const char* text) const;

private:
    void makeDictionary();

    mutable const char* pivCurrentText = nullptr;
    mutable int ivIndexKnown = 0;
    int ivByStableIndex = 0;
    mutable long ivCachedIndex = -2;
    long ivStableIndex = -2;
    char* pivValueBuffer = nullptr;
    long ivValueBufferSize = 0;
    ZYRArray<char*>* pivStringValues = nullptr;
    long ivDebugStampCF = 8402;
};

#endif
