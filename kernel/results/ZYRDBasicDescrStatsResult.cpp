// ZYRDBasicDescrStatsResult: binding to fields, partitions, the statistics
// body of result files and the exchange buffer.
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Lets optional texts go straight into streams and message inserts, where a null char pointer must
// not be passed. The result points into s or to a literal, so it lives no longer than s does.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// The message inserts are texts, so numbers are formatted here first. The value is narrowed to
// int, so a count beyond the int range does not show its true digits in a message.
std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%i", static_cast<int>(value));
    return buf;
}

// Switches LC_NUMERIC to "C" while a body is read and restores it on every
// return.
class CNumericLocale {
public:
    CNumericLocale() {
        // setlocale returns a pointer to storage that the next setlocale call may overwrite, so
        // the name is copied into ivSaved before the switch. The setting belongs to the whole
        // process: while an object of this class lives, other threads see the "C" numeric locale
        // too.
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        ivSaved = current != nullptr ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, ivSaved.c_str()); }
    // A copy would restore the same saved locale a second time, possibly after somebody else has
    // changed it.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string ivSaved;
};

// The value that a reader gets back from the text os writes of v.
double asWritten(const std::ostream& os, double v) {
    // The flags and the precision of os are taken over so that v is rounded just as it will be in
    // the body. With default flags and a precision of 6, for example, 1234567 is written as
    // 1.23457e+06 and comes back as 1234570.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.flags(os.flags());
    text.precision(os.precision());
    text << v;
    std::istringstream in(text.str());
    in.imbue(std::locale::classic());
    double back = 0.0;
    in >> back;
    return back;
}

// Whether the sums as written give a reader the statistics' mean and
// squared deviations to 1e-10 of the spread. Values far from zero compared
// to their spread lose those digits to cancellation; their record then
// carries the moments themselves after the sums (reference, mean offset
// and squared deviations), and otherwise it stays as it always was.
bool sumsHoldMoments(const std::ostream& os, const ZYRContinuousStatistics& s, long count) {
    const ZYRMoments& m = s.getMoments();
    // With no values or with moments that are not finite there is nothing worth adding, so the
    // answer is true and the record keeps its four plain numbers.
    if (m.count() < 1 || !std::isfinite(m.reference()) || !std::isfinite(m.offset()) ||
        !std::isfinite(m.deviations())) {
        return true;
    }
    // Repeats what a reader can do with the sums alone: both go through their written text, then
    // mean and deviations are derived from them. For the values 1e9 and 1e9+1 the deviations are
    // 0.5, but the sum of squares is near 2e18, where neighbouring doubles lie 256 apart, so the
    // 0.5 is lost and the moments have to be stored.
    ZYRMoments read = ZYRMoments::fromSums(count, asWritten(os, s.getValuesSum()),
                                           asWritten(os, s.getSquaresSum()));
    const double tolerance = 1e-10;
    double spread = std::sqrt(m.deviations() / static_cast<double>(m.count()));
    // Both tolerances scale with the spread, not with the size of the values. When the deviations
    // are 0 the tolerances are 0 as well, so the sums pass on an exact match alone.
    return std::fabs(read.mean() - m.mean()) <= tolerance * spread &&
           std::fabs(read.deviations() - m.deviations()) <= tolerance * m.deviations();
}

// After the sums of a continuous record: whether more numbers (the stored
// moments) follow on the line.
bool moreOnLine(std::istream& is) {
    // Blanks are consumed but the line end is only peeked at, so it stays in the stream. The
    // carriage return is skipped so that lines ending in CR LF are judged like those ending in LF.
    for (int c = is.peek(); c == ' ' || c == '\t' || c == '\r'; c = is.peek()) {
        is.get();
    }
    int c = is.peek();
    return is && c != '\n' && c != std::char_traits<char>::eof();
}

// Stops after the line end or after max characters, whichever comes first.
void skipRestOfLine(std::istream& is, std::streamsize max) {
    is.ignore(max, '\n');
}

// The largest streamsize tells ignore to count no characters, so a line of any length is skipped
// up to and including its end.
void skipRestOfLine(std::istream& is) {
    is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// The name line and the kind of the next field definition of a body.
long readFieldHead(std::istream& is, std::unique_ptr<char[]>& name) {
    // The preceding numbers were read with >>, which leaves the blank and the line end behind them
    // in the stream. They have to go first, or getLine would deliver that remainder as the field
    // name.
    skipRestOfLine(is, 100);
    char* line = nullptr;
    ZYRBuffer::getLine(is, line, 0, 0);
    // The holder frees the name with delete[] on whichever way the caller leaves its loop.
    name.reset(line);
    // On a stream that has already failed, >> leaves this -1 untouched, so the caller sees a kind
    // it does not know rather than a stale one.
    long kind = -1;
    is >> kind;
    return kind;
}

// -n without overflow (the most negative long gives the largest).
long negated(long n) {
    return n == std::numeric_limits<long>::min() ? std::numeric_limits<long>::max() : -n;
}

// Adds a count read to the sum of its record; false when the sum would pass
// the largest count (negative counts are the statistics' own refusal).
bool addCount(long& sum, long count) {
    // The builtin stores the wrapped result in sum even when it reports an overflow, so callers
    // must give up on false and not use sum again. A negative count is not added and gives true.
    return count < 0 || !__builtin_add_overflow(sum, count, &sum);
}

// Serves both as a plain call and as the deleter of the unique_ptr holders in the writers, and
// frees the texts as well as the list. The texts must therefore come from new[] and belong to the
// list.
void freeTexts(ZYRArray<char*>* texts) {
    if (texts != nullptr) {
        for (long k = 0; k < texts->numberOfElements(); ++k) {
            delete[] texts->get(k);
        }
        delete texts;
    }
}

// Treats a missing list like an empty one, so loops bounded by countOf need no null test of their
// own.
template <class T> long countOf(const ZYRArray<T>* list) {
    return list != nullptr ? list->numberOfElements() : 0;
}

// Writes the count and then the values on one line, as in "3 0 1 0". A missing list and an empty
// one give the same "0", so the difference is lost in the body; the emptyLists flag of
// loadBodyHead decides which of the two a reader gets.
void writeIndicators(std::ostream& os, const ZYRArray<long>* indicators) {
    if (indicators == nullptr) {
        os << "0\n";
        return;
    }
    os << indicators->numberOfElements();
    for (long k = 0; k < indicators->numberOfElements(); ++k) {
        os << " " << indicators->get(k);
    }
    os << "\n";
}

// The bucket count of the body: a limits list of n counts n - 1 buckets.
long bodyBuckets(const ZYRContinuousStatistics* s) {
    if (s == nullptr) {
        return 0;
    }
    const ZYRArray<double>* limits = s->getBucketLimitsList();
    // Limits take precedence over the plain bucket number. The limits 0, 10, 20 and 30 enclose 3
    // buckets, for instance.
    if (limits != nullptr && limits->numberOfElements() > 0) {
        return limits->numberOfElements() - 1;
    }
    return s->getNumberOfBuckets();
}

} // namespace

// --- Construction ------------------------------------------------------------

ZYRDBasicDescrStatsResult::ZYRDBasicDescrStatsResult() {
    // The object starts without fields or a result file; initialize() binds fields, or one of the
    // loaders fills it from a body.
    ZYRMsg::setNewHandler();
    pivPartitions = new ZYRArray<ZYRDBasicPartition*>(nullptr, 2);
}

