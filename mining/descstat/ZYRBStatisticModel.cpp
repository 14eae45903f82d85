// ZYRBStatisticModel: state, configuration (initialize) and the input
// chain, the plain statistics pass (doPass, also the clustering pre-pass),
// the pass without statistics, the end-of-input check and progress.
#include "mining/descstat/ZYRBStatisticModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRInSortFilter.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/results/ZYRDDataSample.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPartition.h"
#include "kernel/stats/ZYRFieldsStatistics.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

// Configures a statistics run and drives its plain passes over the input records. initialize
// copies the parameters, refuses unusable combinations and stacks sample, statistics and sort
// filters on the data source; this chain must stand before a pass begins. A pass pulls records
// through the top filter, counts them, reports progress and lets checkState judge how the input
// ended. In the parallel build the tasks then agree on one status and merge their field
// statistics. All of this works on class-level state, which reset takes down again.
ZYRDataSourceInput* ZYRBStatisticModel::pivDataSourceInput = nullptr;
// Moves up while initialize builds the chain: first the data source itself, then whichever filter
// was added last. The passes read from here, so they need not know which filters exist.
ZYRDataInput* ZYRBStatisticModel::pivDataInput = nullptr;
ZYRInStatisticsFilter* ZYRBStatisticModel::pivStatFilter = nullptr;
ZYRInSampleFilter* ZYRBStatisticModel::pivSampleFilter = nullptr;
ZYRInSortFilter* ZYRBStatisticModel::pivSortFilter = nullptr;
ZYROutputCursor* ZYRBStatisticModel::pivOutputCursor = nullptr;
const char* ZYRBStatisticModel::pivMiningSettings = nullptr;
const char* ZYRBStatisticModel::pivSettingsName = nullptr;
const char* ZYRBStatisticModel::pivResultFileName = nullptr;
ZYRDDescrStatsQuantResult* ZYRBStatisticModel::pivResult = nullptr;
ZYRDDataSample* ZYRBStatisticModel::pivSampleResult = nullptr;
ZYRArray<char*>* ZYRBStatisticModel::pivOutputFldNames = nullptr;
ZYRArray<char*>* ZYRBStatisticModel::pivStatFldNames = nullptr;
ZYRArray<char*>* ZYRBStatisticModel::pivSampleFldNames = nullptr;
ZYRArray<char*>* ZYRBStatisticModel::pivQuantFldNames = nullptr;
const char* ZYRBStatisticModel::pivSplitFldName = nullptr;
ZYRArray<ZYRField*>* ZYRBStatisticModel::pivOutputFields = nullptr;
ZYRArray<ZYRField*>* ZYRBStatisticModel::pivSampleFields = nullptr;
ZYRArray<ZYRField*>* ZYRBStatisticModel::pivDiscFields = nullptr;
ZYRArray<ZYRNumericField*>* ZYRBStatisticModel::pivContFields = nullptr;
ZYRArray<ZYRNumericField*>* ZYRBStatisticModel::pivQuantFields = nullptr;
ZYRField* ZYRBStatisticModel::pivSplitField = nullptr;
ZYRArray<long>* ZYRBStatisticModel::pivContInd = nullptr;
ZYRArray<long>* ZYRBStatisticModel::pivDiscInd = nullptr;
// Null unless initialize found both a split field and statistics fields; doPrepass and printResult
// take a non-null list as the sign that partitions are wanted.
ZYRArray<ZYRDPartition*>* ZYRBStatisticModel::pivSegments = nullptr;
ZYRArray<double>* ZYRBStatisticModel::pivQuantLimits = nullptr;
std::vector<std::vector<double>> ZYRBStatisticModel::pivHighValues;
std::vector<std::vector<double>> ZYRBStatisticModel::pivLowValues;
// One flag per quantile field, set to 1 by the first valid value. printResult gives no quantiles
// for a field whose flag is still 0.
std::vector<int> ZYRBStatisticModel::pivValidValues;
const char* ZYRBStatisticModel::pivOptions = nullptr;
long ZYRBStatisticModel::ivSampleSize = 0;
long ZYRBStatisticModel::ivSampleType = 1;
long ZYRBStatisticModel::ivComplement = 0;
long ZYRBStatisticModel::ivNumExtrValues = 0;
long ZYRBStatisticModel::ivSeed = 0;
int ZYRBStatisticModel::ivLastStatPass = 0;
long ZYRBStatisticModel::ivRecNumber = 0;
int ZYRBStatisticModel::ivStat = 0;
int ZYRBStatisticModel::ivSampl = 0;
int ZYRBStatisticModel::ivQuant = 0;
int ZYRBStatisticModel::ivOutput = 0;
int ZYRBStatisticModel::ivIsMaster = 0;
int ZYRBStatisticModel::ivTaskId = 0;
int ZYRBStatisticModel::ivMasterTaskId = 0;
int ZYRBStatisticModel::ivNumSlaves = 0;
long ZYRBStatisticModel::ivTotalNumRecords = 0;
long ZYRBStatisticModel::ivTotalRecordsAllNodes = 0;
double ZYRBStatisticModel::ivProgress = 0.0;
// Stays 1 until doPrepass has completed once. keepExtremeValues works only while it is 1, so a
// further pass over the same records does not enter their values a second time.
int ZYRBStatisticModel::ivFirstCall = 1;

