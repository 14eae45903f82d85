// ZYRGroupRecords: the aggregation pairs and grouping fields of the function
// "GroupRecords", their check, their lines (the same in the mining-base text
// and the parameter file) and the printed form.
#include "api/prep/ZYRGroupRecords.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

// Keeps two lists, aggregation pairs and grouping field names, as counted lines: a count, two
// lines per pair, a second count and one line per name. No labels mark the parts, so readOwn
// depends on the counts and on the order in which writeParameters wrote them. checkParameters
// refuses empty entries and line breaks, which would upset that layout.
const char* const ZYRGroupRecords::cvFunctionName = "GroupRecords";
const char* const ZYRGroupRecords::cvKeyPrefix = "GRP";
ZYRGroupRecords* ZYRGroupRecords::pcvOriginalPtr = nullptr;

namespace {
using GRP = ZYRGroupRecords;
const ZYRProcessingLoaderRegistration<GRP> cvRegistration;
} // namespace

void GRP::registerLoaders() {
    zyrRegisterProcessingLoader<GRP>();
}

// Both lists are tested for empty entries before any line break is looked for, so an empty
// grouping name is reported ahead of a line break in a pair.
short GRP::checkParameters(const Own& own) {
    for (const AggregationPairStruct& pair : own.aggregationPairs) {
        if (pair.expression.empty())
            return assignException(pcvException, -1, 4691);
        if (pair.fieldName.empty())
            return assignException(pcvException, -1, 4692);
    }
    if (own.groupingFields.empty())
        return assignException(pcvException, -1, 4601);
    for (const std::string& name : own.groupingFields)
        if (name.empty())
            return assignException(pcvException, -1, 4602);
    // An expression broken after "SUM(a" would fill two lines, and its second half would be read
    // as the new field name.
    for (const AggregationPairStruct& pair : own.aggregationPairs)
        if (refuseLineBreaks({&pair.expression, &pair.fieldName}) < 0)
            return -1;
    for (const std::string& name : own.groupingFields)
        if (refuseLineBreaks({&name}) < 0)
            return -1;
    return 0;
}

void GRP::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// A count beyond the text ends at the first missing line; that entry stays,
// incomplete, for the check to refuse.
void GRP::readOwn(std::istream& in, Own& own) {
    // The loops below append, so entries left from an earlier use would otherwise stay in front.
    own.aggregationPairs.clear();
    own.groupingFields.clear();
    const long pairs = zyrReadNumber(in);
    for (long i = 0; i < pairs; ++i) {
        AggregationPairStruct pair;
        // The second read is skipped when the first fails; the pair is new in each pass, so its
        // field name is then still empty.
        const bool complete = zyrReadLine(in, pair.expression) && zyrReadLine(in, pair.fieldName);
        own.aggregationPairs.push_back(pair);
        if (!complete)
            return;
    }
    const long fields = zyrReadNumber(in);
    std::string line;
    for (long i = 0; i < fields; ++i) {
        const bool read = zyrReadLine(in, line);
        own.groupingFields.push_back(line);
        if (!read)
            break;
    }
}

void GRP::writeParameters(std::ostream& out, const Own& own) {
    out << own.aggregationPairs.size() << '\n';
    for (const AggregationPairStruct& pair : own.aggregationPairs)
        out << pair.expression << '\n' << pair.fieldName << '\n';
    out << own.groupingFields.size() << '\n';
    for (const std::string& name : own.groupingFields)
        out << name << '\n';
}

void GRP::printOwn(std::ostream& out, const Own& own) {
    out << label("# of (agg., field name) pairs:") << own.aggregationPairs.size() << '\n';
    for (const AggregationPairStruct& pair : own.aggregationPairs) {
        out << label("aggregation expression:") << pair.expression << '\n';
        out << label("new field name:") << pair.fieldName << '\n';
    }
    out << label("number of fields:") << own.groupingFields.size() << '\n';
    // The first name shares the line of this label; each later one follows an empty label. The
    // line feed at the end closes the line begun by the last label.
    out << label("grouping field names:");
    for (const std::string& name : own.groupingFields)
        out << name << '\n' << label("");
    out << '\n';
}
