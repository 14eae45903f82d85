// The keyed field sets of the static tables (field name to an owned field)
// and what the table kinds do alike with them: deep copies, release, the
// column check against a record length, the name-mapping pairs, and the
// flat-file fields' parameter lines and mining-base text.
#ifndef ZYR_API_DATA_ZYRFIELDSET_H
#define ZYR_API_DATA_ZYRFIELDSET_H

#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRNmpFType.h"

#include <istream>
#include <map>
#include <new>
#include <ostream>
#include <set>
#include <string>

class ZYRMiningBase;

using ZYRFlatFileFieldSet = std::map<std::string, ZYRFlatFileField*>;

// 1003 (-3) into the holder.
short zyrOutOfMemory(ZYRException*& holder);

template <class F> void zyrDeleteFields(std::map<std::string, F*>& fields) {
    for (auto& entry : fields)
        delete entry.second;
    fields.clear();
}

// Adds new copies of the fields to `to`; -3 (1003) when memory runs out,
// with the copies made so far kept in `to`.
template <class F>
short zyrCopyFields(const std::map<std::string, F*>& from, std::map<std::string, F*>& to) {
    for (const auto& entry : from) {
        F* copy = new (std::nothrow) F(*entry.second);
        if (copy == nullptr)
            return zyrOutOfMemory(ZYRBase::pcvException);
        to[entry.first] = copy;
    }
    return 0;
}

// Empties fields (without destroying what it held, which belongs to the
// caller) and fills it with copies of the table's fields.
template <class F>
short zyrHandOutFields(const std::map<std::string, F*>& own, std::map<std::string, F*>& fields) {
    fields.clear();
    return zyrCopyFields(own, fields);
}

// The field of that name, or null.
template <class F>
F* zyrFieldNamed(const std::map<std::string, F*>& fields, const std::string& name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : found->second;
}

// Adds the names of the fields to names.
template <class F>
void zyrAddFieldNames(const std::map<std::string, F*>& fields, std::set<std::string>& names) {
    for (const auto& entry : fields)
        names.insert(entry.first);
}

template <class F>
short zyrNmpFTypes(const std::map<std::string, F*>& fields, std::set<ZYRNmpFType>& pairs,
                   const std::set<std::string>& names) {
    for (const auto& entry : fields) {
        ZYRNameMapping* mapping = nullptr;
        entry.second->getNameMapping(mapping);
        if (mapping == nullptr || entry.second->getFieldType() == 1)
            continue;
        if (!names.empty() && names.count(entry.first) == 0)
            continue;
        pairs.insert(ZYRNmpFType{mapping, entry.second->getFieldType()});
    }
    return 0;
}

// 1263 (-1, the field's name) for a column beyond the record length.
short zyrCheckColumns(const ZYRFlatFileFieldSet& fields, long recordLength);
// "datafields" with the number of used fields (all when names is empty),
// then each used field's lines; the first negative result ends it.
short zyrWriteFlatFileFields(std::ostream& os, const ZYRFlatFileFieldSet& fields,
                             const std::set<std::string>& names, int withNameMappings,
                             ZYRException*& exc);
// The number of fields, then each field's text; the first non-zero result
// ends it.
short zyrSaveFlatFileFields(std::ostream& os, const ZYRFlatFileFieldSet& fields);
// The number of fields, then the fields, added when not negative; the first
// negative result ends it. Else the first warning, or 0.
short zyrLoadFlatFileFields(std::istream& is, ZYRMiningBase* base, int fieldFlag,
                            ZYRFlatFileFieldSet& fields);
// The same for the old text; with stopOnWarning (the old rule) a warning
// also ends it.
short zyrLoadFlatFileFieldsV1(ZYRIFStream& is, ZYRMiningBase* base, int fieldFlag,
                              ZYRFlatFileFieldSet& fields, ZYRException*& exc);
// A decimal line; 1257 (-2) with the table kind and the line otherwise.
short zyrReadLongLine(std::istream& is, const std::string& what, long& value);

#endif
