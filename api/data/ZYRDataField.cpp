// ZYRDataField: settings, copies with their name-mapping use relations, the
// parameter lines, the mining-base text (current and old form) and the
// deferred resolution of name-mapping references.
#include "api/data/ZYRDataField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRNameMapping.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>

namespace {

// Keeps the settings of one field, checks them as they are set, and turns them into parameter
// lines and mining-base text and back. Text and number helpers come first; the readers and writers
// below share them, so a change there alters the file formats. Buckets can be given as limits, a
// width or a count, and the writer picks the first one present in that order. A name mapping is
// held through a use relation owned by the field and pointing to the stored object. If a mapping
// is not yet known while reading, its name is queued and refreshUseRel attaches it later.
constexpr long cvLineBreak = 1017;
constexpr long cvTextNotReadable = 1257;
constexpr long cvComputedKindChange = 1279;
constexpr long cvNegativeCycle = 1290;
constexpr long cvBadWidth = 1291;
constexpr long cvBadCount = 1292;
constexpr long cvLowestAboveHighest = 1293;
constexpr long cvNameMappingMissing = 1306;

// Uses to_chars, which ignores the locale, so the decimal sign is a point everywhere. The callers
// ask for at most 17 significant digits, which fit the 64 characters with sign and exponent.
std::string formatGeneral(double value, int precision) {
    char buffer[64];
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, r.ptr);
}

// Cuts blanks at both ends but keeps inner ones; tabs and other white space stay. Text of blanks
// alone becomes empty.
std::string stripBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Reports text that cannot be read in the class-wide exception slot, with the field name or part
// and the line concerned. Methods with an exception argument of their own must move it from there.
short badText(const std::string& what, const std::string& line) {
    return assignException(ZYRBase::pcvException, -2, cvTextNotReadable, what, line);
}

} // namespace

std::string zyrParameterDouble(double value) {
    // Six significant digits are what the kernel has always been given;
    // more only where six would change the value.
    return zyrParameterDouble(value, 6);
}

// Raises the precision until the text reads back as the same number. With from 6, 0.5 is written
// at once as "0.5", while 1234567 first gives "1.23457e+06", which reads back as 1234570, so seven
// digits are tried and "1234567" is returned.
std::string zyrParameterDouble(double value, int from) {
    for (int precision = from; precision <= 17; ++precision) {
        std::string text = formatGeneral(value, precision);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Seventeen digits are enough to restore a double. The test on 17 also ends the loop for a
        // NaN, which never compares equal to itself.
        if (back == value || precision == 17)
            return text;
    }
    return formatGeneral(value, 17);
}

std::string zyrTextDouble(double value) {
    return formatGeneral(value, 15);
}

bool zyrReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // getline removes just the line feed. Text with carriage return and line feed would otherwise
    // keep the carriage return in names and values.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Runs of blanks and tabs count as one separator, and leading or trailing ones give no empty
// words. An empty line gives an empty list, so callers must test the size before they index.
std::vector<std::string> zyrWords(const std::string& line) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (true) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos)
            break;
        size_t end = line.find_first_of(" \t", pos);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

bool zyrParseDouble(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+')
        ++begin;
    auto r = std::from_chars(begin, end, value);
    // The whole text must be used up: "3.5" is accepted, "3.5x" and an empty text are not. After a
    // refusal the value may already have been changed, so callers must go by the result.
    return r.ec == std::errc() && r.ptr == end && begin != end;
}

bool zyrParseLong(const std::string& text, long& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto r = std::from_chars(begin, end, value);
    // Same rule as for doubles, so "12.0" is refused as a long. A number outside the range of long
    // is refused too.
    return r.ec == std::errc() && r.ptr == end && begin != end;
}

// Names and values are stored one per line. A line break inside one would shift the lines after it
// when the text is read back.
short zyrCheckNoLineBreak(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos)
        return assignException(ZYRBase::pcvException, -1, cvLineBreak);
    return 0;
}

// --- construction and copies ---

