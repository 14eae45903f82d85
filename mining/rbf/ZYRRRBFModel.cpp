// The RBF model object: parameters, input chain, field lists by kind, the
// record-vector layout, and the training pre-pass with its field checks and
// fit defaults.
#include "mining/rbf/ZYRRRBFModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/rbf/ZYRRStatus.h"
#include "mining/rbf/ZYRRTrainingFilter.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Takes the run's static parameters into the model, stacks the input filters on the data source
// and picks the fields by name from the top of that stack. openDataCursor then opens the chain and
// fits the sampling counts to the data. In mode 0, doPrePass reads the sample once and derives the
// usable fields, the fit limits and the vector layout from the statistics gathered on the way.
// Modes 1 and 2 get their field lists, mean and outlier treatment from a stored result through
// readResultStatistics. The steps share pivInputChain, the field lists and the sampling counts, so
// each relies on what the earlier ones left there.
ZYRRRBFModel* pRBFModel = nullptr;

namespace {

constexpr int K = kRBFComponent;

std::string dec(long v) {
    return std::to_string(v);
}

// Field types 0 and 5 are handled alike throughout: their fields go to the categorical lists, and
// a target of either type has the value range 0 to 1.
bool isCategoricalType(long t) {
    return t == 0 || t == 5;
}

// Removes repeated names: at the first equal pair the later one goes and the
// comparison starts again from the first name.
void removeDuplicates(ZYRArray<char*>* names) {
    bool again = true;
    while (again) {
        again = false;
        for (long i = 0; i < names->numberOfElements() && !again; ++i) {
            for (long j = i + 1; j < names->numberOfElements(); ++j) {
                // Both names must be non-null here; copyNames has already left null entries out.
                // Only the list entry goes, the text itself is not freed.
                if (std::strcmp(names->get(i), names->get(j)) == 0) {
                    ZYRMsg::exception(1, K, 3205, names->get(i));
                    names->removeAtPosition(j);
                    again = true;
                    break;
                }
            }
        }
    }
}

// Removes the first occurrence of name; 1 when there was one.
int removeName(ZYRArray<char*>* names, const char* name) {
    for (long i = 0; i < names->numberOfElements(); ++i) {
        if (std::strcmp(names->get(i), name) == 0) {
            // The search can stop at the first hit because removeDuplicates has run on the list
            // before.
            names->removeAtPosition(i);
            return 1;
        }
    }
    return 0;
}

// The array is new and belongs to the caller, but the texts stay those of the parameters. Names
// can therefore be removed from the model's lists without changing the parameter lists, and the
// texts must not be freed through the copy. A null list gives an empty array, never null, so
// retrievFieldArrays can dereference the result.
ZYRArray<char*>* copyNames(const ZYRArray<char*>* names) {
    auto* copy = new ZYRArray<char*>(nullptr, 4);
    for (long i = 0; names != nullptr && i < names->numberOfElements(); ++i) {
        if (names->get(i) != nullptr) {
            copy->addAsLast(names->get(i));
        }
    }
    return copy;
}

// For arrays whose texts belong to the caller, such as those from getAllStringValues. It must not
// be used on a list from copyNames, whose texts are borrowed.
void freeTexts(ZYRArray<char*>* texts) {
    for (long i = 0; texts != nullptr && i < texts->numberOfElements(); ++i) {
        delete[] texts->get(i);
    }
    delete texts;
}

// Reads the whole chain once; n counts the records. 0 at the end of the
// data, 2 after a read error (3203 / 3204 reported).
short readAll(ZYRDataInput* chain, long& n) {
    n = 0;
    while (true) {
        if (chain->getNextRecord()) {
            ++n;
            checkProgressIndicator();
            continue;
        }
        // getNextRecord gives the same answer for the end of the data and for an error; only the
        // state of the input tells them apart.
        short state = checkReadCondition(chain);
        return state == 1 ? 0 : 2;
    }
}

// The kernel fixes a field's range with every setValueRange; a categorical
// target keeps its listed values first and stays open for further ones.
struct RangeOpener : ZYRField {
    static void open(ZYRField* field) {
        // Naming the member through the derived struct gives access to it, while the resulting
        // pointer has the type of a ZYRField member and so works on any field. No RangeOpener
        // object is ever created.
        int ZYRField::*flag = &RangeOpener::ivValueRangeSet;
        field->*flag = 0;
    }
};

void openValueRange(ZYRField* field) {
    RangeOpener::open(field);
}

} // namespace

// To be called after getNextRecord has returned no record. State 1 is the normal end; every other
// state is reported as an error and answered with 2. Without an input and without a global model
// the state counts as 2, which gives message 3203.
short checkReadCondition(ZYRDataInput* input) {
    if (input == nullptr && pRBFModel != nullptr) {
        input = pRBFModel->pivInputChain;
    }
    const long state = input != nullptr ? input->getState() : 2;
    if (state == 1) {
        return 1;
    }
    ZYRMsg::exception(-2, K, state == 3 ? 3204 : 3203);
    return 2;
}

ZYRRRBFModel::ZYRRRBFModel() : ivPredictedMin(DBL_MAX), ivPredictedMax(DBL_MIN) {}

// The filters are deleted from the top of the chain downwards, the reverse of the order in which
// initialize builds them, so that none outlives the input it was built on. The data source and the
// texts behind the name pointers are not deleted here.
ZYRRRBFModel::~ZYRRRBFModel() {
    delete pivStatisticsFilter;
    delete pivSampleFilter;
    delete pivLookasideBuffer;
    delete pivTrainingFilter;
    delete pivQuantileSortFilter;
    delete pivQuantileField;
    delete pivErrorField;
    delete pivActiveNames;
    delete pivSupplementaryNames;
    delete pivUniversalVariances;
    delete pivQuantileLabels;
    deleteRBFModel();
}

// Folds the field types into the kinds that setErrorLimits switches on: 4 becomes 2, 5 becomes 0,
// other types stay as they are. The value is -1 while no predicted field is set.
long ZYRRRBFModel::predictedKind() const {
    if (pivPredictedField == nullptr) {
        return -1;
    }
    const long t = pivPredictedField->getFieldType();
    return t == 4 ? 2 : t == 5 ? 0 : t;
}

