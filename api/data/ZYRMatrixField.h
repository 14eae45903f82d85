// ZYRMatrixField: a data field of a matrix table, naming the matrix column
// (from 1) that holds its values.
#ifndef ZYR_API_DATA_ZYRMATRIXFIELD_H
#define ZYR_API_DATA_ZYRMATRIXFIELD_H

#include "api/data/ZYRDataField.h"

#include <string>

class ZYRMatrixField : public ZYRDataField {
public:
    // The column is set by load.
    ZYRMatrixField();
    // The data field, the column check, then the settings that mean
    // nothing for a matrix column are reset (no cycle, no buckets, no name
    // mapping, single cardinality).
    ZYRMatrixField(short& rc, std::string name, ZYR_FieldType type, long column,
                   ZYR_Cardinality cardinality);
    ZYRMatrixField(const ZYRMatrixField& other) = default;
    ZYRMatrixField& operator=(const ZYRMatrixField& other) = default;
    ~ZYRMatrixField() override;

    // 1252 (-1; name, column) for a column below 1, 1269 (-1; name) for
    // multiple cardinality.
    static short checkParameters(const std::string& name, long column, ZYR_Cardinality cardinality);
    short update(long column);
    short get(std::string& name, ZYR_FieldType& type, long& column,
              ZYR_Cardinality& cardinality) const;
    long getColumn() const { return ivColumn; }

    // The head, the column, then the settings of the data field.
    short writeMatrixFieldParameters(std::ostream& os, int withNameMappings, ZYRException*& exc);
    short save(std::ostream& os) const;
    short load(std::istream& is, ZYRMiningBase* base, int flag);

    const std::string& keyMatrixFieldName() const { return ivName; }

private:
    long ivColumn = 0;
};

#endif