ZYRDataField::ZYRDataField() = default;

ZYRDataField::ZYRDataField(short& rc, std::string name, ZYR_FieldType type) : ivFieldType(type) {
    rc = 0;
    try {
        std::string stripped = stripBlanks(name);
        // The check runs on the stripped name, and the name is stored just when it passes; after a
        // refusal the field exists with an empty name and the code in ivRc.
        rc = zyrCheckNoLineBreak(stripped);
        if (rc == 0)
            ivName = std::move(stripped);
    } catch (const std::exception& e) {
        // An exception ends up as a return code, so a caller has to look at rc to know whether the
        // field can be used.
        rc = assignException(pcvException, -2, &e);
    }
    ivRc = rc;
}

// Copies the plain settings but not the use relation, which belongs to one field and must be
// created anew for each copy. A new member has to be added here, or copies and assignments lose
// it. ivRc is copied too, so it has to run before a caller stores its own result there.
void ZYRDataField::copySettings(const ZYRDataField& other) {
    ivRc = other.ivRc;
    ivName = other.ivName;
    ivFieldType = other.ivFieldType;
    ivCycleBegin = other.ivCycleBegin;
    ivCycleLength = other.ivCycleLength;
    ivNbOfBuckets = other.ivNbOfBuckets;
    ivBucketWidth = other.ivBucketWidth;
    ivComputedFlag = other.ivComputedFlag;
    ivCardinality = other.ivCardinality;
    ivWidthUnit = other.ivWidthUnit;
    ivBucketLimits = other.ivBucketLimits;
    ivValueRange = other.ivValueRange;
    ivPrecision = other.ivPrecision;
    ivLowestLimit = other.ivLowestLimit;
    ivHighestLimit = other.ivHighestLimit;
    ivVantraDataType = other.ivVantraDataType;
    ivBucketDefaultsRestored = other.ivBucketDefaultsRestored;
}

// The one place that replaces the relation. The old one is deleted first, since the field owns it,
// and the pointer is cleared so that it does not dangle if creating the new one throws. The
// argument must be the stored object, as resolved by ZYROriginalNmpPtr; null just drops the
// relation.
void ZYRDataField::useNameMapping(ZYRNameMapping* stored) {
    delete pivNmpUseRel;
    pivNmpUseRel = nullptr;
    if (stored != nullptr)
        pivNmpUseRel = ZYRUseRelT<ZYRDataField>::create(this, stored);
}

ZYRDataField::ZYRDataField(const ZYRDataField& other) : ZYRBase(other) {
    copySettings(other);
    ZYRNameMapping* mapping = nullptr;
    other.getNameMapping(mapping);
    if (mapping == nullptr)
        return;
    ZYRNameMapping* stored = nullptr;
    const short r = ZYROriginalNmpPtr(mapping, stored, pcvException);
    // A constructor has no return value, so a mapping that cannot be resolved shows in ivRc; the
    // copy then has the settings but no mapping.
    if (r < 0)
        ivRc = r;
    else
        useNameMapping(stored);
}

ZYRDataField& ZYRDataField::operator=(const ZYRDataField& other) {
    if (this == &other)
        return *this;
    copySettings(other);
    ZYRNameMapping* mapping = nullptr;
    other.getNameMapping(mapping);
    // The source has no mapping, so the target must lose the one it had.
    if (mapping == nullptr) {
        useNameMapping(nullptr);
        return *this;
    }
    ZYRNameMapping* stored = nullptr;
    const short r = ZYROriginalNmpPtr(mapping, stored, pcvException);
    if (r < 0)
        ivRc = r;
    else
        useNameMapping(stored);
    return *this;
}

ZYRDataField::~ZYRDataField() {
    // Deletes the relation, not the name mapping it points to.
    delete pivNmpUseRel;
}

ZYRException* ZYRDataField::getStaticException() {
    return pcvException;
}

// --- settings ---

short ZYRDataField::get(std::string& name, ZYR_FieldType& type,
                        ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    cardinality = ivCardinality;
    return 0;
}

