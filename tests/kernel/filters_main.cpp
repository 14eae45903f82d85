// zyrk_filters / zyrk_filtersp: the filter test driver.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "tests/kernel/filters_driver.h"

// MPI is started first and finalized last because the driver agrees its exit status across all
// tasks.
int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    int rc = zyrkFiltersRun(argc, argv);
    ZYRDMPI::finalize();
    return rc;
}