// Rebuilds the six lists from the name lists, so it can be called again at any time after the
// chain exists. Fields that deleteInvalidFields took out of the active lists would come back,
// since their names are still in pivActiveNames.
void ZYRRRBFModel::retrievFieldArrays() {
    // The lists are the model's; the fields stay the input's.
    delete pivContActFields;
    delete pivDiscrNumActFields;
    delete pivCatActFields;
    delete pivContSupFields;
    delete pivDiscrNumSupFields;
    delete pivCatSupFields;
    pivContActFields = pivInputChain->getContinuousFields(*pivActiveNames);
    pivDiscrNumActFields = pivInputChain->getDiscreteNumericFields(*pivActiveNames);
    pivCatActFields = pivInputChain->getDiscreteNonNumericFields(*pivActiveNames);
    pivContSupFields = pivInputChain->getContinuousFields(*pivSupplementaryNames);
    pivDiscrNumSupFields = pivInputChain->getDiscreteNumericFields(*pivSupplementaryNames);
    pivCatSupFields = pivInputChain->getDiscreteNonNumericFields(*pivSupplementaryNames);
}

// Splits the text at semicolons into percentages that must rise strictly within 0 to 100. " 10;
// 50;90" gives 10, 50 and 90; "10;10" and "50;101" are refused. Without an option there are no
// labels and the result is 0. After a refusal pivQuantileLabels is null.
short ZYRRRBFModel::parseQuantileOption() {
    delete pivQuantileLabels;
    pivQuantileLabels = nullptr;
    if (pivQuantileOption == nullptr) {
        return 0;
    }
    auto labels = new ZYRArray<double>(0.0, 8);
    std::string text(pivQuantileOption);
    bool ok = true;
    std::size_t from = 0;
    // The bound includes the end of the text: after a trailing semicolon one more empty piece is
    // looked at, and the missing separator then ends the loop.
    while (from <= text.size()) {
        std::size_t to = text.find(';', from);
        std::string piece =
            text.substr(from, to == std::string::npos ? std::string::npos : to - from);
        std::size_t a = piece.find_first_not_of(" \t");
        std::size_t b = piece.find_last_not_of(" \t");
        // Empty pieces are skipped, so "10;;90" gives two labels.
        if (a != std::string::npos) {
            piece = piece.substr(a, b - a + 1);
            char* end = nullptr;
            const double v = std::strtod(piece.c_str(), &end);
            const long n = labels->numberOfElements();
            // The whole piece has to be a number: strtod stops at the first foreign character, and
            // anything left over refuses the option.
            if (end == piece.c_str() || *end != '\0' || v < 0.0 || v > 100.0 ||
                (n > 0 && !(v > labels->get(n - 1)))) {
                ok = false;
                break;
            }
            labels->addAsLast(v);
        }
        if (to == std::string::npos) {
            break;
        }
        from = to + 1;
    }
    // An option that is present but holds no number at all is an error too, unlike an absent
    // option.
    if (!ok || labels->numberOfElements() == 0) {
        delete labels;
        return ZYRMsg::exception(-2, K, 3228, pivQuantileOption);
    }
    pivQuantileLabels = labels;
    return 0;
}

void ZYRRRBFModel::checkSamplingCounts() {
    const long in = ZYRPredictionParameters::cvInFraction;
    const long out = ZYRPredictionParameters::cvOutFraction;
    ivInCount = in;
    ivOutCount = out;
    // The in count is checked by its integer quotient, the out count against
    // ten times the in count: 21/2 is kept, 2/21 is not.
    const bool inTooLarge = in > 0 && out > 0 && in / out > 10;
    const bool outTooLarge = in > 0 && out > 0 && out > 10 * in;
    if (in > 0 && out > 0 && !inTooLarge && !outTooLarge) {
        return;
    }
    // Counts that are zero or negative also end here, but without a message; a message appears
    // only when both counts were given and their ratio was out of bounds. With 22 in and 2 out the
    // quotient is 11, so 200 and 100 replace them.
    ivInCount = 200;
    ivOutCount = 100;
    if (inTooLarge || outTooLarge) {
        ZYRMsg::exception(1, K, inTooLarge ? 3218 : 3219, "200", "100");
    }
}

