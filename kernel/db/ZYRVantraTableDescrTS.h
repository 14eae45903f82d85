// ZYRVantraTableDescrTS: fills a table description from the catalog of the
// Tessel Server edition and chooses the database manager that knows the SQL
// of the server's edition and release.
#ifndef ZYR_KERNEL_DB_ZYRVANTRATABLEDESCRTS_H
#define ZYR_KERNEL_DB_ZYRVANTRATABLEDESCRTS_H

#include "kernel/db/ZYRVantraTableDescr.h"

class ZYRVantraDatabaseDescrTS;

class ZYRVantraTableDescrTS : public ZYRVantraTableDescr {
public:
    ZYRVantraTableDescrTS() = default;
    explicit ZYRVantraTableDescrTS(ZYRVantraDatabaseDescrTS* connection);

    // A new manager for the connection's product and release; 1, or 0 with
    // message 4798 for a product that no manager knows.
    int initPDbManager(ZYRVantraDatabaseDescrTS* db);

    using ZYRVantraTableDescr::setSchema;
    int setSchema() override;
    int addColumn(const char* name) override;
    int getAllColumnNames(std::vector<std::string>& names, unsigned long n) override;
    int getNumberOfColumns(unsigned long* n) override;
    int getTableInfo(int* exists) override;
    int tableExist(int* exists) override;

    // 1 when the connected server's release is below "02.01.0000".
    int isOldRelease() const;

private:
    ZYRVantraDatabaseDescrTS* connection() const;
    // Runs a catalog query: each row's columns as texts (null as empty, the
    // null flags beside). 1, or 0 after reporting a failed call.
    int runQuery(const char* what, const std::string& sql, int columns,
                 std::vector<std::vector<std::string>>& rows,
                 std::vector<std::vector<int>>* nulls = nullptr);
};

#endif
