// ZYRGenericSettingsDecl: the declaration of a kernel program that the
// client application brings (a type and subtype, its programs for the three
// kernel types, the text of its result type and the catalogue of what it
// understands), kept in a registry of the process and never saved; and the
// value records that generic settings carry (field usages, field
// parameters, global and output-field parameters) with their text layouts.
#ifndef ZYR_API_MODELS_ZYRGENERICSETTINGSDECL_H
#define ZYR_API_MODELS_ZYRGENERICSETTINGSDECL_H

#include "api/core/ZYRBase.h"
#include "api/data/ZYRFieldType.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

// Stored and handed back, never interpreted.
typedef int ZYR_CompOperator;
typedef int ZYR_ValueRange;

struct ZYRFieldUsageDecl {
    std::string ivName;
    ZYR_CompOperator ivOperator = 0;
    long ivCount = 0;
    int ivInteger = 0;
    ZYR_FieldType ivFieldType = 3;

    ZYRFieldUsageDecl() = default;
    ZYRFieldUsageDecl(std::string name, ZYR_CompOperator op, long count, int integer,
                      ZYR_FieldType type)
        : ivName(std::move(name)), ivOperator(op), ivCount(count), ivInteger(integer),
          ivFieldType(type) {}
    void get(std::string& name, ZYR_CompOperator& op, long& count, int& integer,
             ZYR_FieldType& type) const {
        name = ivName;
        op = ivOperator;
        count = ivCount;
        integer = ivInteger;
        type = ivFieldType;
    }
    // Every number passes.
    short checkCardinality(long) const { return 0; }
};

struct ZYRFieldParamDecl {
    std::string ivName;
    std::vector<std::string> ivFirstList;
    std::vector<std::string> ivSecondList;
    ZYR_ValueRange ivValueRange = 0;
    std::vector<std::string> ivAllowedValues;

    ZYRFieldParamDecl() = default;
    ZYRFieldParamDecl(std::string name, const std::vector<std::string>& first,
                      const std::vector<std::string>& second, ZYR_ValueRange range,
                      const std::vector<std::string>& allowed)
        : ivName(std::move(name)), ivFirstList(first), ivSecondList(second), ivValueRange(range),
          ivAllowedValues(allowed) {}
    void get(std::string& name, std::vector<std::string>& first, std::vector<std::string>& second,
             ZYR_ValueRange& range, std::vector<std::string>& allowed) const {
        name = ivName;
        first = ivFirstList;
        second = ivSecondList;
        range = ivValueRange;
        allowed = ivAllowedValues;
    }
};

struct ZYRGlobalParamDecl {
    std::string ivName;
    int ivInteger = 0;
    ZYR_ValueRange ivValueRange = 0;
    std::vector<std::string> ivAllowedValues;

    ZYRGlobalParamDecl() = default;
    ZYRGlobalParamDecl(std::string name, int integer, ZYR_ValueRange range,
                       const std::vector<std::string>& allowed)
        : ivName(std::move(name)), ivInteger(integer), ivValueRange(range),
          ivAllowedValues(allowed) {}
    void get(std::string& name, int& integer, ZYR_ValueRange& range,
             std::vector<std::string>& allowed) const {
        name = ivName;
        integer = ivInteger;
        range = ivValueRange;
        allowed = ivAllowedValues;
    }
};

struct ZYROutputFieldParamDecl {
    std::string ivName;
    int ivInteger = 0;

    ZYROutputFieldParamDecl() = default;
    ZYROutputFieldParamDecl(std::string name, int integer)
        : ivName(std::move(name)), ivInteger(integer) {}
    void get(std::string& name, int& integer) const {
        name = ivName;
        integer = ivInteger;
    }
};

// A named list of input fields (order kept, repetitions allowed).
struct ZYRFieldUsage {
    std::string ivName;
    std::vector<std::string> ivFields;

    ZYRFieldUsage() = default;
    ZYRFieldUsage(std::string name, std::vector<std::string>& fields)
        : ivName(std::move(name)), ivFields(fields) {}
    explicit ZYRFieldUsage(std::istream& in);
    void get(std::string& name, std::vector<std::string>& fields) const {
        name = ivName;
        fields = ivFields;
    }
    short save(std::ostream& out) const;
};

// A parameter of one field; entries are equal when all three strings are.
struct ZYRFieldParameter {
    std::string ivFieldName;
    std::string ivParameterName;
    std::string ivValue;

