// Output data of the final pass: the selected input fields followed by the
// record's cluster, score, second cluster and score and the confidence; and
// the best records of the segments as a data sample of the result.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/results/ZYRDDataSample.h"
#include "mining/democlus/ZYRSSegment.h"

#include <memory>
#include <string>

namespace {

constexpr long cvNoOutputFields = 3116;
constexpr long cvNoOutputCursor = 3118;
constexpr long cvWriteFailed = 3144;
constexpr long cvClusterLength = 5;
constexpr long cvScoreLength = 12;
constexpr double cvScorePrecision = 6;

} // namespace

// Builds the output record: the selected input fields first, then the model's own fields. With no
// names it returns before any field is made, so writeOutputFields may run only after a successful
// call that had names. A null name leaves out the score, the second cluster, the second score or
// the confidence.
short ZYRSSegmentationModel::initOutputFields(const char* score, const char* cluster,
                                              const char* secondScore, const char* secondCluster,
                                              const char* confidence) {
    if (ivOutputNames.empty()) {
        // On MPI the master alone refuses an application without output
        // fields, after the set-up that every task shares.
        return ivUseMode == 2 && !ZYRDMPI::isParallelBuild()
                   ? ZYRMsg::exception(-2, 2, cvNoOutputFields)
                   : 0;
    }
    if (pivOutputCursor == nullptr) {
        return ZYRMsg::exception(-2, 2, cvNoOutputCursor);
    }
    ZYRArray<char*> names(nullptr, 4);
    for (const std::string& n : ivOutputNames) {
        // The array borrows the characters of ivOutputNames and serves just the lookup below; the
        // strings must not change until that is done.
        names.addAsLast(const_cast<char*>(n.c_str()));
    }
    std::unique_ptr<ZYRArray<ZYRField*>> selected(pivCurrentInput->getFields(names));
    ivOutputFields = ZYRArray<ZYRField*>(nullptr, 8);
    for (long i = 0; selected && i < selected->numberOfElements(); ++i) {
        ivOutputFields.addAsLast(selected->get(i));
    }
    // ivOwnOutputFields owns the new field while ivOutputFields and the returned pointer merely
    // refer to it. Moving the unique_ptr does not move the field itself, so both pointers stay
    // good.
    auto categorical = [&](const char* name) {
        auto f = std::make_unique<ZYRCategoricalField>(name, cvClusterLength, ZYR_FT_CATEGORICAL);
        ZYRCategoricalField* p = f.get();
        ivOutputFields.addAsLast(p);
        ivOwnOutputFields.push_back(std::move(f));
        return p;
    };
    auto numeric = [&](const char* name) {
        auto f = std::make_unique<ZYRNumericField>(name, cvScoreLength, ZYR_FT_NUMERIC);
        f->setPrecision(cvScorePrecision);
        ZYRNumericField* p = f.get();
        ivOutputFields.addAsLast(p);
        ivOwnOutputFields.push_back(std::move(f));
        return p;
    };
    // The order of these five statements is the order of the columns. The cluster field is made
    // even when its name is null, because writeOutputFields sets it without a null test.
    pivClusterField = categorical(cluster != nullptr ? cluster : "");
    pivScoreField = score != nullptr ? numeric(score) : nullptr;
    pivSecondClusterField = secondCluster != nullptr ? categorical(secondCluster) : nullptr;
    pivSecondScoreField = secondScore != nullptr ? numeric(secondScore) : nullptr;
    pivConfidenceField = confidence != nullptr ? numeric(confidence) : nullptr;
    // The cursor gets the address of the member list, so the list has to be complete before this
    // call.
    return pivOutputCursor->initRecord(&ivOutputFields);
}

