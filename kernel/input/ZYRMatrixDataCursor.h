// ZYRMatrixDataCursor: reads a small table of text cells stored inside the
// parameter file itself: each matrix row is a record, each field names the
// column that holds its values.
#ifndef ZYR_KERNEL_INPUT_ZYRMATRIXDATACURSOR_H
#define ZYR_KERNEL_INPUT_ZYRMATRIXDATACURSOR_H

#include "kernel/base/ZYRMatrix.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <istream>
#include <vector>

class ZYRMatrixFieldDescr;

class ZYRMatrixDataCursor : public ZYRDataSourceInput {
public:
    // Reads the matrix, "datafields" and the fields.
    ZYRMatrixDataCursor(short& rc, std::istream& par, const char* name, ZYR_CursorType type);
    ~ZYRMatrixDataCursor() override;

    long getInputType() const override { return 6; }
    long getInputSize() override { return ivMatrix.getNbRows(); }
    const ZYRMatrix<char*>& getMatrix() const { return ivMatrix; }

protected:
    short open2() override;
    int skipRecord2(long n) override;
    int getNextRecord2() override;
    short rewind2() override;
    short close2() override { return 0; }

private:
    struct DataField {
        ZYRField* field;
        long column;
        bool numeric;
    };

    ZYRMatrix<char*> ivMatrix;
    long ivNextRow = 1;
    std::vector<DataField> ivDataFields;
};

#endif
