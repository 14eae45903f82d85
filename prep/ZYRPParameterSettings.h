// ZYRPParameterSettings: the base of the executor's function classes. It
// reads the part of the parameter file that every function shares, opens
// the database connection, checks the input and builds the qualified names.
#ifndef ZYR_PREP_ZYRPPARAMETERSETTINGS_H
#define ZYR_PREP_ZYRPPARAMETERSETTINGS_H

#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbTypes.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <utility>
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
    // The tables besides the input that the run reads (a second input, a
    // value set, a mapping table), as schema and name.
    virtual std::vector<std::pair<std::string, std::string>> otherInputs() const { return {}; }
    // Set by execute(): the run replaces a table or view that exists, which
    // stays until its successor is complete.
    bool ivReplacesTable = false;
    // Traces 4891 with this object's class name.
    void traceLine(const char* method, const std::string& text) const;
    virtual const char* className() const { return ClassName; }
    // Requires the file's function name to be name (else 4752).
    short checkFunctionName(const char* name) const;
    // The common load of a row-by-row function and, after it, the status
    // record 4870/4873; with tableOnly a view target gives 4708 instead.
    short loadRowCommon(std::istream& in, const char* functionName, bool tableOnly);

    // ---- Target tables and views ----
    // A table with the input's columns in catalog order.
    short createTargetTable(ZYR_PARTITION_OPTION partitionOption);
    // A table with the result columns of select, renamed to the target
    // column names when the function filled them.
    short createTargetTable(const std::string& select, ZYR_PARTITION_OPTION partitionOption);
    // A table with the input's columns and new columns typed like template
    // columns; under uniqueNames a clashing new name is replaced in place.
    short createTargetTable(std::vector<std::string>& quotedInputColumns,
                            std::vector<std::string>& newColumns,
                            const std::vector<std::string>& templateColumns,
                            const std::string& templateTable, const std::string& templateSchema,
                            int uniqueNames, int nullable);
    // Copies the input's indexes whose columns the target holds.
    short alterTable();
    // Creates the view from a complete CREATE VIEW statement, with the remark
    // as its comment.
    short createView(const std::string& statement);
    // The head "CREATE VIEW <name> (<input columns>, <extra columns>) AS ".
    short buildCREATEVIEW(const std::vector<std::string>& extraColumns, std::string& statement,
                          std::vector<std::string>& quotedInputColumns,
                          std::vector<ZYRPColumnInfo>& inputColumns);
    short buildCREATEVIEW(std::vector<std::string>& extraColumns, std::string& statement,
                          std::vector<std::string>& quotedInputColumns, int uniqueNames);
    // The partitioning-key columns of the input that the target lacks: their
    // quoted names joined by ", " and their descriptions.
    short checkPKey(const std::vector<ZYRPColumnInfo>& inputColumns,
                    const std::vector<std::string>& excludedColumns,
                    std::vector<ZYRPColumnInfo>& addedColumns, std::string& keyColumns);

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

private:
    short createTable(const std::vector<ZYRPColumnInfo>& columns,
                      ZYR_PARTITION_OPTION partitionOption);
    // 4789 when there is no connected manager.
    short noConnection() const;
    short done(const char* method, short rc) const;
};

// The quoted name, schema-qualified unless the schema is blank.
std::string zyrpQualifiedName(const std::string& schema, const std::string& name);

// Reads exactly count bytes, growing the text as they arrive; the number
// of bytes read is the text's size.
void zyrpReadBytes(std::istream& in, int64_t count, std::string& text);

// The longest prefix of at most limit bytes that ends on a UTF-8 character
// boundary.
size_t zyrpCutAtCharacter(const std::string& text, size_t limit);

#endif
