// ZYRDParameter: one parameter of a field of a generic kernel: a name and a value.
// Read from two whole lines of the parameter file (blanks included).
#ifndef ZYR_KERNEL_INPUT_ZYRDPARAMETER_H
#define ZYR_KERNEL_INPUT_ZYRDPARAMETER_H

#include <istream>
#include <ostream>

class ZYRDParameter {
public:
    ZYRDParameter() = default;
    explicit ZYRDParameter(std::istream& in);
    ZYRDParameter(const ZYRDParameter&) = delete;
    ZYRDParameter& operator=(const ZYRDParameter&) = delete;
    ~ZYRDParameter();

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
