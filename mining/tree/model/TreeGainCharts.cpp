// Cumulative gain charts of a classification tree: one chart a class, the
// leaves taken by descending share of the class, stored as a data sample
// of the result file.
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRSort.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDDataSample.h"

#include <string>
#include <vector>

namespace zyr::tree {

namespace {

// Draws for each class, up to MaxNumGainCharts, how quickly its records are gathered when leaves
// rich in that class are taken first. printGainCharts collects the leaves once, then for each
// class computes the leaf shares, sorts by them and hands the order to buildGainChart, which
// writes the cumulative points. One data sample and one pair of numeric fields, made by
// initGainCharts, are reused for all charts. Each chart is titled, initialized, filled and closed
// before the next, and cleanupGainCharts runs on every way out after the sample is set up.
const char* const kSampleName = "ZYR-CLASSIFICATION-GAIN-CHART___ gain.chart";

// The casts rely on initGainCharts having put two numeric fields into the array, x first.
bool writePoint(ZYRDDataSample* sample, ZYRArray<ZYRField*>* fields, double x, double y) {
    static_cast<ZYRNumericField*>(fields->get(0))->setValue(x, 1);
    static_cast<ZYRNumericField*>(fields->get(1))->setValue(y, 1);
    return sample->putRecord() == 1;
}

} // namespace

void TreeNodeWeighted::init(TreeNode* n) {
    node = n;
    weight = 0;
    for (int c : n->classCounts) {
        weight += c;
    }
}

// Both out parameters may be set even when this returns 2, so the caller has to run
// cleanupGainCharts after a failure too.
int TreeClassifier::initGainCharts(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields) {
    ZYRArray<const char*> titles(nullptr, 2);
    titles.addAsLast("share of records [%]");
    titles.addAsLast("share of records with class label value [%]");
    fields = new ZYRArray<ZYRField*>(nullptr, 2);
    fields->addAsLast(new ZYRNumericField("x axis", 12, ZYR_FT_CONTINUOUS));
    fields->addAsLast(new ZYRNumericField("y axis", 12, ZYR_FT_CONTINUOUS));
    short rc = 0;
    sample = new ZYRDDataSample(rc, kSampleName, resultPath());
    if (rc != 0) {
        treeMessage(1, 8621, "8");
        return 2;
    }
    sample->setChartingInfo(ZYR_GAIN_CHART, &titles);
    return 0;
}

// The array holds raw pointers, so its fields are deleted one by one first. Both pointers end up
// null, which makes a second call harmless.
void TreeClassifier::cleanupGainCharts(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields) {
    if (fields != nullptr) {
        for (long i = 0; i < fields->numberOfElements(); ++i) {
            delete fields->get(i);
        }
        delete fields;
        fields = nullptr;
    }
    delete sample;
    sample = nullptr;
}

int TreeClassifier::buildGainChart(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields,
                                   const std::string& classFieldName, const std::string& classValue,
                                   int classIndex, long classTotal, long total, int leafCount,
                                   TreeNodeWeighted** leaves) {
    std::string title = classFieldName + " = " + classValue;
    ZYRArray<const char*> inserts(nullptr, 2);
    inserts.addAsLast(title.c_str());
    sample->setTitle(0, &inserts);
    if (sample->initialize(fields) != 0) {
        treeMessage(1, 8622, "2");
        return 2;
    }
    double x = 0.0;
    double y = 0.0;
    if (!writePoint(sample, fields, x, y)) {
        treeMessage(1, 8622, "3");
        return 2;
    }
    // Runs from the back because the keys are sorted ascending and the highest share must come
    // first. Take leaf A with 30 of its 40 records in the class and leaf B with 10 of 60: the
    // points are (0, 0), (0.4, 0.75) and (1, 1).
    for (int k = leafCount - 1; k >= 0; --k) {
        const TreeNodeWeighted* e = leaves[k];
        if (total != 0) {
            x += static_cast<double>(e->weight) / static_cast<double>(total);
        }
        // A class without records has no share to add, so its curve stays at 0 instead of dividing
        // by zero.
        if (classTotal != 0) {
            y += static_cast<double>(e->node->classCounts[static_cast<std::size_t>(classIndex)]) /
                 static_cast<double>(classTotal);
        }
        if (!writePoint(sample, fields, x, y)) {
            treeMessage(1, 8622, "4");
            return 2;
        }
    }
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    if (sample->close() != 0) {
        treeMessage(1, 8622, "5");
        return 2;
    }
    return 0;
}

// Returns 0 when the charts are written or none are wanted, 1 for regression or when the limit cut
// some classes off, and 2 when a step failed.
int TreeClassifier::printGainCharts() {
    if (MaxNumGainCharts <= 0) {
        return 0;
    }
    if (Regression != 0) {
        return 1;
    }
    Array<TreeNode*> leafArray(nullptr, 16);
    root->collectLeafNodes(&leafArray);
    int n = static_cast<int>(leafArray.count());
    std::vector<double> keys(static_cast<std::size_t>(n));
    std::vector<TreeNodeWeighted> entries(static_cast<std::size_t>(n));
    // The pointers refer into entries, which therefore must not be resized from here on.
    std::vector<TreeNodeWeighted*> pointers(static_cast<std::size_t>(n));
    long total = 0;
    for (int i = 0; i < n; ++i) {
        entries[static_cast<std::size_t>(i)].init(leafArray[i]);
        total += entries[static_cast<std::size_t>(i)].weight;
    }
    ZYRDDataSample* sample = nullptr;
    ZYRArray<ZYRField*>* fields = nullptr;
    if (initGainCharts(sample, fields) != 0) {
        cleanupGainCharts(sample, fields);
        return 2;
    }
    std::vector<int> order(static_cast<std::size_t>(numClasses), 0);
    if (root->sortGroupsAccSize(order.data()) != 0) {
        cleanupGainCharts(sample, fields);
        return 2;
    }
    Feature* classFeature = (*features)[numAtts];
    auto* classes = dynamic_cast<CategFtr*>(classFeature);
    int status = 0;
    for (int k = 0; k < numClasses; ++k) {
        // With a limit of 3 and 5 classes, the first three classes in order get charts and the
        // fourth round ends the loop.
        if (k >= MaxNumGainCharts) {
            std::string limit = std::to_string(MaxNumGainCharts);
            std::string count = std::to_string(numClasses);
            treeMessage(1, 8620, limit.c_str(), count.c_str());
            // A warning: the charts written are whole.
            status = 1;
            break;
        }
        int c = order[static_cast<std::size_t>(k)];
        const char* value = classes != nullptr ? classes->values.lookup(c) : nullptr;
        long classTotal = 0;
        for (int i = 0; i < n; ++i) {
            TreeNodeWeighted& e = entries[static_cast<std::size_t>(i)];
            // Keys and pointers are refilled for every class, since the sort for the previous
            // class has rearranged both arrays.
            int count = e.node->classCounts[static_cast<std::size_t>(c)];
            keys[static_cast<std::size_t>(i)] =
                e.weight == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(e.weight);
            pointers[static_cast<std::size_t>(i)] = &e;
            classTotal += count;
        }
        if (n > 0) {
            zyrQuickSortKeyDataptr(keys.data(), reinterpret_cast<void**>(pointers.data()), 0,
                                   n - 1);
        }
        if (buildGainChart(sample, fields, classFeature->name, value != nullptr ? value : "", c,
                           classTotal, total, n, pointers.data()) != 0) {
            cleanupGainCharts(sample, fields);
            return 2;
        }
    }
    cleanupGainCharts(sample, fields);
    return status;
}

} // namespace zyr::tree
