// ZYRDNameMapping: a table from the values of an argument field to
// description texts, read from the parameter file. Fields name it to give
// their values descriptions; the association parameters use it. Name
// mappings stay registered under their table's name (the object model
// writes it as the mapping's name, " : " and a field-type keyword).
#ifndef ZYR_KERNEL_INPUT_ZYRDNAMEMAPPING_H
#define ZYR_KERNEL_INPUT_ZYRDNAMEMAPPING_H

#include <istream>

class ZYRDataInput;
class ZYRDataSourceInput;
class ZYRField;
class ZYRCategoricalField;

class ZYRDNameMapping {
public:
    ZYRDNameMapping();
    // Reads the table's data-source part, "argument-field" and
    // "description-field", and registers the mapping.
    ZYRDNameMapping(short& rc, std::istream& in);
    ZYRDNameMapping(const ZYRDNameMapping&) = delete;
    ZYRDNameMapping& operator=(const ZYRDNameMapping&) = delete;
    ~ZYRDNameMapping();

    static ZYRDNameMapping* get(const char* name);
    // The table, the argument field when it is of type "cat" (else null) and
    // the description field.
    void get(ZYRDataInput*& table, const ZYRCategoricalField*& argument,
             const ZYRCategoricalField*& description) const;

    ZYRDataSourceInput* getTable() const { return pivTable; }
    ZYRField* getArgumentField() const { return pivArgumentField; }
    ZYRCategoricalField* getDescriptionField() const { return pivDescriptionField; }

private:
    ZYRDataSourceInput* pivTable = nullptr;
    ZYRField* pivArgumentField = nullptr;
    ZYRCategoricalField* pivDescriptionField = nullptr;
};

// The registered mapping's parts: 1, or 0.
int zyrGetNameMapping(const char* name, ZYRDataInput*& table, const ZYRField*& argument,
                      const ZYRCategoricalField*& description);

#endif
