// ZYRNumericField: numbers with cycles and bucketing, discrete or continuous
// statistics, fixed-width output and the parameter-file block.
#include "kernel/fields/ZYRNumericField.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYROutputFieldDescr.h"
#include "kernel/fields/ZYRTerm.h"
#include "kernel/fields/zyrGetNameMapping.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Reading turns a keyword into its position in this table and casts it to ZYR_WidthUnit, and
// writing indexes the table with the unit, so the order must follow the enumeration.
const char* const ZYRNumericField::cvWidthUnitKeywords[6] = {
    "absolute", "stand-dev", "range", "nice-absolute", "nice-stand-dev", "nice-range"};

namespace {

// A type that is not numeric is replaced by ZYR_FT_NUMERIC, so neither the constructors nor
// setFieldType can give the field a categorical type.
ZYR_FieldType numericType(ZYR_FieldType type) {
    return (type == ZYR_FT_CONTINUOUS || type == ZYR_FT_DISCRETE_NUMERIC || type == ZYR_FT_NUMERIC)
               ? type
               : ZYR_FT_NUMERIC;
}

// %g keeps six significant digits, so 1234567 gives "1.23457e+06". That is enough for messages,
// but dictionary texts are built by ZYRHashTable::formatNumber instead.
std::string formatG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string formatLong(long value) {
    return std::to_string(value);
}

} // namespace

// The dictionary is created before the block is read so that it exists when a value-range section
// is applied. A continuous field gets none. The object is constructed even if reading fails, so
// the caller must look at rc.
ZYRNumericField::ZYRNumericField(short& rc, std::istream& in, const char* name, ZYR_FieldType type,
                                 ZYRFieldDescr* descriptor)
    : ZYRField(name, numericType(type), descriptor) {
    if (ivFieldType != ZYR_FT_CONTINUOUS) {
        pivHashTable = new ZYRHashTable(100, 0.6);
    }
    rc = readBlock(in);
}

