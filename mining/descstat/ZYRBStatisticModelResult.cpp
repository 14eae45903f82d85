// ZYRBStatisticModel: the last statistics pass that builds the split
// partitions, the extreme values, the output records and the data sample
// (doPrepass), and the preparation and writing of the result.
#include "mining/descstat/ZYRBStatisticModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRInSortFilter.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/results/ZYRDDataSample.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPartition.h"
#include "kernel/results/ZYRDQuantileResult.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the pass that can complete the statistics, and turns what was gathered into the written
// result. In the last pass doPrepass assigns each record to a partition by its split value and
// feeds the sample and the output cursor; extreme values are gathered until one pass has
// completed. A single process then calls printResult at once, while the parallel build returns
// before writing because the partitions of the tasks still have to be merged. The methods share
// the class-level state that initialize prepared, above all pivResult, pivSegments and the filter
// chain.
constexpr long cvNoValidQuantValue = 7609;
const char* const cvInvalidValuesName = "Invalid Values";

// The split field as a continuous numeric field, or null.
ZYRNumericField* numericSplitField() {
    if (ZYRBStatisticModel::pivSplitField == nullptr ||
        ZYRBStatisticModel::pivContFields == nullptr) {
        return nullptr;
    }
    for (long i = 0; i < ZYRBStatisticModel::pivContFields->numberOfElements(); ++i) {
        ZYRNumericField* f = ZYRBStatisticModel::pivContFields->get(i);
        // Compared by address, not by name: the split field is numeric here only if it is the very
        // object in the continuous list. A null result makes the callers treat it as discrete.
        if (static_cast<ZYRField*>(f) == ZYRBStatisticModel::pivSplitField) {
            return f;
        }
    }
    return nullptr;
}

std::string bucketRangeName(const ZYRNumericField* field, long bucket) {
    double low = 0.0;
    double high = 0.0;
    char text[128];
    if (field->getContinuousStatistics() != nullptr &&
        field->getContinuousStatistics()->getBucketLimits(bucket, low, high)) {
        // Limits 10 and 20 give "[10 ; 20]". %g keeps six significant digits, so 1234567 appears
        // as 1.23457e+06. A bucket without limits is named by its number.
        std::snprintf(text, sizeof text, "[%g ; %g]", low, high);
    } else {
        std::snprintf(text, sizeof text, "%ld", bucket);
    }
    return text;
}

} // namespace

// Finds the partition by its name, so it needs no pointer kept from doPrepass. Returns null before
// there is a result, or when the partition was deleted because no invalid value occurred.
ZYRDPartition* ZYRBStatisticModel::invalidValuesPartition() {
    if (pivResult == nullptr || pivResult->getPartitions() == nullptr) {
        return nullptr;
    }
    const ZYRArray<ZYRDBasicPartition*>* parts = pivResult->getPartitions();
    for (long i = 0; i < parts->numberOfElements(); ++i) {
        ZYRDBasicPartition* p = parts->get(i);
        if (p != nullptr && p->getName() != nullptr &&
            std::strcmp(p->getName(), cvInvalidValuesName) == 0) {
            // A discrete split field may itself have the text "Invalid Values" as a value. Such a
            // partition is listed in pivSegments, which tells it apart from the one sought.
            bool segment = false;
            for (long j = 0; pivSegments != nullptr && j < pivSegments->numberOfElements(); ++j) {
                segment = segment || pivSegments->get(j) == p;
            }
            if (!segment) {
                return static_cast<ZYRDPartition*>(p);
            }
        }
    }
    return nullptr;
}

