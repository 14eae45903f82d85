// ZYRMatrixTable: checks, copies, the matrix block of a parameter file and
// the mining-base text.
#include "api/data/ZYRMatrixTable.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRFieldSet.h"

#include <exception>
#include <new>

namespace {
// Message numbers handed to assignException. The number 1250 is also the template argument of the
// table's base class in the header, so the two must stay equal.
constexpr long cvInvalidTable = 1250;
constexpr long cvColumnBeyond = 1251;
constexpr long cvNoMatrix = 1253;
constexpr long cvNoOutput = 1254;
} // namespace

ZYRMatrixTable::ZYRMatrixTable() {
    ivState = 0;
    ivTableType = 3;
}

// With a matrix, a temporary built by the reference constructor does the work and sets rc; the
// assignment then takes over its state, matrix and fields, also after a failed check.
ZYRMatrixTable::ZYRMatrixTable(short& rc, const ZYRStringMatrix* matrix,
                               const ZYRMatrixFieldSet& fields) {
    ivTableType = 3;
    if (matrix == nullptr) {
        rc = assignException(pcvException, -2, cvNoMatrix);
        return;
    }
    *this = ZYRMatrixTable(rc, *matrix, fields);
}

ZYRMatrixTable::ZYRMatrixTable(short& rc, const ZYRStringMatrix& matrix,
                               const ZYRMatrixFieldSet& fields) {
    // The state starts at 0 and turns negative only on failure; both get methods test it before
    // handing anything out.
    ivState = 0;
    ivTableType = 3;
    try {
        rc = checkParameters(matrix, fields);
        if (rc < 0) {
            ivState = rc;
            return;
        }
        // Assigned only after the check, so a refused table keeps an empty matrix and no fields.
        ivMatrix = matrix;
        // The table holds copies; the caller still owns the fields it passed and must destroy them
        // itself.
        rc = zyrCopyFields(fields, ivFields);
        if (rc < 0)
            ivState = rc;
    } catch (const std::exception& e) {
        rc = ivState = assignException(pcvException, -2, &e);
    }
}

short ZYRMatrixTable::checkParameters(const ZYRStringMatrix& matrix,
                                      const ZYRMatrixFieldSet& fields) {
    // Elements are numbered from 0 row by row: in a 2 by 3 matrix, k = 3 is row 2, column 1.
    const long n = matrix.getNbRows() * matrix.getNbColumns();
    for (long k = 0; k < n; ++k) {
        // Both text forms put one element on a line, so a line break inside an element would shift
        // every element after it.
        const short rc = zyrCheckNoLineBreak(matrix.elementAt(k));
        if (rc != 0)
            return rc;
    }
    // Just the upper bound is tested here; columns below 1 are the concern of
    // ZYRMatrixField::checkParameters. A column equal to the number of columns passes.
    for (const auto& entry : fields)
        if (entry.second->getColumn() > matrix.getNbColumns())
            return assignException(pcvException, -1, cvColumnBeyond, entry.first,
                                   std::to_string(entry.second->getColumn()),
                                   std::to_string(matrix.getNbColumns()));
    return 0;
}

short ZYRMatrixTable::get(ZYRStringMatrix*& matrix, ZYRMatrixFieldSet& fields) const {
    if (ivState < 0)
        return assignException(pcvException, -2, cvInvalidTable);
    // The caller must delete this matrix. It is set before the fields are copied, so it is there
    // even when the copying fails.
    matrix = new (std::nothrow) ZYRStringMatrix(ivMatrix);
    if (matrix == nullptr)
        return zyrOutOfMemory(pcvException);
    return zyrCopyFields(ivFields, fields);
}

short ZYRMatrixTable::get(ZYRStringMatrix& matrix, ZYRMatrixFieldSet& fields) const {
    if (ivState < 0)
        return assignException(pcvException, -2, cvInvalidTable);
    matrix = ivMatrix;
    return zyrHandOutFields(ivFields, fields);
}

short ZYRMatrixTable::update(const ZYRStringMatrix* matrix, const ZYRMatrixFieldSet& fields) {
    if (matrix == nullptr)
        return assignException(pcvException, -2, cvNoMatrix);
    return update(*matrix, fields);
}