// The name and the empty partition list are set before the file name is checked, so an object that
// comes back with a negative rc can still be destroyed normally.
ZYRDBasicDescrStatsResult::ZYRDBasicDescrStatsResult(short& rc, const char* name,
                                                     const char* resultFile) {
    ZYRMsg::setNewHandler();
    rc = 0;
    pivPartitions = new ZYRArray<ZYRDBasicPartition*>(nullptr, 2);
    pivName = zyrNewStr(name);
    if (resultFile == nullptr || *resultFile == '\0') {
        rc = ZYRMsg::exception(-2, 0, 2024);
        return;
    }
    setResultFile(resultFile);
}

// For a result that is to be read from a file. ivInitialized is set at once, so initialize()
// refuses to bind fields to such an object. No partition list is made here; loadBodyHead creates
// it, and until then the accessors have to cope with a null list.
ZYRDBasicDescrStatsResult::ZYRDBasicDescrStatsResult(short& rc, const char* resultFile) {
    ZYRMsg::setNewHandler();
    rc = 0;
    ivInitialized = 1;
    if (resultFile == nullptr || *resultFile == '\0') {
        rc = ZYRMsg::exception(-2, 0, 2024);
        return;
    }
    setResultFile(resultFile);
}

ZYRDBasicDescrStatsResult::ZYRDBasicDescrStatsResult(short& rc, const char* resultFile,
                                                     std::ifstream& in)
    : ZYRDBasicDescrStatsResult(rc, resultFile) {
    // The stream is opened only after the file name was accepted. Whether opening worked shows in
    // the state of in, not in rc, so the caller has to test both.
    if (rc == 0) {
        in.open(resultFile, std::ios_base::in);
    }
}

ZYRDBasicDescrStatsResult::~ZYRDBasicDescrStatsResult() {
    // The partitions are destroyed in here through the list, from which they remove themselves, so
    // the list itself may be deleted only afterwards.
    resetMembers();
    delete pivPartitions;
    pivPartitions = nullptr;
    freeChiSquareRows();
}

// Returns the object to its empty state, for the destructor and before a new body is read.
// Pointers are set to null once freed, which allows repeated calls. The partition list itself and
// the chi-square rows are kept.
void ZYRDBasicDescrStatsResult::resetMembers() {
    delete[] pivName;
    pivName = nullptr;
    // The two lists are freed but not the fields in them. Fields given to initialize() stay with
    // the caller, and fields that were loaded stand in pivFields too, which is the list that owns
    // them; deleting them here would free them twice.
    delete pivDiscrFields;
    pivDiscrFields = nullptr;
    delete pivContFields;
    pivContFields = nullptr;
    if (pivFields != nullptr) {
        for (long k = pivFields->numberOfElements() - 1; k >= 0; --k) {
            delete pivFields->get(k);
        }
        delete pivFields;
        pivFields = nullptr;
    }
    delete pivDiscrFieldIndicators;
    pivDiscrFieldIndicators = nullptr;
    delete pivContFieldIndicators;
    pivContFieldIndicators = nullptr;
    delete[] pivSettingsText;
    pivSettingsText = nullptr;
    if (pivPartitions != nullptr) {
        // A partition takes itself out of the list while it is destroyed.
        while (pivPartitions->numberOfElements() > 0) {
            // Taking the last entry means that a partition's removal shifts no other entry.
            long last = pivPartitions->numberOfElements() - 1;
            ZYRDBasicPartition* p = pivPartitions->get(last);
            delete p;
            // Works whether or not the partition removed itself, so the loop comes to an end
            // either way. With 3 partitions last is 2: if 2 remain after the delete nothing is
            // left to do, if there are still 3 the dead pointer is taken out here.
            if (pivPartitions->numberOfElements() > last) {
                pivPartitions->removeAtPosition(last);
            }
        }
    }
}

void ZYRDBasicDescrStatsResult::freeChiSquareRows() {
    if (pivChiSquareRows != nullptr) {
        for (long k = 0; k < pivChiSquareRows->numberOfElements(); ++k) {
            delete pivChiSquareRows->get(k);
        }
        delete pivChiSquareRows;
        pivChiSquareRows = nullptr;
    }
}

// --- Binding and simple updates --------------------------------------------

short ZYRDBasicDescrStatsResult::initialize(const ZYRArray<ZYRNumericField*>* continuousFields,
                                            const ZYRArray<ZYRField*>* discreteFields,
                                            const ZYRArray<long>* continuousIndicators,
                                            const ZYRArray<long>* discreteIndicators) {
    const char* name = text(pivName);
    // Fields are bound once. A second call, or a call on an object that was loaded, is refused,
    // because results already refer to the positions of the bound fields.
    if (ivInitialized) {
        return ZYRMsg::exception(-2, 0, 2115, name);
    }
    // The new lists are built in local holders, so the error returns below free them and leave the
    // object as it was.
    auto discrete = std::make_unique<ZYRArray<ZYRField*>>(nullptr, countOf(discreteFields));
    if (discreteFields != nullptr) {
        discrete->append(*discreteFields);
        discrete->removeInitValues();
    }
    auto continuous =
        std::make_unique<ZYRArray<ZYRNumericField*>>(nullptr, countOf(continuousFields));
    if (continuousFields != nullptr) {
        continuous->append(*continuousFields);
        continuous->removeInitValues();
    }
    long d = discrete->numberOfElements();
    long c = continuous->numberOfElements();
    // A result must describe at least one field, be it discrete or continuous.
    if (d + c == 0) {
        return ZYRMsg::exception(-2, 0, 2068, name);
    }
    short rc = 0;
    // The loop goes on after an error, so one call reports each unusable discrete field. The
    // continuous fields are examined only when the discrete ones passed.
    for (long k = 0; k < d; ++k) {
        const ZYRField* f = discrete->get(k);
        const ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
        if (s == nullptr) {
            rc = ZYRMsg::exception(-2, 0, 2111, name, text(f->getName()));
        } else if (f->getFieldType() == ZYR_FT_NUMERIC && !s->isComplete()) {
            rc = ZYRMsg::exception(-2, 0, 2114, name, text(f->getName()));
        }
    }
    if (rc == 0) {
        for (long k = 0; k < c; ++k) {
            const ZYRNumericField* f = continuous->get(k);
            const ZYRContinuousStatistics* s = f->getContinuousStatistics();
            if (s == nullptr) {
                rc = ZYRMsg::exception(-2, 0, 2112, name, text(f->getName()));
            } else if (!s->isBasicStatisticsComplete() && !s->isFreqInFirstPass()) {
                rc = ZYRMsg::exception(-2, 0, 2113, name, text(f->getName()));
            }
        }
    }
    if (rc < 0) {
        return rc;
    }
    // From here on nothing is refused, so the members are replaced as a group. The lists belong to
    // this object, the fields in them do not.
    delete pivDiscrFields;
    pivDiscrFields = discrete.release();
    delete pivContFields;
    pivContFields = continuous.release();
    delete pivContFieldIndicators;
    if (continuousIndicators != nullptr) {
        // The caller keeps its own list; later changes through setFieldIndicator touch this copy.
        pivContFieldIndicators = new ZYRArray<long>(*continuousIndicators);
    } else {
        // Without given indicators the fields get 0, one entry per field at the same position as
        // in pivContFields. setFieldIndicator and the body rely on that parallel order.
        pivContFieldIndicators = new ZYRArray<long>(0, c);
        for (long k = 0; k < c; ++k) {
            pivContFieldIndicators->addAsLast(0);
        }
        pivContFieldIndicators->setNumberOfElements(c);
    }
    delete pivDiscrFieldIndicators;
    if (discreteIndicators != nullptr) {
        pivDiscrFieldIndicators = new ZYRArray<long>(*discreteIndicators);
    } else {
        pivDiscrFieldIndicators = new ZYRArray<long>(0, d);
        for (long k = 0; k < d; ++k) {
            pivDiscrFieldIndicators->addAsLast(0);
        }
        pivDiscrFieldIndicators->setNumberOfElements(d);
    }
    // Set last, so that a refused call can be repeated with better fields.
    ivInitialized = 1;
    return 0;
}