void ZYRBStatisticModel::insertExtremeValue(long i, double value) {
    const size_t n = static_cast<size_t>(ivNumExtrValues);
    if (n == 0) {
        return;
    }
    std::vector<double>& high = pivHighValues[static_cast<size_t>(i)];
    std::vector<double>& low = pivLowValues[static_cast<size_t>(i)];
    // High list descending, low list ascending; a value enters before the
    // entries equal to it, and the list keeps its first n entries.
    if (high.size() < n || value > high[n - 1]) {
        size_t j = 0;
        while (j < high.size() && !(value >= high[j])) {
            ++j;
        }
        high.insert(high.begin() + static_cast<long>(j), value);
        if (high.size() > n) {
            high.resize(n);
        }
    }
    // The mirror image: with n = 2 and 1, 3, the value 2 gives 1, 2. Both tests always run, so
    // with few records one value can stand in both lists.
    if (low.size() < n || value < low[n - 1]) {
        size_t j = 0;
        while (j < low.size() && !(value <= low[j])) {
            ++j;
        }
        low.insert(low.begin() + static_cast<long>(j), value);
        if (low.size() > n) {
            low.resize(n);
        }
    }
}

void ZYRBStatisticModel::keepExtremeValues() {
    if (!ivQuant || !ivFirstCall || pivQuantFields == nullptr) {
        return;
    }
    for (long i = 0; i < pivQuantFields->numberOfElements(); ++i) {
        double value = 0.0;
        if (pivQuantFields->get(i)->getRealValue(value)) {
            pivValidValues[static_cast<size_t>(i)] = 1;
            insertExtremeValue(i, value);
        }
    }
}

// Builds one index entry per field, in the order of the field lists, and hands both to the result.
// Only the split field gets -3, in the continuous list if it is numeric and otherwise in the
// discrete one; all others get 0.
short ZYRBStatisticModel::initializeResult() {
    delete pivContInd;
    delete pivDiscInd;
    long nc = pivContFields != nullptr ? pivContFields->numberOfElements() : 0;
    long nd = pivDiscFields != nullptr ? pivDiscFields->numberOfElements() : 0;
    pivContInd = new ZYRArray<long>(0, nc);
    pivDiscInd = new ZYRArray<long>(0, nd);
    ZYRNumericField* numSplit = numericSplitField();
    for (long i = 0; i < nc; ++i) {
        bool split = numSplit != nullptr && pivSplitFldName != nullptr &&
                     std::strcmp(pivContFields->get(i)->getName(), pivSplitFldName) == 0;
        pivContInd->addAsLast(split ? -3 : 0);
    }
    for (long i = 0; i < nd; ++i) {
        bool split = numSplit == nullptr && pivSplitFldName != nullptr &&
                     std::strcmp(pivDiscFields->get(i)->getName(), pivSplitFldName) == 0;
        pivDiscInd->addAsLast(split ? -3 : 0);
    }
    return pivResult->initialize(pivContFields, pivDiscFields, pivContInd, pivDiscInd);
}

