// ZYRField::initDescriptions until the mapping registry of the record input
// exists: no name mapping can be found yet, so a field that names one warns
// once (2018) and stays without descriptions.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"

void ZYRField::initDescriptions() {
    if (pivDescriptions != nullptr || pivNameMappingName == nullptr || !ivDescriptionsLoadable) {
        return;
    }
    ivDescriptionsLoadable = 0;
    ZYRMsg::exception(1, 0, 2018, pivNameMappingName);
}