void ZYRDBasicDescrStatsResult::updateName(const char* name) {
    // The held name is freed before the new one is read, so name must not point into the text this
    // object holds.
    delete[] pivName;
    pivName = zyrNewStr(name);
}

short ZYRDBasicDescrStatsResult::updateResultFile(const char* resultFile) {
    // An empty name is refused before anything changes, so the former result file stays in force.
    if (resultFile == nullptr || *resultFile == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    setResultFile(resultFile);
    return 0;
}

// Unlike names, the settings text may contain line breaks, since writeBody stores their number in
// front of the text. As with updateName, the text passed must not be the one held here.
short ZYRDBasicDescrStatsResult::setMiningSettings(const char* settings) {
    delete[] pivSettingsText;
    pivSettingsText = zyrNewStr(settings);
    return 0;
}

short ZYRDBasicDescrStatsResult::setFieldIndicator(const char* fieldName, long value) {
    if (fieldName != nullptr) {
        // Continuous fields are searched first, so a name that occurs in both lists changes the
        // continuous indicator only. The position found in the field list is also the position in
        // the indicator list.
        long i = findFirstIndexOfField(pivContFields, fieldName);
        if (i >= 0) {
            // The lists may be missing, for example after loadResultsV1 read a count of 0, and are
            // then created on demand.
            if (pivContFieldIndicators == nullptr) {
                pivContFieldIndicators = new ZYRArray<long>(0, 2);
            }
            pivContFieldIndicators->replaceAtPosition(i, value);
            return 0;
        }
        i = findFirstIndexOfField(pivDiscrFields, fieldName);
        if (i >= 0) {
            if (pivDiscrFieldIndicators == nullptr) {
                pivDiscrFieldIndicators = new ZYRArray<long>(0, 2);
            }
            pivDiscrFieldIndicators->replaceAtPosition(i, value);
            return 0;
        }
    }
    return ZYRMsg::exception(-2, 8, 2118, text(fieldName), text(pivName));
}

short ZYRDBasicDescrStatsResult::setFieldIndicators(const ZYRArray<char*>* fieldNames, long value) {
    short last = 0;
    if (fieldNames != nullptr) {
        for (long k = 0; k < fieldNames->numberOfElements(); ++k) {
            // An unknown name does not stop the rest: the remaining indicators are still set, and
            // the last negative code is returned. A missing list of names is no error and gives 0.
            short rc = setFieldIndicator(fieldNames->get(k), value);
            if (rc < 0) {
                last = rc;
            }
        }
    }
    return last;
}

long ZYRDBasicDescrStatsResult::numberOfDiscreteFields() const {
    return countOf(pivDiscrFields);
}

long ZYRDBasicDescrStatsResult::numberOfContinuousFields() const {
    return countOf(pivContFields);
}

long ZYRDBasicDescrStatsResult::numberOfPartitions() const {
    return countOf(pivPartitions);
}

// The index is handed on unchecked, so callers keep it between 0 and numberOfPartitions() - 1.
ZYRDBasicPartition* ZYRDBasicDescrStatsResult::getPartition(long i) const {
    return pivPartitions != nullptr ? pivPartitions->get(i) : nullptr;
}

// Gives direct access to the held list and creates it if needed, so that entries can be added by
// reference. The reference is void once resetMembers() or initialize() replaces the list. Fields
// added here are not freed by this object unless they are in pivFields as well.
ZYRArray<ZYRField*>& ZYRDBasicDescrStatsResult::discreteFieldsForMerge() {
    if (pivDiscrFields == nullptr) {
        pivDiscrFields = new ZYRArray<ZYRField*>(nullptr, 2);
    }
    return *pivDiscrFields;
}

ZYRArray<ZYRNumericField*>& ZYRDBasicDescrStatsResult::continuousFieldsForMerge() {
    if (pivContFields == nullptr) {
        pivContFields = new ZYRArray<ZYRNumericField*>(nullptr, 2);
    }
    return *pivContFields;
}

// Whoever adds continuous fields through the list above has to add their indicators here in the
// same order, as the two lists are matched by position.
ZYRArray<long>& ZYRDBasicDescrStatsResult::continuousIndicatorsForMerge() {
    if (pivContFieldIndicators == nullptr) {
        pivContFieldIndicators = new ZYRArray<long>(0, 2);
    }
    return *pivContFieldIndicators;
}

short ZYRDBasicDescrStatsResult::updateStatistics(long partition) {
    long n = numberOfPartitions();
    // Partitions are counted from 0. The message names the refused index and the number of
    // partitions.
    if (partition < 0 || partition >= n) {
        return ZYRMsg::exception(-2, 0, 2027, asInt(partition).c_str(), asInt(n).c_str());
    }
    pivPartitions->get(partition)->updateStatistics();
    return 0;
}

void ZYRDBasicDescrStatsResult::completeStatistics() {
    for (long p = 0; p < numberOfPartitions(); ++p) {
        pivPartitions->get(p)->completeStatistics();
    }
}

long ZYRDBasicDescrStatsResult::getTotalFrequency() const {
    // The largest total of the fields, not their sum: totals of 100 and 98 give 100. Fields
    // without statistics are passed over, and a result without fields gives 0.
    long most = 0;
    for (long k = 0; k < numberOfDiscreteFields(); ++k) {
        const ZYRDiscreteStatistics* s = pivDiscrFields->get(k)->getDiscreteStatistics();
        if (s != nullptr && s->getTotalFrequency() > most) {
            most = s->getTotalFrequency();
        }
    }
    for (long k = 0; k < numberOfContinuousFields(); ++k) {
        const ZYRContinuousStatistics* s = pivContFields->get(k)->getContinuousStatistics();
        if (s != nullptr && s->getTotalFrequency() > most) {
            most = s->getTotalFrequency();
        }
    }
    return most;
}

long ZYRDBasicDescrStatsResult::getLargestCount() const {
    // Also covers the partitions, whose own frequencies may exceed what the statistics of the
    // fields hold.
    long most = getTotalFrequency();
    for (long p = 0; p < numberOfPartitions(); ++p) {
        long f = pivPartitions->get(p)->getFrequency();
        if (f > most) {
            most = f;
        }
    }
    return most;
}

// --- Writing the body --------------------------------------------------------

short ZYRDBasicDescrStatsResult::exceptionMessageNL(const char* offending) {
    return ZYRMsg::exception(-2, 0, 2213, text(offending));
}

short ZYRDBasicDescrStatsResult::exceptionRead(const char* fileName, long place) const {
    // The insert is the file name followed by the place, such as "name  (1004)". The place is a
    // fixed number from the caller that tells apart the reads that can fail.
    std::string insert = std::string(text(fileName)) + "  (" + std::to_string(place) + ")";
    return ZYRMsg::exception(-2, 0, 2038, insert.c_str());
}

// The body is read line by line, so a line break inside a name or value would shift everything
// after it. With report 0 the refusal is silent, which getResultSize needs when it merely
// measures. The settings text is not examined, because its breaks are counted in the body.
short ZYRDBasicDescrStatsResult::checkBodyTexts(int report) const {
    auto refuse = [report](const char* offending) -> short {
        return report ? exceptionMessageNL(offending) : static_cast<short>(-2);
    };
    if (holdsLineBreak(pivName)) {
        return refuse(pivName);
    }
    for (long p = 0; p < numberOfPartitions(); ++p) {
        const char* name = pivPartitions->get(p)->getName();
        if (holdsLineBreak(name)) {
            return refuse(name);
        }
    }
    for (long k = 0; k < numberOfDiscreteFields(); ++k) {
        const ZYRField* f = pivDiscrFields->get(k);
        if (holdsLineBreak(f->getName())) {
            return refuse(f->getName());
        }
        // getAllStringValues hands over the list with its texts, and the holder frees both on each
        // return. In the refusals below the message is made before the holder is destroyed, so the
        // offending text still exists at that moment.
        std::unique_ptr<ZYRArray<char*>, void (*)(ZYRArray<char*>*)> values(f->getAllStringValues(),
                                                                            freeTexts);
        for (long j = 0; j < countOf(values.get()); ++j) {
            if (holdsLineBreak(values->get(j))) {
                return refuse(values->get(j));
            }
        }
        std::unique_ptr<ZYRArray<char*>, void (*)(ZYRArray<char*>*)> descriptions(
            f->getAllDescriptionsOnly(), freeTexts);
        for (long j = 0; j < countOf(descriptions.get()); ++j) {
            if (holdsLineBreak(descriptions->get(j))) {
                return refuse(descriptions->get(j));
            }
        }
    }
    for (long k = 0; k < numberOfContinuousFields(); ++k) {
        const char* name = pivContFields->get(k)->getName();
        if (holdsLineBreak(name)) {
            return refuse(name);
        }
    }
    return 0;
}

short ZYRDBasicDescrStatsResult::saveResults(std::ostream& os, double value) const {
    return writeBody(os, value, 1);
}

short ZYRDBasicDescrStatsResult::writeBody(std::ostream& os, double value, int report) const {
    const char* name = text(pivName);
    long d = numberOfDiscreteFields();
    long c = numberOfContinuousFields();
    long p = numberOfPartitions();
    // The checks come before the first output, so a refused result leaves nothing of its body in
    // the stream.
    for (long k = 0; k < d; ++k) {
        const ZYRField* f = pivDiscrFields->get(k);
        if (f->getDiscreteStatistics() == nullptr || !f->getDiscreteStatistics()->isComplete()) {
            if (report) {
                ZYRMsg::exception(-2, 0, 2025, name, text(f->getName()));
            }
            return -2;
        }
    }
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* f = pivContFields->get(k);
        // Stricter than initialize(), which also accepts statistics still in their first pass.
        if (f->getContinuousStatistics() == nullptr ||
            !f->getContinuousStatistics()->isBasicStatisticsComplete()) {
            if (report) {
                ZYRMsg::exception(-2, 0, 2025, name, text(f->getName()));
            }
            return -2;
        }
    }
    short textsRc = checkBodyTexts(report);
    if (textsRc < 0) {
        return textsRc;
    }
    // The numeric locale stays "C": later writers of the same file rely on it.
    std::setlocale(LC_NUMERIC, "C");
    // Sets how os writes numbers. It must come before the records, because sumsHoldMoments takes
    // over the format of os to judge what the written sums are still worth.
    useResultNumbers(os);

    os << name << "\n";
    // The first number counts records, that is the whole data plus the partitions: 2 partitions
    // and 5 fields give "3 5". loadBodyHead subtracts the 1 again.
    os << p + 1 << " " << d + c << "\n";
    os << value << "\n";
    // The continuous indicators precede the discrete ones although the discrete fields are written
    // first; loadBodyHead reads them in this order.
    writeIndicators(os, pivContFieldIndicators);
    writeIndicators(os, pivDiscrFieldIndicators);
    for (long i = 0; i < p; ++i) {
        os << text(pivPartitions->get(i)->getName()) << "\n";
    }
    // The whole data has no frequency of its own, so the total of the first field stands for it, a
    // discrete field if there is one. loadResults takes its counts from the records, while
    // loadResultsV1 can use this line as the record counts.
    long total = 0;
    if (d > 0) {
        total = pivDiscrFields->get(0)->getDiscreteStatistics()->getTotalFrequency();
    } else if (c > 0) {
        total = pivContFields->get(0)->getContinuousStatistics()->getTotalFrequency();
    }
    os << total << " ";
    for (long i = 0; i < p; ++i) {
        os << pivPartitions->get(i)->getFrequency() << " ";
    }
    os << "\n";

    for (long k = 0; k < d; ++k) {
        const ZYRField* f = pivDiscrFields->get(k);
        os << text(f->getName()) << "\n";
        os << static_cast<long>(f->getFieldType()) << "\n";
        std::unique_ptr<ZYRArray<char*>, void (*)(ZYRArray<char*>*)> values(f->getAllStringValues(),
                                                                            freeTexts);
        // The number written must equal the number of value lines that follow and of frequencies
        // in each record, hence one v for all three. A negative number of values is treated as 0.
        long v = f->getNbValues() > 0 ? f->getNbValues() : 0;
        os << v << "\n";
        for (long j = 0; j < v; ++j) {
            os << text(values ? values->get(j) : nullptr) << "\n";
        }
        std::unique_ptr<ZYRArray<char*>, void (*)(ZYRArray<char*>*)> descriptions(
            f->getAllDescriptionsOnly(), freeTexts);
        os << countOf(descriptions.get()) << "\n";
        for (long j = 0; j < countOf(descriptions.get()); ++j) {
            os << text(descriptions->get(j)) << "\n";
        }
        // Position 0 holds the statistics of the whole data and position i + 1 those of partition
        // i. The loaders read the records in the same order.
        ZYRArray<ZYRDiscreteStatistics*> records(nullptr, p + 1);
        records.addAsLast(f->getDiscreteStatistics());
        for (long i = 0; i < p; ++i) {
            records.replaceAtPosition(i + 1, pivPartitions->get(i)->getDiscreteStatistics(k));
        }
        // Fixes the length at p + 1, so that a partition without statistics also gets its line.
        // The reader expects that many records and would otherwise lose its place.
        records.setNumberOfElements(p + 1);
        saveDiscrField(os, v, &records);
    }

    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* f = pivContFields->get(k);
        const ZYRContinuousStatistics* s = f->getContinuousStatistics();
        os << text(f->getName()) << "\n";
        os << static_cast<long>(f->getFieldType()) << "\n";
        const ZYRArray<double>* limits = s->getBucketLimitsList();
        // The sign of the first number tells the reader which layout follows. The limits 0, 10 and
        // 20 are written as "-3 0 10 20", a leading 0 is followed by a bucket width, and a
        // positive number of buckets by the lowest and the highest limit. The width unit closes
        // the line in each case.
        if (limits != nullptr && limits->numberOfElements() > 0) {
            os << -limits->numberOfElements();
            for (long j = 0; j < limits->numberOfElements(); ++j) {
                os << " " << limits->get(j);
            }
        } else if (s->getNumberOfBuckets() == 0) {
            os << 0 << " " << s->getBucketWidth();
        } else {
            os << s->getNumberOfBuckets() << " " << s->getLowestLimit() << " "
               << s->getHighestLimit();
        }
        os << " " << static_cast<long>(s->getWidthUnit()) << "\n";
        ZYRArray<ZYRContinuousStatistics*> records(nullptr, p + 1);
        records.addAsLast(f->getContinuousStatistics());
        for (long i = 0; i < p; ++i) {
            records.replaceAtPosition(i + 1, pivPartitions->get(i)->getContinuousStatistics(k));
        }
        records.setNumberOfElements(p + 1);
        saveContField(os, bodyBuckets(s), &records);
    }

    // loadResults tests the same condition, so writer and reader have to work with the same
    // ivVersion or the lines after the fields are misread.
    if (ivVersion >= 6.0) {
        os << ivOutlierTreatment << "\n";
    }
    // -1 stands for no settings, which keeps them apart from an empty text, written as 0 and an
    // empty line. A text with two lines and no final break gives a count of 1.
    if (pivSettingsText == nullptr) {
        os << "-1\n";
    } else {
        long breaks = 0;
        for (const char* q = pivSettingsText; *q != '\0'; ++q) {
            if (*q == '\n') {
                ++breaks;
            }
        }
        os << breaks << "\n" << pivSettingsText << "\n";
    }
    return 0;
}