short ZYRDataField::setFieldType(ZYR_FieldType type) {
    // A computed field may change its type just within the same value kind.
    if (ivComputedFlag != 0 && zyrValueKind(type) != zyrValueKind(ivFieldType))
        return assignException(pcvException, -2, cvComputedKindChange);
    ivFieldType = type;
    return 0;
}

short ZYRDataField::setPrecision(long precision) {
    ivPrecision = precision;
    return 0;
}

short ZYRDataField::setValueRange(const std::vector<std::string>& values) {
    // The values are checked before any is stored, so a refused list leaves the old range in
    // place.
    for (const std::string& v : values) {
        const short r = zyrCheckNoLineBreak(v);
        if (r != 0)
            return r;
    }
    ivValueRange = values;
    return 0;
}

short ZYRDataField::getValueRange(std::vector<std::string>& values) const {
    values = ivValueRange;
    return 0;
}

short ZYRDataField::setVantraDataType(const std::string& type) {
    ivVantraDataType = type;
    return 0;
}

short ZYRDataField::setCycleVars(double length, double begin) {
    // Zero is allowed and means no cycle: the parameter writer skips the cycle keywords unless the
    // length is above zero.
    if (length < 0.0)
        return assignException(pcvException, -2, cvNegativeCycle, ivName, zyrTextDouble(length));
    ivCycleLength = length;
    ivCycleBegin = begin;
    return 0;
}

short ZYRDataField::getCycleVars(double& length, double& begin) const {
    length = ivCycleLength;
    begin = ivCycleBegin;
    return 0;
}

short ZYRDataField::setBucketVars(double count, double width) {
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(count > 0.0))
        return assignException(pcvException, -2, cvBadCount, ivName, zyrTextDouble(count));
    if (!(width > 0.0))
        return assignException(pcvException, -2, cvBadWidth, ivName, zyrTextDouble(width));
    // Count and width are kept together here, unlike in the setters below, which clear the other
    // forms. With 10 and 0.5 and no bucket limits, the parameter writer puts out the width 0.5 and
    // leaves the count out.
    ivNbOfBuckets = count;
    ivBucketWidth = width;
    return 0;
}

short ZYRDataField::getBucketVars(double& count, double& width) const {
    count = ivNbOfBuckets;
    width = ivBucketWidth;
    return 0;
}

short ZYRDataField::setNbOfBuckets(long count, double lowest, double highest, ZYR_WidthUnit unit) {
    if (count < 1)
        return assignException(pcvException, -2, cvBadCount, ivName, std::to_string(count));
    // Equal bounds are accepted; just a lowest bound above the highest is refused.
    if (lowest > highest)
        return assignException(pcvException, -2, cvLowestAboveHighest, ivName,
                               zyrTextDouble(lowest), zyrTextDouble(highest));
    ivNbOfBuckets = static_cast<double>(count);
    ivLowestLimit = lowest;
    ivHighestLimit = highest;
    ivWidthUnit = unit;
    // Width and limits have to go, because the parameter writer prefers them to a count. After
    // setBucketWidth(5.0, unit), a count of 10 would otherwise never reach the kernel.
    ivBucketWidth = 0.0;
    ivBucketLimits.clear();
    return 0;
}

short ZYRDataField::getNbOfBuckets(long& count, double& lowest, double& highest,
                                   ZYR_WidthUnit& unit) const {
    // The count is held as a double and the cast cuts off a fraction, so 2.5 set through
    // setBucketVars is returned as 2.
    count = static_cast<long>(ivNbOfBuckets);
    lowest = ivLowestLimit;
    highest = ivHighestLimit;
    unit = ivWidthUnit;
    return 0;
}

short ZYRDataField::setBucketWidth(double width, ZYR_WidthUnit unit) {
    if (!(width > 0.0))
        return assignException(pcvException, -2, cvBadWidth, ivName, zyrTextDouble(width));
    ivBucketWidth = width;
    ivWidthUnit = unit;
    // Clears the count, and the limits below, so that width is the one form left. The lowest and
    // highest bounds stay, but the parameter writer does not put them out while a width is set.
    ivNbOfBuckets = 0.0;
    ivBucketLimits.clear();
    return 0;
}

