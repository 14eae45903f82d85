// ZYRDBasicDescrStatsResult: the checks an application run makes of its
// fields against a stored model, and the chi-square and F tests across the
// partitions.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives message arguments an empty string where a result or a field has no name, since both name
// pointers can be null.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// A missing name equals nothing, not even another missing name, so unnamed fields are not matched
// with each other.
bool sameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Frees a list whose strings were allocated one by one with new[]; a null list is accepted.
void freeTexts(ZYRArray<char*>* texts) {
    if (texts != nullptr) {
        for (long k = 0; k < texts->numberOfElements(); ++k) {
            delete[] texts->get(k);
        }
        delete texts;
    }
}

// A missing list counts as an empty one, so loops over an optional field list need no check of
// their own.
template <class T> long countOf(const ZYRArray<T>* list) {
    return list != nullptr ? list->numberOfElements() : 0;
}

// Codes of one field replace the overall code when it is 0, or when it is a
// warning and the field's code an error.
void combine(short& overall, short field) {
    // A 0 leaves the overall code alone, so a good field does not hide the trouble of an earlier
    // one.
    if (field == 0) {
        return;
    }
    // Errors are negative and warnings positive. Among codes of the same sign the first one stays:
    // after a warning, a second warning changes nothing, an error replaces it, and a later error
    // or warning leaves that error standing.
    if (overall == 0 || (overall > 0 && field < 0)) {
        overall = field;
    }
}

// Includes the numeric kind that is not yet decided. Binary and categorical fields are left out,
// so they take no part in F tests.
bool isNumericKind(ZYR_FieldType kind) {
    return kind == ZYR_FT_CONTINUOUS || kind == ZYR_FT_DISCRETE_NUMERIC || kind == ZYR_FT_NUMERIC;
}

} // namespace

// --- Look-ups ---------------------------------------------------------------

long ZYRDBasicDescrStatsResult::findFirstIndexOfField(const ZYRArray<ZYRNumericField*>* fields,
                                                      const char* name) {
    // Linear search that skips null entries and gives the first of several equal names, or -1. The
    // position found in a result's own list is also the index into the indicator list and into
    // each partition's statistics, so these lists must keep the same order.
    if (fields == nullptr || name == nullptr) {
        return -1;
    }
    for (long k = 0; k < fields->numberOfElements(); ++k) {
        if (fields->get(k) != nullptr && sameName(fields->get(k)->getName(), name)) {
            return k;
        }
    }
    return -1;
}

// The same search for general fields. It needs its own overload because an array of numeric field
// pointers does not convert to an array of field pointers. The duplicate check in
// checkFieldsForApplication relies on getting the first match here.
long ZYRDBasicDescrStatsResult::findFirstIndexOfField(const ZYRArray<ZYRField*>* fields,
                                                      const char* name) {
    if (fields == nullptr || name == nullptr) {
        return -1;
    }
    for (long k = 0; k < fields->numberOfElements(); ++k) {
        if (fields->get(k) != nullptr && sameName(fields->get(k)->getName(), name)) {
            return k;
        }
    }
    return -1;
}

// Searches the discrete fields first, so a name present in both lists gives the discrete field.
// The chi-square and F tests look in the continuous list first.
ZYRField* ZYRDBasicDescrStatsResult::findFieldByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    long k = findFirstIndexOfField(pivDiscrFields, name);
    if (k >= 0) {
        return pivDiscrFields->get(k);
    }
    k = findFirstIndexOfField(pivContFields, name);
    return k >= 0 ? pivContFields->get(k) : nullptr;
}

// Gives the first field with exactly this indicator, continuous fields before discrete ones. For a
// shared value such as 0 this is just the first of several. A list without indicators is passed
// over, and the result is null when nothing matches.
ZYRField* ZYRDBasicDescrStatsResult::findFieldByIndicator(int indicator) const {
    for (long k = 0; k < numberOfContinuousFields(); ++k) {
        if (pivContFieldIndicators != nullptr && pivContFieldIndicators->get(k) == indicator) {
            return pivContFields->get(k);
        }
    }
    for (long k = 0; k < numberOfDiscreteFields(); ++k) {
        if (pivDiscrFieldIndicators != nullptr && pivDiscrFieldIndicators->get(k) == indicator) {
            return pivDiscrFields->get(k);
        }
    }
    return nullptr;
}

