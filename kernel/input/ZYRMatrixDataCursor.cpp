// ZYRMatrixDataCursor: the matrix section and reading its rows as records.
#include "kernel/input/ZYRMatrixDataCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/input/ZYRMatrixFieldDescr.h"

#include <cstring>
#include <string>

// Reads the matrix, the field count, and for each field its name line, type and cardinality,
// column number and whatever the field's own constructor takes from the stream. The order is that
// of the parameter text, so steps cannot be swapped.
ZYRMatrixDataCursor::ZYRMatrixDataCursor(short& rc, std::istream& par, const char* name,
                                         ZYR_CursorType type) {
    rc = 0;
    setName(name);
    ivCursorType = type;
    ivBaseTableType = 3;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // load() reports failure as a message number, which is passed on unchanged.
    long loaded = ivMatrix.load(par);
    if (loaded != 0) {
        rc = ZYRMsg::exception(-2, 0, loaded);
        return;
    }
    long nbFields = 0;
    if ((rc = ZYRInputText::readKeywordLong(par, "datafields", nbFields)) != 0) {
        return;
    }
    char number[32];
    for (long k = 0; k < nbFields; ++k) {
        char* line = nullptr;
        if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
            delete[] line;
            rc = -2;
            return;
        }
        std::string fieldName(line);
        delete[] line;
        ZYR_FieldType fieldType = ZYR_FT_NONE;
        ZYR_Cardinality card = ZYR_SINGLE;
        if ((rc = zyrReadFieldParams(par, fieldType, card)) != 0) {
            return;
        }
        long column = 0;
        if ((rc = ZYRInputText::readLong(par, column, fieldName.c_str())) != 0) {
            return;
        }
        ZYRMatrixFieldDescr* descr = new ZYRMatrixFieldDescr(column);
        long width = 0;
        // The matrix must already be loaded, since the width is measured from its cells. Lengths
        // of 1 and 3 with a null cell give 3; a matrix without rows gives 0.
        for (long r = 1; r <= ivMatrix.getNbRows(); ++r) {
            const char* cell = ivMatrix.getValue(r, column);
            long length = cell != nullptr ? static_cast<long>(std::strlen(cell)) : 0;
            if (length > width) {
                width = length;
            }
        }
        descr->setFieldWidth(width);
        short fieldRc = 0;
        if (fieldType == ZYR_FT_CONTINUOUS || fieldType == ZYR_FT_DISCRETE_NUMERIC ||
            fieldType == ZYR_FT_NUMERIC) {
            ZYRNumericField* f =
                new ZYRNumericField(fieldRc, par, fieldName.c_str(), fieldType, descr);
            f->setCardinality(card);
            pivNumericFields->addAsLast(f);
            pivFields->addAsLast(f);
            // The numeric flag records which class was created; getNextRecord2() relies on it for
            // its static_cast.
            ivDataFields.push_back({f, column, true});
        } else if (fieldType == ZYR_FT_CATEGORICAL || fieldType == ZYR_FT_BINARY) {
            ZYRCategoricalField* f =
                new ZYRCategoricalField(fieldRc, par, fieldName.c_str(), fieldType, descr);
            f->setCardinality(card);
            pivCategoricalFields->addAsLast(f);
            pivFields->addAsLast(f);
            ivDataFields.push_back({f, column, false});
        } else {
            // No field has taken the descriptor in this branch, so it is deleted here.
            delete descr;
            rc = ZYRMsg::exception(-2, 0, 2003, ZYRInputText::decimal(fieldType, number));
            return;
        }
        // Only a negative code stops the reading. The field is already in the lists by then, even
        // when its own reading failed.
        if (fieldRc < 0) {
            rc = fieldRc;
            return;
        }
    }
}

ZYRMatrixDataCursor::~ZYRMatrixDataCursor() {
    // Each cell is a separate allocation, freed by flat index: three rows of two columns are
    // elements 0 to 5.
    long cells = ivMatrix.getNbRows() * ivMatrix.getNbColumns();
    for (long k = 0; k < cells; ++k) {
        delete[] ivMatrix.elementAt(k);
    }
}

short ZYRMatrixDataCursor::open2() {
    ivNextRow = 1;
    ivState = 0;
    return 0;
}

short ZYRMatrixDataCursor::rewind2() {
    ivNextRow = 1;
    ivState = 0;
    return 0;
}

int ZYRMatrixDataCursor::getNextRecord2() {
    // The row number stays past the end, so further calls keep returning 0 until open2() or
    // rewind2() sets it back to 1.
    if (ivNextRow > ivMatrix.getNbRows()) {
        ivState = 1;
        return 0;
    }
    for (DataField& d : ivDataFields) {
        if (d.field->isComputedField()) {
            continue;
        }
        char* cell = ivMatrix.getValue(ivNextRow, d.column);
        if (d.numeric) {
            int valid = 0;
            double v = stringToReal(cell, valid);
            static_cast<ZYRNumericField*>(d.field)->setValue(v, valid);
        } else {
            if (cell != nullptr) {
                // This trims the text inside the matrix itself, so a rewind meets the shortened
                // cell. The field width was measured before and may be larger.
                zyrRemoveTrailingBlanks(cell);
            }
            static_cast<ZYRCategoricalField*>(d.field)->setCurrentText(cell != nullptr ? cell : "");
        }
    }
    ++ivNextRow;
    return 1;
}

int ZYRMatrixDataCursor::skipRecord2(long n) {
    // With 5 rows and row 4 next, 2 remain: skipping 2 succeeds and leaves the cursor past the
    // end, while skipping 3 returns 0 and moves nothing.
    long remaining = ivMatrix.getNbRows() - ivNextRow + 1;
    if (remaining < n) {
        return 0;
    }
    ivNextRow += n;
    return 1;
}