short ZYRBStatisticModel::doPrepass() {
    ivProgress = 0.0;
    ivRecNumber = 0;
    int invalidSeen = 0;
    short rc = 0;
    std::vector<long> keys;
    ZYRNumericField* numSplit = nullptr;
    ZYRDPartition* invalid = nullptr;

    // Only the pass that completes the statistics prepares result, sample, partitions and output.
    // An earlier pass just reads the records and may gather extreme values.
    if (pivStatFilter->completeStatsInNextPass()) {
        ivLastStatPass = 1;
        // pivDataInput is now the top of the chain, whereas initialize fetched these fields from
        // the data source. initializeResult and numericSplitField both read the new lists, so this
        // has to come first.
        retrieveFields();
        rc = initializeResult();
        if (rc < 0) {
            return rc;
        }
        if (ivSampl && (rc = pivSampleResult->initialize(pivSampleFields)) < 0) {
            return rc;
        }
        if (pivSegments != nullptr) {
            numSplit = numericSplitField();
            // The invalid-values partition comes first in the result, also on
            // a task that reads no record.
            invalid = new ZYRDPartition(rc, cvInvalidValuesName, pivResult);
            if (rc < 0) {
                delete invalid;
                return rc;
            }
        }
        if (ivOutput) {
            rc = pivOutputCursor->initRecord(pivOutputFields);
            if (rc < 0) {
                return rc;
            }
            rc = pivOutputCursor->open(ivTotalNumRecords);
            if (rc < 0) {
                return rc;
            }
        }
    }

    while (pivDataInput->getNextRecord()) {
        ++ivRecNumber;
        handleProgressIndication();
        if (ivLastStatPass && pivSegments != nullptr && ivRecNumber == 1) {
            // The histograms of the pass are set up with its first record:
            // the invalid-values partition is made again now, still first.
            delete invalid;
            invalid = new ZYRDPartition(rc, cvInvalidValuesName, pivResult);
            if (rc < 0) {
                return rc;
            }
        }
        if (ivLastStatPass && pivSegments != nullptr && pivSplitField != nullptr) {
            long key = 0;
            int valid = 0;
            if (numSplit != nullptr) {
                double value = 0.0;
                valid = numSplit->getRealValue(value);
                if (valid) {
                    // A numeric split field uses the bucket number as key, so all values of one
                    // bucket share a partition. A discrete one uses the index of its value.
                    numSplit->getContinuousStatistics()->getHistoBucket(value, key);
                }
            } else {
                valid = pivSplitField->getIndexValue(key);
            }
            if (!valid) {
                invalidSeen = 1;
                invalid->updateStatistics();
            } else {
                long at = -1;
                // keys and pivSegments grow together, so a position in one is valid in the other.
                // Keys 4, 7, 4 create positions 0 and 1, and the third record finds position 0
                // again.
                for (size_t k = 0; k < keys.size() && at < 0; ++k) {
                    if (keys[k] == key) {
                        at = static_cast<long>(k);
                    }
                }
                if (at < 0) {
                    std::string name;
                    if (numSplit == nullptr) {
                        const char* text = pivSplitField->getStringValue();
                        name = text != nullptr ? text : "";
                    } else if (ZYRDMPI::isParallelBuild()) {
                        // Named by their ranges on the master after the merge.
                        name = std::to_string(key);
                    } else {
                        name = bucketRangeName(numSplit, key);
                    }
                    auto* part = new ZYRDPartition(rc, name.c_str(), pivResult);
                    if (rc < 0) {
                        delete part;
                        return rc;
                    }
                    keys.push_back(key);
                    pivSegments->addAsLast(part);
                    at = pivSegments->numberOfElements() - 1;
                }
                pivSegments->get(at)->updateStatistics();
            }
        }
        if (ivLastStatPass) {
            if (ivSampl) {
                // With a sample, output is limited to the sampled records; without one, every
                // record is written.
                if (pivSampleFilter->recordIsInSample()) {
                    if (ivOutput && writeOutputFields() < 0) {
                        return -2;
                    }
                    pivSampleResult->putRecord();
                }
            } else if (ivOutput && writeOutputFields() < 0) {
                return -2;
            }
        }
        // Outside the test for the last pass, because the values are taken in the first pass,
        // whether or not it is the last.
        keepExtremeValues();
    }
    rc = checkState();
    if (rc < 0) {
        return rc;
    }
    if (ivLastStatPass) {
        if (ivOutput && (rc = pivOutputCursor->close()) < 0) {
            return rc;
        }
        if ((rc = pivDataInput->rewind()) < 0) {
            return rc;
        }
        // The rewind ends the statistics: every task refuses a bucket count
        // that its buckets would give, together.
        rc = checkBucketCounts();
        if (ZYRDMPI::isParallelBuild()) {
            rc = ZYRDMPI::agreeStatus(rc);
        }
        if (rc < 0) {
            return rc;
        }
        // The MPI program decides on the invalid-values partition after the
        // merge of all tasks' partitions.
        if (invalid != nullptr && !invalidSeen && !ZYRDMPI::isParallelBuild()) {
            delete invalid;
        }
        pivResult->completeStatistics();
        if (!ZYRDMPI::isParallelBuild()) {
            // The save writes a fresh result file; the sample goes behind it,
            // before the file replaces the earlier result.
            if (ivSampl) {
                // The hold must begin before printResult saves, so that statistics and sample
                // reach the file together. If either fails, dropHeldSave gives up the held file.
                ZYRDResult::holdSave(pivResultFileName);
            }
            rc = printResult();
            if (rc >= 0 && ivSampl) {
                rc = pivSampleResult->close();
            }
            rc = rc >= 0 ? ZYRDResult::commitHeldSave() : rc;
            if (rc < 0) {
                ZYRDResult::dropHeldSave();
                return rc;
            }
        }
    }
    // Reached only when the pass succeeded; an early return leaves the flag at 1.
    ivFirstCall = 0;
    return rc;
}

