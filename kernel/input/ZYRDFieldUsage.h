// ZYRDFieldUsage: a field usage of a generic kernel: a usage name and the
// names of the fields used so.
#ifndef ZYR_KERNEL_INPUT_ZYRDFIELDUSAGE_H
#define ZYR_KERNEL_INPUT_ZYRDFIELDUSAGE_H

#include "kernel/base/ZYRArray.h"

#include <istream>
#include <ostream>

class ZYRDFieldUsage {
public:
    ZYRDFieldUsage();
    // A whole line with the usage name, the number of field names (the one
    // character after it is skipped) and a whole line per field name.
    explicit ZYRDFieldUsage(std::istream& in);
    ZYRDFieldUsage(const ZYRDFieldUsage&) = delete;
    ZYRDFieldUsage& operator=(const ZYRDFieldUsage&) = delete;
    ~ZYRDFieldUsage();

    // Prints the usage on standard output.
    void show() const;
    void show(std::ostream& os) const;

    const char* getUsageName() const { return pivUsageName; }
    const ZYRArray<char*>* getFieldNames() const { return pivFieldNames; }

private:
    char* pivUsageName = nullptr;
    ZYRArray<char*>* pivFieldNames;
};

#endif
