// ZYRDClassificationResult: the classification body of result files with
// labels, prediction counts and sensitivities, written and read in every
// version.
#include "kernel/results/ZYRDClassificationResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDBodyParts.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDNumericLocale.h"

#include <cstdio>
#include <limits>
#include <locale>
#include <string>

namespace {

// writeBodyTo puts this word and the version 2.0 on the line that starts the body, and loadResults
// demands both as separate tokens. A change here would make existing files unreadable.
const char* const Keyword = "ZYR-CLASSIFICATION-RESULTS";
// The keyword of the first format, spelt as those files have it.
const char* const KeywordV1 = "ZYR-CLASSIFCATION-TEST-RESULTS";

// Names and labels may be null, and writing a null char pointer to a stream is undefined
// behaviour. An empty string takes its place in messages and output.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// The result is a std::string, so in a call such as exception(..., asD(actual).c_str(), ...) the
// temporary lives until the call has returned.
std::string asD(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%d", static_cast<int>(value));
    return buf;
}

// The pointer is passed by reference so that the member itself becomes null, and a second call
// then does nothing. The texts must come from new[], as those of zyrNewStr are released here with
// delete[].
void freeTexts(ZYRArray<char*>*& texts) {
    if (texts != nullptr) {
        for (long k = 0; k < texts->numberOfElements(); ++k) {
            delete[] texts->get(k);
        }
        delete texts;
        texts = nullptr;
    }
}

} // namespace

ZYRDClassificationResult::ZYRDClassificationResult(short& rc, const char* name,
                                                   const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, name, resultFile) {
    ivVersion = 2.0;
}

// Opens the file itself and reads it to the end: first the body, then the rest of the result and
// the embedded data. The order is that of the file, and the last two steps are left out when the
// body fails to load.
ZYRDClassificationResult::ZYRDClassificationResult(short& rc, const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, resultFile) {
    ivVersion = 2.0;
    if (rc < 0) {
        return;
    }
    std::ifstream in(resultFile, std::ios_base::in);
    rc = loadResults(in);
    if (rc >= 0) {
        // The last value of a current body is read with >>, which leaves its line end in the
        // stream. It is skipped here before the rest is read.
        in.ignore(1);
        loadResultRest(in);
        loadEmbeddedData(in);
    }
}

// Reads from a stream that the caller has opened and stops after the body, so whatever follows is
// left for the caller.
ZYRDClassificationResult::ZYRDClassificationResult(short& rc, const char* resultFile,
                                                   std::ifstream& in)
    : ZYRDBasicDescrStatsResult(rc, resultFile, in) {
    ivVersion = 2.0;
    if (rc < 0) {
        return;
    }
    rc = loadResults(in);
}

ZYRDClassificationResult::~ZYRDClassificationResult() {
    clearMembers();
}

void ZYRDClassificationResult::clearSensitivity() {
    freeTexts(pivSensitivityFields);
    delete pivSensitivityValues;
    pivSensitivityValues = nullptr;
}

// Each pointer is set to null after its release, so loadResults can call this before it fills the
// object and the destructor can call it again. The rows of counts are separate objects and go
// before the array that holds them; a label without counts has a null row, which delete accepts.
void ZYRDClassificationResult::clearMembers() {
    delete pivLabelDictionary;
    pivLabelDictionary = nullptr;
    delete[] pivClassFieldName;
    pivClassFieldName = nullptr;
    freeTexts(pivLabels);
    if (pivPredictions != nullptr) {
        for (long k = 0; k < pivPredictions->numberOfElements(); ++k) {
            delete pivPredictions->get(k);
        }
        delete pivPredictions;
        pivPredictions = nullptr;
    }
    clearSensitivity();
}

// --- Labels and counts ---------------------------------------------------------

void ZYRDClassificationResult::createLabels(long slots, long capacity) {
    // The three pointers are overwritten without releasing what they held, so callers must have
    // cleared them. An empty list still creates all three, with sizes of 2. After that setLabels
    // is refused, while addLabel works.
    pivLabelDictionary = new ZYRHashTable(slots > 0 ? slots : 2, 0.6);
    pivLabels = new ZYRArray<char*>(nullptr, capacity > 0 ? capacity : 2);
    pivPredictions = new ZYRArray<ZYRArray<long>*>(nullptr, capacity > 0 ? capacity : 2);
}

