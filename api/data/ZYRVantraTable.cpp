// ZYRVantraTable: construction, copies, the catalog check of a table, the
// field accessors, comparison, the mainframe-database and table-space
// checks, the decimal-comma switch and the registration with the data
// table.
#include "api/data/ZYRVantraTable.h"

#include "api/core/ZYRAssignException.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "kernel/base/ZYRSqlText.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <exception>
#include <iostream>
#include <new>
#include <tuple>

namespace {

constexpr long cvInvalidHandle = 1281;
constexpr long cvUnusable = 1284;
constexpr long cvNoCatalogData = 1285;
constexpr long cvTableNotFound = 1286;
constexpr long cvNoOrvanDatabase = 1288;
constexpr long cvNoTablespaces = 1294;

void trace(const char* line) {
    // std::endl flushes each line, so the trace shows how far a call came even if the process ends
    // abruptly.
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// 1017 (-1) for a name with a line break.
short checkNames(std::initializer_list<const std::string*> names) {
    for (const std::string* name : names) {
        const short rc = zyrCheckNoLineBreak(*name);
        if (rc < 0)
            return rc;
    }
    return 0;
}

// Copies every field whose type is known into `to`.
short copyKnownFields(const ZYRDataFieldSet& from, ZYRDataFieldSet& to) {
    for (const auto& entry : from) {
        // Fields of type 3 are left out. Of three fields with types 0, 1 and 3, two are copied.
        if (entry.second->getFieldType() == 3)
            continue;
        ZYRDataField* copy = new (std::nothrow) ZYRDataField(*entry.second);
        // Copies made before the failure stay in the target. Its owner has to delete them, which
        // for ivFields happens in clearFields at the latest in the destructor.
        if (copy == nullptr)
            return zyrOutOfMemory(ZYRBase::pcvException);
        // The target owns the copy. An entry already stored under this name would be overwritten
        // without being deleted, so the constructors pass a field set that is still empty.
        to[entry.first] = copy;
    }
    return 0;
}

} // namespace

int ZYRVantraTable::cvDecimalComma = 0;

ZYRVantraTable::ZYRVantraTable() {
    ivTableType = 2;
    ivState = 0;
}

// Checks the table against the live database and takes its fields from there. localMode chooses
// between a direct connection and one through the server. Names are stored only after success, and
// ivState ends up equal to rc, which the accessors test later.
ZYRVantraTable::ZYRVantraTable(short& rc, std::string database, std::string schema,
                               std::string table, std::string userId, std::string password) {
    ivTableType = 2;
    // Counts as failed until the end of the constructor sets the real result.
    ivState = -2;
    trace("API: ZYRVantraTable: constructor with database connect begin");
    // Declared outside the try block so that the handler can delete the fields read so far.
    ZYRDataFieldSet local;
    try {
        rc = checkNames({&database, &schema, &table});
        if (rc >= 0) {
            rc = localMode()
                     ? checkParameters(database, schema, table, userId, password, local)
                     : checkParametersNoCli(database, schema, table, userId, password, local);
        }
        if (rc >= 0) {
            // Only a failed copy replaces rc, so a positive code from the catalog check is kept.
            const short copied = copyKnownFields(local, ivFields);
            if (copied < 0)
                rc = copied;
        }
        // local owns the fields read from the catalog and ivFields holds copies of its own, so the
        // originals are deleted whether the copy worked or not.
        zyrDeleteFields(local);
        if (rc >= 0) {
            ivDatabase = database;
            ivSchema = schema;
            ivTable = table;
        }
    } catch (const std::exception& e) {
        zyrDeleteFields(local);
        rc = assignException(pcvException, -2, &e);
    }
    // A failed table keeps no partly copied fields.
    if (rc < 0)
        clearFields();
    ivState = rc;
    trace("API: ZYRVantraTable: constructor with database connect end");
}

// Takes names and fields as given and opens no connection, so the table need not exist yet. The
// field objects passed in are copied and stay with the caller.
ZYRVantraTable::ZYRVantraTable(short& rc, std::string database, std::string schema,
                               std::string table, const ZYRDataFieldSet& fields) {
    ivTableType = 2;
    trace("API: ZYRVantraTable: constructor without database connect begin");
    rc = checkNames({&database, &schema, &table});
    try {
        if (rc >= 0) {
            ivDatabase = database;
            ivSchema = schema;
            ivTable = table;
            rc = copyKnownFields(fields, ivFields);
        }
    } catch (const std::exception& e) {
        rc = assignException(pcvException, -2, &e);
    }
    ivState = rc;
    trace("API: ZYRVantraTable: constructor without database connect end");
}

// The answers about partitions, table spaces and database support are copied with the names they
// belong to, so a copy does not have to ask the database again.
ZYRVantraTable::ZYRVantraTable(const ZYRVantraTable& other)
    : ZYRStaticTable(other), ivDatabase(other.ivDatabase), ivSchema(other.ivSchema),
      ivTable(other.ivTable), ivPartitionChecked(other.ivPartitionChecked),
      ivPartitioned(other.ivPartitioned), ivTablespace(other.ivTablespace),
      ivOrvanDatabase(other.ivOrvanDatabase), ivOutputAppend(other.ivOutputAppend),
      ivTablespaceChecked(other.ivTablespaceChecked),
      ivTablespacesSupported(other.ivTablespacesSupported), ivOrvanChecked(other.ivOrvanChecked),
      ivOrvanSupported(other.ivOrvanSupported), ivPartitionCount(other.ivPartitionCount) {
    // The fields are pointers and need a deep copy, because each table deletes its own in the
    // destructor. When that fails the copy is marked with state -3, which get and getFieldNames
    // refuse.
    if (zyrCopyFields(other.ivFields, ivFields) < 0)
        ivState = -3;
}

ZYRVantraTable& ZYRVantraTable::operator=(const ZYRVantraTable& other) {
    // Without this test, assigning a table to itself would delete the fields it is about to copy.
    if (this == &other)
        return *this;
    // The old fields must go before new pointers are put into the set, otherwise nothing would own
    // them any more.
    clearFields();
    ZYRStaticTable::operator=(other);
    ivDatabase = other.ivDatabase;
    ivSchema = other.ivSchema;
    ivTable = other.ivTable;
    ivPartitionChecked = other.ivPartitionChecked;
    ivPartitioned = other.ivPartitioned;
    ivTablespace = other.ivTablespace;
    ivOrvanDatabase = other.ivOrvanDatabase;
    ivOutputAppend = other.ivOutputAppend;
    ivTablespaceChecked = other.ivTablespaceChecked;
    ivTablespacesSupported = other.ivTablespacesSupported;
    ivOrvanChecked = other.ivOrvanChecked;
    ivOrvanSupported = other.ivOrvanSupported;
    ivPartitionCount = other.ivPartitionCount;
    // Comes after the base assignment, so the failure state is not overwritten by it.
    if (zyrCopyFields(other.ivFields, ivFields) < 0)
        ivState = -3;
    return *this;
}

ZYRVantraTable::~ZYRVantraTable() {
    clearFields();
}

void ZYRVantraTable::clearFields() {
    zyrDeleteFields(ivFields);
}

// Works in a fixed order: environment, connection, table list, columns, then disconnect and
// terminate. A step that fails before the closing part undoes what was opened so far, in reverse
// order. fields may be partly filled on failure, and the caller deletes it.
short ZYRVantraTable::checkParameters(std::string database, std::string schema, std::string table,
                                      std::string userId, std::string password,
                                      ZYRDataFieldSet& fields) {
    long henv = 0, hdbc = 0;
    short rc = initializeVantra(&henv, &hdbc);
    if (rc < 0)
        return rc;
    rc = connectVantraDatabase(henv, hdbc, database, userId, password);
    if (rc < 0) {
        terminateVantra(henv, hdbc);
        return rc;
    }
    std::vector<std::string> names;
    rc = getVantraTables(henv, hdbc, schema, names);
    if (rc < 0) {
        disconnectVantraDatabase(hdbc);
        terminateVantra(henv, hdbc);
        return rc;
    }
    bool found = false;
    // The comparison is exact, including upper and lower case, so the name must be spelled as the
    // catalog returns it.
    for (const std::string& name : names)
        if (name == table) {
            found = true;
            break;
        }
    // A missing table gets its own message, with schema S and table T reported as S.T, and its
    // columns are not requested.
    if (!found) {
        assignException(pcvException, -1, cvTableNotFound, schema + "." + table);
        disconnectVantraDatabase(hdbc);
        terminateVantra(henv, hdbc);
        return -1;
    }
    rc = getVantraColumns(henv, hdbc, schema, table, fields);
    if (rc < 0) {
        disconnectVantraDatabase(hdbc);
        terminateVantra(henv, hdbc);
        return rc;
    }
    const short closed = disconnectVantraDatabase(hdbc);
    if (closed < 0)
        return closed;
    return terminateVantra(henv, hdbc);
}

// Same check through the server, with a record in place of the two handles. A database listed in
// cvDbNames uses a pseudo record and needs no connection, while others connect first and
// disconnect at the end.
short ZYRVantraTable::checkParametersNoCli(std::string database, std::string schema,
                                           std::string table, std::string userId,
                                           std::string password, ZYRDataFieldSet& fields) {
    ZYRDBHandles* record = nullptr;
    bool reused = false;
    for (size_t p = 0; p < cvDbNames.size(); ++p)
        if (cvDbNames[p] == database && !database.empty()) {
            // Record numbers start at 1 and the index at 0, so the first entry of cvDbNames
            // becomes record 1. An empty database name never matches and takes the connecting
            // path.
            record = pseudoRecord(static_cast<long>(p + 1));
            if (record == nullptr)
                return -2;
            reused = true;
            break;
        }
    if (!reused) {
        const short rc = connectVantraDatabaseServer(database, record, userId, password);
        if (rc < 0) {
            delete record;
            return rc;
        }
    }
    // Every exit after this point goes through release, which ends the record in the way it was
    // obtained. A reused record is only deleted, and one connected here is disconnected first.
    auto release = [&](short rc) {
        if (reused) {
            delete record;
            return rc;
        }
        const short closed = disconnectVantraDatabaseServer(record);
        if (closed < 0)
            delete record;
        // An earlier failure wins over one from closing: with rc -1 and closed -2 the caller gets
        // -1.
        return rc < 0 ? rc : closed;
    };
    // The server binds schema and table as values: they go raw.
    std::vector<std::string> names;
    short rc = getVantraTables(record, schema, names);
    if (rc < 0)
        return release(rc);
    bool found = false;
    for (const std::string& name : names)
        if (name == table) {
            found = true;
            break;
        }
    // The message is assigned before release closes the connection, because the argument is
    // evaluated before the call.
    if (!found)
        return release(assignException(pcvException, -1, cvTableNotFound, schema + "." + table));
    rc = getVantraColumns(record, schema, table, fields);
    return release(rc);
}

// Refuses a table whose construction failed, so the caller's strings and fields are not
// overwritten with values that were never completed.
short ZYRVantraTable::get(std::string& database, std::string& schema, std::string& table,
                          ZYRDataFieldSet& fields) const {
    if (ivState < 0)
        return assignException(pcvException, -1, cvUnusable);
    database = ivDatabase;
    schema = ivSchema;
    table = ivTable;
    const short rc = zyrHandOutFields(ivFields, fields);
    // A success passes on ivState, so a positive code from construction is seen again here.
    return rc < 0 ? rc : ivState;
}

ZYRDataField* ZYRVantraTable::getField(const std::string& name) const {
    return zyrFieldNamed(ivFields, name);
}

short ZYRVantraTable::getFieldNames(std::set<std::string>& names) {
    if (ivState < 0)
        return assignException(pcvException, -1, cvUnusable);
    // Adds to the set and does not clear it, so a caller can gather the names of several tables in
    // one set.
    zyrAddFieldNames(ivFields, names);
    return ivState;
}

short ZYRVantraTable::getNmpFTypes(std::set<ZYRNmpFType>& pairs,
                                   const std::set<std::string>& fieldNames, ZYRException*&) {
    return zyrNmpFTypes(ivFields, pairs, fieldNames);
}

short ZYRVantraTable::isUlvarnTable(const std::string&, int, int& count, ZYRException*&) {
    count = 0;
    return 0;
}

// Compares database, schema and table only. Fields, table space and state play no part, so two
// tables with different field lists can be the same source.
int ZYRVantraTable::referencesSameSource(const ZYRVantraTable& other) const {
    return ivDatabase == other.ivDatabase && ivSchema == other.ivSchema && ivTable == other.ivTable;
}

// The names compare as a tuple: joined with points, a name holding a point
// would make different tables equal.
bool ZYRVantraTable::operator<(const ZYRVantraTable& other) const {
    return std::tie(ivDatabase, ivSchema, ivTable) <
           std::tie(other.ivDatabase, other.ivSchema, other.ivTable);
}

bool ZYRVantraTable::operator==(const ZYRVantraTable& other) const {
    return referencesSameSource(other) != 0;
}

// Keeps the caller's values only if both are given. If one is empty both are replaced, so a user
// id from one source is never combined with a password from another. A pair stored for the
// database comes before the general defaults.
void ZYRVantraTable::resolveCredentials(const std::string& database, std::string& userId,
                                        std::string& password) {
    if (!userId.empty() && !password.empty())
        return;
    ZYRVantraServerUserPair pair;
    if (getVantraServerUser(database, pair) != 0) {
        userId = pair.getUserId();
        password = pair.getPassword();
    } else {
        userId = getVantraUserId();
        password = getVantraPassword();
    }
}

// The product name of the database behind a connection of its own.
short ZYRVantraTable::productName(const std::string& database, std::string& name, bool& read) {
    name.clear();
    // read tells a name that was obtained from one that is merely empty, and the callers look at
    // name only when it is true.
    read = false;
    if (localMode()) {
        std::string user, password;
        resolveCredentials(database, user, password);
        long henv = 0, hdbc = 0;
        short rc = initializeVantra(&henv, &hdbc);
        if (rc < 0)
            return rc;
        rc = connectVantraDatabase(henv, hdbc, database, user, password);
        if (rc < 0) {
            terminateVantra(henv, hdbc);
            return rc;
        }
        // The buffer is zeroed and the call is told of 255 of its 256 bytes, so the last byte
        // stays zero and the text is always terminated.
        char buffer[256] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN got =
            SQLGetInfo(reinterpret_cast<SQLHDBC>(hdbc), SQL_DBMS_NAME, buffer, 255, &length);
        // The outcome is examined while the connection is still open, because handleVantraError
        // needs the handles to fetch its details.
        if (got == SQL_NO_DATA_FOUND)
            assignException(pcvException, -2, cvNoCatalogData);
        else if (got == SQL_INVALID_HANDLE)
            assignException(pcvException, -2, cvInvalidHandle);
        else if (got == SQL_ERROR)
            handleVantraError(henv, hdbc, 0, -2);
        else if (got == SQL_SUCCESS_WITH_INFO)
            handleVantraError(henv, hdbc, 0, 1);
        // SQL_SUCCESS_WITH_INFO delivers the name as well, so it counts as read although a message
        // was recorded above.
        if (got == SQL_SUCCESS || got == SQL_SUCCESS_WITH_INFO) {
            name = buffer;
            read = true;
        }
        rc = disconnectVantraDatabase(hdbc);
        if (rc < 0) {
            terminateVantra(henv, hdbc);
            return rc;
        }
        return terminateVantra(henv, hdbc);
    }
    ZYRDBHandles* record = nullptr;
    bool reused = false;
    // Same search as in checkParametersNoCli: a listed database is asked through its pseudo
    // record, another one through a connection made for this call.
    for (size_t p = 0; p < cvDbNames.size(); ++p)
        if (cvDbNames[p] == database && !database.empty()) {
            record = pseudoRecord(static_cast<long>(p + 1));
            if (record == nullptr)
                return -2;
            reused = true;
            break;
        }
    if (!reused) {
        const short rc = connectVantraDatabaseServer(database, record, "", "");
        if (rc < 0) {
            delete record;
            return rc;
        }
    }
    std::string version;
    const short rc = getVantraInfo(record, name, version);
    // Set from the query alone, so a later failure to disconnect does not discard a name that was
    // received.
    read = rc >= 0;
    if (reused) {
        delete record;
        return rc;
    }
    const short closed = disconnectVantraDatabaseServer(record);
    if (closed < 0)
        delete record;
    return rc < 0 ? rc : closed;
}

// Whether the server platform decides the answer without asking the
// database; asks is false for a platform that neither decides nor asks.
bool ZYRVantraTable::platformDecidesProduct(int platform, bool tablespaces, int& answer,
                                            bool& asks) {
    // Platforms 2 and 5 decide for 1 and platform 3 for 0. Platforms 7 and 9 ask the database for
    // table spaces only: platform 7 gives asks true with tablespaces set and false without. A
    // platform that neither decides nor asks leaves answer untouched.
    asks = false;
    if (platform == 2 || platform == 5) {
        answer = 1;
        return true;
    }
    if (platform == 3) {
        answer = 0;
        return true;
    }
    if (platform == 1 || platform == 4 || platform == 6 || platform == 8 ||
        (tablespaces && (platform == 7 || platform == 9)))
        asks = true;
    return false;
}

short ZYRVantraTable::supportsOrvanDatabase(const std::string& database, int& answer) {
    if (!localMode()) {
        bool asks = false;
        // Both cases end without a connection. Where the platform neither decides nor asks, answer
        // keeps the value the caller gave it, which is why setOrvanDatabase starts from 0.
        if (platformDecidesProduct(getPlatform(), false, answer, asks) || !asks)
            return 0;
    }
    std::string name;
    bool read = false;
    const short rc = productName(database, name, read);
    // One exact product name counts as support. A name that could not be read counts as no
    // support.
    answer = read && name == "Vantra" ? 1 : 0;
    return rc;
}

short ZYRVantraTable::supportsTablespaces(const std::string& database, int& answer) {
    if (!localMode()) {
        bool asks = false;
        // Passes true so that platforms 7 and 9 also ask the database.
        if (platformDecidesProduct(getPlatform(), true, answer, asks) || !asks)
            return 0;
    }
    std::string name;
    bool read = false;
    const short rc = productName(database, name, read);
    // Works the other way round from the database check: two product names are excluded and others
    // count as supporting table spaces. Without the read test, an empty name would pass as
    // support.
    answer = read && name != "Vantra/Unix PX" && name != "QX" ? 1 : 0;
    return rc;
}

// Asks once per object and then answers from the stored value, since asking may open a connection.
// The stored answer belongs to ivDatabase, so code that changes the database name has to reset
// ivOrvanChecked as well.
short ZYRVantraTable::supportsOrvanDatabase(int& answer) {
    if (ivOrvanChecked != 0) {
        answer = ivOrvanSupported;
        return 0;
    }
    const short rc = supportsOrvanDatabase(ivDatabase, answer);
    ivOrvanChecked = 1;
    ivOrvanSupported = answer;
    return rc;
}

// Keeps its flag and answer apart from those of the other check, because the two questions can
// have different answers for one database.
short ZYRVantraTable::supportsTablespaces(int& answer) {
    if (ivTablespaceChecked != 0) {
        answer = ivTablespacesSupported;
        return 0;
    }
    const short rc = supportsTablespaces(ivDatabase, answer);
    ivTablespaceChecked = 1;
    ivTablespacesSupported = answer;
    return rc;
}

short ZYRVantraTable::getOrvanDatabase(std::string& name) const {
    name = ivOrvanDatabase;
    return 0;
}

short ZYRVantraTable::getTablespace(std::string& name) const {
    name = ivTablespace;
    return 0;
}

short ZYRVantraTable::setOrvanDatabase(const std::string& name) {
    // The name is tested first, so one with a line break is refused before a connection may be
    // opened.
    short rc = zyrCheckNoLineBreak(name);
    if (rc < 0)
        return rc;
    int answer = 0;
    rc = supportsOrvanDatabase(answer);
    if (rc < 0)
        return rc;
    // No support gives 1, a positive code with a message, and the name is not stored. Callers that
    // test only for negative codes go on without it.
    if (answer == 0)
        return assignException(pcvException, 1, cvNoOrvanDatabase, ivDatabase);
    // An empty name keeps the earlier one. Others are stored in upper case, so mydb becomes MYDB.
    if (!name.empty())
        ivOrvanDatabase = upper(name);
    return rc;
}

short ZYRVantraTable::setTablespace(const std::string& name) {
    short rc = zyrCheckNoLineBreak(name);
    if (rc < 0)
        return rc;
    int answer = 0;
    rc = supportsTablespaces(answer);
    if (rc < 0)
        return rc;
    if (answer == 0)
        return assignException(pcvException, 1, cvNoTablespaces, ivDatabase);
    const int platform = getPlatform();
    // Platforms 2 and 5 store the name in upper case and ignore an empty one. Elsewhere it is kept
    // as written, so ts1 stays ts1 and an empty name clears the earlier choice.
    if (platform == 2 || platform == 5) {
        if (!name.empty())
            ivTablespace = upper(name);
    } else {
        ivTablespace = name;
    }
    return rc;
}

void ZYRVantraTable::setDecimalComma(int value) {
    cvDecimalComma = value;
}

int ZYRVantraTable::getDecimalComma() {
    // The switch is shared by the tables of the process and takes effect only on platform 2. On
    // another platform the result is 0 even after setDecimalComma(1), and the stored value is
    // kept.
    return cvDecimalComma != 0 && getPlatform() == 2 ? 1 : 0;
}

// Gives the data table a set of functions for this kind of table, so it can copy, load and compare
// one through the base type. The casts are unchecked and rely on being called only for tables of
// type 2.
void ZYRVantraTable::registerKind() {
    ZYRStaticTableKind kind;
    kind.copy = [](const ZYRStaticTable& t) -> ZYRStaticTable* {
        return new (std::nothrow) ZYRVantraTable(static_cast<const ZYRVantraTable&>(t));
    };
    kind.load = [](std::istream& is, ZYRMiningBase* base, ZYRStaticTable*& table,
                   int fieldFlag) -> short {
        // A separate pointer of the derived type is needed because a ZYRStaticTable* variable
        // cannot bind to the reference load takes. It is handed on after a failure too, so the
        // caller has to look at rc.
        ZYRVantraTable* t = nullptr;
        const short rc = ZYRVantraTable::load(is, base, t, fieldFlag);
        table = t;
        return rc;
    };
    kind.loadV1 = [](ZYRIFStream& is, ZYRMiningBase* base, ZYRStaticTable*& table,
                     ZYRException*& exc, int fieldFlag) -> short {
        ZYRVantraTable* t = nullptr;
        const short rc = ZYRVantraTable::loadV1(is, base, t, exc, fieldFlag);
        table = t;
        return rc;
    };
    kind.referencesSameSource = [](const ZYRStaticTable& a, const ZYRStaticTable& b) -> int {
        return static_cast<const ZYRVantraTable&>(a).referencesSameSource(
            static_cast<const ZYRVantraTable&>(b));
    };
    // Reads the members directly and does not test ivState, so it also answers for a table whose
    // construction failed. hasFields is 1 as soon as one field is present.
    kind.identity = [](const ZYRStaticTable& t, std::string& database, std::string& schema,
                       std::string& name, int& hasFields) -> short {
        const auto& v = static_cast<const ZYRVantraTable&>(t);
        database = v.ivDatabase;
        schema = v.ivSchema;
        name = v.ivTable;
        hasFields = v.ivFields.empty() ? 0 : 1;
        return 0;
    };
    // The number must equal the ivTableType that the constructors set.
    ZYRDataTable::registerTableKind(2, kind);
}

namespace {
// The data table knows the relational table once the library is loaded.
[[maybe_unused]] const bool cvRegistered = (ZYRVantraTable::registerKind(), true);
} // namespace