// Writes one line a record: total, out-of-range count, then the frequency of each value. Missing
// statistics become a line of zeros, since the reader expects numberOfValues + 2 numbers
// regardless.
void ZYRDBasicDescrStatsResult::saveDiscrField(std::ostream& os, long numberOfValues,
                                               const ZYRArray<ZYRDiscreteStatistics*>* statistics) {
    for (long r = 0; r < countOf(statistics); ++r) {
        const ZYRDiscreteStatistics* s = statistics->get(r);
        const ZYRArray<long>* f = s != nullptr ? s->getFrequencies() : nullptr;
        os << (s != nullptr ? s->getTotalFrequency() : 0L) << " "
           << (s != nullptr ? s->getOutOfRangeFrequency() : 0L) << " ";
        for (long j = 0; j < numberOfValues; ++j) {
            os << (f != nullptr ? f->get(j) : 0L) << " ";
        }
        os << "\n";
    }
}

// A record takes two lines: the extremes and sums, then the counts followed by two optional lists.
// numberOfBuckets + 2 entries are written because the first and last positions lie outside the
// buckets; 3 buckets give 5 frequencies.
void ZYRDBasicDescrStatsResult::saveContField(
    std::ostream& os, long numberOfBuckets, const ZYRArray<ZYRContinuousStatistics*>* statistics) {
    for (long r = 0; r < countOf(statistics); ++r) {
        const ZYRContinuousStatistics* s = statistics->get(r);
        if (s == nullptr) {
            // Missing statistics still take two complete lines, with "-" twice for the absent
            // lists, so that the records after them keep their place.
            os << 0.0 << " " << 0.0 << " " << 0.0 << " " << 0.0 << "\n" << 0L << " ";
            for (long i = 0; i < numberOfBuckets + 2; ++i) {
                os << 0L << " ";
            }
            os << "- - \n";
            continue;
        }
        // Values have been counted but no bucket frequencies exist. Writing zeros would lose the
        // number of values, so -1 and that number replace the frequencies below; as a frequency is
        // not negative, the reader can tell the two forms apart.
        bool validOnly =
            !s->isComplete() && s->getValidValues() > 0 && s->getSumOfFrequencies(1) == 0;
        os << s->getMinimum() << " " << s->getMaximum() << " " << s->getValuesSum() << " "
           << s->getSquaresSum();
        // The count passed on is the one that goes with the written record: the valid values if no
        // frequencies are written, else the sum of the frequencies.
        if (!sumsHoldMoments(os, *s, validOnly ? s->getValidValues() : s->getSumOfFrequencies(1))) {
            const ZYRMoments& m = s->getMoments();
            // The moments are written with max_digits10 digits, 17 for the usual 64-bit double, to
            // preserve them when they are read back. The former precision returns at once, because
            // the numbers after them keep the format of the body.
            std::streamsize precision = os.precision(std::numeric_limits<double>::max_digits10);
            os << " " << m.reference() << " " << m.offset() << " " << m.deviations();
            os.precision(precision);
        }
        // This line end carries meaning: moreOnLine decides by it whether three moments follow the
        // four numbers. No line break may be written earlier in the record.
        os << "\n";
        os << s->getTotalFrequency() << " ";
        if (validOnly) {
            os << "-1 " << s->getValidValues() << " ";
        } else {
            for (long i = 0; i < numberOfBuckets + 2; ++i) {
                os << s->getFrequency(i) << " ";
            }
        }
        const ZYRArray<double>* sums = s->getBucketValuesSums();
        // "+" announces numberOfBuckets + 2 further numbers, "-" that the list is absent. The
        // squares below follow the same scheme.
        if (sums != nullptr && sums->numberOfElements() > 0) {
            os << "+ ";
            for (long i = 0; i < numberOfBuckets + 2; ++i) {
                os << s->getValuesSum(i) << " ";
            }
        } else {
            os << "- ";
        }
        const ZYRArray<double>* squares = s->getBucketSquaresSums();
        if (squares != nullptr && squares->numberOfElements() > 0) {
            os << "+ ";
            for (long i = 0; i < numberOfBuckets + 2; ++i) {
                os << s->getSquaresSum(i) << " ";
            }
        } else {
            os << "- ";
        }
        os << "\n";
    }
}

