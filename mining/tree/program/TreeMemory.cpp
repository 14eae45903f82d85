// The checks of the tree program's memory budget and their messages.
#include "mining/tree/program/TreeMemory.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/tree/program/TreeRun.h"

#include <cerrno>
#include <string>

namespace zyr::tree {

std::int64_t MemUsed = 0;
int MemOverflow = 0;

namespace {

constexpr ZYR_Component kComponent = 2;

void reportBudget(short severity, long number) {
    std::string budget = std::to_string(BufSize);
    std::string used = std::to_string(MemUsed);
    // Not a failure of the system: an error number left by an earlier call
    // would be reported with the message.
    errno = 0;
    ZYRMsg::exception(severity, kComponent, number, budget.c_str(), used.c_str());
}

} // namespace

int WarnMemoryUsage() {
    if (MemOverflow == 0 && MemUsed > BufSize) {
        reportBudget(1, 8601);
        MemOverflow = 1;
        return 1;
    }
    return 0;
}

void CheckMemoryUsage() {
    // The factor is a single-precision setting; the product is taken in
    // double precision so that budgets of many GiB keep their bytes.
    double limit = static_cast<double>(MemCheckRelaxation) * static_cast<double>(BufSize);
    if (static_cast<double>(MemUsed) > limit) {
        reportBudget(-2, 8505);
        ZYRLAbort(-2);
    }
}

void ReportMemoryError() {
    reportBudget(-2, 8505);
    ZYRLAbort(-2);
}

} // namespace zyr::tree