namespace {

// Message numbers for ZYRMsg::exception. 7605 to 7608 have no constant because initialize computes
// them from the requested combination.
constexpr long cvInputError = 7600;
constexpr long cvInputClosed = 7601;
constexpr long cvNothingRequested = 7603;
constexpr long cvExploreWithoutSample = 7604;
constexpr long cvQuantLimit = 7610;
constexpr long cvOutputWithoutCursor = 7611;
constexpr long cvParallelRefusal = 7612;
constexpr long cvNegativeExtremes = 7613;
constexpr long cvNoRecord = 7614;
constexpr long cvFigureUnderflow = 7616;

// A list of the same texts (the parameter classes keep owning them).
ZYRArray<char*>* copyNames(const ZYRArray<char*>* names) {
    // A list comes back even for null input, so initialize can dereference its name lists without
    // a test. Null entries are dropped, which eliminateDuplicateFields relies on when it hands the
    // names to strcmp.
    auto* copy = new ZYRArray<char*>(nullptr, 5);
    if (names != nullptr) {
        for (long i = 0; i < names->numberOfElements(); ++i) {
            if (names->get(i) != nullptr) {
                copy->addAsLast(names->get(i));
            }
        }
    }
    return copy;
}

int hasElements(const ZYRArray<char*>* names) {
    return names != nullptr && names->numberOfElements() > 0 ? 1 : 0;
}

} // namespace

// Works in place and compares each name with those before it, so the first occurrence stays. The
// cost grows with the square of the list length.
void eliminateDuplicateFields(ZYRArray<char*>* names) {
    if (names == nullptr) {
        return;
    }
    for (long i = 1; i < names->numberOfElements();) {
        bool seen = false;
        for (long j = 0; j < i && !seen; ++j) {
            seen = std::strcmp(names->get(i), names->get(j)) == 0;
        }
        if (seen) {
            // i stays put after a removal because the next name has moved into this position. With
            // A, B, A, C the second A goes at i = 2, and C, now at 2, is tested next.
            names->removeAtPosition(i);
        } else {
            ++i;
        }
    }
}