// Leaves the line open with a trailing blank, so the caller ends it. A missing list writes
// nothing.
void ZYRDBasicDescrStatsResult::saveFrequencies(std::ostream& os,
                                                const ZYRArray<long>* frequencies) {
    for (long j = 0; j < countOf(frequencies); ++j) {
        os << frequencies->get(j) << " ";
    }
}

// --- Reading the body --------------------------------------------------------

long ZYRDBasicDescrStatsResult::loadBodyHead(std::istream& is, bool emptyLists, double& value,
                                             ZYRArray<char*>*& partitionNames,
                                             ContinuousStatisticsLists*& continuous,
                                             DiscreteStatisticsLists*& discrete,
                                             long& numberOfFields, ZYRArray<long>& counts) {
    // The classic locale makes >> accept a point as the decimal sign whatever the global C++
    // locale is. CNumericLocale in the callers does the same for the C functions.
    is.imbue(std::locale::classic());
    resetMembers();
    // resetMembers() has already destroyed the partitions, so just the empty list is replaced.
    // This also serves objects that never had one.
    delete pivPartitions;
    pivPartitions = new ZYRArray<ZYRDBasicPartition*>(nullptr, 2);
    pivDiscrFields = new ZYRArray<ZYRField*>(nullptr, 2);
    pivContFields = new ZYRArray<ZYRNumericField*>(nullptr, 2);
    pivFields = new ZYRArray<ZYRField*>(nullptr, 2);

    // Skips the single character in front of the name, the line end that saveToBuffer puts before
    // the body.
    is.ignore(1);
    char* line = nullptr;
    ZYRBuffer::getLine(is, line, 0, 0);
    // The member takes over the buffer, which resetMembers() later frees with delete[].
    pivName = line;
    // Every record (the whole data and each partition) has a frequency and
    // each partition a name line; every field a name, a kind and a
    // statistics line a record; every indicator a number.
    long records = 0;
    // The last argument is the least number of characters an entry takes up, 3 for a record: two
    // for its frequency and one for its name line.
    readCount(is, records, 3);
    long p = records > 1 ? records - 1 : 0;
    // The lists are created before the first return, so the caller can hand them to cleanup() even
    // when the head turns out to be unreadable.
    partitionNames = new ZYRArray<char*>(nullptr, p);
    continuous = new ContinuousStatisticsLists(nullptr, p);
    discrete = new DiscreteStatisticsLists(nullptr, p);
    numberOfFields = 0;
    if (!is) {
        return 0;
    }
    // With 2 partitions, for example, a field needs at least 4 + 2 * 3 = 10 characters.
    if (readCount(is, numberOfFields, 4 + 2 * (p + 1)) < 0) {
        return 0;
    }
    value = 0.0;
    is >> value;
    for (ZYRArray<long>** list : {&pivContFieldIndicators, &pivDiscrFieldIndicators}) {
        long n = 0;
        if (is && readCount(is, n, 2) < 0) {
            return 0;
        }
        // loadResults asks for empty lists too, while loadResultsV1 leaves the member null when
        // the count is 0.
        if (n > 0 || emptyLists) {
            *list = new ZYRArray<long>(0, n);
            for (long k = 0; k < n && is; ++k) {
                long indicator = 0;
                is >> indicator;
                (*list)->addAsLast(indicator);
            }
        }
    }
    // writeIndicators puts no blank after its last number, so one character, the line end,
    // separates it from the first partition name.
    is.ignore(1);
    for (long i = 0; i < p; ++i) {
        char* name = nullptr;
        ZYRBuffer::getLine(is, name, 0, 0);
        partitionNames->addAsLast(name);
        // Each partition gets its own pair of lists, which the loaders fill in the order of the
        // fields. Both are present even if the body has fields of one kind only.
        continuous->addAsLast(new ZYRArray<ZYRContinuousStatistics*>(nullptr, numberOfFields));
        discrete->addAsLast(new ZYRArray<ZYRDiscreteStatistics*>(nullptr, numberOfFields));
    }
    // One count more than there are partitions, the first being that of the whole data.
    // counts.get(r) thus belongs to record r in loadResultsV1.
    for (long i = 0; i <= p; ++i) {
        long frequency = 0;
        is >> frequency;
        counts.addAsLast(frequency);
    }
    return p;
}