short ZYRDataField::getBucketWidth(double& width, ZYR_WidthUnit& unit) const {
    width = ivBucketWidth;
    unit = ivWidthUnit;
    return 0;
}

short ZYRDataField::setBucketLimits(const std::vector<double>& limits, ZYR_WidthUnit unit) {
    // The limits are kept in the order given. An empty list leaves the field without any bucket
    // form, and load replaces that state with its default buckets.
    ivBucketLimits = limits;
    ivWidthUnit = unit;
    ivBucketWidth = 0.0;
    ivNbOfBuckets = 0.0;
    return 0;
}

short ZYRDataField::getBucketLimits(std::vector<double>& limits, ZYR_WidthUnit& unit) const {
    limits = ivBucketLimits;
    unit = ivWidthUnit;
    return 0;
}

short ZYRDataField::setNameMapping(ZYRNameMapping* mapping) {
    if (mapping == nullptr) {
        useNameMapping(nullptr);
        return 0;
    }
    ZYRNameMapping* stored = nullptr;
    // The stored object is looked up before the relation is touched, so a failure keeps the
    // present mapping. A positive result is passed on as a warning.
    const short r = ZYROriginalNmpPtr(mapping, stored, pcvException);
    if (r < 0)
        return r;
    useNameMapping(stored);
    return r;
}

// Returns the object behind the relation itself, not a copy, or null when there is no relation.
// The result code is always 0, so callers test the pointer.
short ZYRDataField::getNameMapping(ZYRNameMapping*& mapping) const {
    mapping =
        pivNmpUseRel == nullptr ? nullptr : static_cast<ZYRNameMapping*>(pivNmpUseRel->getObject());
    return 0;
}

// --- parameter lines ---

