// ZYRPConvertToLowercaseOrUppercase: the function "CLU" copies the input with
// all its columns and adds, for each conversion entry, a column with a source
// column's values in upper or lower case. With the database's UCASE and LCASE
// it is one statement (table or view); without them a table is filled row by
// row through the package ZYRPMLUC (ZYRPCaseRows.cpp) and a view is refused.
#ifndef ZYR_PREP_ZYRPCONVERTTOLOWERCASEORUPPERCASE_H
#define ZYR_PREP_ZYRPCONVERTTOLOWERCASEORUPPERCASE_H

#include "platform/vantra/embsql/ZYREmbSql.h"
#include "prep/ZYRPParameterSettings.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPConvertToLowercaseOrUppercase : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPConvertToLowercaseOrUppercase(short& rc, std::istream& in);
    ~ZYRPConvertToLowercaseOrUppercase() override;

    short load(std::istream& in);
    short execute() override;

    // The row path and its pieces.
    short orvanVantraExecute();
    short autoBind();
    short fillTargetSqlda(sqlda* area);

    const std::vector<std::string>& sourceColumns() const { return ivSourceColumns; }
    const std::vector<long>& upperCaseFlags() const { return ivUpperCase; }
    const std::vector<std::string>& newColumns() const { return ivNewColumns; }

    // The row path's INSERT: "INSERT INTO <target> VALUES(?, ...)".
    static std::string rowInsertText(const std::string& target, size_t columns);

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<std::string> ivSourceColumns;
    std::vector<long> ivUpperCase;
    std::vector<std::string> ivNewColumns;
};

// Index of the described entry named name (both stripped, compared
// exactly), or -1.
long colNbr(const sqlda* area, const std::string& name);

// Copies from's value into to, converted to upper case (upper non-zero) or
// lower case; a value that is not of a character type is copied unchanged.
void changeCase(const sqlvar* from, sqlvar* to, int upper);

#endif
