// ZYRDBHandles: the identity of one server-side database connection as it
// travels in the server's database requests: the database name and the two
// handles the server gave out for it.
#ifndef ZYR_API_DATA_ZYRDBHANDLES_H
#define ZYR_API_DATA_ZYRDBHANDLES_H

#include <string>

class ZYRDBHandles {
public:
    ZYRDBHandles() = default;
    ZYRDBHandles(std::string name, long henv, long hdbc)
        : ivName(std::move(name)), ivHenv(henv), ivHdbc(hdbc) {}

    const std::string& getName() const { return ivName; }
    void setName(const std::string& name) { ivName = name; }
    long getHenv() const { return ivHenv; }
    long getHdbc() const { return ivHdbc; }
    void setHandles(long henv, long hdbc) {
        ivHenv = henv;
        ivHdbc = hdbc;
    }

private:
    std::string ivName;
    long ivHenv = 0;
    long ivHdbc = 0;
};

#endif