// The order matters: the names are cleaned before the training filter is built, the chain must be
// complete before retrievFieldArrays and getField ask it for fields, and the lookaside buffer is
// set up from the field lists these calls deliver. A negative result means that the run cannot go
// on.
short ZYRRRBFModel::initialize() {
    pivErrorField = new ZYRNumericField("<Error>", 0, ZYR_FieldType(1));
    pivErrorField->setStatistics(ZYRContinuousStatistics());

    pivSettingsName = ZYRMiningParameters::pcvSettingsName;
    ivTraceLevel = ZYRMiningParameters::pcvTraceLevel;
    ivUseMode = static_cast<long>(ZYRClusPredParameters::cvUseMode);
    pivResultFileName = ZYRPredictionParameters::pcvResultFile;
    pivInputResultFileName = ZYRPredictionParameters::pcvInputResultFile;
    pivActiveNames = copyNames(ZYRClusPredParameters::pcvActiveFields);
    pivSupplementaryNames = copyNames(ZYRClusPredParameters::pcvSupplementaryFields);
    pivOutputFieldNames = ZYRClusPredParameters::pcvOutputFields;
    pivPredictedFieldName = ZYRPredictionParameters::pcvPredictedField;

    // In mode 2 the output fields are what the run produces, so a missing or empty list ends it
    // before any input is set up.
    if (ivUseMode == 2 &&
        (pivOutputFieldNames == nullptr || pivOutputFieldNames->numberOfElements() == 0)) {
        return ZYRMsg::exception(-2, K, 3279);
    }

    ivGainChart = ZYRPredictionParameters::cvProduceGainChart;
    ivComputeQuantiles = ZYRPredictionParameters::cvComputeQuantiles;
    if (ivComputeQuantiles) {
        pivLowerQuantileFieldName = ZYRPredictionParameters::pcvLowerQuantileField;
        pivUpperQuantileFieldName = ZYRPredictionParameters::pcvUpperQuantileField;
        pivQuantileLimits = ZYRPredictionParameters::pcvQuantileLimits;
    }
    pivParameterResult = ZYRPredictionParameters::pcvResult;
    pivWorkingDirectory = ZYRMiningParameters::pcvWorkingDirectory;
    pivValueFieldName = ZYRPredictionParameters::pcvValueField;
    pivRegionNbFieldName = ZYRValuePredictionParameters::pcvRegionNbField;
    pivDataSourceInput = ZYRMiningParameters::pcvDataSourceInput;
    pivInputChain = pivDataSourceInput;
    if (pivDataSourceInput == nullptr) {
        return ZYRMsg::exception(-2, K, 3270);
    }

    // The chain's fields are the data source's; the predicted field name
    // leaves the name lists first so that the training filter counts only
    // the active fields.
    removeDuplicates(pivActiveNames);
    removeDuplicates(pivSupplementaryNames);
    // A target that is also listed as active or supplementary would become an input to its own
    // prediction; it is taken out with a warning and the run continues.
    if ((ivUseMode == 0 || ivUseMode == 1) && pivPredictedFieldName != nullptr) {
        if (removeName(pivActiveNames, pivPredictedFieldName)) {
            ZYRMsg::exception(1, K, 3206, pivPredictedFieldName);
        }
        if (removeName(pivSupplementaryNames, pivPredictedFieldName)) {
            ZYRMsg::exception(1, K, 3207, pivPredictedFieldName);
        }
    }

    // The chain grows upwards, and pivInputChain always names its top: data source, training
    // filter, then in mode 0 the lookaside buffer, if there is a working directory, and the sample
    // filter, and in modes 0 and 1 the statistics filter. Each filter is built on the current top,
    // so moving a block changes what the filters above it see.
    if (ivUseMode >= 0 && ivUseMode <= 2) {
        pivTrainingFilter = new ZYRRTrainingFilter(pivDataSourceInput);
        pivTrainingFilter->initialize();
        pivInputChain = pivTrainingFilter;
    }
    if (ivUseMode == 0) {
        if (pivWorkingDirectory != nullptr) {
            pivLookasideBuffer = new ZYRLookasideBuffer(pivInputChain);
            pivInputChain = pivLookasideBuffer;
        }
        pivSampleFilter = new ZYRInSampleFilter(pivInputChain);
        pivInputChain = pivSampleFilter;
    }
    if (ivUseMode == 0 || ivUseMode == 1) {
        pivStatisticsFilter = new ZYRInStatisticsFilter(pivInputChain);
        ZYRArray<char*> names(nullptr, 8);
        // Mode 0 needs statistics on all fields, because the pre-pass judges them and derives
        // defaults from them. In mode 1 only the target is observed.
        if (ivUseMode == 0) {
            names.append(pivActiveNames);
            names.append(pivSupplementaryNames);
        }
        if (pivPredictedFieldName != nullptr) {
            names.addAsLast(const_cast<char*>(pivPredictedFieldName));
        }
        pivStatisticsFilter->setWithStatistics(&names);
        pivInputChain = pivStatisticsFilter;
    }

    if (ivComputeQuantiles) {
        pivQuantileField = new ZYRNumericField();
        pivQuantileSortFilter = new ZYROutSortFilter();
        ZYRArray<ZYRNumericField*> sortFields(nullptr, 2);
        sortFields.addAsLast(pivQuantileField);
        pivQuantileSortFilter->setSortValueFields(&sortFields);
    }
    ZYRHRTraceLevel = ivTraceLevel;

    // From here on the field lists and the category count are usable; the arrays below take their
    // initial sizes from them.
    retrievFieldArrays();
    const long nCat = pivCatActFields->numberOfElements();
    pivCategoryCounts = new ZYRArray<long>(0, nCat);
    pivCategoryStarts = new ZYRArray<long>(0, nCat);
    pivMissingFlags = new ZYRArray<int>(0, pivContActFields->numberOfElements() +
                                               pivDiscrNumActFields->numberOfElements() + nCat);

    if (ivUseMode == 0 || ivUseMode == 1) {
        ZYRNumericField* cont = nullptr;
        ZYRNumericField* discr = nullptr;
        ZYRCategoricalField* cat = nullptr;
        if (pivPredictedFieldName == nullptr ||
            !pivInputChain->getField(pivPredictedFieldName, cont, discr, cat)) {
            return ZYRMsg::exception(-2, K, 3271,
                                     pivPredictedFieldName ? pivPredictedFieldName : "");
        }
        // A numeric target sets pivPredictedNumField, a categorical one pivPredictedCatField; the
        // other pointer keeps its value. pivPredictedField is set in both cases.
        if (cont != nullptr || discr != nullptr) {
            pivPredictedNumField = cont != nullptr ? cont : discr;
            pivPredictedField = pivPredictedNumField;
        } else {
            pivPredictedCatField = cat;
            pivPredictedField = cat;
            const ZYRArray<char*>* values = ZYRValuePredictionParameters::pcvPredictedValues;
            pivPredictedValues = values;
            // With listed target values the model predicts one column per value: three listed
            // values give 3. Otherwise one column is assumed, and for a categorical target in mode
            // 1 readResultStatistics later puts in the number from the stored result.
            if (ivUseMode == 0 && values != nullptr && values->numberOfElements() > 0) {
                ivNbPredictedValues = values->numberOfElements();
                cat->setValueRange(values);
                openValueRange(cat);
            } else {
                ivNbPredictedValues = 1;
            }
        }
    }

    if (ivUseMode == 1) {
        // The range comes from the first source that applies: 0 to 1 for a categorical target,
        // then the listed values of the field, then its continuous statistics.
        if (isCategoricalType(pivPredictedField->getFieldType())) {
            ivPredictedMin = 0.0;
            ivPredictedMax = 1.0;
        } else if (ZYRArray<double>* all = pivPredictedField->getAllRealValues()) {
            // The smallest and the largest of the values themselves.
            for (long i = 0; i < all->numberOfElements(); ++i) {
                const double v = all->get(i);
                ivPredictedMin = i == 0 || v < ivPredictedMin ? v : ivPredictedMin;
                ivPredictedMax = i == 0 || v > ivPredictedMax ? v : ivPredictedMax;
            }
            delete all;
        } else if (ZYRContinuousStatistics* s = pivPredictedNumField->getContinuousStatistics()) {
            ivPredictedMin = s->getMinimum();
            ivPredictedMax = s->getMaximum();
        }
    }

    const char* options = ZYRMiningParameters::pcvOptions;
    if (ivUseMode == 0 || ivUseMode == 1) {
        ivAccuracy = ZYRValuePredictionParameters::cvAccuracy;
        ivOutlierTreatment = 0;
        if (options != nullptr) {
            // The number in the options takes precedence over the accuracy parameter. atof gives 0
            // for text that is not a number, and computeDefaults treats an accuracy of 0 as a case
            // of its own.
            if (const char* p = std::strstr(options, "NORMALIZED_ERROR=")) {
                ivAccuracy = std::atof(p + std::strlen("NORMALIZED_ERROR="));
            }
            // The keyword is looked for anywhere behind "-outliers", in the order of the branches,
            // not just in the next word. ivOutlierOptionGiven records that the user chose, so that
            // readResultStatistics does not replace the choice in mode 1.
            if (const char* p = std::strstr(options, "-outliers")) {
                if (std::strstr(p, "MissingValues") != nullptr) {
                    ivOutlierTreatment = 2;
                    ivOutlierOptionGiven = 1;
                } else if (std::strstr(p, "MinMax") != nullptr) {
                    ivOutlierTreatment = 3;
                    ivOutlierOptionGiven = 1;
                } else if (std::strstr(p, "ValidValues") != nullptr) {
                    ivOutlierTreatment = 0;
                    ivOutlierOptionGiven = 1;
                }
            }
            if (const char* p = std::strstr(options, "-quantiles")) {
                // Points into the option text, which therefore has to stay in place. All that
                // follows belongs to the list: in "-quantiles 10;90 -outliers MinMax" the last
                // piece is "90 -outliers MinMax" and is refused, so this option has to come last.
                pivQuantileOption = p + std::strlen("-quantiles");
            }
        }
    }
    short rc = parseQuantileOption();
    if (rc < 0) {
        return rc;
    }

    if (ivUseMode == 0) {
        ivMinRegionSize = ZYRValuePredictionParameters::cvMinRegionSize;
        ivMaxPasses = ZYRPredictionParameters::cvMaxNumberOfPasses;
        ivMinPasses = ZYRValuePredictionParameters::cvMinNumberOfPasses;
        ivMaxCenters = ZYRValuePredictionParameters::cvMaxNumberOfCenters;
        // The counts must be settled before the sample filter gets them a few lines below.
        checkSamplingCounts();
        if (pivWorkingDirectory != nullptr) {
            rc = initLookAsideBuffer();
        }
        if (rc >= 0) {
            rc = pivSampleFilter->setSampleAlternate(ivInCount, ivOutCount);
        }
    }

    // Holds the continuous fields that outlier treatment concerns. A numeric target joins them
    // only with field type 1; discrete ones have no limits to exceed.
    pivOutlierFields = new ZYRArray<ZYRNumericField*>(nullptr, 4);
    pivOutlierFields->append(pivContActFields);
    pivOutlierFields->append(pivContSupFields);
    if ((ivUseMode == 0 || ivUseMode == 1) && pivPredictedNumField != nullptr &&
        pivPredictedNumField->getFieldType() == 1) {
        pivOutlierFields->addAsLast(pivPredictedNumField);
    }
    return rc;
}