// Stops at the first field whose statistics are missing or incomplete, so at most one message is
// issued, and only if report is set. A result without fields counts as complete.
int ZYRDBasicDescrStatsResult::basicStatsComplete(int report) const {
    for (long k = 0; k < numberOfDiscreteFields(); ++k) {
        const ZYRField* f = pivDiscrFields->get(k);
        const ZYRDiscreteStatistics* s = f != nullptr ? f->getDiscreteStatistics() : nullptr;
        if (s == nullptr || !s->isComplete()) {
            if (report) {
                ZYRMsg::exception(-2, 0, 2025, text(pivName),
                                  f != nullptr ? text(f->getName()) : "");
            }
            return 0;
        }
    }
    for (long k = 0; k < numberOfContinuousFields(); ++k) {
        const ZYRNumericField* f = pivContFields->get(k);
        const ZYRContinuousStatistics* s = f != nullptr ? f->getContinuousStatistics() : nullptr;
        if (s == nullptr || !s->isBasicStatisticsComplete()) {
            if (report) {
                ZYRMsg::exception(-2, 0, 2025, text(pivName),
                                  f != nullptr ? text(f->getName()) : "");
            }
            return 0;
        }
    }
    return 1;
}

// --- Kind checks and statistics transfer -----------------------------------

short ZYRDBasicDescrStatsResult::checkTypeAndSetDiscrStats(ZYRField* field,
                                                           const ZYRField* resultField,
                                                           int takeStatistics,
                                                           int freshStatistics) const {
    // A numeric field that is still undecided takes the model's decision here, before the
    // comparison below, which would otherwise refuse it. The change of kind happens even when no
    // statistics are to be taken over.
    if (field->getFieldType() == ZYR_FT_NUMERIC &&
        resultField->getFieldType() == ZYR_FT_DISCRETE_NUMERIC) {
        field->setFieldType(ZYR_FT_DISCRETE_NUMERIC);
    }
    // The kinds must be identical: a binary field does not pass for a categorical one.
    if (field->getFieldType() != resultField->getFieldType()) {
        return ZYRMsg::exception(-2, 2, 2117, text(field->getName()));
    }
    if (!takeStatistics) {
        return 0;
    }
    // The value range is set before the statistics, because the counts taken over afterwards
    // belong to the values of that range.
    ZYR_FieldType kind = resultField->getFieldType();
    if (kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY) {
        // The list and its strings belong to this method and are released as soon as the range has
        // been set.
        ZYRArray<char*>* values = resultField->getAllStringValues();
        field->castCategorical()->setValueRange(values);
        freeTexts(values);
    } else {
        std::unique_ptr<ZYRArray<double>> values(resultField->getAllRealValues());
        field->castNumeric()->setValueRange(values.get());
    }
    // With freshStatistics the field gets only the model's value range and none of its counts,
    // ready for counting new records.
    if (!freshStatistics && resultField->getDiscreteStatistics() != nullptr) {
        short rc = field->setStatistics(*resultField->getDiscreteStatistics());
        if (rc < 0) {
            return rc;
        }
    }
    return 0;
}

short ZYRDBasicDescrStatsResult::checkTypeAndSetContStats(ZYRField* field,
                                                          const ZYRNumericField* resultField,
                                                          int takeStatistics,
                                                          int freshStatistics) const {
    // An undecided numeric field is made continuous before the kinds are compared, the counterpart
    // of the decision for discrete numeric fields. A field already fixed as discrete numeric is
    // not converted and ends in 2117.
    if (field->getFieldType() == ZYR_FT_NUMERIC) {
        field->castNumeric()->forceContinuous();
    }
    if (field->getFieldType() != resultField->getFieldType()) {
        return ZYRMsg::exception(-2, 2, 2117, text(field->getName()));
    }
    if (takeStatistics && resultField->getContinuousStatistics() != nullptr) {
        ZYRNumericField* numeric = field->castNumeric();
        // Unlike the discrete case, the model's statistics are set even for a fresh start and then
        // reset. The reset goes to the object the field itself holds, so the model's statistics
        // are not the ones addressed.
        numeric->setStatistics(*resultField->getContinuousStatistics());
        if (freshStatistics && numeric->getContinuousStatistics() != nullptr) {
            numeric->getContinuousStatistics()->resetAll();
        }
    }
    return 0;
}