void ZYRDClassificationResult::insertLabel(const char* label) {
    // The index from the dictionary is also the position in pivLabels and the row in
    // pivPredictions. The label must not be in the dictionary yet, which callers check with
    // lookup.
    long index = pivLabelDictionary->convert(label);
    pivLabels->replaceAtPosition(index, zyrNewStr(label));
}

short ZYRDClassificationResult::setLabels(const ZYRArray<char*>* labels) {
    // Labels can be set just once, because counts already stored are found by label index.
    if (pivLabels != nullptr) {
        return ZYRMsg::exception(-2, 0, 2039, text(pivName));
    }
    if (labels == nullptr) {
        return 0;
    }
    long n = labels->numberOfElements();
    createLabels(2 * n, n);
    bool skipped = false;
    for (long k = 0; k < n; ++k) {
        const char* label = labels->get(k);
        // Null, empty and repeated labels are left out and the others are still stored. Of "a",
        // "", "a", "b" the labels "a" and "b" remain, and message 2042 is raised once at the end
        // rather than for each skipped entry.
        if (label == nullptr || *label == '\0' || pivLabelDictionary->lookup(label) >= 0) {
            skipped = true;
            continue;
        }
        insertLabel(label);
    }
    return skipped ? ZYRMsg::exception(1, 0, 2042, text(pivName)) : static_cast<short>(0);
}

short ZYRDClassificationResult::addLabel(const char* label) {
    if (label == nullptr || *label == '\0') {
        return ZYRMsg::exception(1, 0, 2042, text(pivName));
    }
    if (pivLabelDictionary == nullptr) {
        // Without a dictionary, labels in the list could not be looked up, so the list starts
        // afresh. The old arrays have to go first because createLabels overwrites the pointers.
        freeTexts(pivLabels);
        delete pivPredictions;
        pivPredictions = nullptr;
        createLabels(100, 50);
    }
    if (pivLabelDictionary->lookup(label) >= 0) {
        return ZYRMsg::exception(1, 0, 2042, text(pivName));
    }
    insertLabel(label);
    return 0;
}

short ZYRDClassificationResult::setClassFieldName(const char* name) {
    // If the caller passes the stored pointer itself, deleting it first would destroy the text
    // before it is copied.
    if (name != pivClassFieldName) {
        delete[] pivClassFieldName;
        pivClassFieldName = zyrNewStr(name);
    }
    return 0;
}

// Adds one case to the matrix whose rows are actual labels and whose columns are predicted ones.
// With three labels, updatePrediction(0, 2) creates the row of label 0 if needed and raises its
// entry 2 from 0 to 1. Both indexes are checked separately so that the message names the wrong
// one.
short ZYRDClassificationResult::updatePrediction(long actual, long predicted) {
    long n = numberOfLabels();
    if (n == 0) {
        return ZYRMsg::exception(-2, 0, 2046, text(pivName));
    }
    if (actual < 0 || actual >= n) {
        return ZYRMsg::exception(-2, 0, 2047, asD(actual).c_str(), text(pivName));
    }
    if (predicted < 0 || predicted >= n) {
        return ZYRMsg::exception(-2, 0, 2047, asD(predicted).c_str(), text(pivName));
    }
    if (pivPredictions == nullptr) {
        pivPredictions = new ZYRArray<ZYRArray<long>*>(nullptr, n);
    }
    ZYRArray<long>* row = pivPredictions->get(actual);
    if (row == nullptr) {
        row = new ZYRArray<long>(0, n);
        pivPredictions->replaceAtPosition(actual, row);
    }
    // In a new row no position has been set, so this counts on get returning the 0 that the array
    // was created with. The null test on the row above relies on the same behaviour of the outer
    // array.
    row->replaceAtPosition(predicted, row->get(predicted) + 1);
    return 0;
}

short ZYRDClassificationResult::setPredictions(const char* label, const ZYRArray<long>* counts) {
    if (label == nullptr || *label == '\0') {
        return ZYRMsg::exception(-2, 0, 2041, text(pivName));
    }
    if (numberOfLabels() == 0 || pivLabelDictionary == nullptr) {
        return ZYRMsg::exception(-2, 0, 2046, text(pivName));
    }
    long index = pivLabelDictionary->lookup(label);
    if (index < 0) {
        return ZYRMsg::exception(-2, 0, 2040, label, text(pivName));
    }
    if (pivPredictions == nullptr) {
        pivPredictions = new ZYRArray<ZYRArray<long>*>(nullptr, numberOfLabels());
    }
    // The label's earlier row is replaced, not added to. The new row is a copy, so the caller
    // keeps its own array, and null counts leave the label without a row.
    delete pivPredictions->get(index);
    pivPredictions->replaceAtPosition(index,
                                      counts != nullptr ? new ZYRArray<long>(*counts) : nullptr);
    return 0;
}