// Each section is optional but is looked for only once, so those present must come in the order of
// the checks. Limits, width and number of buckets exclude one another. The first failure ends the
// reading with a nonzero code, and what was read before it stays in the field.
short ZYRNumericField::readBlock(std::istream& in) {
    short rc = 0;
    if (ZYRBuffer::checkOptionalToken(in, "precision") && (rc = readReal(in, ivPrecision)) != 0) {
        return rc;
    }
    if (ZYRBuffer::checkOptionalToken(in, "cycle-length")) {
        if ((rc = readReal(in, ivCycleLength)) != 0) {
            return rc;
        }
        // The message text is made before the reset, so it shows the rejected number while the
        // field is left without a cycle. Zero is accepted and means no cycle.
        if (ivCycleLength < 0) {
            std::string g = formatG(ivCycleLength);
            ivCycleLength = 0.0;
            return ZYRMsg::exception(-2, 0, 1290, pivName, g.c_str());
        }
        // A start is looked for only after a cycle length, so cycle-begin cannot stand alone.
        if (ZYRBuffer::checkOptionalToken(in, "cycle-begin") &&
            (rc = readReal(in, ivCycleBegin)) != 0) {
            return rc;
        }
    }
    if (ivFieldType == ZYR_FT_CONTINUOUS || ivFieldType == ZYR_FT_NUMERIC) {
        if (ZYRBuffer::checkOptionalToken(in, "bucket-limits")) {
            long n = 0;
            if ((rc = readWhole(in, n)) != 0) {
                return rc;
            }
            if (n > 0) {
                // The size reserved up front is capped at 1024, so a huge count in the input does
                // not claim memory before its limits have been read; the loop still adds all n of
                // them.
                pivBucketLimits = new ZYRArray<double>(0.0, n < 1024 ? n : 1024);
                for (long i = 0; i < n; ++i) {
                    double limit = 0.0;
                    // On a failed read the limits gathered so far stay with the field, and its
                    // destructor frees them.
                    if ((rc = readReal(in, limit)) != 0) {
                        return rc;
                    }
                    pivBucketLimits->addAsLast(limit);
                }
            }
        } else if (ZYRBuffer::checkOptionalToken(in, "bucket-width")) {
            if ((rc = readReal(in, ivBucketWidth)) != 0) {
                return rc;
            }
            if (ivBucketWidth < 0) {
                std::string g = formatG(ivBucketWidth);
                ivBucketWidth = 0.0;
                return ZYRMsg::exception(-2, 0, 1291, pivName, g.c_str());
            }
        } else {
            if (ZYRBuffer::checkOptionalToken(in, "nb-buckets")) {
                if ((rc = readWhole(in, ivNumberOfBuckets)) != 0) {
                    return rc;
                }
                if (ivNumberOfBuckets < 0) {
                    std::string d = formatLong(ivNumberOfBuckets);
                    ivNumberOfBuckets = 0;
                    return ZYRMsg::exception(-2, 0, 1292, pivName, d.c_str());
                }
                // Every bucket is counted in memory and written to the
                // result: far more buckets than any data can fill are
                // refused before the run.
                if (ivNumberOfBuckets > cvMaxBuckets) {
                    // The texts for the message are built before the number is set back to 0; the
                    // other order would report 0 as the rejected value.
                    std::string d = formatLong(ivNumberOfBuckets);
                    std::string what = std::string("nb-buckets of field ") + pivName;
                    std::string bound = "0 to " + formatLong(cvMaxBuckets);
                    ivNumberOfBuckets = 0;
                    return ZYRMsg::exception(-2, 0, 2244, what.c_str(), d.c_str(), bound.c_str());
                }
            }
            if (ZYRBuffer::checkOptionalToken(in, "lowest-highest-limits")) {
                if ((rc = readReal(in, ivLowestLimit)) != 0 ||
                    (rc = readReal(in, ivHighestLimit)) != 0) {
                    return rc;
                }
                // Equal limits pass this check, but writeFieldParFormat writes the pair only if
                // the lower one is strictly smaller.
                if (ivLowestLimit > ivHighestLimit) {
                    std::string l = formatG(ivLowestLimit);
                    std::string h = formatG(ivHighestLimit);
                    ivLowestLimit = 0.0;
                    ivHighestLimit = 0.0;
                    return ZYRMsg::exception(-2, 0, 1293, pivName, l.c_str(), h.c_str());
                }
            }
        }
        // The unit may follow any of the bucket forms above, or stand without them.
        if (ZYRBuffer::checkOptionalToken(in, "width-unit")) {
            static const long units[6] = {0, 1, 2, 3, 4, 5};
            long unit = 0;
            if (!ZYRBuffer::checkTokens(in, 6, cvWidthUnitKeywords, units, unit, -2)) {
                return -2;
            }
            ivWidthUnit = static_cast<ZYR_WidthUnit>(unit);
        }
    }
    if (ivFieldType == ZYR_FT_DISCRETE_NUMERIC || ivFieldType == ZYR_FT_NUMERIC) {
        if (ZYRBuffer::checkOptionalToken(in, "value-range")) {
            long n = 0;
            if ((rc = readWhole(in, n)) != 0) {
                return rc;
            }
            in.get(); // the line end after the count
            ZYRArray<double> values(0.0, 2);
            for (long i = 0; i < n; ++i) {
                char* line = nullptr;
                // The line is allocated for the caller, so each way out of the loop body frees it,
                // including this failure.
                if (ZYRBuffer::getWholeLine(in, line, 0) != 0) {
                    delete[] line;
                    return -2;
                }
                std::string value = zyrStrip(line);
                double v = 0.0;
                if (!zyrParseReal(value, v)) {
                    // The message quotes the line as it was read, so it must be issued before the
                    // line is freed.
                    rc = ZYRMsg::exception(-2, 0, 2231, line, "value-range");
                    delete[] line;
                    return rc;
                }
                values.addAsLast(v);
                delete[] line;
            }
            // A count of 0 sets no range, so getIndexValue goes on adding new values to the
            // dictionary.
            if (n >= 1) {
                setValueRange(&values);
            }
        }
    }
    // The name mapping is read last and for each field type, and its return code becomes the
    // result of the whole block.
    char* mapping = nullptr;
    rc = zyrGetNameMapping(in, pivName, ZYR_DT_REAL, mapping);
    pivNameMappingName = mapping;
    return rc;
}

// Unlike the constructor that reads a block, this one creates the dictionary for a continuous type
// too; becomeContinuous removes it.
ZYRNumericField::ZYRNumericField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor)
    : ZYRField(name, numericType(type), descriptor) {
    pivHashTable = new ZYRHashTable(100, 0.6);
}