// Works in three passes: the model's discrete fields, its continuous fields, then the
// application's own fields. The lists handed back hold the application's field objects, not
// copies, in the model's order. Carried and rejected fields are left out, so a position there need
// not be the model's index: with indicators 0, -1, 0 and all fields accepted, the third model
// field stands at position 1.
short ZYRDBasicDescrStatsResult::checkFieldsForApplication(
    const ZYRArray<ZYRField*>* fields, ZYRArray<ZYRField*>*& discreteOut,
    ZYRArray<ZYRNumericField*>*& continuousOut, int takeStatistics, int freshStatistics) {
    // Cleared before the first return, so the caller gets null lists for an unbound result. A list
    // also stays null when the model has no field of that sort, but is present and possibly empty
    // otherwise.
    discreteOut = nullptr;
    continuousOut = nullptr;
    if (!ivInitialized) {
        return ZYRMsg::exception(-2, 0, 2116, text(pivName), "");
    }
    long d = numberOfDiscreteFields();
    long c = numberOfContinuousFields();
    if (d > 0) {
        discreteOut = new ZYRArray<ZYRField*>(nullptr, d);
    }
    if (c > 0) {
        continuousOut = new ZYRArray<ZYRNumericField*>(nullptr, c);
    }
    // Without indicators every field counts as an input.
    if (pivDiscrFieldIndicators == nullptr) {
        pivDiscrFieldIndicators = new ZYRArray<long>(d, 2);
    }
    if (pivContFieldIndicators == nullptr) {
        pivContFieldIndicators = new ZYRArray<long>(c, 2);
    }

    short overall = 0;
    for (long k = 0; k < d; ++k) {
        const ZYRField* resultField = pivDiscrFields->get(k);
        // A carried field is not needed to apply the model, so its absence from the application is
        // no error.
        if (pivDiscrFieldIndicators->get(k) < 0) {
            continue;
        }
        long i = findFirstIndexOfField(fields, resultField->getName());
        if (i < 0) {
            // A missing input replaces whatever code was collected so far, and the loop goes on,
            // so that every missing input is reported in one run.
            overall = ZYRMsg::exception(-2, 2, 2120, text(resultField->getName()));
            continue;
        }
        ZYRField* field = fields->get(i);
        short rc = checkTypeAndSetDiscrStats(field, resultField, takeStatistics, freshStatistics);
        combine(overall, rc);
        // A field that only drew a warning is still handed back; an error keeps it out of the
        // list.
        if (rc >= 0) {
            discreteOut->addAsLast(field);
        }
    }
    for (long k = 0; k < c; ++k) {
        const ZYRNumericField* resultField = pivContFields->get(k);
        if (pivContFieldIndicators->get(k) < 0) {
            continue;
        }
        long i = findFirstIndexOfField(fields, resultField->getName());
        if (i < 0) {
            overall = ZYRMsg::exception(-2, 2, 2120, text(resultField->getName()));
            continue;
        }
        ZYRField* field = fields->get(i);
        short rc = checkTypeAndSetContStats(field, resultField, takeStatistics, freshStatistics);
        combine(overall, rc);
        if (rc >= 0) {
            continuousOut->addAsLast(field->castNumeric());
        }
    }

    // This pass looks from the application's side for fields the model has no use for. Each is
    // reported, but its code is returned only if nothing was collected before, so it cannot cover
    // a missing input or a wrong kind.
    for (long k = 0; k < countOf(fields); ++k) {
        const ZYRField* field = fields->get(k);
        if (field == nullptr) {
            continue;
        }
        const char* name = field->getName();
        short rc = 0;
        long di = findFirstIndexOfField(pivDiscrFields, name);
        long ci = findFirstIndexOfField(pivContFields, name);
        // The search gives the first field of a name, so a later one of the same name finds a
        // smaller index than its own. For the names X, Y, X the field at 2 finds 0 and gets 2216,
        // while the field at 0 finds itself.
        if (findFirstIndexOfField(fields, name) != k) {
            rc = ZYRMsg::exception(1, 2, 2216, text(name));
        } else if ((di >= 0 && pivDiscrFieldIndicators->get(di) >= 0) ||
                   (ci >= 0 && pivContFieldIndicators->get(ci) >= 0)) {
            rc = 0;
        } else if (di >= 0 || ci >= 0) {
            rc = ZYRMsg::exception(1, 8, 2119, text(name));
        } else {
            rc = ZYRMsg::exception(1, 8, 2118, text(name), text(pivName));
        }
        if (overall == 0) {
            overall = rc;
        }
    }
    return overall;
}

