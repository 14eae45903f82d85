// ZYRBase: root of the object model and holder of the session.
//
// Every class of the object model derives from ZYRBase and answers
// getStaticException with the session's last exception. The session itself
// is class-level and lives for the process: the server host (empty: the
// local host), its platform, the user's and the database user's
// credentials, per-database-server credentials, the memory size and working
// directory handed to runs, the debug switch, the API version, the cached
// installation, mining-base and result directories of the current host, and
// the last exception.
//
// A loading program sets the user id and password (and the database user id
// and password where it uses database tables) first, then the host with
// setHostName. Passwords are kept in memory only; nothing here writes them to
// a file, a trace or a debug line.
//
// Operations that return short give 0 on success and otherwise the negative
// severity of the exception they left in pcvException.
#ifndef ZYR_API_CORE_ZYRBASE_H
#define ZYR_API_CORE_ZYRBASE_H

#include "api/core/ZYRException.h"
#include "api/core/ZYRVantraServerUserPair.h"

#include <string>

class ZYRBase {
public:
    ZYRBase() = default;
    ZYRBase(const ZYRBase&) = default;
    ZYRBase& operator=(const ZYRBase&) = default;
    virtual ~ZYRBase();

    // The session's last exception.
    virtual ZYRException* getStaticException();

    static std::string getHostName();
    static short getHostName(std::string& host);
    // Switches the session to a host (empty: the local host): opens the
    // code-page converters, determines the platform, drops the cached
    // directories and the loaded function declarations.
    static short setHostName(const std::string& host);
    static int getPlatform();

    static std::string getUserId();
    static void setUserId(const std::string& userId);
    static std::string getPassword();
    static void setPassword(const std::string& password);
    static std::string getVantraUserId();
    static void setVantraUserId(const std::string& userId);
    static std::string getVantraPassword();
    static void setVantraPassword(const std::string& password);

    // Adds a copy of the pair under the upper-cased server name; 1000 when
    // that server has a pair already.
    static short addVantraServerUser(const ZYRVantraServerUserPair& pair);
    // 1 and the stored pair when the upper-cased server name is a key; else
    // 0 and pair untouched.
    static int getVantraServerUser(const std::string& server, ZYRVantraServerUserPair& pair);
    static ZYRVantraServerUserSet getVantraServerUserPairs();
    static void setVantraServerUserPairs(const ZYRVantraServerUserSet& pairs);

    static long getMemorySize();
    // A negative size is refused with 1050.
    static short setMemorySize(long size);

    static std::string getWorkingDirectory();
    // An empty directory is stored unchecked; any other must exist on the
    // current host (1051). Defined with the remote file operations.
    static short setWorkingDirectory(const std::string& directory);

    static std::string getVersion();
    // 1 when ZYR_DEBUG is "on" (blanks and letter case aside), else 0; read
    // once per process.
    static int debugMode();
    static ZYRException* getException();
    // "\" on server platforms 7 and 9, else "/".
    static std::string getPathDelimiter();

    // A variable of the current host; ZYR_MNB_DIR, ZYR_RES_DIR and
    // ZYR_BIN_DIR are cached until the next setHostName and default to "./".
    static short getRemoteEnvVar(const std::string& name, std::string& value);
    // The same, uncached; an empty value gives the default.
    static short getRemoteEnvVar2(const std::string& name, const std::string& defaultValue,
                                  std::string& value);
    // A variable of this process: unset gives 1013; an empty value the
    // default.
    static short getLocalEnvVar(const std::string& name, const std::string& defaultValue,
                                std::string& value);
    // A path on the current host: the directory variable's value, the
    // delimiter, the subdirectory when not empty, then the delimiter and the
    // file name when not empty.
    static short getRemotePath(const std::string& variable, const std::string& subdirectory,
                               const std::string& file, std::string& path);
    // Strips leading and trailing blanks in place; an empty name gives 1016,
    // a name with a line break 1017 (both severity -1).
    static short checkName(std::string& name);

    // Session values (class-level, for the process).
    static std::string cvHostName;
    static int cvPlatform;
    static std::string cvUserId;
    static std::string cvPassword;
    static std::string cvVantraUserId;
    static std::string cvVantraPassword;
    static ZYRVantraServerUserSet cvVantraServerUser;
    static long cvMemorySize;
    static std::string cvWorkingDirectory;
    static int cvDebugMode;
    static const std::string cvVersion;
    static std::string cvBinDir;
    static std::string cvMnbDir;
    static std::string cvResDir;
    static ZYRException* pcvException;
};

#endif
