// The segmentation passes of the serial build: the first segment, the
// training passes that move records between segments until the Condorcet
// gain falls below the accuracy, and the final pass that assigns every record
// once more and writes the output records.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "mining/democlus/ZYRSSegment.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr long cvPhasePasses = 3052;
constexpr long cvPhaseFinalOutput = 3053;
constexpr long cvPhaseFinished = 3054;
constexpr long cvPhaseFinalNoOutput = 3056;
constexpr long cvQualityId = 3060;
constexpr long cvPassInfo = 3071;
constexpr long cvSegmentsRemoved = 3072;
constexpr long cvNoRecord = 3101;
constexpr long cvInputError = 3102;
constexpr long cvInputClosed = 3103;
constexpr long cvInvalidRecord = 3135;
constexpr long cvTraceSegment = 3020;
constexpr long cvTracePass = 3021;
constexpr long cvManyInvalid = 2099;
constexpr long cvNotNumbers = 3150;
// Up to this many invalid records get a message of their own. Beyond it they are just counted, and
// doSegmentation reports the total once at the end.
constexpr long cvWarnedInvalid = 10;

// The result is cut at 63 characters without an error. The longest fixed text used here, the
// invalid record summary, takes 34 of them, which leaves room for the digits of a long. The values
// must match the format's types, since they go straight to snprintf.
std::string fmt(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

} // namespace

std::unique_ptr<ZYRSSegment> ZYRSSegmentationModel::newSegment() {
    short rc = 0;
    return std::make_unique<ZYRSSegment>(
        rc, ivActContFields, ivActDiscNumFields, ivActDiscNonFields, ivSupplContFields,
        ivSupplDiscNumFields, ivSupplDiscNonFields, &ivContDistUnits, &ivDiscNumDistUnits, this);
}

// Turns a failed getNextRecord() into a return code from the input's state. State 1, the end of
// the records, is an error just when the caller was reading a pass's first record and passes
// endIsError; recordLoop passes 0 for both, so the end of a pass gives 0. States 2 and 3 are
// errors for each caller.
short ZYRSSegmentationModel::readError(int firstRead, int endIsError) {
    long state = pivCurrentInput->getState();
    if (state == 1 && firstRead && endIsError) {
        return ZYRMsg::exception(-2, 2, cvNoRecord);
    }
    if (state == 2) {
        return ZYRMsg::exception(-2, 2, cvInputError);
    }
    if (state == 3) {
        return ZYRMsg::exception(-2, 2, cvInputClosed);
    }
    return 0;
}

// Afterwards index is a valid position in both counter arrays: an index of 4 on empty arrays gives
// five zeros in each. Existing counts are kept and the arrays are not shortened, so it can be
// called before each increment.
short ZYRSSegmentationModel::growCounters(long index) {
    while (ivJoinedCounts.numberOfElements() <= index) {
        ivJoinedCounts.addAsLast(0);
    }
    while (ivLeftCounts.numberOfElements() <= index) {
        ivLeftCounts.addAsLast(0);
    }
    return 0;
}

// Leaves the input standing on its first record, already a member of segment 0. That is why pass 1
// of doSegmentation does not rewind and starts its record counter at 1.
short ZYRSSegmentationModel::buildFirstSegment() {
    short rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    if (!pivCurrentInput->getNextRecord()) {
        rc = readError(1, 1);
        // readError gives 0 for a state it does not know, so the fallback makes sure that a failed
        // first read ends in an error.
        return rc < 0 ? rc : ZYRMsg::exception(-2, 2, cvNoRecord);
    }
    ivSegments.clear();
    ivSegments.push_back(newSegment());
    rc = ivSegments[0]->addMember(ivActContFields, ivActDiscNumFields, ivActDiscNonFields,
                                  ivSupplContFields, ivSupplDiscNumFields, ivSupplDiscNonFields);
    if (rc < 0) {
        return rc;
    }
    if (ivScoreMode == 2) {
        // In mode 2 the segment index is stored with the record, so that a later pass can tell
        // which segment the record has to leave. The first record gets index 0 here because it
        // does not go through processOneRecord in pass 1.
        growCounters(0);
        pivSegmentIndexField->setValue(0.0, 1);
        return pivLookAside->writeRecordToUpdatableBuffer();
    }
    return rc;
}

