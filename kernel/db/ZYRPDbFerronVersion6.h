// ZYRPDbFerronVersion6: release 6 of the Ferron server: 30-character column
// names, federated servers, and the minimum-used and reverse-scan options
// of indexes.
#ifndef ZYR_KERNEL_DB_ZYRPDBFERRONVERSION6_H
#define ZYR_KERNEL_DB_ZYRPDBFERRONVERSION6_H

#include "kernel/db/ZYRPDbFerronVersion52.h"

class ZYRPDbFerronVersion6 : public ZYRPDbFerronVersion52 {
public:
    ZYRPDbFerronVersion6(long henv, long hdbc);
    ~ZYRPDbFerronVersion6() override;

    static const char* ClassName;

    std::string asDebugInfo() const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
    short addCreateIndexInfo(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                             std::string& sql) const override;
};

#endif
