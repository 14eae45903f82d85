// ZYRDOutputFieldParameter: an output-field parameter of a generic kernel: the parameter's name and
// the name of the output field. Read from two whole lines of the parameter file (blanks included).
#ifndef ZYR_KERNEL_INPUT_ZYRDOUTPUTFIELDPARAMETER_H
#define ZYR_KERNEL_INPUT_ZYRDOUTPUTFIELDPARAMETER_H

#include <istream>
#include <ostream>

class ZYRDOutputFieldParameter {
public:
    ZYRDOutputFieldParameter() = default;
    explicit ZYRDOutputFieldParameter(std::istream& in);
    ZYRDOutputFieldParameter(const ZYRDOutputFieldParameter&) = delete;
    ZYRDOutputFieldParameter& operator=(const ZYRDOutputFieldParameter&) = delete;
    ~ZYRDOutputFieldParameter();

    // Prints the parameter on standard output.
    void show() const;
    void show(std::ostream& os) const;

    const char* getName() const { return pivName; }
    const char* getOutputFieldName() const { return pivValue; }

private:
    char* pivName = nullptr;
    char* pivValue = nullptr;
};

#endif