// A length of at least 1 sets both the output width and the precision: 8 gives width 8 and
// precision 8. A smaller length gives width 12 and leaves the precision at its default.
ZYRNumericField::ZYRNumericField(const char* name, long length, ZYR_FieldType type)
    : ZYRField(name, numericType(type), nullptr) {
    long width = 12;
    if (length >= 1) {
        ivPrecision = static_cast<double>(length);
        width = length;
    }
    pivDescriptor = new ZYROutputFieldDescr(width);
    pivHashTable = new ZYRHashTable(100, 0.6);
}

// A nameless constant whose width is the length of its %g text: 2.5 gives a width of 3. No
// dictionary is created here.
ZYRNumericField::ZYRNumericField(double value)
    : ZYRField(nullptr, ZYR_FT_NUMERIC,
               new ZYRFieldDescr(static_cast<long>(formatG(value).size()))) {
    ivValue = value;
}

ZYRNumericField::ZYRNumericField() {
    ivFieldType = ZYR_FT_NUMERIC;
}

ZYRNumericField::~ZYRNumericField() {
    delete pivBucketLimits;
    delete pivContinuousStatistics;
    ivDebugStampNF = 0;
}

void ZYRNumericField::setFieldType(ZYR_FieldType type) {
    ivFieldType = numericType(type);
}

// Maps the stored value into the cycle that starts at ivCycleBegin. fmod keeps the sign of its
// first argument, so a negative remainder is raised by one cycle. With length 24 and begin 6, the
// value 3 gives a remainder of -3, then 21, and the result is 27. Without a positive cycle length
// the value is returned as stored.
double ZYRNumericField::getRealValue() const {
    if (!(ivCycleLength > 0.0)) {
        return ivValue;
    }
    double r = std::fmod(ivValue - ivCycleBegin, ivCycleLength);
    if (r < 0) {
        r += ivCycleLength;
    }
    return ivCycleBegin + r;
}

// The value is stored even when it is not valid, so the caller must test the return value before
// using it.
int ZYRNumericField::getRealValue(double& value) const {
    value = getRealValue();
    return hasValidValue();
}

// Gives the value as stored, before the cycle is applied.
int ZYRNumericField::getRealValueOriginal(double& value) const {
    value = ivValue;
    return hasValidValue();
}

// The text lives in a buffer of the field and is overwritten by the next call, so callers that
// keep it must copy it. It has six significant digits and uses the separator of the process
// locale, so it can differ from the dictionary text of the same value.
const char* ZYRNumericField::getStringValue() const {
    std::snprintf(ivText, sizeof ivText, "%g", getRealValue());
    return ivText;
}

int ZYRNumericField::getStringValue(const char*& text) const {
    text = getStringValue();
    return hasValidValue();
}

// Although const, this can add an entry to the dictionary. With a fixed value range it only
// searches, and a value outside the range gives -1; -2 means no valid value or no dictionary. The
// cycle is applied first, so 1 and 25 share an index in a 24-hour cycle that begins at 0.
long ZYRNumericField::getIndexValue() const {
    if (!hasValidValue() || pivHashTable == nullptr) {
        return -2;
    }
    double value = getRealValue();
    return ivValueRangeSet ? pivHashTable->lookup(value) : pivHashTable->convert(value);
}

int ZYRNumericField::getIndexValue(long& index) const {
    index = getIndexValue();
    return hasValidValue();
}

// Finds the other field's current value in this field's dictionary. It never adds: -1 means the
// value is unknown here, -2 that there is nothing to search with.
long ZYRNumericField::getIndexValue(ZYRField* other) {
    if (other == nullptr || pivHashTable == nullptr) {
        return -2;
    }
    double value = 0.0;
    if (!other->getRealValue(value)) {
        return -2;
    }
    return pivHashTable->lookup(value);
}

// Dictionary texts are in the C form; they are read back in the numeric
// locale of the process.
double ZYRNumericField::dictionaryValue(long i, int& valid) const {
    const char* text = pivHashTable ? pivHashTable->original(i) : nullptr;
    if (text == nullptr) {
        valid = 0;
        return 0.0;
    }
    // The conversion works in place, so it is done on a copy; the dictionary must keep the C form
    // or later searches would miss the text. Under a comma locale "1.5" is read back from "1,5".
    std::string local = text;
    ZYRHashTable::convertFromCNumLocale(local.data());
    return zyrStringToReal(local.c_str(), valid);
}