// Checks the figures before anything is added to the result, then adds partitions and quantiles,
// and saves last. The quantiles come from the sort filter, so the filter chain must still exist.
short ZYRBStatisticModel::printResult() {
    short rc = checkFigures();
    if (rc < 0) {
        return rc;
    }
    // Without a split, the whole data forms one partition named "0", built from the statistics of
    // the fields themselves.
    if (pivSegments == nullptr) {
        auto cont = std::make_unique<ZYRArray<ZYRContinuousStatistics*>>(nullptr, 5);
        auto disc = std::make_unique<ZYRArray<ZYRDiscreteStatistics*>>(nullptr, 5);
        for (long i = 0; pivContFields != nullptr && i < pivContFields->numberOfElements(); ++i) {
            cont->addAsLast(pivContFields->get(i)->getContinuousStatistics());
        }
        for (long i = 0; pivDiscFields != nullptr && i < pivDiscFields->numberOfElements(); ++i) {
            disc->addAsLast(pivDiscFields->get(i)->getDiscreteStatistics());
        }
        auto* part = new ZYRDPartition(rc, "0", pivResult, cont.get(), disc.get());
        if (rc < 0) {
            delete part;
            return rc;
        }
    }
    if (pivSortFilter != nullptr && pivQuantFields != nullptr) {
        for (long i = 0; i < pivQuantFields->numberOfElements(); ++i) {
            ZYRNumericField* field = pivQuantFields->get(i);
            // A field without a valid value has no quantiles. It gets a message and is skipped,
            // and the remaining fields are still processed.
            if (!pivValidValues[static_cast<size_t>(i)]) {
                ZYRMsg::exception(1, 2, cvNoValidQuantValue, field->getName());
                continue;
            }
            std::unique_ptr<ZYRArray<double>> q(pivSortFilter->GetQuantiles(field, pivQuantLimits));
            std::unique_ptr<ZYRArray<double>> low;
            std::unique_ptr<ZYRArray<double>> high;
            // With no extreme values requested, both lists stay null. Otherwise they can be
            // shorter than ivNumExtrValues: three valid values with five requested give lists of
            // three.
            if (ivNumExtrValues > 0) {
                const auto& l = pivLowValues[static_cast<size_t>(i)];
                const auto& h = pivHighValues[static_cast<size_t>(i)];
                low = std::make_unique<ZYRArray<double>>(0.0, static_cast<long>(l.size()));
                high = std::make_unique<ZYRArray<double>>(0.0, static_cast<long>(h.size()));
                for (double v : l) {
                    low->addAsLast(v);
                }
                for (double v : h) {
                    high->addAsLast(v);
                }
            }
            auto* qr = new ZYRDQuantileResult(rc, pivResult, field->getName(), pivQuantLimits,
                                              q.get(), low.get(), high.get());
            if (rc < 0) {
                delete qr;
                return rc;
            }
        }
    }
    if (pivSplitFldName != nullptr && pivSegments != nullptr) {
        rc = pivResult->setBivarStatsField(pivSplitFldName);
        if (rc < 0) {
            return rc;
        }
    }
    rc = pivResult->setMiningSettings(pivMiningSettings);
    if (rc < 0) {
        return rc;
    }
    // Merged partitions are completed again before they are written.
    pivResult->completeStatistics();
    return pivResult->save();
}
