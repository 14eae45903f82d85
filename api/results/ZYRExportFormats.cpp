// ZYRExportFormats: a client's export format and its options.
#include "api/results/ZYRExportFormats.h"

ZYRExportFormats::ZYRExportFormats() = default;

ZYRExportFormats::~ZYRExportFormats() {
    for (auto& [name, option] : ivOptions)
        delete option;
}