// Tells the lookaside buffer which fields to hold: active and supplementary ones, the target and
// the output fields, sorted into three kinds. Needs the lists from retrievFieldArrays.
short ZYRRRBFModel::initLookAsideBuffer() {
    ZYRArray<ZYRCategoricalField*> cat(nullptr, 4);
    ZYRArray<ZYRNumericField*> discr(nullptr, 4);
    ZYRArray<ZYRNumericField*> cont(nullptr, 4);
    cat.append(pivCatActFields);
    cat.append(pivCatSupFields);
    discr.append(pivDiscrNumActFields);
    discr.append(pivDiscrNumSupFields);
    cont.append(pivContActFields);
    cont.append(pivContSupFields);
    auto addField = [&](ZYRField* f) {
        if (f == nullptr) {
            return;
        }
        if (f->isCategorical()) {
            // The target or an output field may already be in a list, for instance an output field
            // that is also active; the search keeps it from being entered twice.
            if (cat.find(f->castCategorical()) < 0) {
                cat.addAsLast(f->castCategorical());
            }
        } else if (f->getFieldType() == 1) {
            if (cont.find(f->castNumeric()) < 0) {
                cont.addAsLast(f->castNumeric());
            }
        } else if (discr.find(f->castNumeric()) < 0) {
            discr.addAsLast(f->castNumeric());
        }
    };
    ZYRField* predicted = nullptr;
    // The target and the output fields are looked up in the data source itself, below all filters.
    // Names it does not know are passed over without a message.
    if (pivPredictedFieldName != nullptr &&
        pivDataSourceInput->getField(pivPredictedFieldName, predicted)) {
        addField(predicted);
    }
    for (long i = 0; pivOutputFieldNames != nullptr && i < pivOutputFieldNames->numberOfElements();
         ++i) {
        ZYRField* f = nullptr;
        if (pivDataSourceInput->getField(pivOutputFieldNames->get(i), f)) {
            addField(f);
        }
    }
    return pivLookasideBuffer->setInputBufferFields(&discr, &cont, &cat);
}

// In modes 1 and 2 this only opens the chain. In mode 0 it also compares the sampling counts with
// the number of records, since a cycle longer than the data would never be completed.
short ZYRRRBFModel::openDataCursor() {
    short rc = pivInputChain->open();
    if (rc != 0) {
        return rc;
    }
    if (ivUseMode != 0) {
        return 0;
    }
    // The size is wanted for all records, not for the sampled ones, so sampling is switched off
    // for this one question and on again right after it.
    pivSampleFilter->getAll(1);
    long N = pivInputChain->getInputSize();
    pivSampleFilter->getAll(0);
    if (N == 0) {
        return ZYRMsg::exception(-2, K, 3270);
    }
    gvNumberOfRecords = N;
    // A size of -1, meaning unknown, always gets here because the sum of the counts is larger. The
    // cycle is then made for 12 records: 200 in and 100 out become 8 and 4.
    if (ivInCount + ivOutCount > N) {
        if (N == -1) {
            ZYRMsg::exception(0, K, 3277);
            N = 12;
        }
        // Multiplying first keeps the ratio in whole numbers: 10 records with 200 in and 100 out
        // give 10 * 200 / 300 = 6 in and 4 out. The out count is the remainder, so the two always
        // add up to N.
        const long in = N * ivInCount / (ivInCount + ivOutCount);
        ivOutCount = N - in;
        ivInCount = in;
        ZYRMsg::exception(0, K, 3278, dec(ivInCount).c_str(), dec(ivOutCount).c_str());
        // The chain is closed before the filter gets its new counts and opened again afterwards,
        // so that the new cycle starts with the first record.
        pivInputChain->close();
        rc = pivSampleFilter->setSampleAlternate(ivInCount, ivOutCount);
        if (rc != 0) {
            return rc;
        }
        rc = pivInputChain->open();
    }
    return rc;
}