    ZYRFieldParameter() = default;
    ZYRFieldParameter(std::string field, std::string parameter, std::string value)
        : ivFieldName(std::move(field)), ivParameterName(std::move(parameter)),
          ivValue(std::move(value)) {}
    explicit ZYRFieldParameter(std::istream& in);
    void get(std::string& field, std::string& parameter, std::string& value) const {
        field = ivFieldName;
        parameter = ivParameterName;
        value = ivValue;
    }
    const std::string& parameterName() const { return ivParameterName; }
    short save(std::ostream& out) const;
    bool operator==(const ZYRFieldParameter& other) const = default;
};

// A named value: a global parameter or an output-field parameter.
struct ZYRGlobalParameter {
    std::string ivName;
    std::string ivValue;

    ZYRGlobalParameter() = default;
    ZYRGlobalParameter(std::string name, std::string value)
        : ivName(std::move(name)), ivValue(std::move(value)) {}
    explicit ZYRGlobalParameter(std::istream& in);
    void get(std::string& name, std::string& value) const {
        name = ivName;
        value = ivValue;
    }
    short save(std::ostream& out) const;
};

struct ZYROutputFieldParameter : ZYRGlobalParameter {
    using ZYRGlobalParameter::ZYRGlobalParameter;
};

using ZYRFieldUsageDeclSet = std::map<std::string, ZYRFieldUsageDecl>;
using ZYRFieldParamDeclSet = std::map<std::string, ZYRFieldParamDecl>;
using ZYRGlobalParamDeclSet = std::map<std::string, ZYRGlobalParamDecl>;
using ZYROutputFieldParamDeclSet = std::map<std::string, ZYROutputFieldParamDecl>;
using ZYRFieldUsageSet = std::map<std::string, ZYRFieldUsage>;
using ZYRFieldParameterRel = std::multimap<std::string, ZYRFieldParameter>;
using ZYRGlobalParameterSet = std::map<std::string, ZYRGlobalParameter>;
using ZYROutputFieldParameterSet = std::map<std::string, ZYROutputFieldParameter>;

class ZYRGenericSettingsDecl : public ZYRBase {
public:
    // The registry's entry of one type: its declarations by subtype.
    struct DeclsOfSubtypes {
        std::string ivType;
        std::map<std::string, ZYRGenericSettingsDecl*> ivSubtypes;
        explicit DeclsOfSubtypes(std::string type) : ivType(std::move(type)) {}
    };

    // Not registered.
    ZYRGenericSettingsDecl();
    // Copies the members and registers the declaration; one registered
    // under the same type and subtype is replaced (and stays alive).
    ZYRGenericSettingsDecl(short unused, std::string type, std::string subtype,
                           std::string serialProgram, std::string parallelProgram,
                           std::string partitionedProgram, std::string resultTypeText,
                           const ZYRFieldUsageDeclSet& fieldUsages,
                           const ZYRFieldParamDeclSet& fieldParams,
                           const ZYRGlobalParamDeclSet& globalParams,
                           const ZYROutputFieldParamDeclSet& outputFieldParams);
    ZYRGenericSettingsDecl(const ZYRGenericSettingsDecl&) = delete;
    ZYRGenericSettingsDecl& operator=(const ZYRGenericSettingsDecl&) = delete;
    // Leaves the registry only when the entry of its type and subtype is
    // this declaration, so a replaced one leaves its successor registered.
    ~ZYRGenericSettingsDecl() override;

    ZYRException* getStaticException() override;

    static const ZYRGenericSettingsDecl* get(const std::string& type, const std::string& subtype);
    short get(std::string& type, std::string& subtype, std::string& serialProgram,
              std::string& parallelProgram, std::string& partitionedProgram,
              std::string& resultTypeText, ZYRFieldUsageDeclSet& fieldUsages,
              ZYRFieldParamDeclSet& fieldParams, ZYRGlobalParamDeclSet& globalParams,
              ZYROutputFieldParamDeclSet& outputFieldParams) const;
    static std::set<std::string> getAllTypes();
    static std::set<std::string> getAllSubtypes(const std::string& type);

    const std::string& getType() const { return ivType; }
    const std::string& getSubtype() const { return ivSubtype; }
    const std::string& getSerialProgram() const { return ivSerialProgram; }
    const std::string& getParallelProgram() const { return ivParallelProgram; }
    const std::string& getPartitionedProgram() const { return ivPartitionedProgram; }
    const std::string& getResultTypeText() const { return ivResultTypeText; }

private:
    static std::map<std::string, DeclsOfSubtypes>& extend();

    std::string ivType;
    std::string ivSubtype;
    std::string ivSerialProgram;
    std::string ivParallelProgram;
    std::string ivPartitionedProgram;
    std::string ivResultTypeText;
    ZYRFieldUsageDeclSet ivFieldUsages;
    ZYRFieldParamDeclSet ivFieldParams;
    ZYRGlobalParamDeclSet ivGlobalParams;
    ZYROutputFieldParamDeclSet ivOutputFieldParams;
};

#endif
