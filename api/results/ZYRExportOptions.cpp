// ZYRExportOptions: an option of a client's export format.
#include "api/results/ZYRExportOptions.h"

ZYRExportOptions::ZYRExportOptions() = default;

ZYRExportOptions::~ZYRExportOptions() = default;
