// zyrexample-tree: a small client of the object model that defines tree
// classification settings in a mining base, ready for the runner:
//
//   zyrexample-tree MiningBase DataObject Settings ClassField ResultName
//
// The settings train on every field of the data object but the class
// field, in local mode with the session's directories from the
// environment. Exit 0 on success, 1 with the message on standard error.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClassifySettings.h"

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

int fail(const std::string& step) {
    std::string text;
    if (ZYRException* e = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        long number = 0;
        e->get(type, number, text);
    }
    std::cerr << "zyrexample-tree: " << step << ": " << text << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: zyrexample-tree MiningBase DataObject Settings ClassField ResultName"
                  << std::endl;
        return 1;
    }
    const std::string baseName = argv[1], dataName = argv[2], settingsName = argv[3];
    const std::string classField = argv[4], resultName = argv[5];
    if (ZYRBase::setHostName("") < 0)
        return fail("local mode");
    ZYRMiningBase* base = nullptr;
    if (ZYRMiningBase::load(baseName, base) < 0 || base == nullptr)
        return fail("load " + baseName);
    int rc = 0;
    ZYRData* data = nullptr;
    std::set<std::string> fields;
    if (ZYRGetElement(base, dataName, data) < 0 || data == nullptr) {
        rc = fail("data object " + dataName);
    } else if (data->getDataTable().getFieldNames(fields) < 0) {
        rc = fail("fields of " + dataName);
    } else {
        std::vector<std::string> inputs, outputs;
        for (const std::string& field : fields)
            if (field != classField)
                inputs.push_back(field);
        ZYRClassifySettings* settings = nullptr;
        if (ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, settingsName, base, data, {},
                                              inputs, outputs, classField, ZYR_USE_TRAINING, "",
                                              nullptr, "", settings) < 0)
            rc = fail("settings " + settingsName);
        else if (settings->set("", "", resultName, 1, 0, 0) < 0)
            rc = fail("result name " + resultName);
        else if (base->save() < 0)
            rc = fail("save " + baseName);
    }
    delete base;
    return rc;
}
