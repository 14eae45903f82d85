// ZYRDPredictionResult: the prediction body of result files with its
// regions, written and read in every version.
#include "kernel/results/ZYRDPredictionResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDBodyParts.h"
#include "kernel/results/ZYRDNumericLocale.h"

#include <cstdlib>
#include <cstring>
#include <locale>
#include <string>

namespace {

// Writes a prediction result as text and rebuilds it from files of the 1.0, 2.0 and later layouts.
// Both save forms end in writeBodyTo; the reading constructors go through loadResults, which picks
// a loader by where the keyword stands and which version follows it. The version found stays in
// ivVersion and decides the layout of the next save. Values are told apart by position, so the
// loaders must read in the order of writing. Regions register with the result when constructed,
// and the writer walks them as its partitions.
const char* const Keyword = "ZYR-PREDICTION-RESULTS";

const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// Stores a copy, so the caller keeps its own array; null leaves the member empty.
void replaceArray(ZYRArray<double>*& member, const ZYRArray<double>* given) {
    delete member;
    member = given != nullptr ? new ZYRArray<double>(*given) : nullptr;
}

// The rest of the current line without blanks at its ends; null when empty.
char* restOfLine(std::istream& is) {
    char* line = nullptr;
    ZYRBuffer::getLine(is, line, 0, 0);
    // The caller frees the line with delete[].
    return line;
}

} // namespace

ZYRDPredictionResult::ZYRDPredictionResult(short& rc, const char* name, const char* resultFile,
                                           ZYR_UseMode useMode)
    : ZYRDBasicDescrStatsResult(rc, name, resultFile), ivUseMode(useMode) {
    // Whatever is at least 6.0 selects the current layout in writeBodyTo. Under a locale with a
    // decimal comma atof stops at 6, which still passes that test.
    ivVersion = std::atof("6.1");
}

ZYRDPredictionResult::ZYRDPredictionResult(short& rc, const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, resultFile) {
    ivVersion = std::atof("6.1");
    if (rc < 0) {
        return;
    }
    std::ifstream in(resultFile, std::ios_base::in);
    rc = loadResults(in);
    if (rc >= 0) {
        // Steps over the one character left behind the body, so that the rest starts at its own
        // first character.
        in.ignore(1);
        loadResultRest(in);
        loadEmbeddedData(in);
    }
}

// Reads the body alone from the caller's stream and leaves the rest and the embedded data to the
// caller.
ZYRDPredictionResult::ZYRDPredictionResult(short& rc, const char* resultFile, std::ifstream& in)
    : ZYRDBasicDescrStatsResult(rc, resultFile, in) {
    ivVersion = std::atof("6.1");
    if (rc < 0) {
        return;
    }
    rc = loadResults(in);
}

ZYRDPredictionResult::~ZYRDPredictionResult() {
    clearMembers();
}

// Serves the destructor and loadResults, so the pointers are set to null for reuse. Partitions are
// not touched here.
void ZYRDPredictionResult::clearMembers() {
    delete[] pivPredictedFieldName;
    pivPredictedFieldName = nullptr;
    for (ZYRArray<double>** a :
         {&pivQuantileLabels, &pivQuantiles, &pivOriginalQuantiles, &pivPredictionRealArray}) {
        delete *a;
        *a = nullptr;
    }
    for (ZYRArray<long>*& a : pivPredictionIntArrays) {
        delete a;
        a = nullptr;
    }
    ivBodyValue = 0.0;
    for (double& e : ivErrorStatistics) {
        e = 0.0;
    }
    ivPredictionCount1 = 0;
    // Starts at 1, not 0; the value stays when a file's line ends before this count.
    ivPredictionCount2 = 1;
    ivPredictionCounts[0] = 0;
    ivPredictionCounts[1] = 0;
    ivPredictionValue = 0.0;
}

// --- Access ------------------------------------------------------------------

short ZYRDPredictionResult::setQuantiles(const ZYRArray<double>* quantiles) {
    replaceArray(pivQuantiles, quantiles);
    return 0;
}

short ZYRDPredictionResult::setQuantileLabels(const ZYRArray<double>* labels) {
    replaceArray(pivQuantileLabels, labels);
    return 0;
}

short ZYRDPredictionResult::setOriginalQuantiles(const ZYRArray<double>* quantiles) {
    replaceArray(pivOriginalQuantiles, quantiles);
    return 0;
}