// The steps build on each other: the request flags decide which field lists are fetched, and the
// lists feed the filters. The first refusal returns a negative status and leaves what was set so
// far for reset to free. Filters of an earlier run are not freed here, so a second run needs reset
// in between.
short ZYRBStatisticModel::initialize() {
    using P = ZYRDescQuantSampleParameters;
    // 1. What the parameter file gave.
    pivOutputCursor = P::pcvOutputCursor;
    pivSettingsName = P::pcvSettingsName;
    pivMiningSettings = P::pcvMiningSettings;
    pivResultFileName = P::pcvResultFile;
    pivResult = P::pcvResult;
    delete pivOutputFldNames;
    pivOutputFldNames = copyNames(P::pcvOutputFields);
    delete pivStatFldNames;
    pivStatFldNames = copyNames(P::pcvStatsFields);
    delete pivSampleFldNames;
    pivSampleFldNames = copyNames(P::pcvSampleFields);
    delete pivQuantFldNames;
    pivQuantFldNames = copyNames(P::pcvQuantileFields);
    pivSplitFldName = P::pcvBivarStatField;
    ivSampleSize = P::cvSampleSize;
    ivSampleType = P::cvSampleType;
    ivComplement = P::cvComplementOfSample;
    pivQuantLimits = P::pcvQuantileLimits;
    ivNumExtrValues = P::cvNbExtremeValues;
    pivOptions = P::pcvOptions;
    pivDataSourceInput = P::pcvDataSourceInput;
    pivDataInput = pivDataSourceInput;
    if (pivDataSourceInput == nullptr) {
        return ZYRMsg::exception(-2, 2, cvInputError);
    }
    pivDataSourceInput->allValuesAreValid(0);

    // 2. What is requested; explore mode samples the statistics fields.
    const int exploreOption =
        pivOptions != nullptr && std::strstr(pivOptions, "-explore") != nullptr;
    const int explore = ivSampleType == 12 || exploreOption;
    ivStat = hasElements(pivStatFldNames);
    ivSampl = hasElements(pivSampleFldNames);
    // Explore mode with only sample fields gets its statistics fields from them. This has to
    // happen before the combination check in step 4, which reads ivStat.
    if (ivSampl && explore && !ivStat) {
        delete pivStatFldNames;
        pivStatFldNames = copyNames(pivSampleFldNames);
        ivStat = 1;
    }
    ivQuant = hasElements(pivQuantFldNames);
    ivOutput = hasElements(pivOutputFldNames);

    // 3. The parallel build offers neither sampling nor quantiles.
    if (ZYRDMPI::isParallelBuild()) {
        if (ivSampl || ivQuant || exploreOption) {
            return ZYRMsg::exception(-2, 2, cvParallelRefusal);
        }
    } else if (!ivSampl && exploreOption) {
        // This message does not end the run: the statistics fields become the sample fields and
        // the type becomes 12, so step 11 draws a random sample of 5000.
        ZYRMsg::exception(1, 2, cvExploreWithoutSample);
        delete pivSampleFldNames;
        pivSampleFldNames = copyNames(pivStatFldNames);
        ivSampleType = 12;
        ivSampl = 1;
    }

    // 4. The combination.
    short rc = 0;
    if (!ivStat) {
        long number = 0;
        if (!ivQuant && !ivSampl && !ivOutput) {
            number = cvNothingRequested;
        } else if (ivQuant) {
            // Quantiles are refused without statistics fields, and the number tells what else was
            // asked for: 7605 for quantiles alone, 7606 with output, 7607 with a sample, 7608 with
            // both (7605 + 1 + 2). A sample or output without quantiles passes.
            number = 7605 + (ivOutput ? 1 : 0) + (ivSampl ? 2 : 0);
        }
        if (number != 0) {
            rc = ZYRMsg::exception(-2, 2, number);
        }
    }
    if (rc < 0) {
        return rc;
    }
    // 5.
    if (ivNumExtrValues < 0) {
        return ZYRMsg::exception(-2, 2, cvNegativeExtremes);
    }
    // 6. Output.
    if (ivOutput) {
        eliminateDuplicateFields(pivOutputFldNames);
        delete pivOutputFields;
        pivOutputFields = pivDataInput->getFields(*pivOutputFldNames);
        if (pivOutputCursor == nullptr) {
            return ZYRMsg::exception(-2, 2, cvOutputWithoutCursor);
        }
    }
    // 7. Statistics, the split field among them.
    if (ivStat) {
        if (pivSplitFldName != nullptr) {
            // The split field needs statistics of its own, for instance the buckets that doPrepass
            // uses as keys. If it was already named, the next call drops the added copy: A, B
            // split by A becomes A, B, A and then A, B again.
            pivStatFldNames->addAsLast(const_cast<char*>(pivSplitFldName));
        }
        eliminateDuplicateFields(pivStatFldNames);
        // Must run before step 10, so that the fields come from the data source; doPrepass fetches
        // them again through the finished chain.
        retrieveFields();
    }
    // 8. Sampling.
    if (ivSampl) {
        eliminateDuplicateFields(pivSampleFldNames);
        delete pivSampleFields;
        pivSampleFields = pivDataInput->getFields(*pivSampleFldNames);
    }
    // 9. Quantiles.
    if (ivQuant) {
        eliminateDuplicateFields(pivQuantFldNames);
        delete pivQuantFields;
        pivQuantFields = pivDataInput->getNumericFields(*pivQuantFldNames);
        for (long i = 0; pivQuantLimits != nullptr && i < pivQuantLimits->numberOfElements(); ++i) {
            double limit = pivQuantLimits->get(i);
            // Written as a negated range test so that NaN is refused too. 0 and 100 themselves are
            // allowed. A huge limit printed with %f can need more than 300 characters; snprintf
            // cuts it to the 63 that fit.
            if (!(limit >= 0.0 && limit <= 100.0)) {
                char text[64];
                std::snprintf(text, sizeof text, "%f", limit);
                return ZYRMsg::exception(-2, 2, cvQuantLimit, text);
            }
        }
    }

    // 10. The filter chain, each filter on top of the one before.
    if (explore && ivSampl) {
        // In explore mode the sample filter lies below the others, so statistics and quantiles are
        // computed from the sampled records alone. In the other modes it is added last, on top,
        // and the filters below work on the whole input.
        pivSampleFilter = new ZYRInSampleFilter(pivDataInput);
        pivDataInput = pivSampleFilter;
    }
    if (ivStat) {
        pivStatFilter = new ZYRInStatisticsFilter(pivDataInput);
        pivStatFilter->setWithStatistics(pivStatFldNames);
        pivDataInput = pivStatFilter;
    }
    if (ivQuant) {
        pivSortFilter = new ZYRInSortFilter(pivDataInput);
        pivSortFilter->setSortValueFields(pivQuantFields);
        pivDataInput = pivSortFilter;
    }
    if (ivSampl && !explore) {
        pivSampleFilter = new ZYRInSampleFilter(pivDataInput);
        pivDataInput = pivSampleFilter;
        std::cout << "Mdl::initialise sampFilter created\n";
    }

    // 11. The sample rule.
    if (pivSampleFilter != nullptr) {
        short src = 0;
        // -1 means that no seed is set; it stays so for the types that draw nothing at random.
        long seed = -1;
        switch (ivSampleType) {
        case 1:
            src = pivSampleFilter->setSampleFirstN(ivSampleSize);
            break;
        case 2:
            src = pivSampleFilter->setSampleLastN(ivSampleSize);
            break;
        case 3:
            // The one configured size serves both ends: 100 asks for the first 100 and the last
            // 100 records.
            src = pivSampleFilter->setSampleFirstMLastN(ivSampleSize, ivSampleSize);
            break;
        case 4:
            src = pivSampleFilter->setSampleEveryNth(ivSampleSize);
            break;
        case 5:
        case 6:
            src = pivSampleFilter->setSamplePercent(static_cast<float>(ivSampleSize));
            break;
        case 7:
        case 8:
            src = pivSampleFilter->setSampleRandomNth(ivSampleSize);
            break;
        case 9:
        case 10:
            src = pivSampleFilter->setSampleRandomSize(ivSampleSize);
            break;
        case 11:
            // Types 11 and 12 have fixed sizes and ignore ivSampleSize.
            src = pivSampleFilter->setSampleFirstN(1000);
            break;
        case 12:
            src = pivSampleFilter->setSampleRandomSize(5000);
            break;
        default:
            break;
        }
        // The random rules come in pairs that differ only in the seed. Types 5, 7 and 9 use ivSeed
        // and repeat their choice from run to run, as does 12; types 6, 8 and 10 take a seed from
        // the clock.
        if (ivSampleType == 5 || ivSampleType == 7 || ivSampleType == 9 || ivSampleType == 12) {
            seed = ivSeed;
        } else if (ivSampleType == 6 || ivSampleType == 8 || ivSampleType == 10) {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            seed = std::rand();
        }
        if (src >= 0 && seed >= 0) {
            pivSampleFilter->setRandomReproducible(seed);
        }
        if ((ivStat || ivQuant) && !explore) {
            // Statistics and quantiles need the whole input although only some records belong to
            // the sample. doPrepass therefore asks recordIsInSample for each record instead of
            // expecting sampled records only.
            pivSampleFilter->getAll(1);
        }
        pivSampleFilter->setComplementBehavior(static_cast<int>(ivComplement));
        short drc = 0;
        delete pivSampleResult;
        // The constructor reports its status through drc. The sample gets its fields later, when a
        // pass calls initialize on it.
        pivSampleResult = new ZYRDDataSample(drc, pivSettingsName, pivResultFileName);
        if (drc < 0) {
            return drc;
        }
    }

    // 12. The extreme-value lists.
    long nQuant = pivQuantFields != nullptr ? pivQuantFields->numberOfElements() : 0;
    // One empty list per quantile field, at the same position as in pivQuantFields.
    // insertExtremeValue and keepExtremeValues index these vectors without a range check, so the
    // sizes must match.
    pivHighValues.assign(static_cast<size_t>(nQuant), {});
    pivLowValues.assign(static_cast<size_t>(nQuant), {});
    pivValidValues.assign(static_cast<size_t>(nQuant), 0);

    // 13.
    ivLastStatPass = pivStatFilter != nullptr ? pivStatFilter->completeStatsInNextPass() : 1;
    if (pivSplitFldName != nullptr && ivStat) {
        delete pivSegments;
        pivSegments = new ZYRArray<ZYRDPartition*>(nullptr, 5);
    }
    return 0;
}