// Reads the training sample once through a temporary sample and statistics filter set directly on
// the data source, past the model's own chain. It runs before the pre-pass when outliers are to
// count as missing values (treatment 2).
short ZYRRRBFModel::extraPassForMissingOutliers() {
    ZYRDataInput* keptHead = pivInputChain;
    auto* sample = new ZYRInSampleFilter(pivDataSourceInput);
    // Uses the counts that openDataCursor may have adjusted, so this pass and the pre-pass sample
    // by the same cycle.
    short rc = sample->setSampleAlternate(ivInCount, ivOutCount);
    if (rc < 0) {
        delete sample;
        return rc;
    }
    auto* stats = new ZYRInStatisticsFilter(sample);
    ZYRArray<char*> names(nullptr, 8);
    for (ZYRArray<char*>* list : {pivActiveNames, pivSupplementaryNames}) {
        ZYRArray<ZYRNumericField*>* cont = pivDataSourceInput->getContinuousFields(*list);
        for (long i = 0; i < cont->numberOfElements(); ++i) {
            names.addAsLast(const_cast<char*>(cont->get(i)->getName()));
        }
        delete cont;
    }
    if (pivPredictedNumField != nullptr && pivPredictedNumField->getFieldType() == 1) {
        names.addAsLast(const_cast<char*>(pivPredictedNumField->getName()));
    }
    stats->setWithStatistics(&names);
    pivInputChain = stats;
    // Every exit after pivInputChain has been redirected must go through here; otherwise the model
    // would keep a chain head that no longer exists. The statistics filter goes first because it
    // sits on the sample filter.
    auto restore = [&](short code) {
        delete stats;
        delete sample;
        pivInputChain = keptHead;
        return code;
    };
    // The data source is open already: it starts again from its first
    // record under the new filters.
    rc = pivDataSourceInput->getState() == 0 || pivDataSourceInput->getState() == 1
             ? pivDataSourceInput->rewind()
             : 0;
    if (rc == 0) {
        rc = stats->open();
    }
    if (rc < 0) {
        return restore(rc);
    }
    long n = 0;
    rc = readAll(stats, n);
    if (rc != 0) {
        return restore(rc);
    }
    if (n == 0) {
        return restore(ZYRMsg::exception(-2, K, 3270));
    }
    for (int k = 0; k < 2; ++k) {
        const short r = stats->rewind();
        if (r != 0) {
            return restore(ZYRMsg::exception(-2, K, 3212, dec(r).c_str()));
        }
        gvRecordNumber = 0;
        if (k == 0) {
            stats->getNextRecord();
        }
    }
    gvRecordNumber = 0;
    // The pre-pass reads the sample again and gathers the statistics of these fields itself, so
    // what this pass collected is cleared first.
    for (long i = 0; i < names.numberOfElements(); ++i) {
        ZYRNumericField* f = pivDataSourceInput->findContField(names.get(i));
        if (f != nullptr && f->getContinuousStatistics() != nullptr) {
            f->getContinuousStatistics()->resetAll();
        }
    }
    return restore(0);
}

// Returns 0 on success, 2 after a read error and otherwise the code of the failed step. Later
// steps use earlier results: fields are dropped before value ranges are narrowed, and the vector
// layout comes after both.
short ZYRRRBFModel::doPrePass() {
    gvPhaseId = 3281;
    gvNumberOfRecords = pivInputChain->getInputSize();
    gvRecordNumber = 0;
    writeProgressIndicator();
    short rc = 0;
    if (ivOutlierTreatment == 2) {
        rc = extraPassForMissingOutliers();
        if (rc < 0 || rc == 2) {
            return rc;
        }
        // The extra pass left the data source at its end. The inputs below
        // the statistics filter start again from the first record; the
        // filter itself has not seen a pass yet and must not end one.
        ZYRDataInput* below = pivStatisticsFilter != nullptr
                                  ? pivStatisticsFilter->getLowerLevelInput()
                                  : pivInputChain;
        rc = below->rewind();
        if (rc != 0) {
            return ZYRMsg::exception(-2, K, 3212, dec(rc).c_str());
        }
    }
    long n = 0;
    rc = readAll(pivInputChain, n);
    ivTrainingRecords = n;
    // Kept for computeDefaults, which falls back on it when the data source cannot tell its size.
    ivPrePassRecords = gvRecordNumber;
    gvNumberOfRecords = n;
    if (rc == 2) {
        return 2;
    }
    if (n == 0) {
        return ZYRMsg::exception(-2, K, 3270);
    }
    rc = pivInputChain->rewind();
    if (rc != 0) {
        return ZYRMsg::exception(-2, K, 3212, dec(rc).c_str());
    }
    // Starts again from the full lists now that the statistics are complete; deleteInvalidFields
    // then shortens them.
    retrievFieldArrays();
    rc = deleteInvalidFields();
    if (rc != 0) {
        return rc;
    }
    if (pivContActFields->numberOfElements() + pivDiscrNumActFields->numberOfElements() +
            pivCatActFields->numberOfElements() ==
        0) {
        return ZYRMsg::exception(-2, K, 3227);
    }

    // Values never seen in the training sample leave the value ranges.
    for (long i = 0; i < pivCatActFields->numberOfElements(); ++i) {
        ZYRCategoricalField* f = pivCatActFields->get(i);
        ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
        ZYRArray<char*>* all = f->getAllStringValues();
        ZYRArray<char*> seen(nullptr, 8);
        for (long v = 0; all != nullptr && v < all->numberOfElements(); ++v) {
            // The position in the value list is also the position in the frequencies: with A, B, C
            // and frequencies 5, 0, 2 the range becomes A, C.
            if (s != nullptr && s->getFrequency(v) > 0) {
                seen.addAsLast(all->get(v));
            }
        }
        f->setValueRange(&seen);
        // "seen" only borrows the texts of "all", so they may be freed only after setValueRange
        // has used them.
        freeTexts(all);
    }
    for (long i = 0; i < pivDiscrNumActFields->numberOfElements(); ++i) {
        ZYRNumericField* f = pivDiscrNumActFields->get(i);
        ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
        ZYRArray<double>* all = f->getAllRealValues();
        ZYRArray<double> seen(0.0, 8);
        for (long v = 0; all != nullptr && v < all->numberOfElements(); ++v) {
            if (s != nullptr && s->getFrequency(v) > 0) {
                seen.addAsLast(all->get(v));
            }
        }
        f->setValueRange(&seen);
        delete all;
    }

    ivContCount = pivContActFields->numberOfElements();
    ivDiscrCount = pivDiscrNumActFields->numberOfElements();
    ivCatCount = pivCatActFields->numberOfElements();
    rc = computeDefaults();
    if (rc == -2) {
        return rc;
    }
    // Has to follow the narrowing above: each value of a categorical field takes one place in the
    // vector, and values never seen would take up places for nothing.
    computeVectorSize();
    // Training fixes the limits and takes the mean from its own data. readResultStatistics passes
    // 0 for both and uses the mean of the stored result.
    rc = setErrorLimits(1, 1);
    return rc < 0 ? rc : 0;
}

