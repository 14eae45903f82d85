// A client of the object model on its own: a mining base with a flat-file
// data object over a file of records "A B K", tree classification settings
// trained on it with a waiting start, the result exported, the base saved.
//
//   zyrclient-tree MiningBase DataFile ExportFile
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClassifySettings.h"
#include "api/results/ZYRResult.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reports the object model's pending exception under the name of the step that failed. Without one
// it prints number 0 and an empty text. It always returns 1, so that main can leave with "return
// fail(...)".
int fail(const std::string& step) {
    std::string text;
    long number = 0;
    if (ZYRException* e = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        e->get(type, number, text);
    }
    std::cerr << "zyrclient-tree: " << step << ": " << number << " " << text << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zyrclient-tree MiningBase DataFile ExportFile" << std::endl;
        return 1;
    }
    if (ZYRBase::setHostName("") < 0)
        return fail("local mode");
    // Constructors return no value, so those below report through this variable, and it must be
    // checked before their objects are used.
    short rc = 0;
    ZYRMiningBase* base = nullptr;
    if (ZYRMiningBase::createObject(argv[1], "", base) < 0)
        return fail("mining base");
    // From here on every early return deletes the base too. Declared before the fields and tables,
    // the owner is destroyed after them.
    std::unique_ptr<ZYRMiningBase> owner(base);
    // Each pair is a field's first and last column, counted from 1: A in 1 to 3, B in 5 to 7, K in
    // 9 to 11, with one column between them. The record length of 12 given to the table covers
    // column 11 and one byte more.
    ZYRFlatFileField a(rc, "A", 1, {1, 3}, 0), b(rc, "B", 1, {5, 7}, 0), k(rc, "K", 0, {9, 11}, 0);
    if (rc < 0)
        return fail("fields");
    // Holds the addresses of the local field objects, which therefore have to outlive it.
    ZYRFlatFileFieldSet fields{{"A", &a}, {"B", &b}, {"K", &k}};
    std::vector<std::string> files{argv[2]};
    ZYRFlatFileTable table(rc, files, 12, fields);
    if (rc < 0)
        return fail("flat-file table");
    ZYRDataTable dataTable(rc, &table, std::vector<ZYRComputedField*>());
    ZYRData* data = nullptr;
    // rc is tested first, so no data object is made from a table that failed.
    if (rc < 0 || ZYRData::createObject("Train", base, dataTable, 0, data) < 0)
        return fail("data object");
    std::vector<std::string> inputs{"A", "B"}, outputs;
    ZYRClassifySettings* settings = nullptr;
    if (ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, "Tree", base, data, {}, inputs,
                                          outputs, "K", ZYR_USE_TRAINING, "", nullptr, "",
                                          settings) < 0)
        return fail("settings");
    if (settings->set("", "", "Tree result", 1, 0, 0) < 0)
        return fail("result name");
    // Waits for the end of the run, so the result can be looked up right after it.
    if (settings->start(1, -2, 0) < 0)
        return fail("run");
    ZYRResult* result = nullptr;
    if (ZYRGetElement(base, settings->getResultName(), result) < 0 || result == nullptr)
        return fail("result");
    if (result->exportResult(argv[3]) < 0)
        return fail("export");
    // Comes last, so a run or an export that fails leaves the base unsaved.
    if (base->save() < 0)
        return fail("save");
    return 0;
}