short ZYRDBasicDescrStatsResult::loadDiscreteField(std::istream& is, const char* fieldName,
                                                   long kind, ZYRField*& f, long& v) {
    bool categorical = kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY;
    if (categorical) {
        f = new ZYRCategoricalField(fieldName, static_cast<ZYR_FieldType>(kind), nullptr, nullptr);
    } else {
        f = new ZYRNumericField(fieldName, static_cast<ZYR_FieldType>(kind), nullptr);
    }
    // The field is entered before anything more is read. pivFields owns it from here on, so the
    // error returns below need not free it; the caller receives it through f.
    pivFields->addAsLast(f);
    pivDiscrFields->addAsLast(f);
    // A value takes a line of its own, a number at least two characters.
    if (readCount(is, v, categorical ? 1 : 2) < 0) {
        return -2;
    }
    if (v < 0) {
        v = 0;
    }
    if (categorical) {
        // The count was read with >>, so its line end is still in the stream and would count as
        // the first value.
        skipRestOfLine(is);
        ZYRArray<char*> values(nullptr, v);
        for (long j = 0; j < v; ++j) {
            char* value = nullptr;
            ZYRBuffer::getWholeLine(is, value, 0);
            values.addAsLast(value);
        }
        // The texts are freed right after this call, so the field must not go on pointing to them.
        f->castCategorical()->setValueRange(&values);
        for (long j = 0; j < values.numberOfElements(); ++j) {
            delete[] values.get(j);
        }
    } else {
        ZYRArray<double> values(0.0, v);
        for (long j = 0; j < v && is; ++j) {
            double x = 0.0;
            is >> x;
            values.addAsLast(x);
        }
        if (!is) {
            return exceptionRead(text(pivResultFile), 849);
        }
        f->castNumeric()->setValueRange(&values);
    }
    long nDescriptions = 0;
    if (readCount(is, nDescriptions, 1) < 0) {
        return -2;
    }
    // Needed with 0 descriptions as well, so that the frequencies start on a fresh line.
    skipRestOfLine(is);
    if (nDescriptions > 0) {
        ZYRArray<char*> descriptions(nullptr, nDescriptions);
        for (long j = 0; j < nDescriptions; ++j) {
            char* description = nullptr;
            ZYRBuffer::getWholeLine(is, description, 0);
            descriptions.addAsLast(description);
        }
        f->setDescriptions(&descriptions);
        for (long j = 0; j < descriptions.numberOfElements(); ++j) {
            delete[] descriptions.get(j);
        }
    }
    return 0;
}