// Gives the error statistics a range symmetric about 0, as wide as that of the target: limits 10
// and 50 give -20 to 20, discrete values 1, 2 and 5 give -2 to 2. A categorical target has errors
// between -1 and 1 and a mean of 0. With an unknown kind, or without statistics for a continuous
// target, nothing changes and the result is 0.
short ZYRRRBFModel::setErrorLimits(int makeAbsolute, int setMean) {
    ZYRContinuousStatistics* errors = pivErrorField->getContinuousStatistics();
    double lo = 0.0;
    double hi = 0.0;
    switch (predictedKind()) {
    case 0:
        lo = -1.0;
        hi = 1.0;
        if (setMean) {
            ivPredictedMean = 0.0;
        }
        break;
    case 1: {
        ZYRContinuousStatistics* s = pivPredictedNumField->getContinuousStatistics();
        if (s == nullptr) {
            return 0;
        }
        if (makeAbsolute) {
            s->makeAbsoluteLimits();
        }
        const double half = (s->getHighestLimit() - s->getLowestLimit()) / 2;
        lo = -half;
        hi = half;
        if (setMean) {
            ivPredictedMean = s->getMean();
        }
        break;
    }
    case 2: {
        ZYRArray<double>* all = pivPredictedNumField->getAllRealValues();
        double m = 0.0;
        double M = 0.0;
        for (long i = 0; all != nullptr && i < all->numberOfElements(); ++i) {
            const double v = all->get(i);
            m = i == 0 || v < m ? v : m;
            M = i == 0 || v > M ? v : M;
        }
        delete all;
        lo = -(M - m) / 2;
        hi = (M - m) / 2;
        if (setMean) {
            long count = 0;
            double mean = 0, variance = 0, minimum = 0, maximum = 0;
            // The mean is that of the observed values, not the midpoint of the range; when no
            // statistics can be had, the old mean stays.
            if (pivPredictedNumField->numericStats(count, mean, variance, minimum, maximum)) {
                ivPredictedMean = mean;
            }
        }
        break;
    }
    default:
        return 0;
    }
    // Occurs when the target has one value or equal limits: -0 to 0 becomes -1 to 1, since the
    // histogram needs a range with a width.
    if (!(lo < hi)) {
        // A range of one value leaves the error limits open around it.
        lo -= 1.0;
        hi += 1.0;
    }
    short rc = errors->updateLimits(lo, hi);
    if (rc < 0) {
        return rc;
    }
    rc = errors->updateNumberOfHistoBuckets(20);
    return rc < 0 ? rc : 0;
}

// Drops active fields that cannot contribute, each with a warning, and then checks the target,
// where the same defects end the run. Needs the statistics of a complete pass.
short ZYRRRBFModel::deleteInvalidFields() {
    for (long i = 0; i < pivContActFields->numberOfElements();) {
        ZYRNumericField* f = pivContActFields->get(i);
        ZYRContinuousStatistics* s = f->getContinuousStatistics();
        if (s == nullptr || s->getMinimum() == s->getMaximum()) {
            ZYRMsg::exception(1, K, 3249, f->getName());
            // After a removal the next field stands at the same position, so the index moves on
            // only when a field is kept.
            pivContActFields->removeAtPosition(i);
        } else {
            ++i;
        }
    }
    for (long i = 0; i < pivDiscrNumActFields->numberOfElements();) {
        ZYRNumericField* f = pivDiscrNumActFields->get(i);
        ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
        if (s == nullptr || s->getNumberOfValues() < 2) {
            ZYRMsg::exception(1, K, 3249, f->getName());
            pivDiscrNumActFields->removeAtPosition(i);
        } else {
            ++i;
        }
    }
    // Holds the full record count until the division below; the size the sample filter reports is
    // preferred, and the count of the pre-pass is used when that size is unknown. With 100 records
    // the limit is 33: a categorical field with 33 values stays, one with 34 goes.
    long third = ivTrainingRecords;
    if (pivSampleFilter != nullptr) {
        const long size = pivSampleFilter->getInputSize();
        third = size >= 0 ? size : ivTrainingRecords;
    }
    third /= 3;
    for (long i = 0; i < pivCatActFields->numberOfElements();) {
        ZYRCategoricalField* f = pivCatActFields->get(i);
        ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
        const long values = s != nullptr ? s->getNumberOfValues() : 0;
        if (values < 2) {
            ZYRMsg::exception(1, K, 3249, f->getName());
            pivCatActFields->removeAtPosition(i);
        } else if (values > third) {
            ZYRMsg::exception(1, K, 3238, f->getName());
            ZYRMsg::updateStatusMessage(3238, f->getName());
            pivCatActFields->removeAtPosition(i);
        } else {
            ++i;
        }
    }

    ZYRNumericField* cont = nullptr;
    ZYRNumericField* discr = nullptr;
    ZYRCategoricalField* cat = nullptr;
    if (pivPredictedFieldName == nullptr ||
        !pivInputChain->getField(pivPredictedFieldName, cont, discr, cat)) {
        return ZYRMsg::exception(-2, K, 3271, pivPredictedFieldName ? pivPredictedFieldName : "");
    }
    // A continuous target is judged by its minimum and maximum, any other by its frequencies; in
    // both cases it needs at least one valid value and more than one distinct value.
    if (cont != nullptr) {
        ZYRContinuousStatistics* s = cont->getContinuousStatistics();
        if (s == nullptr || s->getValidValues() == 0) {
            return ZYRMsg::exception(-2, K, 3271, cont->getName());
        }
        if (s->getMinimum() == s->getMaximum()) {
            char text[64];
            std::snprintf(text, sizeof text, "%.3f", s->getMinimum());
            return ZYRMsg::exception(-2, K, 3272, cont->getName(), text);
        }
        return 0;
    }
    ZYRField* f = discr != nullptr ? static_cast<ZYRField*>(discr) : cat;
    ZYRDiscreteStatistics* s = f->getDiscreteStatistics();
    if (s == nullptr || s->getSumOfFrequencies() == 0) {
        return ZYRMsg::exception(-2, K, 3271, f->getName());
    }
    if (s->getNumberOfValues() == 1) {
        // Finds the single value that occurs, for the message only. It is copied into a string
        // because the texts are freed before the message is written.
        ZYRArray<char*>* all = f->getAllStringValues();
        std::string value;
        for (long v = 0; all != nullptr && v < all->numberOfElements(); ++v) {
            if (s->getFrequency(v) > 0) {
                value = all->get(v) != nullptr ? all->get(v) : "";
            }
        }
        freeTexts(all);
        return ZYRMsg::exception(-2, K, 3272, f->getName(), value.c_str());
    }
    return 0;
}