// Frees the segments but keeps the list's length, so the entries are null afterwards. The caller
// has to replace or clear the list before it is used again.
void ZYRSSegmentationModel::deleteListOfSegments(std::vector<std::unique_ptr<ZYRSSegment>>& list) {
    for (auto& s : list) {
        s.reset();
    }
}

// Gives list 2 one empty segment for each segment of list 1, so that an index found by scoring
// list 1 names the same segment in list 2.
void ZYRSSegmentationModel::createListOfEmptySegments() {
    ivSegments2.clear();
    for (size_t i = 0; i < ivSegments.size(); ++i) {
        ivSegments2.push_back(newSegment());
    }
    ivList2Separate = 1;
}

void ZYRSSegmentationModel::useSecondListOfSegments() {
    ivList2Separate = 0;
    ivSegments2.clear();
    // Pass 1 has no finished segments to score against, so it works on one list. From pass 2 on,
    // mode 3 scores against list 1 and collects the members afresh in list 2.
    if (ivUseMode == 0 && ivScoreMode == 3 && ivActNumPasses != 1) {
        createListOfEmptySegments();
    }
}

void ZYRSSegmentationModel::replaceListByList2() {
    if (!ivList2Separate) {
        return;
    }
    deleteListOfSegments(ivSegments);
    ivSegments = std::move(ivSegments2);
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly
    // before the flag says that there is no second list.
    ivSegments2.clear();
    ivList2Separate = 0;
}

// Compares this pass's ivModelCondorcet with the previous one, relative to the new value. Going
// from 0.500 to 0.505 is a gain of 0.005 / 0.505, about 0.0099, which ends training at an accuracy
// of 0.01. A falling value gives a negative gain and so also counts as converged for an accuracy
// of 0 or more. Pass 1 just stores its value, as there is nothing to compare it with.
bool ZYRSSegmentationModel::isAccurateEnough() {
    double current = ivModelCondorcet;
    if (ivActNumPasses < 2) {
        ivPrevCondorcet = current;
        return false;
    }
    double previous = ivPrevCondorcet;
    ivPrevCondorcet = current;
    // Without any similarity there is no gain to measure: the model cannot
    // improve, so it counts as converged.
    if (!(current > 0.0) || !std::isfinite(current)) {
        return true;
    }
    return (current - previous) / current < ivAccuracy;
}

// The caller must already have read the first record: the loop processes the current record and
// then reads the next one. A return value of 1 is not an error; it means that the last record was
// invalid.
short ZYRSSegmentationModel::recordLoop(int output) {
    short rc = 0;
    long total = ivRecordTotal;
    for (;;) {
        ++ivRecordCounter;
        int noRoom = 0;
        rc = processOneRecord(nullptr, 1, noRoom);
        if (rc < 0) {
            return rc;
        }
        if (output) {
            // An invalid record (return code 1) gets here too, with ivBestIndex at -1 and the
            // scores at 0.
            rc = writeOutputFields();
            if (rc < 0) {
                return rc;
            }
        }
        if (total != 0) {
            double progress = static_cast<double>(ivRecordCounter) / static_cast<double>(total);
            // Limits the status updates to steps of more than one percent: with 1000 records and
            // ivLastProgress at 0, the first update comes at record 11. A total of 0 means that
            // the number is unknown, and dividing by it is avoided above.
            if (progress - ivLastProgress > 0.01) {
                ivLastProgress = progress;
                ZYRMsg::updateStatusProgress(progress);
            }
        }
        if (!pivCurrentInput->getNextRecord()) {
            short erc = readError(0, 0);
            return erc < 0 ? erc : rc;
        }
    }
}

short ZYRSSegmentationModel::doPass(int output) {
    ivRecordCounter = ivActNumPasses == 1 ? 1 : 0;
    short rc = recordLoop(output);
    if (rc >= 0 && output && pivOutputCursor != nullptr) {
        return pivOutputCursor->close();
    }
    return rc;
}