short ZYRDBasicDescrStatsResult::loadResults(std::istream& is, long, double& value,
                                             ZYRArray<char*>*& partitionNames,
                                             ContinuousStatisticsLists*& continuous,
                                             DiscreteStatisticsLists*& discrete,
                                             long& numberOfFields) {
    // Lives until the method returns, so each of the many exits below restores the numeric locale.
    CNumericLocale cLocale;
    const char* file = text(pivResultFile);
    ZYRArray<long> counts(0, 2);
    long p =
        loadBodyHead(is, true, value, partitionNames, continuous, discrete, numberOfFields, counts);
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }

    short rc = 0;
    // The loop ends with the first field that is refused, because the lines after it can no longer
    // be placed.
    for (long field = 0; field < numberOfFields && rc == 0; ++field) {
        std::unique_ptr<char[]> nameHolder;
        long kind = readFieldHead(is, nameHolder);
        const char* fieldName = nameHolder.get();
        if (kind == ZYR_FT_CONTINUOUS) {
            auto* f = new ZYRNumericField(fieldName, ZYR_FT_CONTINUOUS, nullptr);
            // Both lists hold the same pointer. pivFields owns the field, pivContFields gives it
            // its position among the continuous ones.
            pivFields->addAsLast(f);
            pivContFields->addAsLast(f);
            // Its sign selects the layout that writeBody chose: negative for a list of limits, 0
            // for a bucket width, positive for a number of equal buckets.
            long first = 0;
            is >> first;
            ZYRArray<double> limits(0.0, 2);
            long nb = 0;
            double width = 0.0;
            double lower = 0.0;
            double upper = 0.0;
            // Limits are numbers on the line; buckets are counted on the
            // statistics lines that follow.
            if (is && ivFromExchange && first > 0) {
                if (first > ZYRContinuousStatistics::cvMaxHeldBuckets) {
                    return checkCode(is, first, 0, ZYRContinuousStatistics::cvMaxHeldBuckets);
                }
            } else if (is &&
                       checkCount(is, first < 0 ? negated(first) : first, first < 0 ? 2 : 1) < 0) {
                return -2;
            }
            if (first < 0) {
                for (long j = 0; j < -first && is; ++j) {
                    double limit = 0.0;
                    is >> limit;
                    limits.addAsLast(limit);
                }
                // -4 announces 4 limits, which enclose 3 buckets.
                nb = -first - 1;
            } else if (first == 0) {
                is >> width;
            } else {
                nb = first;
                is >> lower >> upper;
            }
            // The position is kept so that a refused unit can be reported where it stands, as
            // getLine has already moved past it.
            std::streampos unitAt = is.tellg();
            char* rest = nullptr;
            ZYRBuffer::getLine(is, rest, 0, 0);
            // strtol gives 0 for a line without a number, so a missing unit is treated as code 0.
            long unitCode = std::strtol(text(rest), nullptr, 10);
            delete[] rest;
            if (!is) {
                return exceptionRead(file, 973);
            }
            // The range is tested on the plain number, before the cast to the enumeration.
            if (unitCode < ZYR_WU_ABSOLUTE || unitCode > ZYR_WU_NICE_RANGE) {
                is.seekg(unitAt);
                return checkCode(is, unitCode, ZYR_WU_ABSOLUTE, ZYR_WU_NICE_RANGE);
            }
            auto unit = static_cast<ZYR_WidthUnit>(unitCode);
            // The bucket layout is common to the records of the field, so it is built once and
            // copied for each record.
            std::unique_ptr<ZYRContinuousStatistics> prototype(
                limits.numberOfElements() > 0
                    ? new ZYRContinuousStatistics(&limits, unit)
                    : new ZYRContinuousStatistics(nb, width, lower, upper, unit));
            // Record 0 describes the whole data and goes to the field; record r belongs to
            // partition r - 1.
            for (long r = 0; r <= p && rc == 0; ++r) {
                double minimum = 0.0;
                double maximum = 0.0;
                double sum = 0.0;
                double squares = 0.0;
                long records = 0;
                long firstCount = 0;
                is >> minimum >> maximum >> sum >> squares;
                // Has to be asked right here: the next >> would skip the line end, and the record
                // count of the second line could then pass for a moment.
                bool stored = moreOnLine(is);
                double reference = 0.0;
                double offset = 0.0;
                double deviations = 0.0;
                if (stored) {
                    is >> reference >> offset >> deviations;
                }
                is >> records >> firstCount;
                ZYRArray<long> frequencies(0, nb + 2);
                long valid = 0;
                // The mark for a record without frequencies. The number of valid values follows,
                // and the frequencies are filled with nb + 2 zeros so that the list has its normal
                // length.
                if (firstCount < 0) {
                    is >> valid;
                    for (long i = 0; i < nb + 2; ++i) {
                        frequencies.addAsLast(0);
                    }
                } else {
                    // One frequency has been read already, so nb + 1 remain, each with at least a
                    // digit and a separator. Testing this first avoids a long loop over numbers
                    // that the text cannot contain.
                    if (is && checkCount(is, nb + 1, 2) < 0) {
                        return -2;
                    }
                    frequencies.addAsLast(firstCount);
                    long counted = firstCount;
                    for (long i = 1; i < nb + 2 && is; ++i) {
                        long count = 0;
                        is >> count;
                        if (is && !addCount(counted, count)) {
                            return refuseCountSum(is);
                        }
                        frequencies.addAsLast(count);
                    }
                }
                std::unique_ptr<ZYRArray<double>> sums[2];
                // The first list holds the value sums of the buckets, the second the sums of
                // squares. Without a "+" the holder stays null and set() receives no list.
                for (auto& list : sums) {
                    std::string sign;
                    is >> sign;
                    if (sign == "+") {
                        if (checkCount(is, nb + 2, 2) < 0) {
                            return -2;
                        }
                        list = std::make_unique<ZYRArray<double>>(0.0, nb + 2);
                        for (long i = 0; i < nb + 2 && is; ++i) {
                            double x = 0.0;
                            is >> x;
                            list->addAsLast(x);
                        }
                    }
                }
                if (!is) {
                    // If the whole data breaks off, the error is reported with its place. In a
                    // partition the loop merely ends; the stream stays failed, and the check after
                    // the fields refuses the body.
                    if (r == 0) {
                        return exceptionRead(file, 1004);
                    }
                    break;
                }
                auto s = std::make_unique<ZYRContinuousStatistics>(*prototype);
                // Only the record of the whole data carries the field name.
                if (s->set(r == 0 ? fieldName : nullptr, records, valid, minimum, maximum, sum,
                           squares, &frequencies, sums[0].get(), sums[1].get()) < 0) {
                    rc = -2;
                    break;
                }
                // Must follow set(), since the count for the moments is the number of valid values
                // that set() arrived at.
                if (stored) {
                    s->setMoments(ZYRMoments(s->getValidValues(), reference, offset, deviations));
                }
                if (r == 0) {
                    f->setStatistics(*s);
                } else {
                    // The list holds the statistics from here until cleanup() disposes of what is
                    // left in it.
                    continuous->get(r - 1)->addAsLast(s.release());
                }
            }
        } else if (kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY ||
                   kind == ZYR_FT_DISCRETE_NUMERIC || kind == ZYR_FT_NUMERIC) {
            bool categorical = kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY;
            ZYRField* f = nullptr;
            long v = 0;
            if (loadDiscreteField(is, fieldName, kind, f, v) < 0) {
                return -2;
            }
            for (long r = 0; r <= p && rc == 0; ++r) {
                long total = 0;
                long invalid = 0;
                is >> total >> invalid;
                ZYRArray<long> frequencies(0, v);
                // The invalid records share the limit with the frequencies, so the sum starts with
                // them. For invalid 5 and frequencies 10 and 20 it ends at 35. A negative number
                // is left for the statistics to refuse.
                long counted = invalid > 0 ? invalid : 0;
                for (long j = 0; j < v && is; ++j) {
                    long count = 0;
                    is >> count;
                    if (is && !addCount(counted, count)) {
                        return refuseCountSum(is);
                    }
                    frequencies.addAsLast(count);
                }
                if (!is) {
                    if (r == 0) {
                        return exceptionRead(file, categorical ? 792 : 893);
                    }
                    break;
                }
                if (r == 0) {
                    // The field came back from loadDiscreteField with its value range set, so the
                    // frequencies can now be matched to the values by position.
                    if (f->setStatistics(&frequencies, invalid, total) < 0) {
                        rc = -2;
                    }
                } else {
                    short src = 0;
                    auto s = std::make_unique<ZYRDiscreteStatistics>(src, &frequencies, invalid,
                                                                     total, fieldName);
                    if (src < 0) {
                        rc = -2;
                    } else {
                        discrete->get(r - 1)->addAsLast(s.release());
                    }
                }
            }
        } else {
            // The layout of a field depends on its kind, so an unknown kind cannot be skipped and
            // ends the load.
            char kindText[32];
            std::snprintf(kindText, sizeof(kindText), "%d", static_cast<int>(kind));
            ZYRMsg::exception(-2, 0, 2003, kindText);
            rc = -2;
        }
    }

    if (rc == 0) {
        if (ivVersion >= 6.0) {
            long treatment = 0;
            is >> treatment;
            ivOutlierTreatment = static_cast<int>(treatment);
            // The settings start on a new line, so what remains of the treatment line is dropped
            // before getText reads on.
            skipRestOfLine(is);
        }
        char* settings = nullptr;
        ZYRBuffer::getText(is, settings);
        pivSettingsText = settings;
    }
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    // Marks the object as filled only after the last line was read. What a failed load left in the
    // members is cleared by the next load or by the destructor.
    if (rc == 0) {
        ivInitialized = 1;
    }
    return rc;
}

