// Exports a result of a saved mining base, in a process of its own:
//
//   zyrt_resultexport MiningBase ResultName ExportFile
//
// Exit status 0 when the export succeeded, 2 with the number and text of
// the object model's exception on standard error otherwise.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

int fail(const std::string& step) {
    std::string text;
    long number = 0;
    if (ZYRException* e = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        e->get(type, number, text);
    }
    std::cerr << "zyrt_resultexport: " << step << ": " << number << " " << text << std::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zyrt_resultexport MiningBase ResultName ExportFile" << std::endl;
        return 2;
    }
    if (ZYRBase::setHostName("") < 0)
        return fail("local mode");
    ZYRMiningBase* base = nullptr;
    if (ZYRMiningBase::load(argv[1], base) < 0 || base == nullptr)
        return fail("load");
    std::unique_ptr<ZYRMiningBase> owner(base);
    ZYRResult* result = nullptr;
    if (ZYRGetElement(base, argv[2], result) < 0 || result == nullptr)
        return fail("result");
    if (result->exportResult(argv[3]) < 0)
        return fail("export");
    return 0;
}