// Writes one record from the best and second-best results that scoring left in the model, so it
// has to follow the scoring of that record. The first call opens the cursor unless openOutput has
// already done so.
short ZYRSSegmentationModel::writeOutputFields() {
    if (!ivOutputOpened) {
        short rc = pivOutputCursor->open(pivCurrentInput->getInputSize());
        if (rc < 0) {
            return rc;
        }
        ivOutputOpened = 1;
    }
    // 1. - 2.
    const double d1 = 2.0 * ivBestPro - ivBestScore;
    const double d2 = 2.0 * ivSecondPro - ivSecondScore;
    // With ivBestPro 3 and ivBestScore 2, d1 is 2 * 3 - 2 = 4 and the score 3 / 4 = 0.75. A
    // denominator that is not positive gives -1 and avoids the division.
    const double score = d1 > 0.0 ? ivBestPro / d1 : -1.0;
    const double second = d2 > 0.0 ? ivSecondPro / d2 : -1.0;
    // The texts are members, so the pointers passed to setValue below outlive this call, until the
    // next record replaces them. A blank stands for no cluster and goes with a score of -1.
    ivClusterText = d1 > 0.0 ? std::to_string(ivBestIndex) : " ";
    ivSecondClusterText = d2 > 0.0 ? std::to_string(ivSecondIndex) : " ";
    // 3.
    if (pivScoreField != nullptr) {
        pivScoreField->setValue(score, 1);
    }
    if (pivSecondScoreField != nullptr) {
        pivSecondScoreField->setValue(second, 1);
    }
    pivClusterField->setValue(ivClusterText.c_str());
    if (pivSecondClusterField != nullptr) {
        pivSecondClusterField->setValue(ivSecondClusterText.c_str());
    }
    // 4.
    if (pivConfidenceField != nullptr) {
        // Half of one plus the lead of the best over the second. With 2 / 4 against -1 / 5 that is
        // (0.5 + 0.2 + 1) * 0.5 = 0.85; two equal ratios give 0.5. Without both ratios the value
        // is -1.
        double confidence =
            d1 > 0.0 && d2 > 0.0 ? ((ivBestScore / d1) - (ivSecondScore / d2) + 1.0) * 0.5 : -1.0;
        pivConfidenceField->setValue(confidence, 1);
    }
    // 5.
    if (pivOutputCursor->putRecord2() < 0) {
        return ZYRMsg::exception(-2, 2, cvWriteFailed);
    }
    return 0;
}

// Writes the stored best records through the model's own active fields, which therefore lose their
// current values. Without a result there is nothing to attach a sample to, and 0 is returned.
short ZYRSSegmentationModel::writeBestRecords() {
    if (pivResult == nullptr) {
        return 0;
    }
    // 1.
    ZYRArray<ZYRField*> fields(nullptr, 8);
    // These three loops fix the column order of the sample: categorical, discrete numeric,
    // continuous. The sample is set up with the same field objects that the record loop fills
    // below.
    for (long i = 0; i < ivActDiscNonFields.numberOfElements(); ++i) {
        fields.addAsLast(ivActDiscNonFields.get(i));
    }
    for (long i = 0; i < ivActDiscNumFields.numberOfElements(); ++i) {
        fields.addAsLast(ivActDiscNumFields.get(i));
    }
    for (long i = 0; i < ivActContFields.numberOfElements(); ++i) {
        fields.addAsLast(ivActContFields.get(i));
    }
    // 2.
    short rc = 0;
    ZYRDDataSample sample(rc, pivResult->getName(), ivResultFile.c_str());
    if (rc < 0) {
        return rc;
    }
    rc = sample.initialize(&fields);
    if (rc < 0) {
        return rc;
    }
    // 3.
    for (const auto& s : ivSegments) {
        for (const ZYRSRecordBuffer* b : s->getBestRecords().inOrder()) {
            for (long i = 0; i < ivActDiscNonFields.numberOfElements(); ++i) {
                ZYRCategoricalField* f = ivActDiscNonFields.get(i);
                size_t k = static_cast<size_t>(i);
                // The fields are reused from record to record, so an absent value must be cleared
                // and marked invalid; otherwise the previous record's value would be written
                // again.
                if (b->ivCategoricalPresent[k]) {
                    f->setValue(b->ivCategorical[k]->c_str());
                    f->setValid(1);
                } else {
                    f->setValue(nullptr);
                    f->setValid(0);
                }
            }
            // Position i in the field list is also position i in the buffer's value and presence
            // vectors, so the buffers must have been filled under the same active lists.
            auto numbers = [](ZYRArray<ZYRNumericField*>& list, const std::vector<double>& v,
                              const std::vector<int>& present) {
                for (long i = 0; i < list.numberOfElements(); ++i) {
                    size_t k = static_cast<size_t>(i);
                    list.get(i)->setValue(v[k], present[k]);
                }
            };
            numbers(ivActDiscNumFields, b->ivDiscNum, b->ivDiscNumPresent);
            numbers(ivActContFields, b->ivCont, b->ivContPresent);
            // Success is exactly 1 here; 0 counts as a failed write just as a negative code does.
            if (sample.putRecord() != 1) {
                return ZYRMsg::exception(-2, 2, cvWriteFailed);
            }
        }
    }
    // 4.
    return sample.close();
}