// Fills in the parameters left at 0 and brings the given ones into agreement. Example with 1000
// records, 200 in, 100 out and no region size: 666 training records, region size 15, ratio 66.7,
// so d is 7, h is 3 and t is 2. The limits are then 3 passes and 8 centres with accuracy 0, or 7
// passes and 128 centres with another accuracy.
short ZYRRRBFModel::computeDefaults() {
    long N = pivDataSourceInput != nullptr ? pivDataSourceInput->getInputSize() : -1;
    if (N == -1) {
        N = ivPrePassRecords;
    }
    // Counts the columns of the record vector: one for each numeric field and one for each entry
    // in the frequencies of a categorical field.
    long D = (ivContCount > 0 ? ivContCount : 0) + (ivDiscrCount > 0 ? ivDiscrCount : 0);
    for (long i = 0; pivCatActFields != nullptr && i < pivCatActFields->numberOfElements(); ++i) {
        ZYRDiscreteStatistics* s = pivCatActFields->get(i)->getDiscreteStatistics();
        D += s != nullptr && s->getFrequencies() != nullptr
                 ? s->getFrequencies()->numberOfElements()
                 : 0;
    }
    const long in = ivInCount;
    const long out = ivOutCount;
    const long T = N * in / (in + out);
    // The records wanted are ten training records per column, scaled up by the sampling ratio: 3
    // columns with 200 in and 100 out give 300 * 10 * 3 / 200 + 1 = 46. Fewer give only a warning;
    // fewer than 2 training records end the run.
    const long R = (in + out) * 10 * D / in + 1;
    if (T < 2) {
        return ZYRMsg::exception(-2, K, 3220, dec(N).c_str(), dec(R).c_str());
    }
    if (N < R) {
        ZYRMsg::exception(1, K, 3220, dec(N).c_str(), dec(R).c_str());
    }

    const long given = ivMinRegionSize;
    // Held between 2 and the number of training records; the upper bound is applied last and wins.
    // Message 3210 also appears when 0 was given and 15 is used, as the value differs from the
    // given one.
    long size = given == 0 ? 15 : given;
    size = size < 2 ? 2 : size;
    size = size > T ? T : size;
    ivMinRegionSize = size;
    if (size != given) {
        ZYRMsg::exception(0, K, 3210, dec(size).c_str());
    }

    const float ratio = static_cast<float>(N) / static_cast<float>(size);
    // The number of halvings that bring all records down to regions of the minimum size, plus one,
    // cut to a whole number.
    long d = static_cast<long>(std::log10(ratio) / std::log10(2.0) + 1.0);
    d = d < 2 ? 2 : d;
    long h = d / 2;
    h = h < 2 ? 2 : h;
    long t = d / 3;
    t = t < 2 ? 2 : t;

    if (ivMinPasses == 0) {
        ivMinPasses = t;
    }
    if (ivMinPasses < 2) {
        ivMinPasses = 2;
        ZYRMsg::exception(1, K, 3208, "2");
    }

    // 2 to the power x, held within a long: a number of passes far beyond
    // what any data splits into is then lowered to fit the centres (3211).
    auto power = [](long x) {
        return x >= 62 ? LONG_MAX : static_cast<long>(std::pow(2.0, static_cast<double>(x)));
    };
    // 0 means not given. If one of the two limits is given, the other is derived from d, whatever
    // the accuracy; if both are given, they stay.
    if (ivMaxPasses == 0 && ivMaxCenters == 0) {
        if (ivAccuracy == 0.0) {
            ivMaxPasses = h;
            ivMaxCenters = power(h);
        } else {
            ivMaxPasses = d;
            ivMaxCenters = power(d);
        }
    } else if (ivMaxPasses == 0) {
        ivMaxPasses = d;
    } else if (ivMaxCenters == 0) {
        ivMaxCenters = power(d);
    }

    // A minimum of p passes presupposes at least 2 to the power p - 1 centres. With 32 centres and
    // 7 passes 64 would be needed, so the passes are lowered to fit; the message names 128, the
    // power for the old number, and the new number.
    if (ivMaxCenters < power(ivMinPasses - 1)) {
        const long old = ivMinPasses;
        // Single precision on purpose: 32 centres give 4.9999995, hence 4.
        volatile float a = std::log10(static_cast<float>(ivMaxCenters));
        volatile float b = std::log10(2.0f);
        volatile float q = a / b;
        ivMinPasses = static_cast<long>(q);
        ZYRMsg::exception(1, K, 3211, dec(power(old)).c_str(), dec(ivMinPasses).c_str());
    }
    // The minimum wins over the maximum: at least 5 and at most 3 passes become 5 and 5. This
    // comes after the centres may have lowered the minimum.
    if (ivMinPasses > ivMaxPasses) {
        ivMaxPasses = ivMinPasses;
        ZYRMsg::exception(1, K, 3209, dec(ivMaxPasses).c_str());
    }
    return 0;
}

// Lays out the record vector: continuous fields, discrete numeric fields, then a block per
// categorical field. With 2 continuous, 1 discrete and two categorical fields of 3 and 4 values
// the blocks start at 3 and 6 and the size is 10. It has to run again whenever an active list or a
// value range changes.
void ZYRRRBFModel::computeVectorSize() {
    ivContCount = pivContActFields->numberOfElements();
    ivDiscrCount = pivDiscrNumActFields->numberOfElements();
    ivCatCount = pivCatActFields->numberOfElements();
    pivCategoryStarts->removeAll();
    pivCategoryCounts->removeAll();
    long running = ivContCount + ivDiscrCount;
    for (long i = 0; i < ivCatCount; ++i) {
        const long n = pivCatActFields->get(i)->getNbValues();
        pivCategoryStarts->addAsLast(running);
        pivCategoryCounts->addAsLast(n);
        running += n;
    }
    ivVectorSize = running;
}

