// Test driver of the RBF model over a real input: reads a value-prediction
// parameter file, runs the model's set-up, opens its input chain and, in
// training, the pre-pass; with --decompose also the initial decomposition.
// It prints the field lists and value ranges, the vector layout, the fit
// limits, the predicted mean and range, the error-field limits and the tree
// in pre-order, and ends with the worst return code ("rc N").
//
// Usage: zyrr_rbfmodel <parameter file> [--decompose]
// Exit 0 when the worst code is 0 or 1, else 2.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFControl.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Takes one model object through set-up, cursor opening and the pre-pass, going on only while the
// last code is not negative, and then prints what the model holds. main publishes the model in
// pRBFModel before the parameter file is read; at the normal end it drops the control object
// first, then closes the input, clears the pointer and destroys the model. The print helpers read
// the members of the model and the region tree directly. Doubles go through g, whose 17
// significant digits let the exact value be read back, so two outputs can be compared as text.
std::string g(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A null vector and an empty one both give "[]"; the values 1 and 0.5 give "[1 0.5]".
std::string vec(const ZYRArray<double>* v) {
    std::string s = "[";
    for (long i = 0; v != nullptr && i < v->numberOfElements(); ++i) {
        s += (i ? " " : "") + g(v->get(i));
    }
    return s + "]";
}

void printRange(const ZYRField* f) {
    std::printf("range %s", f->getName());
    // The array and its strings are owned here: each string goes with delete[] once it is printed,
    // the array itself after the loop. A null array leaves just the field name on the line.
    ZYRArray<char*>* values = f->getAllStringValues();
    for (long i = 0; values != nullptr && i < values->numberOfElements(); ++i) {
        std::printf(" %s", values->get(i));
        delete[] values->get(i);
    }
    delete values;
    std::printf("\n");
}

// The names go on one line first and the ranges follow, one line a field, so the label line stays
// whole. A null list prints its label alone.
template <class F> void printList(const char* label, const ZYRArray<F*>* list, bool ranges) {
    std::printf("%s", label);
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        std::printf(" %s", list->get(i)->getName());
    }
    std::printf("\n");
    for (long i = 0; ranges && list != nullptr && i < list->numberOfElements(); ++i) {
        printRange(list->get(i));
    }
}

// Runs after the pre-pass in training, but in the other modes after computeVectorSize alone, so
// there the figures are those that set-up left.
void printModel(const ZYRRRBFModel& m) {
    printList("continuous-active", m.pivContActFields, false);
    printList("discrete-active", m.pivDiscrNumActFields, true);
    printList("categorical-active", m.pivCatActFields, true);
    printList("continuous-supplementary", m.pivContSupFields, false);
    printList("discrete-supplementary", m.pivDiscrNumSupFields, true);
    printList("categorical-supplementary", m.pivCatSupFields, true);
    std::printf("vector-size %ld\n", m.ivVectorSize);
    std::printf("block-starts");
    for (long i = 0; m.pivCategoryStarts && i < m.pivCategoryStarts->numberOfElements(); ++i) {
        std::printf(" %ld", m.pivCategoryStarts->get(i));
    }
    std::printf("\ncategory-counts");
    for (long i = 0; m.pivCategoryCounts && i < m.pivCategoryCounts->numberOfElements(); ++i) {
        std::printf(" %ld", m.pivCategoryCounts->get(i));
    }
    std::printf("\nsampling %ld %ld\n", m.ivInCount, m.ivOutCount);
    std::printf("min-region-size %ld\n", m.ivMinRegionSize);
    std::printf("passes %ld %ld\n", m.ivMinPasses, m.ivMaxPasses);
    std::printf("max-centres %ld\n", m.ivMaxCenters);
    std::printf("accuracy %s\n", g(m.ivAccuracy).c_str());
    std::printf("outliers %ld\n", m.ivOutlierTreatment);
    std::printf("predicted-values %ld\n", m.ivNbPredictedValues);
    if (m.pivPredictedField != nullptr) {
        std::printf("predicted-field %s fixed %d\n", m.pivPredictedField->getName(),
                    m.pivPredictedField->hasValueRange());
    }
    std::printf("predicted-mean %s\n", g(m.ivPredictedMean).c_str());
    std::printf("predicted-range %s %s\n", g(m.ivPredictedMin).c_str(),
                g(m.ivPredictedMax).c_str());
    // The line is left out when the error field or its statistics do not exist, so a comparison of
    // outputs must allow for its absence.
    if (m.pivErrorField != nullptr && m.pivErrorField->getContinuousStatistics() != nullptr) {
        const ZYRContinuousStatistics* s = m.pivErrorField->getContinuousStatistics();
        std::printf("error-limits %s %s %ld\n", g(s->getLowestLimit()).c_str(),
                    g(s->getHighestLimit()).c_str(), s->getNumberOfBuckets());
    }
}

