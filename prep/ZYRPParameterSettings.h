// ZYRPParameterSettings: the base of the executor's function classes. It
// reads the part of the parameter file that every function shares, opens
// the database connection, checks the input and builds the qualified names.
#ifndef ZYR_PREP_ZYRPPARAMETERSETTINGS_H
#define ZYR_PREP_ZYRPPARAMETERSETTINGS_H

#include "kernel/db/ZYRPCatalogInfo.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class ZYRPSqlConnection;

class ZYRPParameterSettings {
public:
    static const char* ClassName;

    ZYRPParameterSettings();
    virtual ~ZYRPParameterSettings();
    ZYRPParameterSettings(const ZYRPParameterSettings&) = delete;
    ZYRPParameterSettings& operator=(const ZYRPParameterSettings&) = delete;

    // The kernel header and the common lines; 0, 1 or a negative severity.
    short load(std::istream& in, const char* functionName);
    virtual short execute();

    const std::string& source() const { return ivQualifiedInput; }
    const std::string& target() const { return ivQualifiedOutput; }
    int targetType() const { return ivTarget.type == 'T' ? 0 : 1; }
    const std::string& function() const { return ivFunctionName; }
    const std::string& remark() const { return ivRemark; }
    const ZYRPSqlConnection* connection() const { return ivConnection.get(); }

protected:
    // Traces 4891 with this object's class name.
    void traceLine(const char* method, const std::string& text) const;
    virtual const char* className() const { return ClassName; }
    // Requires the file's function name to be name (else 4752).
    short checkFunctionName(const char* name) const;

    std::string ivInputSchema;
    std::string ivInputName;
    ZYRPTableInfo ivTarget;
    int32_t ivOutputOption = 0;
    std::string ivRemark;
    std::vector<std::string> ivTargetColumnNames;
    int32_t ivStatementLimit = 1000;
    std::unique_ptr<ZYRPSqlConnection> ivConnection;
    std::string ivFunctionName;
    std::string ivQualifiedInput;
    std::string ivQualifiedOutput;
};

// Reads exactly count bytes, growing the text as they arrive; the number
// of bytes read is the text's size.
void zyrpReadBytes(std::istream& in, int64_t count, std::string& text);

// The longest prefix of at most limit bytes that ends on a UTF-8 character
// boundary.
size_t zyrpCutAtCharacter(const std::string& text, size_t limit);

#endif
