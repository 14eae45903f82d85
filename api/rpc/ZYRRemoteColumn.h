// ZYRRemoteColumn: one column of a table as the server's column list
// reports it: its name, its type name and the type class (0 character or
// date/time, 1 floating or decimal, 4 integer, 3 any other). Columns order
// and compare by name only, so that a set holds one column per name.
#ifndef ZYR_API_RPC_ZYRREMOTECOLUMN_H
#define ZYR_API_RPC_ZYRREMOTECOLUMN_H

#include <string>
#include <utility>

class ZYRRemoteColumn {
public:
    ZYRRemoteColumn() = default;
    ZYRRemoteColumn(std::string name, std::string typeName, int typeClass)
        : ivName(std::move(name)), ivTypeName(std::move(typeName)), ivTypeClass(typeClass) {}

    const std::string& getName() const { return ivName; }
    const std::string& getTypeName() const { return ivTypeName; }
    int getTypeClass() const { return ivTypeClass; }

    bool operator==(const ZYRRemoteColumn& other) const { return ivName == other.ivName; }
    bool operator<(const ZYRRemoteColumn& other) const { return ivName < other.ivName; }

private:
    std::string ivName;
    std::string ivTypeName;
    int ivTypeClass = 3;
};

#endif