short ZYRSSegmentationModel::doSegmentation() {
    short rc = 0;
    // 1.
    ivActNumPasses = 0;
    if (ivUseMode == 0) {
        // 2.
        ivPhase = cvPhasePasses;
        ZYRMsg::updateStatusPhase(cvPhasePasses, 1, 0.0);
        long iteration = 0;
        // 3.
        for (;;) {
            ++ivActNumPasses;
            ++iteration;
            ZYRMsg::updateStatusIteration(iteration, ivLastProgress);
            if (ivActNumPasses >= 2) {
                rc = pivCurrentInput->rewind();
                if (rc < 0) {
                    return rc;
                }
                // From pass 2 on, mode 1 resets the counts of its segments and mode 2 zeroes its
                // join and leave counters before any record is read. The leave counters must cover
                // this pass alone, because the clean-up after the pass uses them to find segments
                // that were emptied in it.
                for (auto& s : ivSegments) {
                    if (ivScoreMode == 1) {
                        s->resetCounts();
                    }
                }
                if (ivScoreMode == 2) {
                    for (long k = 0; k < ivJoinedCounts.numberOfElements(); ++k) {
                        ivJoinedCounts.replaceAtPosition(k, 0);
                    }
                    for (long k = 0; k < ivLeftCounts.numberOfElements(); ++k) {
                        ivLeftCounts.replaceAtPosition(k, 0);
                    }
                }
            }
            if (!pivCurrentInput->getNextRecord()) {
                long state = pivCurrentInput->getState();
                if (state == 1 && ivActNumPasses == 1) {
                    // The input held only the first segment's record.
                    break;
                }
                rc = readError(1, 1);
                if (rc < 0) {
                    pivCurrentInput->close();
                    return rc;
                }
                break;
            }
            useSecondListOfSegments();
            ivLastProgress = 0.0;
            ivRecordCounter = ivActNumPasses == 1 ? 1 : 0;
            rc = recordLoop(0);
            if (rc < 0) {
                return rc;
            }
            // Must come before the clean-up below: in mode 3 the populations of this pass are in
            // list 2, and the swap makes them the ones that are tested.
            replaceListByList2();
            if (ivActNumPasses >= 2) {
                bool removed = false;
                // Runs from the back so that erasing does not shift segments still to be visited:
                // when segment 2 of 5 goes, 3 and 4 move down, and both have been looked at
                // already.
                for (size_t k = ivSegments.size(); k-- > 0;) {
                    ZYRSSegment* s = ivSegments[k].get();
                    if (ivScoreMode == 1 && s->getPopulation() == s->getLastPopulation()) {
                        ivSegments.erase(ivSegments.begin() + static_cast<long>(k));
                        removed = true;
                    } else if (ivScoreMode == 2 && s->getPopulation() == 0 &&
                               ivLeftCounts.get(static_cast<long>(k)) > 0) {
                        // Emptied in this pass: its place is kept for the
                        // stored indexes, and one more segment may open.
                        ++ivMaxNumberOfSegments;
                    } else if (ivScoreMode == 3 && s->getPopulation() == 0) {
                        ivSegments.erase(ivSegments.begin() + static_cast<long>(k));
                        removed = true;
                    }
                }
                if (removed) {
                    ivInfoMessage = cvSegmentsRemoved;
                    ZYRMsg::updateStatusMessage(cvSegmentsRemoved);
                }
            }
            // Computed after the removal, so that the matrix and the Condorcet value describe the
            // segments the next pass will start from.
            calculateSegmentSimilarityMatrix();
            double pro = 0.0, tot = 0.0, cond = 0.0;
            calculateCondorcetOfModel(pro, tot, cond);
            ZYRMsg::updateStatusQuality(cvQualityId, cond);
            std::string pass = fmt("%ld", ivActNumPasses);
            for (size_t k = 0; k < ivSegments.size(); ++k) {
                // The strings made by fmt are temporaries that live until the end of the full
                // call, so their c_str() pointers are valid for as long as trace runs.
                ZYRMsg::trace(2, 1, cvTraceSegment, pass.c_str(), fmt("%zu", k).c_str(),
                              fmt("%lf", ivSegments[k]->getCondorcet()).c_str());
            }
            ZYRMsg::trace(2, 1, cvTracePass, pass.c_str(), fmt("%lf", cond).c_str());
            ZYRMsg::updateStatusMessage(cvPassInfo, pass.c_str(),
                                        fmt("%zu", ivSegments.size()).c_str(),
                                        fmt("%.3f", cond).c_str());
            // The pass limit is tested first, so isAccurateEnough() does not run, and does not
            // store a new previous value, once the limit is reached.
            if (ivActNumPasses >= ivMaxNumPasses || isAccurateEnough()) {
                break;
            }
        }
    }
    // 4. The final pass.
    if (ivUseMode == 0) {
        initResult();
        // Called before the final pass so that it works from the segments as training left them,
        // the ones the final pass scores against. In mode 3 that pass then replaces them with
        // rebuilt ones, which the ZYR_CLUSTER_VISUAL_ONLY call at the end sees.
        rc = copySegmentsInResult(ZYR_CLUSTER_APPL_ONLY);
        if (rc < 0) {
            return rc;
        }
    }
    // After training this number is at least 2, so useSecondListOfSegments can set up a second
    // list and invalid records are not counted again. When a finished model is applied it is 1,
    // and the invalid records are counted in this single pass.
    ++ivActNumPasses;
    ivFinalPass = 1;
    const int output = ivOutputFields.numberOfElements() > 0;
    ivPhase = output ? cvPhaseFinalOutput : cvPhaseFinalNoOutput;
    ZYRMsg::updateStatusPhase(ivPhase, 1, 0.0);
    // With the limit equal to the present number, processOneRecord finds no room for a new
    // segment, so the final pass cannot open one.
    ivMaxNumberOfSegments = static_cast<long>(ivSegments.size());
    if (ivChangeCursorInLastPass) {
        pivCurrentInput = pivBaseInput;
    }
    // Counted from before the pass's first record, which is read below.
    const auto invalidBefore = invalidTextCounts();
    rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    // Several tasks apply the model each to its own records: one that fails
    // there (a record it cannot read, an output it cannot write) tells the
    // others before any of them closes its output, where they agree again.
    auto agreed = [](short own) {
        // Positive codes become 0 before they are shared, because a 1 from the record loop just
        // says that the last record was invalid. Each task must take part once: one without a
        // first record does so below, the others after their record loop.
        return ZYRDMPI::numberOfTasks() > 1 ? ZYRDMPI::agreeStatus(own < 0 ? own : 0) : own;
    };
    if (!pivCurrentInput->getNextRecord()) {
        rc = readError(1, 1);
        pivCurrentInput->close();
        return agreed(rc < 0 ? rc : ZYRMsg::exception(-2, 2, cvNoRecord));
    }
    // Must precede useSecondListOfSegments(), which sets up list 2 for mode 3. After the switch
    // the segments are rebuilt from empty ones and the stored segment indexes are not consulted.
    if (ivScoreMode == 2) {
        ivScoreMode = 3;
    }
    useSecondListOfSegments();
    ivLastProgress = 0.0;
    ivRecordCounter = ivActNumPasses == 1 ? 1 : 0;
    if (ivUseMode != 0) {
        // No first segment was built from a record of this pass.
        ivRecordCounter = 0;
    }
    rc = recordLoop(output);
    const short all = agreed(rc);
    // A task's own error is returned first, so that its caller sees the real cause; the agreed
    // status matters to the tasks that did not fail themselves.
    if (rc < 0) {
        return rc;
    }
    if (all < 0) {
        return all;
    }
    reportInvalidTexts(invalidBefore);
    if (output && pivOutputCursor != nullptr) {
        short crc = pivOutputCursor->close();
        if (crc < 0) {
            return crc;
        }
        // Replaces a 1 that the record loop may have left when its last record was invalid.
        rc = crc;
    }
    replaceListByList2();
    if (ivUseMode == 0) {
        calculateSegmentSimilarityMatrix();
        double pro = 0.0, tot = 0.0, cond = 0.0;
        calculateCondorcetOfModel(pro, tot, cond);
        ZYRMsg::updateStatusQuality(cvQualityId, cond);
        writeFieldCondorcetValues();
    }
    if (ivInvalidRecords > cvWarnedInvalid) {
        std::string text = fmt("%ld invalid records found and ignored", ivInvalidRecords);
        ZYRMsg::exception(1, 2, cvManyInvalid, text.c_str());
    }
    pivCurrentInput->close();
    ivPhase = cvPhaseFinished;
    ZYRMsg::updateStatusPhase(cvPhaseFinished, 1, 1.0);
    if (ivUseMode == 0) {
        return copySegmentsInResult(ZYR_CLUSTER_VISUAL_ONLY);
    }
    return rc;
}