// The reverse of getIndexValue. An index outside the dictionary, or a missing dictionary, leaves
// the field with 0.0 and marked as not valid.
void ZYRNumericField::setValueByIndex(long i) {
    if (pivHashTable != nullptr && i >= 0 && i < pivHashTable->getCount()) {
        int valid = 0;
        ivValue = dictionaryValue(i, valid);
        ivValid = valid;
    } else {
        ivValue = 0.0;
        ivValid = 0;
    }
}

// A computed field has a term as its descriptor. For any other descriptor, or none, the cast gives
// null, the field becomes invalid and its old number stays in place.
void ZYRNumericField::updateComputedValue(ZYR_ComputationState state) {
    ZYRTerm<double>* term = dynamic_cast<ZYRTerm<double>*>(pivDescriptor);
    ivValid = term != nullptr ? term->eval(ivValue, state) : 0;
}

// Element i is the value with dictionary index i, which lets numericStats pair the array with the
// frequencies. The caller owns the array; it is null if there is no dictionary.
ZYRArray<double>* ZYRNumericField::getAllRealValues() const {
    if (pivHashTable == nullptr) {
        return nullptr;
    }
    long n = pivHashTable->getCount();
    ZYRArray<double>* out = new ZYRArray<double>(0.0, n);
    for (long i = 0; i < n; ++i) {
        int valid = 0;
        out->addAsLast(dictionaryValue(i, valid));
    }
    return out;
}

// The texts are copies in index order, so both they and the array belong to the caller.
ZYRArray<char*>* ZYRNumericField::getAllStringValues() const {
    if (pivHashTable == nullptr) {
        return nullptr;
    }
    long n = pivHashTable->getCount();
    ZYRArray<char*>* out = new ZYRArray<char*>(nullptr, n);
    for (long i = 0; i < n; ++i) {
        out->addAsLast(zyrNewStr(pivHashTable->original(i)));
    }
    return out;
}

void ZYRNumericField::setValueRange(const ZYRArray<double>* values) {
    std::vector<std::string> texts;
    if (values != nullptr) {
        char text[64];
        for (long i = 0; i < values->numberOfElements(); ++i) {
            // Numbers are matched by text in the dictionary, so the range must be written with the
            // dictionary's own number format.
            texts.emplace_back(ZYRHashTable::formatNumber(values->get(i), text, sizeof text));
        }
    }
    // The pointers are taken only once all texts are in place: a growing vector moves its strings,
    // and a short string keeps its characters inside itself, so earlier pointers would dangle.
    std::vector<const char*> pointers;
    for (const std::string& t : texts) {
        pointers.push_back(t.c_str());
    }
    setValueRangeTexts(pointers);
}

// Searches for the decimal text of v and returns the description of its index, or the number
// itself if it is not in the dictionary. Either way the caller gets a new string to free.
char* ZYRNumericField::getDescriptionOfValue(long v) const {
    std::string text = formatLong(v);
    long i = pivHashTable ? pivHashTable->lookup(text.c_str()) : -1;
    if (i >= 0) {
        return zyrNewStr(getDescriptionOfIndex(i));
    }
    return zyrNewStr(text.c_str());
}

// Starts empty statistics and drops any gathered before, so calling it again is a reset. Explicit
// limits take precedence over the width, the number of buckets and the lowest and highest limits.
void ZYRNumericField::initStatistics() {
    delete pivContinuousStatistics;
    if (pivBucketLimits != nullptr && pivBucketLimits->numberOfElements() > 0) {
        pivContinuousStatistics = new ZYRContinuousStatistics(pivBucketLimits, ivWidthUnit);
    } else {
        pivContinuousStatistics = new ZYRContinuousStatistics(
            ivNumberOfBuckets, ivBucketWidth, ivLowestLimit, ivHighestLimit, ivWidthUnit);
    }
}

void ZYRNumericField::updateStatistics() {
    updateContStatistics();
}

// The statistics are created at the first record, so the bucket settings must be final by then.
// Records without a valid value are passed on as well, marked as such.
void ZYRNumericField::updateContStatistics() {
    if (pivContinuousStatistics == nullptr) {
        initStatistics();
    }
    pivContinuousStatistics->update(getRealValue(), hasValidValue(), 1);
}

void ZYRNumericField::updateStatistics2() {
    updateContStatistics2();
}