// Deletes the old lists before it asks pivDataInput for new ones, so pointers to the earlier lists
// are invalid afterwards. pivSplitField is cleared first and is left null when no split field is
// named.
short ZYRBStatisticModel::retrieveFields() {
    delete pivDiscFields;
    delete pivContFields;
    pivDiscFields = pivDataInput->getDiscreteFields(*pivStatFldNames);
    pivContFields = pivDataInput->getContinuousFields(*pivStatFldNames);
    pivSplitField = nullptr;
    if (pivSplitFldName != nullptr) {
        pivDataInput->getField(pivSplitFldName, pivSplitField);
    }
    return 0;
}

void ZYRBStatisticModel::handleProgressIndication() {
    if ((!ZYRDMPI::isParallelBuild() || ivIsMaster) && ivTotalNumRecords != 0) {
        double fraction = static_cast<double>(ivRecNumber) / static_cast<double>(ivTotalNumRecords);
        if (fraction - ivProgress > 0.01) {
            ivProgress = fraction;
            ZYRMsg::updateStatusProgress(fraction);
        }
    }
}

// Judges how the record loop ended. It must be called after the loop, since it takes ivRecNumber
// as the final count. In the parallel build it is collective: every task has to reach it, whatever
// its own status, or the others wait.
short ZYRBStatisticModel::checkState() {
    pivDataInput->getState();
    long state = pivDataInput->getState();
    short rc = 0;
    if (state == 2) {
        rc = ZYRMsg::exception(-2, 2, cvInputError);
    } else if (state == 3) {
        rc = ZYRMsg::exception(-2, 2, cvInputClosed);
    }
    if (!ZYRDMPI::isParallelBuild()) {
        // A single process is all nodes at once, so its own count is the total. No record at all
        // is an error, but an input failure found before keeps its own message.
        ivTotalRecordsAllNodes = ivRecNumber;
        if (rc == 0 && ivRecNumber == 0) {
            rc = ZYRMsg::exception(-2, 2, cvNoRecord);
        }
        return rc;
    }
    // The end of a pass: a task with a smaller partition waits here for the
    // others without spinning.
    if (ZYRDMPI::quietBarrier() != 0 && rc == 0) {
        rc = ZYRMsg::exception(-2, 2, cvInputError);
    }
    // A task whose input failed alone still takes part in the reduction's
    // agreement, so that no task waits for it.
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        return rc;
    }
    // Copied into 64-bit variables because long has only 32 bits on some platforms, while the
    // reduction works on int64_t.
    int64_t mine = ivRecNumber;
    int64_t total = 0;
    if (ZYRDMPI::allreduce(&mine, &total, 1, ZYRReduceOp::Sum) != 0) {
        return ZYRMsg::exception(-2, 2, cvInputError);
    }
    ivTotalRecordsAllNodes = static_cast<long>(total);
    // Only the sum matters: a task with an empty partition is fine as long as another one read a
    // record.
    if (total == 0) {
        // Every task meets this together: agreeing on it lets each one write
        // its message before the job is torn down.
        return ZYRDMPI::agreeStatus(ZYRMsg::exception(-2, 2, cvNoRecord));
    }
    return 0;
}

