// ZYRMatrixTable: data held by the object itself in a matrix of strings
// (rows and columns from 1), each row one record, each field naming the
// column that holds its values. The whole matrix travels into the kernel
// parameter file, which the run then reads its records from, and into the
// mining-base text.
#ifndef ZYR_API_DATA_ZYRMATRIXTABLE_H
#define ZYR_API_DATA_ZYRMATRIXTABLE_H

#include "api/data/ZYRFieldSetTableT.h"
#include "api/data/ZYRMatrixField.h"
#include "kernel/base/ZYRMatrix.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

using ZYRStringMatrix = ZYRMatrix<std::string>;
using ZYRMatrixFieldSet = std::map<std::string, ZYRMatrixField*>;

class ZYRMatrixTable : public ZYRFieldSetTableT<ZYRMatrixField, 1250> {
public:
    ZYRMatrixTable();
    // A null matrix gives 1253 (-2) and keeps the state -2.
    ZYRMatrixTable(short& rc, const ZYRStringMatrix* matrix, const ZYRMatrixFieldSet& fields);
    // A failed check becomes rc and the state.
    ZYRMatrixTable(short& rc, const ZYRStringMatrix& matrix, const ZYRMatrixFieldSet& fields);
    ZYRMatrixTable(const ZYRMatrixTable& other) = default;
    ZYRMatrixTable& operator=(const ZYRMatrixTable& other) = default;
    ~ZYRMatrixTable() override = default;

    // 1017 (-1) for an element with a line break; 1251 (-1; name, column,
    // number of columns) for a field beyond the last column.
    static short checkParameters(const ZYRStringMatrix& matrix, const ZYRMatrixFieldSet& fields);
    static short load(std::istream& is, ZYRMiningBase* base, ZYRMatrixTable*& table, int flag);

    // A new matrix, and copies added to the caller's set (not emptied).
    short get(ZYRStringMatrix*& matrix, ZYRMatrixFieldSet& fields) const;
    // The matrix assigned; the caller's set emptied (its fields are not
    // destroyed) and filled with copies.
    short get(ZYRStringMatrix& matrix, ZYRMatrixFieldSet& fields) const;
    short update(const ZYRStringMatrix* matrix, const ZYRMatrixFieldSet& fields);
    short update(const ZYRStringMatrix& matrix, const ZYRMatrixFieldSet& fields);
    const ZYRStringMatrix& getMatrix() const { return ivMatrix; }

    // The matrix in parameter form: the dimensions, one element a line with
    // quotes taken off, a final line end.
    void writeMatrixParamFile(std::ostream& os) const;

    short writeStaticTableParameters(std::ostream& os, const std::set<std::string>& fieldNames,
                                     const ZYRSelections& selections,
                                     const std::vector<ZYRSortSpec>& sorts,
                                     const std::string& sortParamFile, int withNameMappings,
                                     int allColumns, ZYRException*& exc) override;
    // 1254 (-2): a matrix table never receives output.
    short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                ZYRException*& exc) override;
    short save(std::ostream& os, ZYRMiningBase* base) const override;

private:
    ZYRStringMatrix ivMatrix;
};

#endif