void ZYRNumericField::updateContStatistics2() {
    if (pivContinuousStatistics == nullptr) {
        initStatistics();
    }
    pivContinuousStatistics->update2(getRealValue(), hasValidValue(), 1, 0.0);
}

short ZYRNumericField::completeStatistics() {
    return completeContStatistics();
}

short ZYRNumericField::completeContStatistics() {
    return pivContinuousStatistics ? pivContinuousStatistics->complete() : 0;
}

short ZYRNumericField::completeStatistics2() {
    return completeContStatistics2();
}

// Without statistics this gives 1, whereas the completion of the first pass gives 0.
short ZYRNumericField::completeContStatistics2() {
    return pivContinuousStatistics ? pivContinuousStatistics->complete2() : 1;
}

// Turns the field continuous and carries over what was counted per value. The dictionary
// translates an index back into its number, so it must live until all frequencies are transferred.
// Afterwards the field has no dictionary and getIndexValue gives -2.
void ZYRNumericField::becomeContinuous() {
    ivFieldType = ZYR_FT_CONTINUOUS;
    if (pivDiscreteStatistics != nullptr) {
        initStatistics();
        long n = pivHashTable ? pivHashTable->getCount() : 0;
        // Frequency i belongs to dictionary index i, so each value is entered once with its
        // frequency as the weight.
        for (long i = 0; i < n; ++i) {
            int valid = 0;
            double x = dictionaryValue(i, valid);
            pivContinuousStatistics->update(x, 1, pivDiscreteStatistics->getFrequency(i));
        }
        // For values outside the range only their number is known, not the values, so they cannot
        // be entered and are reported in a message.
        long outOfRange = pivDiscreteStatistics->getOutOfRangeFrequency();
        if (outOfRange > 0) {
            std::string d = formatLong(outOfRange);
            ZYRMsg::exception(1, 0, 2091, pivName, d.c_str());
        }
        // Records not counted under any value are entered as invalid: a total of 100 with
        // frequencies adding up to 90 gives 10.
        pivContinuousStatistics->update(0.0, 0,
                                        pivDiscreteStatistics->getTotalFrequency() -
                                            pivDiscreteStatistics->getSumOfFrequencies());
        // Completion comes after the last update, and only if the discrete statistics were already
        // complete; otherwise more records may follow.
        if (pivDiscreteStatistics->isComplete()) {
            pivContinuousStatistics->complete();
        }
        delete pivDiscreteStatistics;
        pivDiscreteStatistics = nullptr;
    }
    delete pivHashTable;
    pivHashTable = nullptr;
}

void ZYRNumericField::forceContinuous() {
    becomeContinuous();
}

short ZYRNumericField::setStatistics(const ZYRContinuousStatistics& statistics) {
    if (&statistics == pivContinuousStatistics) {
        return 0;
    }
    // Copying before deleting means that the field keeps its old statistics if the copy throws.
    ZYRContinuousStatistics* copy = new ZYRContinuousStatistics(statistics);
    delete pivContinuousStatistics;
    pivContinuousStatistics = copy;
    return 0;
}

short ZYRNumericField::setStatistics(double minimum, double maximum, double valuesSum,
                                     const ZYRArray<double>* bucketValueSums, double squaresSum,
                                     const ZYRArray<double>* bucketSquaresSums, double lowest,
                                     double highest, const ZYRArray<double>* limits,
                                     const ZYRArray<long>* frequencies, long total,
                                     long validValues, int complete) {
    short rc = 0;
    ZYRContinuousStatistics* fresh = new ZYRContinuousStatistics(
        rc, minimum, maximum, valuesSum, bucketValueSums, squaresSum, bucketSquaresSums, lowest,
        highest, limits, frequencies, total, pivName, validValues, complete);
    delete pivContinuousStatistics;
    pivContinuousStatistics = fresh;
    // The field takes over the bucket width and number of the new statistics, so a parameter block
    // written later describes the same buckets.
    ivBucketWidth = fresh->getBucketWidth();
    ivNumberOfBuckets = fresh->getNumberOfBuckets();
    return rc;
}