// Stops at the first field whose statistics carry a refused bucket count, so one message names one
// field even if several are affected. Fields without continuous statistics are passed over.
short ZYRBStatisticModel::checkBucketCounts() {
    for (long i = 0; pivContFields != nullptr && i < pivContFields->numberOfElements(); ++i) {
        const ZYRNumericField* f = pivContFields->get(i);
        const ZYRContinuousStatistics* s = f->getContinuousStatistics();
        if (s == nullptr || s->getRefusedBucketCount() <= 0) {
            continue;
        }
        std::string what = std::string("bucket-width of field ") + f->getName();
        // The array starts as zeros and to_chars may fill at most 31 of the 32 characters. It
        // writes no terminator itself, so the last zero ends the text.
        char value[32] = {};
        std::to_chars(value, value + sizeof value - 1, s->getGivenWidth());
        std::string bound = "it gives " + std::to_string(s->getRefusedBucketCount()) +
                            " buckets, at most " +
                            std::to_string(ZYRContinuousStatistics::cvMaxBuckets) + " allowed";
        return ZYRMsg::exception(-2, 0, 2244, what.c_str(), value, bound.c_str());
    }
    return 0;
}

namespace {

// A figure below the normal numbers, or 0 in their place (one beyond the
// range is refused where the result is written).
bool underflowed(double figure) {
    // The negated comparison catches 0 as well as the subnormal numbers below DBL_MIN. Infinity
    // and NaN are not underflow and give false.
    return std::isfinite(figure) && !(std::fabs(figure) >= DBL_MIN);
}

// The name of the figure of s that underflowed, or null.
const char* underflowedFigure(const ZYRContinuousStatistics* s) {
    if (s == nullptr || s->getValidValues() <= 0) {
        return nullptr;
    }
    // If the largest magnitude is 0, the values are all 0 and a sum of squares of 0 is right.
    // Otherwise it has to be a normal number: a single value of 1e-200 would square to 1e-400,
    // which a double can only hold as 0.
    double largest = std::max(std::fabs(s->getMinimum()), std::fabs(s->getMaximum()));
    if (largest > 0 && underflowed(s->getSquaresSum())) {
        return "sum of squares";
    }
    // Equal values have a true variance of 0, so the variance is tested only when minimum and
    // maximum differ.
    if (s->getMaximum() > s->getMinimum() && underflowed(s->getVariance())) {
        return "variance";
    }
    // The loop runs from 0 to the number of buckets plus 1, both included: with 10 buckets it
    // looks at 0 to 11. Empty buckets are skipped, and so are those whose values sum to 0.
    for (long b = 0; b <= s->getNumberOfBuckets() + 1; ++b) {
        if (s->getFrequency(b) > 0 && s->getValuesSum(b) != 0 && underflowed(s->getSquaresSum(b))) {
            return "sum of squares of a bucket";
        }
    }
    return nullptr;
}

} // namespace