// The row still belongs to this object and is deleted when setPredictions replaces it or the
// members are cleared. An unknown label and a label without counts both give null.
ZYRArray<long>* ZYRDClassificationResult::getPredictions(const char* label) const {
    if (label == nullptr || pivLabelDictionary == nullptr || pivPredictions == nullptr) {
        return nullptr;
    }
    long index = pivLabelDictionary->lookup(label);
    return index >= 0 ? pivPredictions->get(index) : nullptr;
}

short ZYRDClassificationResult::setSensitivity(const ZYRArray<char*>* fields,
                                               const ZYRArray<double>* values) {
    // The old lists go before the new ones are checked. After a refusal with message 2065 the
    // object therefore holds neither the old nor the new sensitivities.
    clearSensitivity();
    if (fields != nullptr) {
        // The whole list is checked before anything is copied, so no partly filled list can
        // remain.
        for (long k = 0; k < fields->numberOfElements(); ++k) {
            if (fields->get(k) == nullptr || *fields->get(k) == '\0') {
                return ZYRMsg::exception(-2, 0, 2065);
            }
        }
        pivSensitivityFields = new ZYRArray<char*>(nullptr, fields->numberOfElements());
        for (long k = 0; k < fields->numberOfElements(); ++k) {
            pivSensitivityFields->addAsLast(zyrNewStr(fields->get(k)));
        }
    }
    if (values != nullptr) {
        // The number of values is not compared with the number of fields; the two lists are stored
        // and written with a count each.
        pivSensitivityValues = new ZYRArray<double>(*values);
    }
    return 0;
}

// --- Writing -----------------------------------------------------------------

short ZYRDClassificationResult::checkTexts() const {
    // Names and labels are read back by line. A line break inside one would shift everything after
    // it, so such a text is refused before writing.
    if (holdsLineBreak(pivClassFieldName)) {
        return exceptionMessageNL(pivClassFieldName);
    }
    for (const ZYRArray<char*>* list : {pivLabels, pivSensitivityFields}) {
        // Either list may be null. The loop condition tests this first, so a missing list is
        // passed over.
        for (long k = 0; list != nullptr && k < list->numberOfElements(); ++k) {
            if (holdsLineBreak(list->get(k))) {
                return exceptionMessageNL(list->get(k));
            }
        }
    }
    return 0;
}

// The order of the parts is the file format and must match loadResults: keyword and version, the
// base class body, class field, labels, one row per label, sensitivity fields, sensitivity values.
// The texts are checked before the first character goes out.
short ZYRDClassificationResult::writeBodyTo(std::ostream& os) const {
    short rc = checkTexts();
    if (rc < 0) {
        return rc;
    }
    os << Keyword << " 2.0\n";
    if (!os) {
        return -2;
    }
    rc = ZYRDBasicDescrStatsResult::saveResults(os, 0.0);
    if (rc < 0) {
        return rc;
    }
    // The flag tells the reader whether a name follows. The name runs to the end of the line, so
    // "1 Car type" keeps its blank.
    if (pivClassFieldName != nullptr) {
        os << "1 " << pivClassFieldName << "\n";
    } else {
        os << "0\n";
    }
    long n = numberOfLabels();
    os << n << "\n";
    for (long k = 0; k < n; ++k) {
        os << text(pivLabels->get(k)) << "\n";
    }
    for (long k = 0; k < n; ++k) {
        const ZYRArray<long>* row = pivPredictions != nullptr ? pivPredictions->get(k) : nullptr;
        if (row == nullptr) {
            // A label without counts still gets a line, because the reader assigns rows to labels
            // by order alone. The 0 becomes a null row again when read.
            os << "0\n";
            continue;
        }
        // The row starts with its own length, since setPredictions accepts arrays of a length
        // other than the number of labels. Counts 5, 0 and 1 are written as "3 5 0 1".
        os << row->numberOfElements() << " ";
        for (long j = 0; j < row->numberOfElements(); ++j) {
            os << row->get(j) << " ";
        }
        os << "\n";
    }
    long m = pivSensitivityFields != nullptr ? pivSensitivityFields->numberOfElements() : 0;
    os << m << "\n";
    for (long k = 0; k < m; ++k) {
        os << text(pivSensitivityFields->get(k)) << "\n";
    }
    long values = pivSensitivityValues != nullptr ? pivSensitivityValues->numberOfElements() : 0;
    os << values << "\n";
    for (long k = 0; k < values; ++k) {
        os << pivSensitivityValues->get(k) << "\n";
    }
    // A failed write leaves the stream in its error state and later output is dropped, so one test
    // at the end covers all the lines above.
    return os ? static_cast<short>(0) : static_cast<short>(-2);
}

