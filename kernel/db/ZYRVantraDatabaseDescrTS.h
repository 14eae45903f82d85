// ZYRVantraDatabaseDescrTS: the connection description of the Tessel Server
// edition. Descriptions with the same database and user are shared within a
// process through a class-level registry that counts their users; connects
// nest, and the last terminate ends the unit of work and disconnects.
// Failed interface calls are reported as kernel messages (getSqlErrorMsg).
#ifndef ZYR_KERNEL_DB_ZYRVANTRADATABASEDESCRTS_H
#define ZYR_KERNEL_DB_ZYRVANTRADATABASEDESCRTS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/db/ZYRVantraDatabaseDescr.h"

class ZYRHashTable;

class ZYRVantraDatabaseDescrTS : public ZYRVantraDatabaseDescr {
public:
    ZYRVantraDatabaseDescrTS() = default;
    ZYRVantraDatabaseDescrTS(short& rc, std::istream& par);
    ~ZYRVantraDatabaseDescrTS() override;

    int DbConnect() override;
    int DbTerminate() override;

    // The shared description for the section read from par, one more user
    // counted. 0, the constructor's failure code, or -2 (message 222).
    static short create(std::istream& par, ZYRVantraDatabaseDescrTS** out);
    // Gives back one use; the last destroys the description. descr is null
    // afterwards; 0.
    static short drop(ZYRVantraDatabaseDescrTS*& descr);

    int commit();
    int rollback();
    // Runs stmt directly; takes ownership of it. 1 or 0.
    int executeStmt(char* stmt);

    // Report the pending diagnostic of the connection or of a statement:
    // -2 or 1 as reported, 0 when nothing could be reported. The third form
    // copies the SQLSTATE into a buffer of at least 6 bytes.
    short getSqlErrorMsg();
    short getSqlErrorMsg(long hstmt);
    short getSqlErrorMsg(long hstmt, char* sqlstate);

    int setDbProdRelease();
    short getReferenceCount() const { return ivReferenceCount; }

    // The registry's slot holder for key; null when none (for tests).
    static ZYRVantraDatabaseDescrTS* registered(const char* key);

private:
    void freeHandles();
    void readProduct();

    short ivReferenceCount = 0;

    static ZYRHashTable* cvHashTable;
    static ZYRArray<ZYRVantraDatabaseDescrTS*>* cvExtend;
};

// The severity that the interface error report gives an SQLError result:
// the message (1281, 1282, 1283, 2303, or 0 for none) and its severity.
void zyrVantraErrorReportRule(short sqlErrorResult, const char* sqlstate, long& message,
                              short& severity);

#endif
