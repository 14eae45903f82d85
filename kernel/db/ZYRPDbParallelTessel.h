// ZYRPDbParallelTessel: the parallel edition of the Tessel server: tables in
// node groups, the node and key queries over the SYSKOV views. Never
// instantiated by itself.
#ifndef ZYR_KERNEL_DB_ZYRPDBPARALLELTESSEL_H
#define ZYR_KERNEL_DB_ZYRPDBPARALLELTESSEL_H

#include "kernel/db/ZYRPDbTessel.h"

class ZYRPDbParallelTessel : public ZYRPDbTessel {
public:
    ZYRPDbParallelTessel(long henv, long hdbc);
    ~ZYRPDbParallelTessel() override;

    static const char* ClassName;

    // A table in a node group is partitioned.
    short moreTableInfo(ZYRPTableInfo& table) const override;
    short sql4NGName(const ZYRPTableInfo& table, std::string& sql, long& columns) const override;
    short sql4Nodes(const std::string& nodeGroup, std::string& sql, long& columns) const override;
    short sql4PartitioningKey(const std::string& schema, const std::string& table, std::string& sql,
                              long& columns) const override;
};

#endif