// Goes through the given fields only, so model fields that are absent from the list are not
// reported, and indicators play no part. Kinds are checked and statistics taken over as they are,
// without a reset. Every field is tried even after an error, and the last error is returned;
// warnings are dropped.
short ZYRDBasicDescrStatsResult::checkFieldsForStatistic(const ZYRArray<ZYRField*>* fields) const {
    short last = 0;
    for (long k = 0; k < countOf(fields); ++k) {
        ZYRField* field = fields->get(k);
        if (field == nullptr) {
            continue;
        }
        short rc = 0;
        long di = findFirstIndexOfField(pivDiscrFields, field->getName());
        long ci = findFirstIndexOfField(pivContFields, field->getName());
        if (di >= 0) {
            rc = checkTypeAndSetDiscrStats(field, pivDiscrFields->get(di), 1, 0);
        } else if (ci >= 0) {
            rc = checkTypeAndSetContStats(field, pivContFields->get(ci), 1, 0);
        } else {
            rc = ZYRMsg::exception(-2, 8, 2118, text(field->getName()), text(pivName));
        }
        if (rc < 0) {
            last = rc;
        }
    }
    return last;
}

short ZYRDBasicDescrStatsResult::checkPredictedField(ZYRField* field, int takeStatistics,
                                                     int freshStatistics) {
    // A null field leads to a null name, which neither search finds, so the call ends in 2125
    // without touching the field.
    const char* name = field != nullptr ? field->getName() : nullptr;
    // Only -2 and -4 mark a predicted field. Other carried fields, inputs and lists without
    // indicators are refused with 2125, even if the name is known.
    auto predicted = [](const ZYRArray<long>* indicators, long k) {
        return indicators != nullptr && (indicators->get(k) == -2 || indicators->get(k) == -4);
    };
    long di = findFirstIndexOfField(pivDiscrFields, name);
    if (di >= 0 && predicted(pivDiscrFieldIndicators, di)) {
        return checkTypeAndSetDiscrStats(field, pivDiscrFields->get(di), takeStatistics,
                                         freshStatistics);
    }
    long ci = findFirstIndexOfField(pivContFields, name);
    if (ci >= 0 && predicted(pivContFieldIndicators, ci)) {
        return checkTypeAndSetContStats(field, pivContFields->get(ci), takeStatistics,
                                        freshStatistics);
    }
    return ZYRMsg::exception(-2, 8, 2125, text(name));
}

// --- Statistical tests ---------------------------------------------------

void ZYRDBasicDescrStatsResult::initFTestChiSquareVars() {
    // Each count is taken only while it is still negative, the mark for "not yet determined", and
    // then kept. The test iterations number the fields by these counts, so they must stay fixed
    // while an iteration runs.
    if (ivNumberOfContFields < 0) {
        ivNumberOfContFields = numberOfContinuousFields();
    }
    if (ivNumberOfDiscrFields < 0) {
        ivNumberOfDiscrFields = numberOfDiscreteFields();
    }
    if (ivNumberOfPartitions < 0) {
        ivNumberOfPartitions = numberOfPartitions();
    }
}

// Maps one running number over both lists: continuous fields first, discrete fields after them.
// With 2 continuous and 3 discrete fields, 1 is the second continuous field and 3 the second
// discrete one. The counts must have been set by initFTestChiSquareVars before.
const ZYRField* ZYRDBasicDescrStatsResult::testField(long index) const {
    if (index < 0) {
        return nullptr;
    }
    if (index < ivNumberOfContFields) {
        return pivContFields != nullptr ? pivContFields->get(index) : nullptr;
    }
    return pivDiscrFields != nullptr ? pivDiscrFields->get(index - ivNumberOfContFields) : nullptr;
}

