// ZYRPProduct: copies of the product name and version that a connection's
// server reports, as the manager selection reads them.
#ifndef ZYR_KERNEL_DB_ZYRPPRODUCT_H
#define ZYR_KERNEL_DB_ZYRPPRODUCT_H

#include <string>

struct ZYRPProduct {
    std::string name;
    std::string version;
};

#endif