// Scores the current field values against list 1 and leaves the two best segments in ivBest* and
// ivSecond*. Mode 1 also assigns the record and may open a segment; mode 2 assigns it but sets
// noRoom where a new segment would be needed; mode 4 is mode 1 without use of the stored segment
// index; other modes stop after scoring. Returns a negative code on failure and 1 for an invalid
// record.
short ZYRSSegmentationModel::processOneRecord(std::vector<std::unique_ptr<ZYRSSegment>>* list,
                                              long mode, int& noRoom) {
    // 1.
    noRoom = 0;
    short rc = 0;
    int rogue = 0;
    if (mode == 4) {
        mode = 1;
        rogue = 1;
    }
    // 2.
    if (ivScoreMode == 2 && ivActNumPasses == 1 && mode == 2 &&
        pivSegmentIndexField->getRealValue() >= 0.0) {
        // In pass 1 an index of 0 or more means that the record already has a segment, so
        // assigning it again would count it twice.
        return 0;
    }
    // 3.
    if (!ivHalfKnown) {
        // Half the number of active fields, the score credited to a record that opens its own
        // segment: 3 continuous, 1 discrete numeric and 2 categorical fields give 3.0. It is
        // computed once, so the active field lists must not change afterwards.
        ivHalf = 0.5 * static_cast<double>(ivActContFields.numberOfElements() +
                                           ivActDiscNumFields.numberOfElements() +
                                           ivActDiscNonFields.numberOfElements());
        ivHalfKnown = 1;
    }
    // 4.
    const int training = ivUseMode == 0;
    ivBestIndex = -1;
    ivBestScore = 0.0;
    ivBestPro = 0.0;
    ivSecondIndex = -1;
    ivSecondScore = 0.0;
    ivSecondPro = 0.0;
    for (size_t k = 0; k < ivSegments.size(); ++k) {
        ZYRSSegment* s = ivSegments[k].get();
        // An emptied segment keeps its place in mode 2, so it has to be passed over here or
        // records could be scored against it.
        if (training && ivScoreMode == 2 && s->getPopulation() == 0) {
            continue;
        }
        double score = 0.0, pro = 0.0;
        int valid = 0;
        rc =
            s->scoreFor(ivActContFields, ivActDiscNumFields, ivActDiscNonFields, score, pro, valid);
        if (rc < 0) {
            return rc;
        }
        if (!valid) {
            // One segment that finds the record invalid ends the scoring, and results from the
            // segments before it are dropped so that output does not show a partial winner.
            ivBestIndex = ivSecondIndex = -1;
            ivBestScore = ivBestPro = ivSecondScore = ivSecondPro = 0.0;
            // Counted in pass 1 alone, since later passes read the same records: 5 invalid records
            // stay 5 after three passes.
            if (ivActNumPasses == 1) {
                ++ivInvalidRecords;
                if (ivInvalidRecords <= cvWarnedInvalid) {
                    ZYRMsg::exception(1, 2, cvInvalidRecord);
                }
            }
            if (ivScoreMode == 2 && !ivRecordFromMessage) {
                if (ivActNumPasses == 1) {
                    // Pass 1 appends a record for it: it belongs to no segment.
                    pivSegmentIndexField->setValue(-2.0, 1);
                }
                short wrc = pivLookAside->writeRecordToUpdatableBuffer();
                if (wrc < 0) {
                    return wrc;
                }
            }
            return 1;
        }
        const long i = static_cast<long>(k);
        if (ivBestIndex < 0) {
            ivBestIndex = i;
            ivBestScore = score;
            ivBestPro = pro;
            ivSecondIndex = -1;
            ivSecondScore = ivSecondPro = 0.0;
        } else if (score >= ivBestScore) {
            // A tie goes to the later segment: scores of 2.0, 3.0 and 3.0 make segment 2 the best
            // and segment 1 the second.
            ivSecondIndex = ivBestIndex;
            ivSecondScore = ivBestScore;
            ivSecondPro = ivBestPro;
            ivBestIndex = i;
            ivBestScore = score;
            ivBestPro = pro;
        } else if (ivSecondIndex < 0 || score > ivSecondScore) {
            ivSecondIndex = i;
            ivSecondScore = score;
            ivSecondPro = pro;
        }
    }
    // 5.
    if (mode != 1 && mode != 2) {
        return rc;
    }
    // 6. No scored candidate counts as a best score of 0.
    // A given list (the accumulators of a parallel run) takes the new
    // segments, subtractions and additions; list 1 stays the scoring list.
    auto& l2 = list != nullptr ? *list : list2();
    const long count = static_cast<long>(ivSegments.size());
    // The negated test also catches a NaN score, which a plain comparison with <= 0 would let
    // through.
    if (!(ivBestScore > 0.0) && count != ivMaxNumberOfSegments) {
        if (mode == 1) {
            // Both lists grow together, so the new index is valid in either one. The scoring list
            // needs the segment too, or later records of the pass could not be matched with it.
            l2.push_back(newSegment());
            if (&l2 != &ivSegments) {
                ivSegments.push_back(newSegment());
            }
            ivBestScore = ivHalf;
            ivBestPro = ivHalf;
            ivBestIndex = static_cast<long>(l2.size()) - 1;
            if (ivScoreMode == 2) {
                growCounters(ivBestIndex);
            }
        } else {
            noRoom = 1;
        }
    } else if (ivBestIndex < 0) {
        // No room and nothing scored: the record joins no segment.
        noRoom = 1;
    } else if (ivScoreMode == 3) {
        // 7.
        ZYRSSegment* s2 = l2[static_cast<size_t>(ivBestIndex)].get();
        // Scores the record again with the chosen segment of the collecting list. In training this
        // score replaces the first one; in the final pass the scores from list 1 stay, so the
        // output shows how well the record fits the trained segment.
        double score = 0.0, pro = 0.0;
        int valid = 0;
        rc = s2->scoreFor(ivActContFields, ivActDiscNumFields, ivActDiscNonFields, score, pro,
                          valid);
        if (rc < 0) {
            return rc;
        }
        if (!ivFinalPass) {
            ivBestScore = score;
            ivBestPro = pro;
        }
    }
    // 8.
    if (!training) {
        return rc;
    }
    // 9.
    int join = 1;
    int leave = 0;
    long previous = -2;
    // The final pass of several tasks builds the segments afresh: every
    // record joins, none leaves.
    if (ivScoreMode == 2 && ivActNumPasses >= 2 && !ivFinalPass) {
        if (rogue) {
            std::printf("Mdl::processOneRecord - POR_ROGUE_SCORING_MODE remFl=%d\n", 0);
        } else {
            // The index stored by the previous pass, -2 for no segment. With 3 stored and 5 now
            // best, the record leaves 3 and joins 5; with -2 stored it just joins; with 5 stored
            // nothing moves, and join = 0 also skips the write-back at the end.
            previous = static_cast<long>(pivSegmentIndexField->getRealValue());
            if (noRoom) {
                leave = previous != -2;
                pivSegmentIndexField->setValue(-2.0, 1);
            } else if (previous == ivBestIndex) {
                join = 0;
            } else {
                leave = previous != -2;
                pivSegmentIndexField->setValue(static_cast<double>(ivBestIndex), 1);
            }
        }
    }
    // Filters out -2 and indexes beyond the list before the record is subtracted. The fields must
    // still hold the values it was added with, as subMember works from the current ones.
    if (leave && previous >= 0 && previous < static_cast<long>(l2.size())) {
        rc = l2[static_cast<size_t>(previous)]->subMember(
            ivActContFields, ivActDiscNumFields, ivActDiscNonFields, ivSupplContFields,
            ivSupplDiscNumFields, ivSupplDiscNonFields);
        if (rc < 0) {
            return rc;
        }
        growCounters(previous);
        ivLeftCounts.replaceAtPosition(previous, ivLeftCounts.get(previous) + 1);
    }
    if (join && !noRoom && ivBestIndex >= 0) {
        ZYRSSegment* s2 = l2[static_cast<size_t>(ivBestIndex)].get();
        rc = s2->addMember(ivActContFields, ivActDiscNumFields, ivActDiscNonFields,
                           ivSupplContFields, ivSupplDiscNumFields, ivSupplDiscNonFields);
        if (rc < 0) {
            return rc;
        }
        // Best records are kept for the model's own lists; a separate list handed in by the caller
        // gets the member but no best record.
        if (list == nullptr || list == &ivSegments) {
            s2->getBestRecords().addRecord(ivBestScore, ivActDiscNonFields, ivActDiscNumFields,
                                           ivActContFields);
        }
        // In mode 3 training the scoring segments go on learning within the pass while list 2
        // collects. In the final pass they stay fixed, so the order of the records does not affect
        // the scores.
        if (ivList2Separate && !ivFinalPass) {
            rc = ivSegments[static_cast<size_t>(ivBestIndex)]->addMember(
                ivActContFields, ivActDiscNumFields, ivActDiscNonFields, ivSupplContFields,
                ivSupplDiscNumFields, ivSupplDiscNonFields);
            if (rc < 0) {
                return rc;
            }
        }
    }
    // 10. The final pass keeps no assignment for a later pass.
    if (ivScoreMode == 2 && join && !rogue && !ivFinalPass) {
        if (ivBestIndex >= 0 && !noRoom) {
            growCounters(ivBestIndex);
            ivJoinedCounts.replaceAtPosition(ivBestIndex, ivJoinedCounts.get(ivBestIndex) + 1);
        }
        pivSegmentIndexField->setValue(noRoom ? -2.0 : static_cast<double>(ivBestIndex), 1);
        // A record that came in a message is not the one this task last read, so it must not be
        // written to the local buffer.
        return ivRecordFromMessage ? rc : pivLookAside->writeRecordToUpdatableBuffer();
    }
    return rc;
}