int ZYRDBasicDescrStatsResult::isNumericTestField(long index) const {
    // Everything in the continuous list is numeric, so only its presence matters; discrete fields
    // are judged by their kind. A negative index gives 0.
    if (index < ivNumberOfContFields) {
        return testField(index) != nullptr ? 1 : 0;
    }
    const ZYRField* f = testField(index);
    return (f != nullptr && isNumericKind(f->getFieldType())) ? 1 : 0;
}

int ZYRDBasicDescrStatsResult::numberOfChiSquareResults() {
    initFTestChiSquareVars();
    // A comparison of partitions needs at least two of them. Otherwise there is one result per
    // field, including fields whose test may return an error code.
    if (ivNumberOfPartitions < 2) {
        return 0;
    }
    return static_cast<int>(ivNumberOfContFields + ivNumberOfDiscrFields);
}

// Builds a contingency table with one row per partition and one column per value or bucket of the
// field, and lets the result object compute the test from it. Columns are labelled from the
// field's own statistics, counts come from the partitions.
short ZYRDBasicDescrStatsResult::chiSquareOfField(const char* fieldName,
                                                  ZYRDChiSquareResult& result) {
    if (fieldName == nullptr) {
        return ZYRMsg::exception(-2, 8, 2170);
    }
    const ZYRNumericField* continuous = nullptr;
    const ZYRField* discrete = nullptr;
    long ci = findFirstIndexOfField(pivContFields, fieldName);
    long di = -1;
    if (ci >= 0) {
        continuous = pivContFields->get(ci);
    } else {
        di = findFirstIndexOfField(pivDiscrFields, fieldName);
        if (di < 0) {
            return ZYRMsg::exception(-2, 8, 2118, fieldName, text(pivName));
        }
        discrete = pivDiscrFields->get(di);
    }
    // Cleared only once the field is found, so an unknown name leaves the caller's previous result
    // as it was.
    result.reinit();
    result.setFieldName(fieldName);
    if (pivChiSquareRows == nullptr) {
        pivChiSquareRows = new ZYRArray<ZYRArray<long>*>(nullptr, 2);
    }

    long partitions = numberOfPartitions();
    if (continuous != nullptr) {
        const ZYRContinuousStatistics* own = continuous->getContinuousStatistics();
        long m = 0;
        if (own != nullptr && own->getFrequencies() != nullptr &&
            own->getFrequencies()->numberOfElements() > 0) {
            // The external bucket numbers run from 0 to the number of buckets plus 1, hence two
            // more columns than buckets: 5 buckets give 7 columns, 0 to 6.
            m = own->getNumberOfBuckets() + 2;
        }
        for (long j = 0; j < m; ++j) {
            char* label = nullptr;
            if (own->getBucketLimitsAsString(j, label)) {
                result.setOccuringValue(j, label, m);
            } else {
                // A bucket without a label is still entered, so the columns keep their numbers and
                // match the counts in the rows.
                result.setOccuringValue(j, nullptr, m);
            }
        }
        for (long p = 0; p < partitions; ++p) {
            const ZYRDBasicPartition* partition = pivPartitions->get(p);
            const ZYRContinuousStatistics* s =
                partition != nullptr ? partition->getContinuousStatistics(ci) : nullptr;
            // A partition without counts for this field gets no row. The others keep their own
            // numbers: if partition 1 of 3 is empty, rows 0 and 2 are set, and the total passed
            // along is still 3.
            if (s == nullptr || s->getSumOfFrequencies(0) <= 0 || s->getFrequencies() == nullptr ||
                s->getFrequencies()->numberOfElements() == 0) {
                continue;
            }
            // Counts by external bucket number: the internal array is ordered
            // by position where a bucket index is in use.
            auto* row = new ZYRArray<long>(0, m);
            for (long j = 0; j < m; ++j) {
                row->addAsLast(s->getFrequency(j));
            }
            // The row is kept in this list as well as passed on, because the test result only
            // refers to it. Freeing it after the test would leave that result with a dangling
            // pointer.
            pivChiSquareRows->addAsLast(row);
            const char* name = partition->getName();
            // A partition without a name is labelled with its number. The temporary string lives
            // until the end of the statement, so its text must be taken within this same call and
            // not kept in a pointer for later.
            result.setRowOfContingencyTable(
                p, row, zyrNewStr(name != nullptr ? name : std::to_string(p).c_str()), partitions);
        }
    } else {
        const ZYRDiscreteStatistics* own = discrete->getDiscreteStatistics();
        if (own != nullptr && own->getFrequencies() != nullptr &&
            own->getFrequencies()->numberOfElements() > 0) {
            result.setOccuringValues(discrete->getAllStringValues());
        }
        for (long p = 0; p < partitions; ++p) {
            const ZYRDBasicPartition* partition = pivPartitions->get(p);
            const ZYRDiscreteStatistics* s =
                partition != nullptr ? partition->getDiscreteStatistics(di) : nullptr;
            if (s == nullptr || s->getSumOfFrequencies() <= 0 || s->getFrequencies() == nullptr ||
                s->getFrequencies()->numberOfElements() == 0) {
                continue;
            }
            const char* name = partition->getName();
            // No row is built for a discrete field: the partition's own frequency array goes into
            // the table, so the partition statistics have to outlive the use of the test result.
            result.setRowOfContingencyTable(
                p, s->getFrequencies(),
                zyrNewStr(name != nullptr ? name : std::to_string(p).c_str()), partitions);
        }
    }
    return result.computeChiSquareTest(text(pivName));
}

