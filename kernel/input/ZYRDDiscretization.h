// ZYRDDiscretization: a table of interval boundaries, interval flags and
// values read from the parameter file; computed fields of the
// discretization kind map a number to the value of the interval it falls
// into. Discretizations stay registered under their table's name.
#ifndef ZYR_KERNEL_INPUT_ZYRDDISCRETIZATION_H
#define ZYR_KERNEL_INPUT_ZYRDDISCRETIZATION_H

#include <istream>

class ZYRDataInput;
class ZYRDataSourceInput;
class ZYRField;
class ZYRNumericField;
class ZYRCategoricalField;

class ZYRDDiscretization {
public:
    ZYRDDiscretization();
    // Reads the table's data-source part, "boundary-field",
    // "interval-flag-field" and "value-field", and registers it.
    ZYRDDiscretization(short& rc, std::istream& in);
    ZYRDDiscretization(const ZYRDDiscretization&) = delete;
    ZYRDDiscretization& operator=(const ZYRDDiscretization&) = delete;
    ~ZYRDDiscretization();

    static ZYRDDiscretization* get(const char* name);

    ZYRDataSourceInput* getTable() const { return pivTable; }
    ZYRNumericField* getBoundaryField() const { return pivBoundaryField; }
    ZYRCategoricalField* getIntervalFlagField() const { return pivIntervalFlagField; }
    ZYRField* getValueField() const { return pivValueField; }

private:
    ZYRDataSourceInput* pivTable = nullptr;
    ZYRNumericField* pivBoundaryField = nullptr;
    ZYRCategoricalField* pivIntervalFlagField = nullptr;
    ZYRField* pivValueField = nullptr;
};

// The registered discretization's parts: 1, or 0.
int zyrGetDiscretization(const char* name, ZYRDataInput*& table, const ZYRNumericField*& boundary,
                         const ZYRCategoricalField*& intervalFlag, const ZYRField*& value);

#endif