// Returns 1 if the figures could be determined and 0 if not; the outputs are set to zero first, so
// they are defined either way. Continuous statistics supply the figures directly, otherwise they
// are computed from the dictionary values and their frequencies. A count of 0 still returns 1.
int ZYRNumericField::numericStats(long& count, double& mean, double& variance, double& minimum,
                                  double& maximum) const {
    count = 0;
    mean = 0.0;
    variance = 0.0;
    minimum = 0.0;
    maximum = 0.0;
    if (pivContinuousStatistics != nullptr) {
        // The correction for cycles below needs a frequency for each single value, which is taken
        // from discrete statistics only, so a continuous field with a cycle gives no result.
        if (ivCycleLength != 0.0) {
            return 0;
        }
        count = pivContinuousStatistics->getValidValues();
        mean = pivContinuousStatistics->getMean();
        variance = pivContinuousStatistics->getVariance();
        minimum = pivContinuousStatistics->getMinimum();
        maximum = pivContinuousStatistics->getMaximum();
        return 1;
    }
    ZYRArray<double>* values = getAllRealValues();
    if (values == nullptr || pivDiscreteStatistics == nullptr) {
        delete values;
        return 0;
    }
    const ZYRArray<long>* f = pivDiscreteStatistics->getFrequencies();
    long n = f->numberOfElements();
    double sum = 0.0;
    double squares = 0.0;
    bool first = true;
    if (ivCycleLength == 0.0) {
        for (long i = 0; i < n; ++i) {
            long fi = f->get(i);
            double x = values->get(i);
            count += fi;
            sum += fi * x;
            squares += fi * x * x;
            // A value of the range that never occurred must not affect the extremes. The flag
            // makes the first one that did occur replace the initial 0.0, which would otherwise
            // remain the minimum of purely positive data.
            if (fi > 0) {
                if (first || x < minimum) {
                    minimum = x;
                }
                if (first || x > maximum) {
                    maximum = x;
                }
                first = false;
            }
        }
    } else {
        // Values more than half a cycle from the most frequent one are moved
        // by one cycle toward it, so 1 beside 23 in a 24-hour cycle counts
        // as 25.
        long reference = 0;
        // The strict comparison keeps the lowest index when several values are equally frequent.
        for (long i = 1; i < n; ++i) {
            if (f->get(i) > f->get(reference)) {
                reference = i;
            }
        }
        double ref = values->get(reference);
        for (long i = 0; i < n; ++i) {
            count += f->get(i);
        }
        // The reference enters the sums here, unshifted, and the loop below skips it so that it is
        // not counted twice.
        if (n > 0) {
            sum = f->get(reference) * ref;
            squares = f->get(reference) * ref * ref;
            minimum = ref;
            maximum = ref;
        }
        for (long i = 0; i < n; ++i) {
            long fi = f->get(i);
            if (i == reference || fi <= 0) {
                continue;
            }
            double x = values->get(i);
            // The extremes are taken before the shift, so they remain values inside the cycle.
            // With 23 three times and 1 twice, they are 1 and 23, while the sum is 69 + 50 = 119
            // and the mean 23.8.
            if (x < minimum) {
                minimum = x;
            }
            if (x > maximum) {
                maximum = x;
            }
            if (std::fabs(x - ref) > 0.5 * ivCycleLength) {
                x = x > ref ? x - ivCycleLength : x + ivCycleLength;
            }
            sum += fi * x;
            squares += fi * x * x;
        }
    }
    delete values;
    if (count >= 1) {
        mean = sum / count;
        if (count >= 2) {
            // Sample variance with count - 1 in the denominator: 1, 2 and 3 once each give a sum
            // of 6, squares of 14 and a mean of 2, so (14 - 12) / 2 = 1. Rounding can push nearly
            // equal values slightly below zero, hence the clamp. A single value keeps variance 0.
            variance = (squares - sum * mean) / (count - 1);
            if (variance < 0) {
                variance = 0.0;
            }
        }
    }
    return 1;
}

// Only fields of the same name are merged, and a missing name counts as empty. If the other field
// has no statistics there is nothing to add and the result is 0; if this one has none, empty ones
// are created to receive the data.
short ZYRNumericField::mergeWith(const ZYRNumericField& other, int secondPass) {
    const char* a = pivName != nullptr ? pivName : "";
    const char* b = other.pivName != nullptr ? other.pivName : "";
    if (std::strcmp(a, b) != 0) {
        return ZYRMsg::exception(-2, 0, 2060, pivName, other.pivName);
    }
    if (other.pivContinuousStatistics == nullptr) {
        return 0;
    }
    if (pivContinuousStatistics == nullptr) {
        initStatistics();
    }
    return pivContinuousStatistics->mergeWith(*other.pivContinuousStatistics, secondPass, pivName,
                                              other.pivName);
}