short ZYRDPredictionResult::setPredictedFieldName(const char* name) {
    // Given its own stored pointer, the method must not free the text before copying it, so it
    // just marks the field again. Null on both sides also ends here, with 0.
    if (name == pivPredictedFieldName) {
        return name != nullptr ? setFieldIndicator(name, -2) : static_cast<short>(0);
    }
    delete[] pivPredictedFieldName;
    pivPredictedFieldName = zyrNewStr(name);
    // The indicator -2 marks the predicted field, and getPredictedFieldName searches for it when
    // no name is stored. The name is already replaced when setting the indicator fails.
    return name != nullptr ? setFieldIndicator(name, -2) : static_cast<short>(0);
}

const char* ZYRDPredictionResult::getPredictedFieldName() const {
    if (pivPredictedFieldName != nullptr) {
        return pivPredictedFieldName;
    }
    const ZYRField* f = findFieldByIndicator(-2);
    return f != nullptr ? f->getName() : nullptr;
}

// Returns a new array that the caller deletes; the regions in it stay with the result. Null means
// there are no partitions at all, an empty array that none of them is a quantile region.
ZYRArray<ZYRDRegion*>* ZYRDPredictionResult::getQuantileRegions() const {
    if (pivPartitions == nullptr) {
        return nullptr;
    }
    long p = pivPartitions->numberOfElements();
    auto* out = new ZYRArray<ZYRDRegion*>(nullptr, p > 0 ? p : 2);
    for (long i = 0; i < p; ++i) {
        auto* r = dynamic_cast<ZYRDRegion*>(pivPartitions->get(i));
        if (r != nullptr && r->ivRegionType == ZYR_REGION_QUANTILE) {
            out->addAsLast(r);
        }
    }
    return out;
}

// --- Writing -----------------------------------------------------------------

short ZYRDPredictionResult::checkTexts() const {
    // The name and the region texts are read back up to the end of their line, so a line break
    // inside one would shift every value behind it.
    if (holdsLineBreak(pivPredictedFieldName)) {
        return exceptionMessageNL(pivPredictedFieldName);
    }
    for (long i = 0; i < numberOfPartitions(); ++i) {
        const auto* r = dynamic_cast<const ZYRDRegion*>(pivPartitions->get(i));
        if (r != nullptr && holdsLineBreak(r->pivRegionText)) {
            return exceptionMessageNL(r->pivRegionText);
        }
    }
    return 0;
}

short ZYRDPredictionResult::writeBodyTo(std::ostream& os) const {
    // Runs before the first output, so a refused text leaves the stream without a partial body.
    short rc = checkTexts();
    if (rc < 0) {
        return rc;
    }
    // A result read from an older file is written in the 2.0 layout, so
    // that the file reads back as it was written.
    bool current = ivVersion >= 6.0;
    os << Keyword << (current ? " 6.1" : " 2.0") << "\n";
    if (!os) {
        return -2;
    }
    rc = ZYRDBasicDescrStatsResult::saveResults(os, ivBodyValue);
    if (rc < 0) {
        return rc;
    }
    os << static_cast<long>(ivUseMode);
    for (double e : ivErrorStatistics) {
        os << " " << e;
    }
    os << " " << ivPredictionCount1 << " " << ivPredictionCount2 << "\n";
    os << ivPredictionCounts[0] << " " << ivPredictionCounts[1];
    // The blank is written only together with a name. The reader looks at the character after the
    // second count: "3 7 Income" goes on with a name, "3 7" ends the line.
    if (pivPredictedFieldName != nullptr) {
        os << " " << pivPredictedFieldName;
    }
    os << "\n";
    if (current) {
        os << ivPredictionValue << "\n";
    }
    ZYRArrayIO<long>::saveNumeric(os, pivPredictionIntArrays[0]);
    ZYRArrayIO<long>::saveNumeric(os, pivPredictionIntArrays[1]);
    ZYRArrayIO<double>::saveNumeric(os, pivPredictionRealArray);
    if (current) {
        // The value above and this section exist in the current layout only; loadResultsV2up skips
        // both for version 2.0.
        os << "quantiles\n";
        ZYRArrayIO<double>::saveNumeric(os, pivQuantileLabels);
        ZYRArrayIO<double>::saveNumeric(os, pivQuantiles);
        ZYRArrayIO<double>::saveNumeric(os, pivOriginalQuantiles);
    }
    for (long i = 0; i < numberOfPartitions(); ++i) {
        const auto* r = dynamic_cast<const ZYRDRegion*>(pivPartitions->get(i));
        if (r == nullptr) {
            // A partition that is no region still needs its block, because the loader reads one
            // for each partition. It holds type 0, weight 1, value 0, four zero measures, an empty
            // text and -1 in place of three arrays.
            os << 0 << " " << 1.0 << " " << 0.0 << " " << 0.0 << " " << 0.0 << " " << 0.0 << " "
               << 0.0 << " \n-1\n-1\n-1\n";
            continue;
        }
        os << static_cast<long>(r->ivRegionType) << " " << r->ivRegionWeight << " "
           << r->ivRegionValue;
        for (double m : r->ivRegionMeasures) {
            os << " " << m;
        }
        os << " " << text(r->pivRegionText) << "\n";
        for (const ZYRArray<double>* a : r->pivRegionArrays) {
            ZYRArrayIO<double>::saveNumeric(os, a);
        }
    }
    // A failed stream stays failed, so one check at the end covers the writes above.
    return os ? static_cast<short>(0) : static_cast<short>(-2);
}