int ZYRDBasicDescrStatsResult::getFirstChiSquareResult(short& rc, ZYRDChiSquareResult& result) {
    initFTestChiSquareVars();
    // Set one before the first field, because getNextChiSquareResult advances before it reads.
    ivChiSquareField = -1;
    if (ivNumberOfPartitions < 2) {
        return 0;
    }
    return getNextChiSquareResult(rc, result);
}

// The return value tells whether there was a field to test, rc how the test went. A caller can
// therefore go on to the next field after an error; at the end of the iteration rc is left
// untouched. Before the counts are set the number of partitions is -1, and the call gives 0.
int ZYRDBasicDescrStatsResult::getNextChiSquareResult(short& rc, ZYRDChiSquareResult& result) {
    if (ivNumberOfPartitions < 2) {
        return 0;
    }
    ++ivChiSquareField;
    if (ivChiSquareField >= ivNumberOfContFields + ivNumberOfDiscrFields) {
        return 0;
    }
    const ZYRField* field = testField(ivChiSquareField);
    rc = chiSquareOfField(field != nullptr ? field->getName() : nullptr, result);
    return 1;
}

// Tests one field by name without moving the iteration, so it can be called between
// getFirstChiSquareResult and getNextChiSquareResult.
short ZYRDBasicDescrStatsResult::chiSquareTest(const char* fieldName, ZYRDChiSquareResult& result) {
    return chiSquareOfField(fieldName, result);
}

int ZYRDBasicDescrStatsResult::numberOfFTestResults() {
    initFTestChiSquareVars();
    long n = ivNumberOfContFields;
    for (long k = 0; k < ivNumberOfDiscrFields; ++k) {
        const ZYRField* f = pivDiscrFields->get(k);
        if (f != nullptr && isNumericKind(f->getFieldType())) {
            ++n;
        }
    }
    // Number of unordered pairs of numeric fields. With 2 continuous, 1 discrete numeric and 1
    // categorical field, n is 3 and there are 3 pairs.
    return static_cast<int>(n * (n - 1) / 2);
}

