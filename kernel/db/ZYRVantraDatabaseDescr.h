// ZYRVantraDatabaseDescr: one connection to a Vantra database as a database
// section of a parameter file names it (database, user, password), with the
// call-level interface handles and the server's product name and release
// once connected. The edition-specific class connects and disconnects.
#ifndef ZYR_KERNEL_DB_ZYRVANTRADATABASEDESCR_H
#define ZYR_KERNEL_DB_ZYRVANTRADATABASEDESCR_H

#include <istream>

class ZYRVantraDatabaseDescr {
public:
    ZYRVantraDatabaseDescr();
    // Reads the connection part of a section; rc 0, or -2 when "dbname" or
    // "end-of-database-setting" is missing.
    ZYRVantraDatabaseDescr(short& rc, std::istream& par);
    virtual ~ZYRVantraDatabaseDescr();
    ZYRVantraDatabaseDescr(const ZYRVantraDatabaseDescr&) = delete;
    ZYRVantraDatabaseDescr& operator=(const ZYRVantraDatabaseDescr&) = delete;

    virtual int DbConnect() = 0;
    virtual int DbTerminate() = 0;

    // The key: database name, a blank, user id, upper-cased.
    void buildHashKey();

    const char* getDbName() const { return pivDbName; }
    const char* getProductName() const { return pivProductName; }
    const char* getProductRelease() const { return pivProductRelease; }
    const char* getUserId() const { return pivUserId; }
    const char* getPassword() const { return pivPassword; }
    const char* getKey() const { return pivKey; }
    short getConnectCount() const { return ivConnectCount; }
    long getState() const { return ivState; }
    void setState(long state) { ivState = state; }
    long getEnvHandle() const { return ivHenv; }
    long getConnHandle() const { return ivHdbc; }
    // Takes a copy.
    void setUserId(const char* user);
    // 1 when the user id is the process's login, not one the section wrote.
    int isLoginOnly() const { return ivLoginOnly; }

protected:
    char* pivDbName = nullptr;
    char* pivProductName = nullptr;
    char* pivProductRelease = nullptr;
    short ivConnectCount = 0;
    char* pivUserId = nullptr;
    char* pivPassword = nullptr;
    char* pivKey = nullptr;
    long ivState = 0;
    long ivHenv = 0;
    long ivHdbc = 0;
    int ivLoginOnly = 0;
};

#endif
