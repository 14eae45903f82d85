// ZYRFunctionDeclaration: what a function field may apply. The declarations
// come from the file "zyrdfnct.dcl" in the installation directory of the
// server host (or of the local host without one): a block of functions
// with a categorical result, then a block with a numeric result; each
// function gives its name, its argument count (0 or less: any) and one
// type code per argument position (bit 1: categorical accepted, bit 2:
// numeric accepted, code / 4 not 0: multiple cardinality allowed).
//
// The file is read once, on first use; ZYRUndeclareFunctions forgets the
// declarations so that the next use reads it again (on a change of host).
#ifndef ZYR_API_DATA_ZYRFUNCTIONDECLARATION_H
#define ZYR_API_DATA_ZYRFUNCTIONDECLARATION_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRFieldDataType.h"
#include "api/data/ZYRFieldType.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ZYRFunctionDeclaration : public ZYRBase {
public:
    ZYRFunctionDeclaration();
    // Enters the declaration in the class-level set unless one of that
    // name is already there; inSet tells which.
    ZYRFunctionDeclaration(std::string name, ZYR_FieldDataType dataType,
                           ZYR_Cardinality cardinality, long argumentCount,
                           const std::vector<long>& codes);
    ~ZYRFunctionDeclaration() override;

    ZYRException* getStaticException() override;

    short get(std::string& name, ZYR_FieldDataType& dataType, ZYR_Cardinality& cardinality,
              long& argumentCount, std::vector<long>& codes) const;
    const std::string& getName() const { return ivName; }
    ZYR_FieldDataType getDataType() const { return ivDataType; }
    ZYR_Cardinality getCardinality() const { return ivCardinality; }
    long getArgumentCount() const { return ivArgumentCount; }
    const std::vector<long>& getCodes() const { return ivCodes; }
    bool inSet() const { return ivInSet; }

    // Reads the declaration file unless it was read; 0 or the failure.
    static short load();
    // The declaration of that name (it stays the set's), or null.
    static const ZYRFunctionDeclaration* getFunctionDeclaration(const std::string& name);
    static std::set<std::string> getAllFunctionNames();
    static void decodeArgType(long code, ZYR_Cardinality& cardinality, int& numericAllowed,
                              int& categoricalAllowed);
    // Whether the file has been read.
    static int functionsDeclared() { return cvFunctionsDeclared; }

    // Forgets every declaration (ZYRUndeclareFunctions).
    static void undeclare();

private:
    short ivRc = -2;
    std::string ivName;
    ZYR_FieldDataType ivDataType = ZYR_FieldNameData;
    ZYR_Cardinality ivCardinality = 0;
    long ivArgumentCount = 0;
    std::vector<long> ivCodes;
    bool ivInSet = false;

    static std::map<std::string, ZYRFunctionDeclaration*> cvFunctionDecls;
    static int cvFunctionsDeclared;
};

// Drops every loaded function declaration, so that they are read again from
// the installation directory of the current host on next use; does nothing
// when none are loaded.
extern "C" void ZYRUndeclareFunctions();

#endif