short ZYRMatrixTable::update(const ZYRStringMatrix& matrix, const ZYRMatrixFieldSet& fields) {
    const short rc = checkParameters(matrix, fields);
    if (rc < 0)
        return rc;
    // The copies are built aside, so a failed check or copy leaves the old matrix and fields in
    // place.
    ZYRMatrixFieldSet copies;
    const short copied = zyrCopyFields(fields, copies);
    if (copied < 0) {
        zyrDeleteFields(copies);
        return copied;
    }
    ivMatrix = matrix;
    // The old fields can go only now: the new copies already exist, even if the caller passed
    // pointers to this table's own fields.
    zyrDeleteFields(ivFields);
    ivFields = copies;
    return rc;
}

void ZYRMatrixTable::writeMatrixParamFile(std::ostream& os) const {
    os << ivMatrix.getNbRows() << ' ' << ivMatrix.getNbColumns() << ' ' << ivMatrix.isSymmetrical()
       << '\n';
    const long n = ivMatrix.getNbRows() * ivMatrix.getNbColumns();
    for (long k = 0; k < n; ++k) {
        // The line end goes before each element but the first, and the last one comes after the
        // loop. An empty matrix thus still writes one empty line after its dimensions.
        if (k > 0)
            os << '\n';
        os << ZYRAtomicSelection::removeStringDelimiters(ivMatrix.elementAt(k));
    }
    os << '\n';
}

short ZYRMatrixTable::writeStaticTableParameters(std::ostream& os,
                                                 const std::set<std::string>& fieldNames,
                                                 const ZYRSelections&,
                                                 const std::vector<ZYRSortSpec>&,
                                                 const std::string&, int withNameMappings, int,
                                                 ZYRException*& exc) {
    try {
        os << "datatype MATRIX\n";
        writeMatrixParamFile(os);
        // The count line precedes the fields, so they are counted in a pass of their own. Its name
        // filter must match the one in the writing loop, or the count would not fit the lines that
        // follow.
        long used = 0;
        for (const auto& entry : ivFields)
            if (fieldNames.empty() || fieldNames.count(entry.first) != 0)
                ++used;
        os << "datafields " << used << '\n';
        short rc = 0;
        for (const auto& entry : ivFields) {
            if (!fieldNames.empty() && fieldNames.count(entry.first) == 0)
                continue;
            rc = entry.second->writeMatrixFieldParameters(os, withNameMappings, exc);
            if (rc < 0)
                return rc;
        }
        return rc;
    } catch (const std::exception& e) {
        // Errors go to the caller's exc here, not to pcvException as in save and load.
        return assignException(exc, -2, &e);
    }
}

short ZYRMatrixTable::writeOutputParameters(std::ostream&, const std::string&, ZYRException*& exc) {
    return assignException(exc, -2, cvNoOutput);
}

short ZYRMatrixTable::save(std::ostream& os, ZYRMiningBase*) const {
    try {
        // The table type, equal to ivTableType. The load method does not read this line; its
        // stream must already stand at the matrix dimensions.
        os << "3\n";
        // Elements keep their quotes here, unlike in writeMatrixParamFile, so that a reload gives
        // back the same strings.
        ivMatrix.save(os);
        os << ivFields.size() << '\n';
        for (const auto& entry : ivFields) {
            const short rc = entry.second->save(os);
            if (rc != 0)
                return rc;
        }
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRMatrixTable::load(std::istream& is, ZYRMiningBase* base, ZYRMatrixTable*& table,
                           int flag) {
    return loadNew(table, [&is, base, flag](ZYRMatrixTable& read) {
        // A positive result is a message number, not a warning: a row count of -1 gives 1030,
        // which is reported with -2.
        const long matrixRc = read.ivMatrix.load(is);
        if (matrixRc > 0)
            return assignException(pcvException, -2, matrixRc);
        long count = 0;
        if (zyrReadLongLine(is, "the matrix table", count) < 0)
            return short{-2};
        short rc = 0;
        for (long i = 0; i < count; ++i) {
            auto* field = new (std::nothrow) ZYRMatrixField();
            if (field == nullptr)
                return zyrOutOfMemory(pcvException);
            rc = field->load(is, base, flag);
            // The field is not in the set yet, so it must be deleted here. A positive result is a
            // warning and the field is kept.
            if (rc < 0) {
                delete field;
                return rc;
            }
            // A new name gets a null slot, for which delete does nothing. If a name comes twice,
            // the earlier field is destroyed and the later one stays.
            auto& slot = read.ivFields[field->getName()];
            delete slot;
            slot = field;
        }
        return rc;
    });
}
