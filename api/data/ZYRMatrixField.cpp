// ZYRMatrixField: the column check, the parameter lines and the text.
#include "api/data/ZYRMatrixField.h"

#include "api/core/ZYRAssignException.h"

namespace {
// Describes a data field that takes its values from a numbered column of a matrix. The
// constructor, update and load all pass the column through checkParameters, so the same limits
// hold whichever way it arrives. save appends the column to the base class's text, and load reads
// it back from the same place.
constexpr long cvColumnBelowOne = 1252;
constexpr long cvMultiple = 1269;
} // namespace

ZYRMatrixField::ZYRMatrixField() = default;

ZYRMatrixField::ZYRMatrixField(short& rc, std::string name, ZYR_FieldType type, long column,
                               ZYR_Cardinality cardinality)
    : ZYRDataField(rc, std::move(name), type) {
    if (rc < 0)
        return;
    rc = checkParameters(ivName, column, cardinality);
    if (rc < 0) {
        // Records the failure in the object as well as in rc, and leaves the column unset.
        ivRc = rc;
        return;
    }
    ivCycleBegin = 1.0;
    ivCycleLength = 0.0;
    ivNbOfBuckets = 0.0;
    ivBucketWidth = 0.0;
    // checkParameters has refused 1 by now, so the field is stored with cardinality 0 whatever
    // other value was passed.
    ivCardinality = 0;
    useNameMapping(nullptr);
    ivColumn = column;
    // Both results end as 0, so a positive result from the base constructor is not passed on.
    rc = ivRc = 0;
}

ZYRMatrixField::~ZYRMatrixField() = default;

short ZYRMatrixField::checkParameters(const std::string& name, long column,
                                      ZYR_Cardinality cardinality) {
    // Columns count from 1: column 1 is accepted, while 0 fails with -1 and message 1252.
    if (column < 1)
        return assignException(pcvException, -1, cvColumnBelowOne, name, std::to_string(column));
    if (cardinality == 1)
        return assignException(pcvException, -1, cvMultiple, name);
    return 0;
}

short ZYRMatrixField::update(long column) {
    // Checked before the assignment, so a refused column leaves the field with its old column and
    // result.
    const short rc = checkParameters(ivName, column, ivCardinality);
    if (rc < 0)
        return rc;
    ivColumn = column;
    ivRc = rc;
    return rc;
}

short ZYRMatrixField::get(std::string& name, ZYR_FieldType& type, long& column,
                          ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    column = ivColumn;
    cardinality = ivCardinality;
    return 0;
}

short ZYRMatrixField::writeMatrixFieldParameters(std::ostream& os, int withNameMappings,
                                                 ZYRException*& exc) {
    writeDataFieldParameters1(os);
    // The column goes between the two common parts, and the blank separates it from what the
    // second part writes.
    os << ivColumn << ' ';
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

short ZYRMatrixField::save(std::ostream& os) const {
    const short rc = ZYRDataField::save(os);
    if (rc < 0)
        return rc;
    // Must stay the line after the base text, since load reads the column directly after
    // ZYRDataField::load.
    os << ivColumn << '\n';
    return rc;
}

short ZYRMatrixField::load(std::istream& is, ZYRMiningBase* base, int flag) {
    const short warning = ZYRDataField::load(is, base, flag);
    if (warning < 0)
        return warning;
    // A matrix column has no buckets: the count the data field brings back
    // for a text without bucket settings would change the field's
    // parameter lines after every save and load.
    if (ivBucketDefaultsRestored)
        ivNbOfBuckets = 0.0;
    std::string line;
    // An unreadable line and one that is not a number end alike, with 1257 and the text of the
    // line in the message.
    if (!zyrReadLine(is, line) || !zyrParseLong(line, ivColumn))
        return ivRc = assignException(pcvException, -2, 1257, ivName, line);
    // A number alone is not enough: a stored column of 0 parses but is refused here with 1252.
    const short rc = checkParameters(ivName, ivColumn, ivCardinality);
    // A failed check takes precedence; otherwise the base text's warning becomes the result of the
    // load.
    ivRc = rc == 0 ? warning : rc;
    return ivRc;
}
