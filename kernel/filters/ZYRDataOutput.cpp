// ZYRDataOutput: the one operation with a body.
#include "kernel/filters/ZYRDataOutput.h"

ZYRDataOutput::~ZYRDataOutput() = default;

int ZYRDataOutput::putRecord() {
    return putRecordRC() >= 0 ? 1 : 0;
}
