// ZYRDGlobalParameter: a global parameter of a generic kernel: a name and a value.
// Read from two whole lines of the parameter file (blanks included).
#ifndef ZYR_KERNEL_INPUT_ZYRDGLOBALPARAMETER_H
#define ZYR_KERNEL_INPUT_ZYRDGLOBALPARAMETER_H

#include <istream>
#include <ostream>

class ZYRDGlobalParameter {
public:
    ZYRDGlobalParameter() = default;
    explicit ZYRDGlobalParameter(std::istream& in);
    ZYRDGlobalParameter(const ZYRDGlobalParameter&) = delete;
    ZYRDGlobalParameter& operator=(const ZYRDGlobalParameter&) = delete;
    ~ZYRDGlobalParameter();

    // Prints the parameter on standard output.
    void show() const;
    void show(std::ostream& os) const;

    const char* getName() const { return pivName; }
    const char* getValue() const { return pivValue; }

private:
    char* pivName = nullptr;
    char* pivValue = nullptr;
};

#endif