short ZYRDPredictionResult::save() const {
    // The cast is needed because saveResultFile is not const; the body is supplied as a callback.
    return const_cast<ZYRDPredictionResult*>(this)->saveResultFile(
        [this](std::fstream& fs) { return writeBodyTo(fs); });
}

short ZYRDPredictionResult::save(std::fstream& fs) const {
    // This form writes the named file in place; the texts are checked
    // before it is emptied.
    return saveInPlace(
        fs,
        [this] {
            // writeBodyTo runs checkTexts again, but by then the file is empty, so a bad text has
            // to be caught in this callback.
            short rc = checkBodyTexts(1);
            return rc >= 0 ? checkTexts() : rc;
        },
        [this](std::fstream& out) { return writeBodyTo(out); });
}

// --- Reading -----------------------------------------------------------------

short ZYRDPredictionResult::loadResults(std::istream& is) {
    const char* file = text(pivResultFile);
    if (!is.good()) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    // This is static state shared by all reads, so it is reset before the first token of a new
    // stream.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The guard covers the C functions such as atof, the imbue below the stream's own >>
    // operators. The guard ends with the method, while the stream keeps the classic locale.
    ZYRDNumericLocale cLocale;
    is.imbue(std::locale::classic());
    clearMembers();
    // Version 1.0 files begin with the keyword at once; in later ones the common header comes
    // first and the keyword is checked after it.
    if (ZYRBuffer::checkOptionalToken(is, Keyword)) {
        if (!ZYRBuffer::checkToken(is, "1.0", -2)) {
            return -2;
        }
        ivVersion = 1.0;
        return loadResultsV1(is);
    }
    short rc = readCommonHeader(is);
    if (rc != 0) {
        return rc;
    }
    if (!ZYRBuffer::checkToken(is, Keyword, -2)) {
        return -2;
    }
    char* token = nullptr;
    ZYRBuffer::readToken(is, token);
    std::string version = zyrSkipLeadingBlanksF(static_cast<const char*>(token));
    delete[] token;
    // Every version other than 2.0 counts as current, so such a file is saved again as 6.1.
    ivVersion = version == "2.0" ? 2.0 : std::atof("6.1");
    rc = loadResultsV2up(is, version.c_str());
    // The loader does not test each read. A file that ends early leaves the stream failed, and
    // this reports it once with 2038.
    if (rc >= 0 && !is) {
        rc = ZYRMsg::exception(-2, 0, 2038, file);
    }
    return rc;
}