// Writes the value left-aligned and padded with blanks, and returns the number of characters
// written or -1. One byte is kept for the terminator, so a size of 9 cuts a width of 12 to 8.
int ZYRNumericField::putValue(char* buffer, unsigned int size, int cNumeric) const {
    if (size == 0) {
        return -1;
    }
    long width = getFieldWidth();
    if (width > static_cast<long>(size) - 1) {
        width = static_cast<long>(size) - 1;
    }
    if (width < 0) {
        width = 0;
    }
    // A missing value is written as blanks over the full width and counts as success, which keeps
    // the columns aligned.
    if (!hasValidValue()) {
        int n = std::snprintf(buffer, size, "%*s", static_cast<int>(width), "");
        return n == width ? n : -1;
    }
    std::vector<char> text(static_cast<std::size_t>(width) + 1, '\0');
    if (zyrRealToString(getRealValue(), static_cast<long>(ivPrecision), width, text.data())) {
        // The number is formatted with the separator of the process locale; callers that need the
        // C form ask for it here.
        if (cNumeric) {
            ZYRHashTable::convertToCNumLocale(text.data());
        }
        int n = std::snprintf(buffer, size, "%-*s", static_cast<int>(width), text.data());
        return n == width ? n : -1;
    }
    // The message is given once per field, not for each record that does not fit. The column is
    // still filled with blanks, but -1 tells the caller that the value was not written.
    if (!ivFitWarningGiven) {
        ivFitWarningGiven = 1;
        ZYRMsg::exception(1, 0, 2215, pivName);
    }
    std::snprintf(buffer, size, "%*s", static_cast<int>(width), "");
    return -1;
}

// Writes the keywords in the order in which readBlock looks for them; changing the order on one
// side only would make the output unreadable. Settings with their usual value are left out, such
// as a precision of 12.
void ZYRNumericField::writeFieldParFormat(std::ostream& os, int noNameMapping) const {
    if (ivPrecision != 12.0) {
        os << " precision " << ivPrecision;
    }
    if (ivCycleLength > 0.0) {
        os << " cycle-length " << ivCycleLength << " cycle-begin " << ivCycleBegin;
    }
    if (ivFieldType == ZYR_FT_CONTINUOUS || ivFieldType == ZYR_FT_NUMERIC) {
        if (pivBucketLimits != nullptr && pivBucketLimits->numberOfElements() > 0) {
            os << " bucket-limits  " << pivBucketLimits->numberOfElements();
            for (long i = 0; i < pivBucketLimits->numberOfElements(); ++i) {
                os << " " << pivBucketLimits->get(i);
            }
        } else if (ivBucketWidth > 0.0) {
            os << " bucket-width " << ivBucketWidth;
        } else {
            if (ivNumberOfBuckets > 0) {
                os << " nb-buckets " << ivNumberOfBuckets;
            }
            if (ivLowestLimit < ivHighestLimit) {
                os << " lowest-highest-limits " << ivLowestLimit << " " << ivHighestLimit;
            }
        }
        // The first keyword, "absolute", is not written, since it stands for the unit used when
        // none is given.
        if (ivWidthUnit >= ZYR_WU_STAND_DEV && ivWidthUnit <= ZYR_WU_NICE_RANGE) {
            os << " width-unit " << cvWidthUnitKeywords[ivWidthUnit];
        }
    }
    os << "\n";
    if (ivFieldType != ZYR_FT_CONTINUOUS) {
        writeCommonParFormat(os, noNameMapping);
    }
}

// This form has no keywords, so a reader can tell the numbers apart only by position and none may
// be left out. The second line begins with the number of limits, which is 0 when there are none.
void ZYRNumericField::writeSpecificMnbFormat(std::ostream& os) const {
    os << ivCycleLength << " " << ivCycleBegin << " " << ivNumberOfBuckets << " " << ivBucketWidth
       << " " << static_cast<long>(ivWidthUnit) << " " << ivPrecision << " " << ivLowestLimit << " "
       << ivHighestLimit << " " << ivCardinality << "\n";
    long n = pivBucketLimits ? pivBucketLimits->numberOfElements() : 0;
    os << n;
    for (long i = 0; i < n; ++i) {
        os << " " << pivBucketLimits->get(i);
    }
    os << "\n";
}
