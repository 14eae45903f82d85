// What the source files of the mining base share: message numbers, the
// paths of the mining-base directory, the results of stream failures and
// the keeping of a first failure while cleaning up.
#ifndef ZYR_API_MINBASE_ZYRMININGBASEINTERNAL_H
#define ZYR_API_MINBASE_ZYRMININGBASEINTERNAL_H

#include "api/core/ZYRException.h"

#include <string>

namespace zyrmnb {

constexpr long cvNameTaken = 1000;
constexpr long cvEmptyName = 1001;
constexpr long cvNotRegistered = 1002;
constexpr long cvNoMemory = 1003;
constexpr long cvLocked = 1009;
constexpr long cvReservedName = 1025;
constexpr long cvUnusable = 1100;
constexpr long cvBaseExists = 1101;
constexpr long cvNoBase = 1102;
constexpr long cvBadIdFile = 1105;
constexpr long cvReadOnlySave = 1106;
constexpr long cvReadOnlyUpdate = 1107;
constexpr long cvReadOnlyDelete = 1108;
constexpr long cvPortDirNotMade = 1109;
constexpr long cvNoDescription = 1110;
constexpr long cvDescriptionOutOfStep = 1111;
constexpr long cvBadVersion = 1112;
constexpr long cvUnreadableSection = 1114;
constexpr long cvNoRoot = 1115;
constexpr long cvBadPortName = 1116;
constexpr long cvRunningSettings = 1117;
constexpr long cvReadOnlyNoName = 1118;
constexpr long cvDamagedCount = 1119;
constexpr long cvSectionCut = 1120;
constexpr long cvNoClosingSection = 1121;
constexpr long cvRelationNotRegistered = 1427;
constexpr long cvNoSuchSettings = 1563;
constexpr long cvSplitsOnTheWire = 1725;

extern const char* const cvRegistryMarker;     // "ZYR_TBV6.1"
extern const char* const cvCurrentVersion;     // "Version6.1.00"
extern const char* const cvRegistryName;       // "mnbases.dat"
extern const char* const cvIdFileName;         // "fileids.dat"
extern const char* const cvRunningSettingsKey; // "running-settings"

// getRemotePath of ZYR_MNB_DIR with the subdirectory "zyrmnb" and a file.
short mnbPath(const std::string& file, std::string& path);

// The message number of an exception, 0 for none.
long numberOf(const ZYRException* exception);

// The result of a failed open for reading: -3 for 1007 and 216, else -2.
// The holder's exception becomes the session's.
short readOpenFailure(ZYRException*& holder);
// The result of a failed close of a written stream: -3 for 1004 and 219,
// else -2. The holder's exception becomes the session's.
short writeCloseFailure(ZYRException*& holder);

// The line's leading decimal number (blanks and a sign allowed), 0 when it
// starts with none.
long lineNumber(const std::string& line);
// The whole line as one number (blanks and one "+" before it): false for
// anything else, so that a damaged count is not taken for 0.
bool wholeLineNumber(const std::string& line, long& value);

// The version lines a mining-base file may start with: 1 for the accepted
// ones ("Version2.1.01", "Version6.1.00", "Version6"), else 0.
int acceptedVersion(const std::string& line);

// Keeps the session's first failure while a clean-up step may record
// another: the saved exception goes back when the object is destroyed.
class FirstFailure {
public:
    FirstFailure();
    ~FirstFailure();
    FirstFailure(const FirstFailure&) = delete;
    FirstFailure& operator=(const FirstFailure&) = delete;

private:
    ZYRException* ivSaved;
};

} // namespace zyrmnb

#endif