short ZYRBStatisticModel::checkFigures() {
    for (long i = 0; pivContFields != nullptr && i < pivContFields->numberOfElements(); ++i) {
        const ZYRNumericField* f = pivContFields->get(i);
        const char* figure = underflowedFigure(f->getContinuousStatistics());
        // The partitions are searched only if the field's own statistics are in order. Index i
        // serves both lists, so the partitions must keep their continuous statistics in the order
        // of pivContFields.
        for (long p = 0;
             figure == nullptr && pivSegments != nullptr && p < pivSegments->numberOfElements();
             ++p) {
            figure = underflowedFigure(pivSegments->get(p)->getContinuousStatistics(i));
        }
        if (figure != nullptr) {
            return ZYRMsg::exception(-2, 2, cvFigureUnderflow, f->getName(), figure);
        }
    }
    return 0;
}

// Maps any negative cursor status to -2. The cursor must have been given its fields and opened
// before, as both kinds of pass with output do.
short ZYRBStatisticModel::writeOutputFields() {
    return pivOutputCursor->putRecord2() < 0 ? -2 : 0;
}

short ZYRBStatisticModel::doPass(long pass) {
    ivProgress = 0.0;
    ivRecNumber = 0;
    // Asked before the first record is read, because the answer is about the pass that starts now.
    // The flag is only ever raised here, not lowered.
    if (pivStatFilter != nullptr && pivStatFilter->completeStatsInNextPass()) {
        ivLastStatPass = 1;
    }
    // The loop body only counts. The statistics are gathered inside the filter chain as each
    // record is pulled through it.
    while (pivDataInput->getNextRecord()) {
        ++ivRecNumber;
        handleProgressIndication();
    }
    short rc = checkState();
    if (rc < 0) {
        return rc;
    }
    rc = pivDataInput->rewind();
    if (!ZYRDMPI::isParallelBuild()) {
        return rc < 0 ? rc : 0;
    }
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0 || ivNumSlaves == 0) {
        // One task: its own statistics are those of all.
        return rc;
    }
    // Fetched for the merge alone and released on return; pivContFields and pivDiscFields are left
    // as they are.
    std::unique_ptr<ZYRArray<ZYRNumericField*>> cont(
        pivDataInput->getContinuousFields(*pivStatFldNames));
    std::unique_ptr<ZYRArray<ZYRField*>> disc(pivDataInput->getDiscreteFields(*pivStatFldNames));
    short src = 0;
    ZYRFieldsStatistics stats(src, cont.get(), disc.get());
    // Both branches must keep their order of calls, since each step has its counterpart on the
    // other side: the slaves send and then wait for the merged figures, while the master gathers
    // and then broadcasts them.
    if (ivIsMaster) {
        rc = stats.gatherMergeStatsFromSlaves(ivTaskId, ivNumSlaves, static_cast<int>(pass));
    } else {
        rc = stats.sendStatsToMaster(ivMasterTaskId);
    }
    if (rc < 0) {
        return rc;
    }
    if (!ivIsMaster) {
        std::unique_ptr<ZYRFieldsStatistics> merged(
            ZYRFieldsStatistics::receiveMergedStats(ivMasterTaskId));
        if (!merged) {
            return -2;
        }
        rc = merged->updateFields(cont.get(), disc.get());
    } else {
        rc = stats.broadcastMergedStats(ivTaskId);
        char* buffer = nullptr;
        long length = 0;
        if (rc >= 0) {
            rc = stats.saveToBuffer(buffer, length);
        }
        if (rc >= 0) {
            // The master goes on with exactly the form the others received.
            short brc = 0;
            ZYRFieldsStatistics copy(brc, buffer);
            rc = brc < 0 ? brc : copy.updateFields(cont.get(), disc.get());
        }
        // buffer is still null if the broadcast failed, and delete[] accepts that.
        delete[] buffer;
    }
    pivStatFilter->cleanupChangesToCont();
    return rc;
}