short ZYRDClassificationResult::save(std::fstream& fs, const char* path) const {
    // This form writes the named file in place; the texts are checked
    // before it is emptied.
    return saveInPlace(
        fs,
        [this] {
            // The texts of the base class body are checked first, then the ones that this class
            // adds. A negative code from either stops the save.
            short rc = checkBodyTexts(1);
            return rc >= 0 ? checkTexts() : rc;
        },
        [this](std::fstream& out) { return writeBodyTo(out); }, path);
}

short ZYRDClassificationResult::save(int complete) const {
    if (complete) {
        return const_cast<ZYRDClassificationResult*>(this)->saveResultFile(
            [this](std::fstream& fs) { return writeBodyTo(fs); });
    }
    std::fstream fs;
    short rc = save(fs);
    // A file that did not open has no close to check, and rc already holds the outcome. Closing
    // writes out what is still buffered, so an error such as a full disk may show up only then. It
    // is reported only if no earlier error is in rc.
    if (fs.is_open()) {
        fs.close();
        if (rc >= 0 && fs.fail()) {
            rc = ZYRMsg::exception(-2, 0, 2023, pivResultFile);
        }
    }
    return rc;
}

// --- Reading -----------------------------------------------------------------

void ZYRDClassificationResult::readLabelsAndRows(std::istream& is, long n) {
    createLabels(2 * n, n);
    // The label count was read with >>, so the rest of its line must be skipped. Otherwise the
    // first label would come out empty and the others would move down by one.
    is.ignore(100, '\n');
    // The stream is tested in each round, so a file that ends early stops the loop instead of
    // filling up with empty labels. The callers test the stream afterwards.
    for (long k = 0; k < n && is; ++k) {
        std::string label;
        std::getline(is, label);
        pivLabelDictionary->convert(label.c_str());
        pivLabels->addAsLast(zyrNewStr(label.c_str()));
    }
    for (long k = 0; k < n && is; ++k) {
        long c = 0;
        if (readCount(is, c, 2) < 0) {
            return;
        }
        ZYRArray<long>* row = nullptr;
        if (c > 0) {
            row = new ZYRArray<long>(0, c);
            for (long j = 0; j < c && is; ++j) {
                long count = 0;
                is >> count;
                row->addAsLast(count);
            }
        }
        // The null row of a label without counts is added as well; leaving it out would give the
        // next row to the wrong label.
        pivPredictions->addAsLast(row);
    }
}

void ZYRDClassificationResult::readSensitivity(std::istream& is) {
    long m = 0;
    if (readCount(is, m, 1) < 0) {
        return;
    }
    // A count of 0 leaves the member null, the state for which the writer puts out 0.
    if (is && m >= 1) {
        pivSensitivityFields = new ZYRArray<char*>(nullptr, m);
        for (long k = 0; k < m && is; ++k) {
            char* name = nullptr;
            ZYRBuffer::getLine(is, name, 1, 0);
            // The list takes over the buffer that getLine returned, and freeTexts releases it
            // later.
            pivSensitivityFields->addAsLast(name);
        }
    }
    long values = 0;
    if (readCount(is, values, 2) < 0) {
        return;
    }
    if (is && values > 0) {
        pivSensitivityValues = new ZYRArray<double>(0.0, values);
        for (long k = 0; k < values && is; ++k) {
            double v = 0.0;
            is >> v;
            pivSensitivityValues->addAsLast(v);
        }
    }
}

