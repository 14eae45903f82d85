// ZYRValueMappingTerm<T>: a term that looks the record's key up in a value
// mapping; a key without an entry gives the default value when one was
// given, else a missing value.
#ifndef ZYR_KERNEL_FIELDS_ZYRVALUEMAPPINGTERM_H
#define ZYR_KERNEL_FIELDS_ZYRVALUEMAPPINGTERM_H

#include "kernel/fields/ZYRTerm.h"

#include <istream>
#include <string>

class ZYRDValueMapping;

template <class T> class ZYRValueMappingTerm : public ZYRTerm<T> {
public:
    // Reads the mapping's name, an optional "default-value" line and one
    // argument line per key field of the mapping, then initialises the
    // mapping.
    ZYRValueMappingTerm(short& rc, std::istream& par, const char* fieldName, ZYR_FieldType type,
                        ZYR_Cardinality card, ZYRDataInput* input);

    // The default value from its text; returns the default-value flag (1
    // when the text gives a valid default).
    int setDefaultValue(const char* text);

    int eval(T& value, ZYR_ComputationState state) override;

    int hasDefaultValue() const { return ivDefaultValueSet; }
    ZYRDValueMapping* getValueMapping() const { return pivValueMapping; }

private:
    T ivDefaultValue{};
    int ivDefaultValueSet = 0;
    ZYRDValueMapping* pivValueMapping = nullptr;
    std::string ivDefaultText;
    // The last mapped value, kept for a key without an entry.
    T ivValue{};
};

template <> int ZYRValueMappingTerm<double>::setDefaultValue(const char* text);
template <> int ZYRValueMappingTerm<char*>::setDefaultValue(const char* text);

extern template class ZYRValueMappingTerm<double>;
extern template class ZYRValueMappingTerm<char*>;

#endif