// Reads the input once, without statistics, and does not rewind it. Cursor and sample are prepared
// before the first record, because both receive records inside the loop.
short ZYRBStatisticModel::doPassWithoutStats() {
    ivProgress = 0.0;
    ivRecNumber = 0;
    short rc = 0;
    if (ivOutput) {
        rc = pivOutputCursor->initRecord(pivOutputFields);
        if (rc != 0) {
            return rc;
        }
        rc = pivOutputCursor->open(ivTotalNumRecords);
        if (rc != 0) {
            return rc;
        }
    }
    if (ivSampl) {
        rc = pivSampleResult->initialize(pivSampleFields);
        if (rc < 0) {
            return rc;
        }
    }
    while (pivDataInput->getNextRecord()) {
        ++ivRecNumber;
        handleProgressIndication();
        if (ivOutput && writeOutputFields() < 0) {
            return -2;
        }
        if (ivSampl) {
            pivSampleResult->putRecord();
        }
    }
    rc = checkState();
    if (rc < 0) {
        return rc;
    }
    if (ivOutput) {
        rc = pivOutputCursor->close();
        if (rc < 0) {
            return rc;
        }
    }
    if (ivSampl) {
        // A run without statistics writes no statistics result; its sample
        // goes into a fresh result file, which the sample gives its header.
        rc = ZYRDResult::holdEmptySave(pivResultFileName);
        // Each step runs only if the one before succeeded, so a failed hold or close skips the
        // commit and ends in dropHeldSave.
        rc = rc >= 0 ? pivSampleResult->close() : rc;
        rc = rc >= 0 ? ZYRDResult::commitHeldSave() : rc;
        if (rc < 0) {
            ZYRDResult::dropHeldSave();
        }
        return rc;
    }
    return rc;
}