short ZYRDPredictionResult::loadResultsV2up(std::istream& is, const char* version) {
    ZYRDNumericLocale cLocale;
    // Compares as text: "6.1" lies behind "2.0" because '6' is greater than '2', while "2.0"
    // itself gives false.
    bool after20 = std::strcmp(text(version), "2.0") > 0;
    ZYRDBodyParts parts;
    // The base class hands names and statistics back in parts instead of making partitions, so
    // that the loop below can construct regions from them.
    short rc = ZYRDBasicDescrStatsResult::loadResults(
        is, 2, parts.value, parts.names, parts.continuous, parts.discrete, parts.numberOfFields);
    if (rc < 0) {
        return rc;
    }
    ivBodyValue = parts.value;
    long mode = 0;
    is >> mode;
    // The number is checked before it becomes an enum value. A failed read is passed over here and
    // left to the stream check in loadResults.
    if (is && checkCode(is, mode, ZYR_USE_TRAINING, ZYR_USE_APPLICATION) < 0) {
        return -2;
    }
    ivUseMode = static_cast<ZYR_UseMode>(mode);
    for (double& e : ivErrorStatistics) {
        is >> e;
    }
    // Preset to a line break so that a failed get looks like the end of the line. If the line ends
    // here, the counts, the name and the arrays are skipped and keep the values from clearMembers.
    char c = '\n';
    is.get(c);
    if (is && c != '\n') {
        is >> ivPredictionCount1;
        c = '\n';
        is.get(c);
        if (is && c != '\n') {
            is >> ivPredictionCount2;
        }
        is >> ivPredictionCounts[0] >> ivPredictionCounts[1];
        c = '\n';
        is.get(c);
        if (is && c != '\n') {
            char* name = restOfLine(is);
            // An empty rest of the line means no name; null lets getPredictedFieldName fall back
            // to the field marked -2.
            if (name != nullptr && *name == '\0') {
                delete[] name;
                name = nullptr;
            }
            pivPredictedFieldName = name;
        }
        if (after20) {
            is >> ivPredictionValue;
        }
        readInto(is, pivPredictionIntArrays[0]);
        readInto(is, pivPredictionIntArrays[1]);
        readInto(is, pivPredictionRealArray);
    }
    if (after20) {
        // The word "quantiles" is consumed without being compared.
        std::string keyword;
        is >> keyword;
        readInto(is, pivQuantileLabels);
        readInto(is, pivQuantiles);
        readInto(is, pivOriginalQuantiles);
    }
    for (long i = 0; i < parts.count(); ++i) {
        // The weight, type, text and arrays passed here are provisional; the region's block in the
        // file replaces them below.
        auto* region =
            new ZYRDRegion(rc, parts.name(i), this, parts.continuousOf(i), parts.discreteOf(i),
                           nullptr, nullptr, nullptr, nullptr, 0.0, ZYR_REGION_GLOBAL);
        if (rc < 0) {
            // A region whose constructor failed is freed here; after success the result holds it.
            delete region;
            return rc;
        }
        long type = 0;
        is >> type >> region->ivRegionWeight >> region->ivRegionValue;
        region->ivRegionType = static_cast<ZYR_RegionType>(type);
        for (double& m : region->ivRegionMeasures) {
            is >> m;
        }
        char* regionText = restOfLine(is);
        delete[] region->pivRegionText;
        // An empty text is stored as "", so a loaded region does not have a null text.
        region->pivRegionText = regionText != nullptr ? regionText : zyrNewStr("");
        for (ZYRArray<double>*& a : region->pivRegionArrays) {
            readInto(is, a);
        }
    }
    return rc;
}

short ZYRDPredictionResult::loadResultsV1(std::istream& is) {
    ZYRDNumericLocale cLocale;
    if (!ZYRBuffer::checkToken(is, "ZYR-CLUSTERING-RESULTS", -2)) {
        return -2;
    }
    static const char* const versions[] = {"1.0", "1.1"};
    static const long indexes[] = {0, 1};
    long index = 0;
    // Turns the version text into the index that the base loader expects: "1.0" gives 0 and "1.1"
    // gives 1.
    if (!ZYRBuffer::checkTokens(is, 2, versions, indexes, index, -2)) {
        return -2;
    }
    short rc = 0;
    {
        ZYRDBodyParts parts;
        rc = ZYRDBasicDescrStatsResult::loadResultsV1(is, index, parts.value, parts.names,
                                                      parts.continuous, parts.discrete,
                                                      parts.numberOfFields);
        if (rc < 0) {
            return rc;
        }
        ivBodyValue = parts.value;
        // This layout keeps the region values with the body and the remaining region data in a
        // later section, hence two passes: the first constructs the regions, the second completes
        // them.
        for (long i = 0; i < parts.count(); ++i) {
            auto* region =
                new ZYRDRegion(rc, parts.name(i), this, parts.continuousOf(i), parts.discreteOf(i),
                               nullptr, nullptr, nullptr, nullptr, 0.0, ZYR_REGION_GLOBAL);
            is >> region->ivRegionValue;
            if (rc != 0) {
                // A negative code means the region was refused and must be freed; a positive one
                // ends the loop but leaves the region in place.
                if (rc < 0) {
                    delete region;
                }
                break;
            }
        }
    }
    if (rc < 0) {
        return rc;
    }
    // Relies on the partitions standing in the order of their construction, which is the order of
    // the blocks in the file. Measures are not read in this layout and keep what the constructor
    // gave them.
    for (long i = 0; i < numberOfPartitions(); ++i) {
        auto* region = dynamic_cast<ZYRDRegion*>(pivPartitions->get(i));
        if (region == nullptr) {
            continue;
        }
        long type = 0;
        is >> type >> region->ivRegionWeight;
        region->ivRegionType = static_cast<ZYR_RegionType>(type);
        char* regionText = restOfLine(is);
        delete[] region->pivRegionText;
        region->pivRegionText = regionText != nullptr ? regionText : zyrNewStr("");
        for (ZYRArray<double>*& a : region->pivRegionArrays) {
            ZYRArrayIO<double>::loadBasic(is, a);
        }
    }
    // loadResults returns this method's code directly, without its own stream check, so a file
    // that ends early has to be reported here.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, text(pivResultFile));
    }
    return rc;
}
