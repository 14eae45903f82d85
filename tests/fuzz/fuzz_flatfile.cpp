// Fuzz target: the flat-file cursor over a record description. The input
// is the description (the section after "datatype UVXFILE"), a zero byte,
// and the data file's bytes; every record is read with its fields.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRFlatFileDataCursor.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(text, '\0', size);
    size_t descLen =
        zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : size;
    if (std::string(text, descLen).find("pipe") != std::string::npos) {
        return 0;
    }
    size_t dataAt = descLen < size ? descLen + 1 : size;
    zyrfuzz::MemFile file(data + dataAt, size - dataAt);
    if (!file.ok()) {
        return 0;
    }
    std::istringstream par(std::string(text, descLen));
    short rc = 0;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRFlatFileDataCursor cursor(rc, par, "FUZZ", ZYR_CT_STORED, file.c_str(), 0);
    if (rc != 0) {
        return 0;
    }
    cursor.allValuesAreValid(0);
    if (cursor.open() == 0) {
        for (int n = 0; n < 100000 && cursor.getNextRecord(); ++n) {
        }
        cursor.close();
    }
    return 0;
}