short ZYRDClassificationResult::loadResults(std::istream& is) {
    const char* file = text(pivResultFile);
    if (!is.good()) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    // This is static state that outlasts a single load, so it is reset before the first token is
    // read.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDNumericLocale cLocale;
    // Files use a point as decimal sign. With the classic locale 0.5 is read the same way whatever
    // locale the program runs in.
    is.imbue(std::locale::classic());
    // A load replaces what the object held. The readers below also depend on null pointers, since
    // they assign new arrays without releasing old ones.
    clearMembers();
    // The first format starts with its keyword, while later files have a common header before
    // theirs. If the word does not match, it must still be there for readCommonHeader.
    if (ZYRBuffer::checkOptionalToken(is, KeywordV1)) {
        if (!ZYRBuffer::checkToken(is, "1.0", -2)) {
            return -2;
        }
        return loadResultsV1(is);
    }
    short rc = readCommonHeader(is);
    // Here a positive code ends the load too, unlike the later checks, which stop at negative
    // codes only.
    if (rc != 0) {
        return rc;
    }
    if (!ZYRBuffer::checkToken(is, Keyword, -2) || !ZYRBuffer::checkToken(is, "2.0", -2)) {
        return -2;
    }
    {
        ZYRDBodyParts parts;
        rc = ZYRDBasicDescrStatsResult::loadResults(is, 2, parts.value, parts.names,
                                                    parts.continuous, parts.discrete,
                                                    parts.numberOfFields);
        if (rc < 0) {
            return rc;
        }
    }
    long flag = 0;
    is >> flag;
    if (flag > 0) {
        // Skips the blank between the flag and the name, so that getline returns "Car type" for "1
        // Car type". With flag 0 the name stays null from clearMembers.
        is.ignore(1);
        std::string name;
        std::getline(is, name);
        pivClassFieldName = zyrNewStr(name.c_str());
    }
    // A label takes a line, its row at least a count.
    long n = 0;
    if (readCount(is, n, 3) < 0) {
        return -2;
    }
    // Without labels neither dictionary nor lists are created, so setLabels can still be used on
    // the loaded object.
    if (is && n >= 1) {
        readLabelsAndRows(is, n);
    }
    readSensitivity(is);
    // Once a read fails, later ones on the same stream fail too, so this one test also finds an
    // error further up.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    return 0;
}

short ZYRDClassificationResult::loadResultsV1(std::istream& is) {
    ZYRDNumericLocale cLocale;
    const char* file = text(pivResultFile);
    // The version token leaves the rest of its line behind. The result name stands alone on the
    // next line.
    is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::string name;
    std::getline(is, name);
    updateName(name.c_str());
    long n = 0;
    is >> n;
    // A negative number is no count here but says that a class field name follows, with the real
    // count after it. The lines "-1", "Risk", "3" give the class field "Risk" and three labels.
    if (is && n < 0) {
        is.ignore(1);
        std::string classField;
        std::getline(is, classField);
        pivClassFieldName = zyrNewStr(classField.c_str());
        is >> n;
    }
    // The number has already been read because it might have been the marker, so it is checked
    // here instead of going through readCount.
    if (is && checkCount(is, n, 3) < 0) {
        return -2;
    }
    if (is && n > 0) {
        readLabelsAndRows(is, n);
    }
    readSensitivity(is);
    long flag = 0;
    is >> flag;
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    // With flag 1 a clustering body follows in the same stream. A temporary clustering result
    // reads it, and just its fields are kept.
    if (flag == 1) {
        short rc = 0;
        ZYRDClusteringResult clustering(rc, pivName, pivResultFile);
        if (rc >= 0) {
            rc = clustering.loadResults(is);
        }
        if (rc < 0) {
            return rc;
        }
        // The fields that the clustering body created become this result's.
        if (clustering.numberOfDiscreteFields() + clustering.numberOfContinuousFields() > 0) {
            // The base class may already be set up, so the mark is cleared to have initialize run
            // with the fields found in the file.
            ivInitialized = 0;
            rc = initialize(clustering.getContinuousFields(), clustering.getDiscreteFields(),
                            nullptr, nullptr);
            if (rc < 0) {
                return rc;
            }
            // The field list set up so far gives way to the one from the clustering result.
            // Setting the pointer there to null leaves this object as sole owner; otherwise both
            // destructors would release the same list.
            delete pivFields;
            pivFields = clustering.pivFields;
            clustering.pivFields = nullptr;
        }
    }
    // The clustering body was read after the previous test of the stream, so it needs one of its
    // own.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    return 0;
}