// Works on the current record and needs the layout from computeVectorSize. Flags are stored per
// field, in the order of the layout, while the dimension is counted in vector places: if the
// discrete field and the categorical field with 4 values are missing from a vector of 10, 10 - 1 -
// 4 = 5 remain.
void ZYRRRBFModel::setEffectiveDimensions() {
    ivEffectiveDimension = ivVectorSize;
    long k = 0;
    long index = 0;
    for (long i = 0; i < ivContCount; ++i, ++k) {
        const int valid = pivContActFields->get(i)->getIndexValue(index);
        pivMissingFlags->replaceAtPosition(k, valid ? 0 : 1);
        ivEffectiveDimension -= valid ? 0 : 1;
    }
    for (long i = 0; i < ivDiscrCount; ++i, ++k) {
        ZYRNumericField* f = pivDiscrNumActFields->get(i);
        // A value outside a discrete field's value range has a negative index and is treated as
        // missing; without a range the index says nothing.
        const int valid = f->getIndexValue(index) && (!f->hasValueRange() || index >= 0);
        pivMissingFlags->replaceAtPosition(k, valid ? 0 : 1);
        ivEffectiveDimension -= valid ? 0 : 1;
    }
    for (long i = 0; i < ivCatCount; ++i, ++k) {
        const int valid = pivCatActFields->get(i)->getIndexValue(index);
        pivMissingFlags->replaceAtPosition(k, valid ? 0 : 1);
        ivEffectiveDimension -= valid ? 0 : pivCategoryCounts->get(i);
    }
}

// Gives the field's value in the current record; 0 means that there is none. With treatment 3 a
// continuous value outside the limits is moved to the nearer one: with limits 0 and 100, a value
// of 130 is returned as 100. Treatment 2 is not handled here.
int ZYRRRBFModel::checkOutlierTreatment(ZYRNumericField* field, double& value) const {
    if (!field->getRealValue(value)) {
        return 0;
    }
    if (field->getFieldType() == 1 && ivOutlierTreatment == 3) {
        if (ZYRContinuousStatistics* s = field->getContinuousStatistics()) {
            if (value < s->getLowestLimit()) {
                value = s->getLowestLimit();
            } else if (value > s->getHighestLimit()) {
                value = s->getHighestLimit();
            }
        }
    }
    return 1;
}

// Loads the stored result, checks the fields of the chain against it and takes over its active
// fields, mean and outlier treatment. The field counts and the vector layout are not renewed here;
// computeVectorSize does that from the new lists.
short ZYRRRBFModel::readResultStatistics(ZYRDPredictionResult*& result) {
    gvProgress = 0.0;
    gvPhaseId = 3288;
    gvNumberOfRecords = -1;
    gvIterationNumber = 1;
    gvRecordNumber = 0;
    writeProgressIndicator();
    short rc = 0;
    result = new ZYRDPredictionResult(rc, pivInputResultFileName);
    if (rc < 0) {
        delete result;
        result = nullptr;
        return ZYRMsg::exception(-2, K, 3226);
    }
    // The caller's pointer and pivStoredResult name the same object. The error returns further
    // down leave both set; only a failed load clears the caller's pointer.
    pivStoredResult = result;
    ZYRArray<ZYRField*>* fields = pivInputChain->getFields(*pivActiveNames);
    if (ivUseMode == 1 && pivPredictedField != nullptr) {
        rc = result->checkPredictedField(pivPredictedField, 1, 0);
        if (rc < 0) {
            delete fields;
            return rc;
        }
    }
    ZYRArray<ZYRField*>* discrete = nullptr;
    ZYRArray<ZYRNumericField*>* continuous = nullptr;
    rc = result->checkFieldsForApplication(fields, discrete, continuous, 1, 0);
    delete fields;
    if (rc < 0) {
        delete discrete;
        delete continuous;
        return rc;
    }
    if (ivUseMode != 2 && pivStatisticsFilter != nullptr) {
        pivStatisticsFilter->cleanupChangesToCont();
    }
    delete pivContActFields;
    // The array from the result becomes the model's own list, so it is not deleted here, unlike
    // the discrete one, whose fields are sorted into two lists below.
    pivContActFields =
        continuous != nullptr ? continuous : new ZYRArray<ZYRNumericField*>(nullptr, 2);
    pivCatActFields->removeAll();
    pivDiscrNumActFields->removeAll();
    for (long i = 0; discrete != nullptr && i < discrete->numberOfElements(); ++i) {
        ZYRField* f = discrete->get(i);
        if (isCategoricalType(f->getFieldType())) {
            pivCatActFields->addAsLast(f->castCategorical());
        } else {
            pivDiscrNumActFields->addAsLast(f->castNumeric());
        }
    }
    delete discrete;
    for (int kind = 0; kind < 3; ++kind) {
        ZYRArray<ZYRField*> list(nullptr, 4);
        if (kind == 0) {
            for (long i = 0; i < pivCatSupFields->numberOfElements(); ++i) {
                list.addAsLast(pivCatSupFields->get(i));
            }
        } else {
            ZYRArray<ZYRNumericField*>* src = kind == 1 ? pivDiscrNumSupFields : pivContSupFields;
            for (long i = 0; i < src->numberOfElements(); ++i) {
                list.addAsLast(src->get(i));
            }
        }
        rc = result->checkFieldsForStatistic(&list);
    }
    if (ivUseMode == 1) {
        const short r = setErrorLimits(0, 0);
        if (r < 0) {
            return r;
        }
        if (isCategoricalType(pivPredictedField->getFieldType())) {
            // Results before version 6.1 keep the number of prediction columns in another member.
            ivNbPredictedValues = result->getVersion() < 6.1
                                      ? static_cast<long>(result->ivPredictionCount1)
                                      : result->ivPredictionCount2;
        }
    }
    // Replaces any earlier mean, so that predictions are shifted by the value the model was
    // trained with and not by one from the present data.
    ivPredictedMean = result->ivPredictionValue;
    // In mode 2 the treatment of the stored result always applies; in mode 1 only if the options
    // did not name one.
    if (ivOutlierOptionGiven == 0 || ivUseMode == 2) {
        ivOutlierTreatment = result->getOutlierTreatment();
    }
    return rc;
}

// Deletes the lists and layout arrays, not the fields they point to. The pointers are set to null,
// so the destructor can call this again after an earlier call.
void ZYRRRBFModel::deleteRBFModel() {
    delete pivContActFields;
    delete pivDiscrNumActFields;
    delete pivContSupFields;
    delete pivDiscrNumSupFields;
    delete pivCatActFields;
    delete pivCatSupFields;
    delete pivOutlierFields;
    delete pivCategoryCounts;
    delete pivCategoryStarts;
    delete pivMissingFlags;
    pivContActFields = nullptr;
    pivDiscrNumActFields = nullptr;
    pivContSupFields = nullptr;
    pivDiscrNumSupFields = nullptr;
    pivCatActFields = nullptr;
    pivCatSupFields = nullptr;
    pivOutlierFields = nullptr;
    pivCategoryCounts = nullptr;
    pivCategoryStarts = nullptr;
    pivMissingFlags = nullptr;
}