// Steps to the next pair of numeric fields with first below second, in the numbering of testField.
// With fields 0 and 1 continuous, 2 categorical and 3 discrete numeric, the pairs are (0,1), (0,3)
// and (1,3), as many as numberOfFTestResults counts. The position is shared with
// getNextFTestResult, so mixing the two calls skips pairs for either.
int ZYRDBasicDescrStatsResult::getNextFTestFields(const char*& first, const char*& second) {
    if (ivNumberOfContFields < 0 || ivNumberOfDiscrFields < 0) {
        return 0;
    }
    long n = ivNumberOfContFields + ivNumberOfDiscrFields;
    // Reached with the start values from getFirstFTestResult, where first goes from -1 to 0, and
    // again on calls after the last pair, which then give 0 once more.
    if (ivFTestSecond >= n) {
        ++ivFTestFirst;
        ivFTestSecond = ivFTestFirst;
    }
    for (;;) {
        while (ivFTestFirst < n && !isNumericTestField(ivFTestFirst)) {
            ++ivFTestFirst;
            ivFTestSecond = ivFTestFirst;
        }
        if (ivFTestFirst >= n) {
            return 0;
        }
        // Starting one past the current second, or past first when first has just moved, keeps a
        // field from being paired with itself and a pair from coming back in reverse.
        ++ivFTestSecond;
        while (ivFTestSecond < n && !isNumericTestField(ivFTestSecond)) {
            ++ivFTestSecond;
        }
        if (ivFTestSecond < n) {
            // Both look-ups give a field here, since isNumericTestField accepts only an index
            // whose field exists. The names still belong to the fields.
            first = testField(ivFTestFirst)->getName();
            second = testField(ivFTestSecond)->getName();
            return 1;
        }
        // No partner is left for this first field, so the next one starts over with the fields
        // behind it.
        ++ivFTestFirst;
        ivFTestSecond = ivFTestFirst;
    }
}

// Compares the variances of two fields, each taken from the field's own statistics; the partitions
// do not enter. The result is cleared before the names are checked, so after an error it holds no
// earlier test.
short ZYRDBasicDescrStatsResult::fTestOfFields(const char* first, const char* second,
                                               ZYRDFTestResult& result) {
    result.reinit();
    if (first == nullptr || second == nullptr) {
        return ZYRMsg::exception(-2, 8, 2170);
    }
    // Continuous fields win over discrete ones of the same name. A discrete field must also be of
    // a numeric kind, so the name of a categorical field ends in 2171 like an unknown one.
    auto numericField = [this](const char* name) -> const ZYRNumericField* {
        long k = findFirstIndexOfField(pivContFields, name);
        if (k >= 0) {
            return pivContFields->get(k);
        }
        for (long j = 0; j < numberOfDiscreteFields(); ++j) {
            const ZYRField* f = pivDiscrFields->get(j);
            if (f != nullptr && isNumericKind(f->getFieldType()) && sameName(f->getName(), name)) {
                return f->castNumeric();
            }
        }
        return nullptr;
    };
    const ZYRNumericField* numerator = numericField(first);
    if (numerator == nullptr) {
        return ZYRMsg::exception(-2, 8, 2171, first, text(pivName));
    }
    const ZYRNumericField* denominator = numericField(second);
    if (denominator == nullptr) {
        return ZYRMsg::exception(-2, 8, 2171, second, text(pivName));
    }
    result.setNumFieldName(1, first);
    result.setNumFieldName(2, second);
    double mean = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // Only count and variance go into the test. Mean, minimum and maximum are required by the call
    // and simply overwritten by the second one.
    numerator->numericStats(result.ivNumCount, mean, result.ivNumVariance, minimum, maximum);
    denominator->numericStats(result.ivDenCount, mean, result.ivDenVariance, minimum, maximum);
    return result.computeFTest();
}

int ZYRDBasicDescrStatsResult::getFirstFTestResult(short& rc, ZYRDFTestResult& result) {
    initFTestChiSquareVars();
    // These values make getNextFTestFields move on at once to field 0 and look for its first
    // partner.
    ivFTestFirst = -1;
    ivFTestSecond = ivNumberOfContFields + ivNumberOfDiscrFields;
    return getNextFTestResult(rc, result);
}

// As in the chi-square iteration, 1 means that a pair was tested, even if rc holds an error, and 0
// that no pair is left, with rc unchanged.
int ZYRDBasicDescrStatsResult::getNextFTestResult(short& rc, ZYRDFTestResult& result) {
    const char* first = nullptr;
    const char* second = nullptr;
    if (!getNextFTestFields(first, second)) {
        return 0;
    }
    rc = fTestOfFields(first, second, result);
    return 1;
}

// Tests a pair by name and leaves the position of the pair iteration alone. The first name
// supplies the numerator, the second the denominator.
short ZYRDBasicDescrStatsResult::fTest(const char* first, const char* second,
                                       ZYRDFTestResult& result) {
    return fTestOfFields(first, second, result);
}
