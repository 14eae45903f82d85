// ZYRFlatFileField: a data field of a fixed-record flat file or a pipe,
// placed in the record by one or more column ranges (pairs of first and
// last column, from 1, inclusive, in the caller's order).
#ifndef ZYR_API_DATA_ZYRFLATFILEFIELD_H
#define ZYR_API_DATA_ZYRFLATFILEFIELD_H

#include "api/data/ZYRDataField.h"

#include <string>
#include <vector>

class ZYRFlatFileField : public ZYRDataField {
public:
    ZYRFlatFileField();
    // The data field, then the range check; a refused field keeps
    // cardinality 0 and no ranges.
    ZYRFlatFileField(short& rc, std::string name, ZYR_FieldType type,
                     const std::vector<long>& ranges, ZYR_Cardinality cardinality);
    ZYRFlatFileField(const ZYRFlatFileField& other) = default;
    ZYRFlatFileField& operator=(const ZYRFlatFileField& other) = default;
    ~ZYRFlatFileField() override;

    // 1265 for no ranges or an odd count, 1261 for a start below 1, 1262
    // for an end below its start, 1269 for cardinality multiple (all -1,
    // the field name as insert).
    static short checkParameters(const std::string& name, const std::vector<long>& ranges,
                                 ZYR_Cardinality cardinality);

    short get(std::string& name, ZYR_FieldType& type, std::vector<long>& ranges,
              ZYR_Cardinality& cardinality) const;
    const std::vector<long>& getRanges() const { return ivRanges; }
    short update(const std::vector<long>& ranges);

    // The head, the number of ranges and the range values, then the
    // settings of the data field.
    short writeFlatFileFieldParameters(std::ostream& os, int withNameMappings, ZYRException*& exc);

    short save(std::ostream& os) const;
    short load(std::istream& is, ZYRMiningBase* base, int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFlatFileField*& field,
                        ZYRException*& exc, int flag);

    const std::string& keyFlatFileFieldName() const { return ivName; }

private:
    std::vector<long> ivRanges;
};

#endif
