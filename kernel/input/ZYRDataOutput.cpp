// ZYRDataOutput: the one operation with a body.
#include "kernel/input/ZYRDataOutput.h"

ZYRDataOutput::~ZYRDataOutput() = default;

int ZYRDataOutput::putRecord() {
    return putRecordRC() >= 0 ? 1 : 0;
}