void ZYRBStatisticModel::reset() {
    // The filters do not own the inputs below them.
    if (pivDataInput != nullptr && pivDataInput != pivDataSourceInput) {
        ZYRDataInput* top = pivDataInput;
        while (top != nullptr && top != pivDataSourceInput) {
            // The link to the lower input has to be read before the filter that holds it is
            // deleted. The walk stops at the data source, which came from the parameters and is
            // not freed here.
            ZYRDataInput* lower = top->getLowerLevelInput();
            delete top;
            top = lower;
        }
    }
    // The loop above has already deleted these filters as members of the chain, so the pointers
    // are only cleared.
    pivStatFilter = nullptr;
    pivSampleFilter = nullptr;
    pivSortFilter = nullptr;
    pivDataInput = nullptr;
    pivDataSourceInput = nullptr;
    delete pivSampleResult;
    pivSampleResult = nullptr;
    delete pivOutputFldNames;
    pivOutputFldNames = nullptr;
    delete pivStatFldNames;
    pivStatFldNames = nullptr;
    delete pivSampleFldNames;
    pivSampleFldNames = nullptr;
    delete pivQuantFldNames;
    pivQuantFldNames = nullptr;
    delete pivOutputFields;
    pivOutputFields = nullptr;
    delete pivSampleFields;
    pivSampleFields = nullptr;
    delete pivDiscFields;
    pivDiscFields = nullptr;
    delete pivContFields;
    pivContFields = nullptr;
    delete pivQuantFields;
    pivQuantFields = nullptr;
    delete pivContInd;
    pivContInd = nullptr;
    delete pivDiscInd;
    pivDiscInd = nullptr;
    // The result owns the partitions.
    delete pivSegments;
    pivSegments = nullptr;
    pivSplitField = nullptr;
    pivResult = nullptr;
    pivOutputCursor = nullptr;
    pivHighValues.clear();
    pivLowValues.clear();
    pivValidValues.clear();
    ivSampleType = 1;
    ivStat = ivSampl = ivQuant = ivOutput = 0;
    ivLastStatPass = 0;
    ivRecNumber = 0;
    ivTotalNumRecords = 0;
    ivTotalRecordsAllNodes = 0;
    ivProgress = 0.0;
    ivFirstCall = 1;
}