short ZYRDBasicDescrStatsResult::loadResultsV1(std::istream& is, long version, double& value,
                                               ZYRArray<char*>*& partitionNames,
                                               ContinuousStatisticsLists*& continuous,
                                               DiscreteStatisticsLists*& discrete,
                                               long& numberOfFields) {
    CNumericLocale cLocale;
    const char* file = text(pivResultFile);
    // In version 1 each record carries its own count. Other versions handled here take it from the
    // frequency line, where the whole data comes first.
    bool ownCounts = version == 1;
    // The frequency line gives the record counts of the older files.
    ZYRArray<long> counts(0, 2);
    long p = loadBodyHead(is, false, value, partitionNames, continuous, discrete, numberOfFields,
                          counts);
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }

    short rc = 0;
    for (long field = 0; field < numberOfFields && rc == 0; ++field) {
        std::unique_ptr<char[]> nameHolder;
        long kind = readFieldHead(is, nameHolder);
        const char* fieldName = nameHolder.get();
        if (kind == ZYR_FT_CONTINUOUS) {
            auto* f = new ZYRNumericField(fieldName, ZYR_FT_CONTINUOUS, nullptr);
            pivFields->addAsLast(f);
            pivContFields->addAsLast(f);
            long nb = 0;
            double lower = 0.0;
            double upper = 0.0;
            is >> nb;
            // The bucket frequencies stand on the line of every record.
            if (is && checkCount(is, nb, 2) < 0) {
                return -2;
            }
            is >> lower >> upper;
            for (long r = 0; r <= p && rc == 0; ++r) {
                double minimum = 0.0;
                double maximum = 0.0;
                double sum = 0.0;
                double squares = 0.0;
                is >> minimum >> maximum >> sum >> squares;
                // The count of the frequency line is the default, replaced by the number in the
                // record if the version has one there.
                long records = counts.get(r);
                if (ownCounts) {
                    is >> records;
                }
                ZYRArray<long> frequencies(0, nb + 2);
                // This format stores no counts outside the buckets, so a 0 is put in front and
                // another behind. Three buckets with 4, 5 and 6 become 0 4 5 6 0, the nb + 2
                // entries that the statistics expect.
                frequencies.addAsLast(0);
                long counted = 0;
                for (long i = 0; i < nb && is; ++i) {
                    long count = 0;
                    is >> count;
                    if (is && !addCount(counted, count)) {
                        return refuseCountSum(is);
                    }
                    frequencies.addAsLast(count);
                }
                frequencies.addAsLast(0);
                if (!is) {
                    if (r == 0) {
                        return exceptionRead(file, 1004);
                    }
                    break;
                }
                short src = 0;
                if (r == 0) {
                    src = f->setStatistics(minimum, maximum, sum, nullptr, squares, nullptr, lower,
                                           upper, nullptr, &frequencies, records, 0, 1);
                } else {
                    // The constructor reports through src, and the statistics enter the list only
                    // if it accepted the numbers; otherwise the holder frees them.
                    auto s = std::make_unique<ZYRContinuousStatistics>(
                        src, minimum, maximum, sum, nullptr, squares, nullptr, lower, upper,
                        nullptr, &frequencies, records, nullptr, 0, 1);
                    if (src >= 0) {
                        continuous->get(r - 1)->addAsLast(s.release());
                    }
                }
                if (src < 0) {
                    rc = -2;
                }
            }
        } else if (kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY ||
                   kind == ZYR_FT_DISCRETE_NUMERIC || kind == ZYR_FT_NUMERIC) {
            bool categorical = kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY;
            ZYRField* f = nullptr;
            long v = 0;
            if (loadDiscreteField(is, fieldName, kind, f, v) < 0) {
                return -2;
            }
            for (long r = 0; r <= p && rc == 0; ++r) {
                // These records have no number for invalid values, so 0 is passed on for it below.
                long total = counts.get(r);
                if (ownCounts) {
                    is >> total;
                }
                ZYRArray<long> frequencies(0, v);
                long counted = 0;
                for (long j = 0; j < v && is; ++j) {
                    long count = 0;
                    is >> count;
                    if (is && !addCount(counted, count)) {
                        return refuseCountSum(is);
                    }
                    frequencies.addAsLast(count);
                }
                // Here a break-off in a partition is reported at once with its place, not left to
                // the check at the end.
                if (!is) {
                    return exceptionRead(file, categorical ? 792 : 893);
                }
                if (r == 0) {
                    if (f->setStatistics(&frequencies, 0, total) < 0) {
                        rc = -2;
                    }
                } else {
                    short src = 0;
                    auto s = std::make_unique<ZYRDiscreteStatistics>(src, &frequencies, 0, total,
                                                                     fieldName);
                    if (src < 0) {
                        rc = -2;
                    } else {
                        discrete->get(r - 1)->addAsLast(s.release());
                    }
                }
            }
        } else {
            char kindText[32];
            std::snprintf(kindText, sizeof(kindText), "%d", static_cast<int>(kind));
            ZYRMsg::exception(-2, 0, 2003, kindText);
            rc = -2;
        }
    }
    // No outlier treatment and no settings are read in this format; the body ends with the last
    // field.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    if (rc == 0) {
        ivInitialized = 1;
    }
    return rc;
}

void ZYRDBasicDescrStatsResult::cleanup(long numberOfFields, ZYRArray<char*>* partitionNames,
                                        ContinuousStatisticsLists* continuous,
                                        DiscreteStatisticsLists* discrete) {
    // The caller hands over the three lists and must not use them afterwards. They may be null, as
    // when the load failed before creating them.
    freeTexts(partitionNames);
    if (continuous != nullptr) {
        for (long p = 0; p < continuous->numberOfElements(); ++p) {
            ZYRArray<ZYRContinuousStatistics*>* list = continuous->get(p);
            if (list != nullptr) {
                // numberOfFields counts both kinds of field, so a list can be shorter; the
                // positions past its end count on the null value the lists were created with.
                // Statistics still in a list are deleted, so a partition must not share them.
                for (long k = 0; k < numberOfFields; ++k) {
                    delete list->get(k);
                }
                delete list;
            }
        }
        delete continuous;
    }
    if (discrete != nullptr) {
        for (long p = 0; p < discrete->numberOfElements(); ++p) {
            ZYRArray<ZYRDiscreteStatistics*>* list = discrete->get(p);
            if (list != nullptr) {
                for (long k = 0; k < numberOfFields; ++k) {
                    delete list->get(k);
                }
                delete list;
            }
        }
        delete discrete;
    }
}

// --- Exchange buffer -----------------------------------------------------

long ZYRDBasicDescrStatsResult::getResultSize() const {
    std::ostringstream os;
    os.precision(16);
    // Stands for the line end that saveToBuffer puts before the body, so that both produce the
    // same text.
    os << "\n";
    // The body is really written to memory and then measured. Report 0 keeps refusals silent; as
    // nothing is written then, the size returned is 1, for the leading line end alone. The closing
    // zero byte is not included.
    writeBody(os, 0.0, 0);
    return static_cast<long>(os.str().size());
}

short ZYRDBasicDescrStatsResult::saveToBuffer(char*& buffer, long& length) const {
    // Both outputs are cleared first, so after a refusal the caller finds a null buffer and length
    // 0.
    buffer = nullptr;
    length = 0;
    std::ostringstream os;
    os.precision(16);
    os << "\n";
    short rc = saveResults(os, 0.0);
    if (rc < 0) {
        return rc;
    }
    // Can be asked only once the body is written, as it is the stream that is examined. The
    // refusal comes before a buffer is allocated.
    if (heldNonFinite(os)) {
        return ZYRMsg::exception(-2, 0, 2247);
    }
    if (!os) {
        return -2;
    }
    // The text is measured as it is written, so the buffer always holds it.
    const std::string& body = os.str();
    // Includes the closing zero byte, so a body of 120 characters gives a length of 121. The
    // caller becomes the owner and frees the buffer with delete[].
    length = static_cast<long>(body.size()) + 1;
    buffer = new char[static_cast<std::size_t>(length)];
    std::memcpy(buffer, body.data(), body.size());
    buffer[body.size()] = '\0';
    return 0;
}

short ZYRDBasicDescrStatsResult::loadFromBuffer(const char* buffer) {
    // This state is shared by the uses of ZYRBuffer, so a token left over from an earlier read is
    // dropped before the new text is begun.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // A null buffer is read as an empty text, which the load then refuses because the counts are
    // missing.
    std::istringstream is(std::string(text(buffer)));
    double value = 0.0;
    ZYRArray<char*>* names = nullptr;
    ContinuousStatisticsLists* continuous = nullptr;
    DiscreteStatisticsLists* discrete = nullptr;
    long fields = 0;
    // Set for the duration of the load only, so that the bucket maximum does not apply to a later
    // load from a file.
    ivFromExchange = true;
    short rc = loadResults(is, 0, value, names, continuous, discrete, fields);
    ivFromExchange = false;
    // rc is the outcome of the load and then of each partition, so a failed load creates no
    // partitions and the first refused one ends the loop.
    for (long p = 0; rc >= 0 && p < countOf(names); ++p) {
        auto* partition =
            new ZYRDBasicPartition(rc, names->get(p), this, continuous->get(p), discrete->get(p));
        if (rc < 0) {
            delete partition;
        }
    }
    // Runs after success and failure alike, since loadResults may leave partly filled lists
    // behind.
    cleanup(fields, names, continuous, discrete);
    return rc;
}