// The counts run on across passes, so a caller that wants those of one pass takes them before it
// and subtracts. A field found in several lists appears once for each.
std::vector<std::pair<std::string, long>> ZYRSSegmentationModel::invalidTextCounts() const {
    std::vector<std::pair<std::string, long>> counts;
    for (const ZYRArray<ZYRNumericField*>* list :
         {&ivActContFields, &ivActDiscNumFields, &ivSupplContFields, &ivSupplDiscNumFields}) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            counts.emplace_back(list->get(i)->getName(), list->get(i)->getInvalidTextCount());
        }
    }
    return counts;
}

void ZYRSSegmentationModel::reportInvalidTexts(
    const std::vector<std::pair<std::string, long>>& before) const {
    for (const auto& [name, now] : invalidTextCounts()) {
        long n = 0;
        // Counts from the pre-pass, when there are any, are used instead of the difference, and a
        // field missing there counts as 0. Otherwise a field that stood at 5 before the pass and
        // is at 12 now is reported with 7.
        if (ivPrePassCounted) {
            for (const auto& [first, count] : ivPrePassInvalidTexts) {
                n = first == name ? count : n;
            }
        } else {
            n = now;
            for (const auto& [earlier, count] : before) {
                n = earlier == name ? now - count : n;
            }
        }
        if (n > 0) {
            ZYRMsg::exception(1, 2, cvNotNumbers, name.c_str(), std::to_string(n).c_str());
        }
    }
}