// Pre-order puts each parent before its children, so the tree can be rebuilt in one read. The last
// line gives the region numbers in the order of pivRegionList, to hold against the printed
// positions.
void printTree(const ZYRRRegionModel& rm) {
    ZYRRVolumeDecompositionTree::Cursor c(rm.pivTree);
    for (c.setToFirst(ZYRRVolumeDecompositionTree::PreOrder); c.isValid();
         c.setToNext(ZYRRVolumeDecompositionTree::PreOrder)) {
        const ZYRRRegion* r = c.element();
        // The parent is looked up with a copy of the cursor. Moving c itself would throw the walk
        // back to the parent at every step.
        ZYRRVolumeDecompositionTree::Cursor p = c;
        // 0 stands for "no parent", when setToParent fails at the root.
        const long parent = p.setToParent() ? p.element()->ivRegionNumber : 0;
        std::printf("region %ld parent %ld position %ld collecting %ld constant %ld weight %s "
                    "centre %s variances %s covariances %s variance-y %s train %ld\n",
                    r->ivRegionNumber, parent, r->ivListPosition, r->ivCollecting, r->ivConstant,
                    g(r->ivWeight).c_str(), vec(r->pivCentreVector).c_str(),
                    vec(r->pivVarianceVector).c_str(), vec(r->pivCovarianceVector).c_str(),
                    g(r->ivVarianceY).c_str(), r->ivTrainCount);
    }
    std::printf("region-list");
    for (long i = 0; i < rm.pivRegionList->numberOfElements(); ++i) {
        std::printf(" %ld", rm.pivRegionList->get(i)->ivRegionNumber);
    }
    std::printf("\n");
}

// A negative code outranks every other: worst(2, -1) is -1 and worst(-1, -2) is -2. Without a
// negative the higher code wins, so worst(0, 1) is 1.
short worst(short a, short b) {
    if (a < 0 || b < 0) {
        return a < b ? a : b;
    }
    return a > b ? a : b;
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    // The option counts only as the second argument. The argc test comes first because argv[2] may
    // be the null that ends argv.
    const bool decompose = argc > 2 && std::strcmp(argv[2], "--decompose") == 0;
    auto model = std::make_unique<ZYRRRBFModel>();
    // Code that reaches the model through the global pointer finds it from here on; the unique_ptr
    // keeps the ownership.
    pRBFModel = model.get();
    if (ZYRValuePredictionParameters::readParameterFile(2, argv, "") < 0) {
        std::printf("rc -2\n");
        ZYRDMPI::finalize();
        return 2;
    }
    short rc = model->initialize();
    // Later codes are folded in with worst, so a 1 from set-up is not lost when the next step
    // returns 0.
    short worstRc = rc;
    if (rc >= 0) {
        rc = model->openDataCursor();
        worstRc = worst(worstRc, rc);
    }
    // Declared outside the training branch so that it lives until the explicit reset below, which
    // comes before the input chain is closed and the model goes.
    std::unique_ptr<ZYRRRBFControl> control;
    if (rc >= 0 && model->ivUseMode == 0) {
        rc = model->doPrePass();
        worstRc = worst(worstRc, rc);
        // Code 2 is not negative, yet it too stops the printing and the decomposition; the run
        // then ends with exit code 2.
        if (rc >= 0 && rc != 2) {
            printModel(*model);
        }
        if (rc >= 0 && rc != 2 && decompose) {
            control = std::make_unique<ZYRRRBFControl>();
            rc = control->doInitialDecomposition();
            worstRc = worst(worstRc, rc);
            // The test is on the region model and not on rc, so a decomposition that failed still
            // shows the tree it got to.
            if (control->pivRegionModel != nullptr) {
                printTree(*control->pivRegionModel);
            }
            std::printf("universal-variances %s\n", vec(model->pivUniversalVariances).c_str());
        }
    } else if (rc >= 0) {
        // No pre-pass runs in this branch, so the vector size is computed here, before printModel
        // prints it.
        model->computeVectorSize();
        printModel(*model);
    }
    std::printf("rc %d\n", worstRc);
    // The order matters: the control object goes while the model and pRBFModel still stand, and
    // the chain is closed through the model before the model is destroyed.
    control.reset();
    if (model->pivInputChain != nullptr) {
        model->pivInputChain->close();
    }
    pRBFModel = nullptr;
    model.reset();
    ZYRDMPI::finalize();
    return worstRc == 0 || worstRc == 1 ? 0 : 2;
}
