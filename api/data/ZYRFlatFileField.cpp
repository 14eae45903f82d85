// ZYRFlatFileField: the column-range check, the parameter lines and the
// mining-base text of a flat-file field.
#include "api/data/ZYRFlatFileField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/rules/ZYRNameMapping.h"

#include <new>

namespace {

// Adds column ranges to a data field: checks them, writes them as kernel parameters and stores
// them as one line after the base class's text. The ranges are a flat list in which two
// neighbouring values are the start and end of one range. The constructor, update and load all go
// through checkParameters, and loadV1 reaches it through the constructor. save and load must keep
// the same order, base text first and range line second.
constexpr long cvTextNotReadable = 1257;
constexpr long cvStartBelowOne = 1261;
constexpr long cvEndBelowStart = 1262;
constexpr long cvNoRanges = 1265;
constexpr long cvMultiple = 1269;

// The range line: a count n, then n values.
short readRanges(std::istream& is, const std::string& name, std::vector<long>& ranges) {
    std::string line;
    std::vector<std::string> w;
    long n = 0;
    // The line needs at least n words after the count: "2 1 10" passes, "4 1 10" is refused, and
    // surplus words are ignored. The test for n < 0 must come before the cast, because -1 would
    // wrap to 0 in the unsigned sum and pass the size test.
    if (!zyrReadLine(is, line) || (w = zyrWords(line)).empty() || !zyrParseLong(w[0], n) || n < 0 ||
        static_cast<size_t>(n) + 1 > w.size())
        return assignException(ZYRBase::pcvException, -2, cvTextNotReadable, name, line);
    ranges.clear();
    for (long i = 1; i <= n; ++i) {
        long v = 0;
        if (!zyrParseLong(w[i], v))
            return assignException(ZYRBase::pcvException, -2, cvTextNotReadable, name, line);
        ranges.push_back(v);
    }
    return 0;
}

} // namespace

ZYRFlatFileField::ZYRFlatFileField() = default;

ZYRFlatFileField::ZYRFlatFileField(short& rc, std::string name, ZYR_FieldType type,
                                   const std::vector<long>& ranges, ZYR_Cardinality cardinality)
    : ZYRDataField(rc, std::move(name), type) {
    if (rc >= 0) {
        // The message takes ivName, as the parameter name has been moved from by now.
        rc = checkParameters(ivName, ranges, cardinality);
        if (rc >= 0) {
            ivCardinality = cardinality;
            ivRanges = ranges;
            rc = 0;
        }
    }
    ivRc = rc;
}

ZYRFlatFileField::~ZYRFlatFileField() = default;

short ZYRFlatFileField::checkParameters(const std::string& name, const std::vector<long>& ranges,
                                        ZYR_Cardinality cardinality) {
    // The test for an even count also keeps ranges[i + 1] below inside the vector. {1, 10, 21, 25}
    // is two ranges and {5, 5} a single column, both accepted; {10, 5} gives 1262. Overlapping
    // ranges and their order are not judged.
    if (ranges.empty() || ranges.size() % 2 != 0)
        return assignException(pcvException, -1, cvNoRanges, name);
    for (size_t i = 0; i < ranges.size(); i += 2) {
        if (ranges[i] < 1)
            return assignException(pcvException, -1, cvStartBelowOne, name);
        if (ranges[i + 1] < ranges[i])
            return assignException(pcvException, -1, cvEndBelowStart, name);
    }
    if (cardinality == 1)
        return assignException(pcvException, -1, cvMultiple, name);
    return 0;
}

short ZYRFlatFileField::get(std::string& name, ZYR_FieldType& type, std::vector<long>& ranges,
                            ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    ranges = ivRanges;
    cardinality = ivCardinality;
    return 0;
}

short ZYRFlatFileField::update(const std::vector<long>& ranges) {
    // The new ranges are judged before the member changes, so a refused update keeps the old ones.
    const short r = checkParameters(ivName, ranges, ivCardinality);
    if (r < 0)
        return r;
    ivRanges = ranges;
    return r;
}

short ZYRFlatFileField::writeFlatFileFieldParameters(std::ostream& os, int withNameMappings,
                                                     ZYRException*& exc) {
    writeDataFieldParameters1(os);
    // The kernel gets the number of pairs, whereas save writes the number of values: {1, 10, 21,
    // 25} starts with 2 here and with 4 there.
    os << ivRanges.size() / 2 << ' ';
    for (long v : ivRanges)
        os << v << ' ';
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

short ZYRFlatFileField::save(std::ostream& os) const {
    const short r = ZYRDataField::save(os);
    if (r < 0)
        return r;
    os << ivRanges.size();
    for (long v : ivRanges)
        os << ' ' << v;
    os << '\n';
    return r;
}

short ZYRFlatFileField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    // A warning must not end the reading, since the range line is still in the stream and the next
    // field would start on it.
    const short warning = ZYRDataField::load(is, base, fieldFlag);
    if (warning < 0)
        return warning;
    short rc = readRanges(is, ivName, ivRanges);
    if (rc == 0)
        rc = checkParameters(ivName, ivRanges, ivCardinality);
    // An error in the ranges outranks the base class's warning; without one the warning is kept.
    ivRc = rc == 0 ? warning : rc;
    return ivRc;
}

short ZYRFlatFileField::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFlatFileField*& field,
                               ZYRException*& exc, int flag) {
    field = nullptr;
    std::string name;
    ZYR_FieldType type = 0;
    long cycleLength = 0, cycleBegin = 0;
    double count = 0, width = 0;
    ZYR_Cardinality cardinality = 0;
    ZYRNameMapping* mapping = nullptr;
    const short r = ZYRDataField::loadV1(is, base, flag, name, type, cycleLength, cycleBegin, count,
                                         width, cardinality, mapping, exc);
    if (r < 0)
        return r;
    std::vector<long> ranges;
    if (readRanges(is, name, ranges) < 0) {
        ZYRException::move(pcvException, exc);
        return -2;
    }
    // The constructor reports a refusal through rc and the object still exists, so the caller
    // receives it in field together with a negative code and has to delete it.
    short rc = 0;
    field = new (std::nothrow) ZYRFlatFileField(rc, name, type, ranges, cardinality);
    if (field == nullptr) {
        const std::bad_alloc failure;
        return assignException(exc, -3, &failure);
    }
    // The constructor takes just name, type, ranges and cardinality, so the other settings that
    // were read are put in afterwards.
    field->ivCycleLength = static_cast<double>(cycleLength);
    field->ivCycleBegin = static_cast<double>(cycleBegin);
    field->ivNbOfBuckets = count;
    field->ivBucketWidth = width;
    // The field is linked to the mapping that the look-up returns, not to the pointer that was
    // read; if the look-up fails, no link is made here.
    if (mapping != nullptr) {
        ZYRNameMapping* stored = nullptr;
        if (ZYROriginalNmpPtr(mapping, stored, exc) >= 0)
            field->useNameMapping(stored);
    }
    // A warning of the reference survives a successful construction.
    return rc == 0 ? r : rc;
}