short ZYRDataField::writeDataFieldParameters(std::ostream& os, int withNameMappings,
                                             ZYRException*& exc) {
    // The two halves share a line: the first leaves it open after type and cardinality, and the
    // second adds its keywords and ends it. They can be called apart, but in this order.
    writeDataFieldParameters1(os);
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

void ZYRDataField::writeDataFieldParameters1(std::ostream& os) const {
    os << ivName << '\n';
    const std::string keyword = zyrFieldTypeKeyword(ivFieldType);
    if (!keyword.empty())
        os << keyword << ' ';
    os << zyrCardinalityKeyword(ivCardinality) << ' ';
}

short ZYRDataField::writeDataFieldParameters2(std::ostream& os, int withNameMappings,
                                              ZYRException*& exc) {
    try {
        const bool numeric = ivFieldType == 1 || ivFieldType == 2 || ivFieldType == 4;
        if (numeric) {
            // A precision of 12 is left out; another value is written explicitly.
            if (ivPrecision != 12)
                os << "precision " << ivPrecision << ' ';
            if (ivCycleLength > 0.0)
                os << "cycle-length " << zyrParameterDouble(ivCycleLength) << " cycle-begin "
                   << zyrParameterDouble(ivCycleBegin) << ' ';
        }
        if (ivFieldType == 1 || ivFieldType == 4) {
            // The first form present wins: limits, then width, then count. A field with limits 1,
            // 2 and 5 gives "bucket-limits 3 1 2 5 " even if it also has a width.
            if (!ivBucketLimits.empty()) {
                os << "bucket-limits " << ivBucketLimits.size() << ' ';
                for (double limit : ivBucketLimits)
                    os << zyrParameterDouble(limit) << ' ';
            } else if (ivBucketWidth > 0.0) {
                os << "bucket-width " << zyrParameterDouble(ivBucketWidth) << ' ';
            } else {
                if (ivNbOfBuckets > 0.0)
                    os << "nb-buckets " << zyrParameterDouble(ivNbOfBuckets) << ' ';
                // Bounds are written unless lowest is above highest, so such a pair stands for "no
                // bounds". They do not depend on the count and can appear without one.
                if (!(ivLowestLimit > ivHighestLimit))
                    os << "lowest-highest-limits " << zyrParameterDouble(ivLowestLimit) << ' '
                       << zyrParameterDouble(ivHighestLimit) << ' ';
            }
            os << "width-unit ";
            const std::string unit = zyrWidthUnitKeyword(ivWidthUnit);
            if (!unit.empty())
                os << unit << ' ';
        }
        os << '\n';
        // Type 5 needs exactly two values. With none, one or three, the stored range is ignored
        // and 0 and 1 are written in its place.
        if (ivFieldType == 5 && ivValueRange.size() != 2) {
            os << "value-range 2\n0\n1\n";
        } else if (ivFieldType != 1 && !ivValueRange.empty()) {
            // The count goes first because the values follow one per line. Type 1 never gets a
            // value range, even if one is set.
            os << "value-range " << ivValueRange.size() << '\n';
            for (const std::string& v : ivValueRange)
                os << ZYRAtomicSelection::removeStringDelimiters(v) << '\n';
        }
        ZYRNameMapping* mapping = nullptr;
        getNameMapping(mapping);
        // Written when the caller asks for it, and not for type 1. The name put out depends on the
        // field type as well as on the mapping.
        if (withNameMappings != 0 && ivFieldType != 1 && mapping != nullptr)
            os << "name-mapping \n" << ZYRExtNameMappingName(mapping, ivFieldType) << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}

// --- mining-base text ---

short ZYRDataField::save(std::ostream& os) const {
    // The second line holds exactly ten words in the order load expects; adding or moving one
    // breaks the reading of stored text. The count goes through zyrParameterDouble, the other
    // doubles through zyrTextDouble.
    os << ivName << '\n'
       << ivFieldType << ' ' << zyrTextDouble(ivCycleLength) << ' ' << zyrTextDouble(ivCycleBegin)
       << ' ' << zyrParameterDouble(ivNbOfBuckets) << ' ' << zyrTextDouble(ivBucketWidth) << ' '
       << ivWidthUnit << ' ' << ivPrecision << ' ' << zyrTextDouble(ivLowestLimit) << ' '
       << zyrTextDouble(ivHighestLimit) << ' ' << ivCardinality << '\n';
    // The number of limits and the limits share one line, whereas each value of the range gets its
    // own line, since values may contain blanks.
    os << ivBucketLimits.size();
    for (double limit : ivBucketLimits)
        os << ' ' << zyrTextDouble(limit);
    os << '\n' << ivValueRange.size() << '\n';
    for (const std::string& v : ivValueRange)
        os << v << '\n';
    ZYRNameMapping* mapping = nullptr;
    getNameMapping(mapping);
    // The flag line tells load whether a mapping name follows. Just the name is stored, so the
    // mapping must be found by name again.
    if (mapping != nullptr)
        os << "1\n" << ZYRNameMappingName(mapping) << '\n';
    else
        os << "0\n";
    return 0;
}

// Reads in the order save writes. Values go straight into the members, so after a negative result
// the field may be partly filled and should not be used.
short ZYRDataField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    std::string line;
    if (!zyrReadLine(is, ivName))
        return ivRc = badText("field", "");
    if (!zyrReadLine(is, line))
        return ivRc = badText(ivName, "");
    std::vector<std::string> w = zyrWords(line);
    long type = 0, unit = 0, cardinality = 0;
    double precision = 0;
    // The size test comes first, so that the word indexes after it are valid. Precision is read as
    // a double and then cut to a long, so "12" and "12.0" both give 12.
    if (w.size() != 10 || !zyrParseLong(w[0], type) || !zyrParseDouble(w[1], ivCycleLength) ||
        !zyrParseDouble(w[2], ivCycleBegin) || !zyrParseDouble(w[3], ivNbOfBuckets) ||
        !zyrParseDouble(w[4], ivBucketWidth) || !zyrParseLong(w[5], unit) ||
        !zyrParseDouble(w[6], precision) || !zyrParseDouble(w[7], ivLowestLimit) ||
        !zyrParseDouble(w[8], ivHighestLimit) || !zyrParseLong(w[9], cardinality))
        return ivRc = badText(ivName, line);
    ivFieldType = static_cast<ZYR_FieldType>(type);
    ivWidthUnit = static_cast<ZYR_WidthUnit>(unit);
    ivPrecision = static_cast<long>(precision);
    ivCardinality = static_cast<ZYR_Cardinality>(cardinality);

    long n = 0;
    // The line needs the number plus that many limits: "2 1.5 3" has three words and passes, "3
    // 1.5 3" is refused. Words beyond the count are ignored.
    if (!zyrReadLine(is, line) || (w = zyrWords(line)).empty() || !zyrParseLong(w[0], n) || n < 0 ||
        static_cast<size_t>(n) + 1 > w.size())
        return ivRc = badText(ivName, line);
    ivBucketLimits.clear();
    for (long i = 1; i <= n; ++i) {
        double limit = 0;
        if (!zyrParseDouble(w[i], limit))
            return ivRc = badText(ivName, line);
        ivBucketLimits.push_back(limit);
    }
    // Neither limits, width nor count were stored, so default buckets are set: 10 between -2 and
    // 2. The flag records that they come from here and not from the text.
    ivBucketDefaultsRestored =
        ivBucketLimits.empty() && ivBucketWidth == 0.0 && ivNbOfBuckets == 0.0;
    if (ivBucketDefaultsRestored) {
        ivLowestLimit = -2.0;
        ivHighestLimit = 2.0;
        ivNbOfBuckets = 10.0;
        ivWidthUnit = 4;
    }

    long m = 0;
    if (!zyrReadLine(is, line) || !zyrParseLong(stripBlanks(line), m) || m < 0)
        return ivRc = badText(ivName, line);
    ivValueRange.clear();
    for (long i = 0; i < m; ++i) {
        std::string value;
        if (!zyrReadLine(is, value))
            return ivRc = badText(ivName, "");
        ivValueRange.push_back(value);
    }

    if (!zyrReadLine(is, line))
        return ivRc = badText(ivName, "");
    // Drops any mapping the field had before, so the text alone decides. A flag line other than
    // "1" counts as no mapping.
    useNameMapping(nullptr);
    if (stripBlanks(line) != "1")
        return ivRc = 0;
    std::string name;
    ZYRNameMapping* mapping = nullptr;
    short rc = ZYRLoadNameMapping(is, base, name, mapping, pcvException, fieldFlag);
    short warning = 0;
    if (rc >= 0) {
        // Three cases: the mapping is known and gets attached; it is unknown and there is no
        // mining base to ask later, which is an error; or it is unknown and field and name are
        // queued for refreshUseRel.
        if (mapping != nullptr) {
            ZYRNameMapping* stored = nullptr;
            const short r = ZYROriginalNmpPtr(mapping, stored, pcvException);
            if (r < 0)
                rc = r;
            else {
                useNameMapping(stored);
                warning = r;
            }
        } else if (base == nullptr) {
            rc = zyrNoMiningBase();
        } else {
            ZYRFieldNmpNamePair pair(this, name);
            ZYRAddFieldNmpNamePair(*base, pair);
        }
    }
    // A result of the loader other than 0 takes precedence; otherwise a warning from resolving the
    // stored object is returned.
    ivRc = rc == 0 ? warning : rc;
    return ivRc;
}

// Reads the old form into separate arguments without creating a field. It has six words on the
// second line, with whole numbers for the cycle, and no bucket limits, bounds or value range.
short ZYRDataField::loadV1(ZYRIFStream& is, ZYRMiningBase* base, int flag, std::string& name,
                           ZYR_FieldType& type, long& cycleLength, long& cycleBegin, double& count,
                           double& width, ZYR_Cardinality& cardinality, ZYRNameMapping*& mapping,
                           ZYRException*& exc) {
    mapping = nullptr;
    std::string line;
    if (!zyrReadLine(is, name)) {
        badText("field", "");
        // badText fills the class-wide slot, so the exception is moved to the one the caller
        // passed.
        ZYRException::move(pcvException, exc);
        return -2;
    }
    const std::vector<std::string> w =
        zyrReadLine(is, line) ? zyrWords(line) : std::vector<std::string>();
    long t = 0, c = 0;
    if (w.size() != 6 || !zyrParseLong(w[0], t) || !zyrParseLong(w[1], cycleLength) ||
        !zyrParseLong(w[2], cycleBegin) || !zyrParseDouble(w[3], count) ||
        !zyrParseDouble(w[4], width) || !zyrParseLong(w[5], c)) {
        badText(name, line);
        ZYRException::move(pcvException, exc);
        return -2;
    }
    type = static_cast<ZYR_FieldType>(t);
    cardinality = static_cast<ZYR_Cardinality>(c);
    // With neither count nor width the old form gets 10 buckets. "0 0" becomes count 10, while "0
    // 2.5" keeps its width.
    if (count == 0.0 && width == 0.0)
        count = 10.0;
    if (!zyrReadLine(is, line)) {
        badText(name, "");
        ZYRException::move(pcvException, exc);
        return -2;
    }
    if (stripBlanks(line) == "1")
        return ZYRLoadNameMappingV1(is, base, mapping, exc, flag);
    return 0;
}

// Creates the field on the heap and hands it to the caller. It stays null if reading or allocation
// fails, but is also set when the constructor refuses the name, so a negative result does not
// prove that there is nothing to delete.
short ZYRDataField::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRDataField*& field,
                           ZYRException*& exc, int flag) {
    field = nullptr;
    std::string name;
    ZYR_FieldType type = 0;
    long cycleLength = 0, cycleBegin = 0;
    double count = 0, width = 0;
    ZYR_Cardinality cardinality = 0;
    ZYRNameMapping* mapping = nullptr;
    const short r = loadV1(is, base, flag, name, type, cycleLength, cycleBegin, count, width,
                           cardinality, mapping, exc);
    if (r < 0)
        return r;
    short rc = 0;
    field = new (std::nothrow) ZYRDataField(rc, name, type);
    if (field == nullptr) {
        // The nothrow form returns null instead of throwing, so a bad_alloc is made here just to
        // report the failure in the usual way.
        const std::bad_alloc failure;
        return assignException(exc, -3, &failure);
    }
    field->ivCycleLength = static_cast<double>(cycleLength);
    field->ivCycleBegin = static_cast<double>(cycleBegin);
    field->ivNbOfBuckets = count;
    field->ivBucketWidth = width;
    field->ivCardinality = cardinality;
    if (mapping != nullptr) {
        ZYRNameMapping* stored = nullptr;
        if (ZYROriginalNmpPtr(mapping, stored, exc) >= 0)
            field->useNameMapping(stored);
    }
    // A warning of the reference survives a successful construction.
    return rc == 0 ? r : rc;
}

// --- deferred name-mapping references ---

short ZYRDataField::refreshUseRel(ZYRMiningBase* base, const std::string& nameMappingName) {
    ZYRNameMapping* mapping = nullptr;
    const short r = ZYRGetNameMappingForLoad(base, nameMappingName, mapping);
    if (r < 0)
        return r;
    if (mapping == nullptr)
        return assignException(pcvException, -2, cvNameMappingMissing, nameMappingName);
    ZYRNameMapping* stored = nullptr;
    const short s = ZYROriginalNmpPtr(mapping, stored, pcvException);
    if (s < 0)
        return s;
    useNameMapping(stored);
    return r;
}

short ZYRDataField::refreshUseRel(ZYRDataField* field, ZYRMiningBase* base,
                                  const std::string& nameMappingName) {
    return field->refreshUseRel(base, nameMappingName);
}
