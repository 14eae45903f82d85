// What the sources of the result classes share: message numbers, the
// keeping of the session's exception across clean-up steps, the lock of the
// id file with its retry, and stream failures.
#ifndef ZYR_API_RESULTS_ZYRRESULTINTERNAL_H
#define ZYR_API_RESULTS_ZYRRESULTINTERNAL_H

#include "api/core/ZYRException.h"

#include <string>

namespace zyrres {

constexpr long cvEmptyName = 1001;
constexpr long cvNoMemory = 1003;
constexpr long cvCannotWrite = 1004;
constexpr long cvLineBreak = 1017;
constexpr long cvPortDirNotMade = 1109;
constexpr long cvUnreadableSection = 1114;
constexpr long cvNoMiningBase = 1102;
constexpr long cvInvalidResult = 1700;
constexpr long cvBadIdFile = 1701;
constexpr long cvUsedBySettings = 1722;
constexpr long cvSplitsOnTheWire = 1725;
constexpr long cvInvalidSet = 1730;
constexpr long cvNoSuchSet = 1731;
constexpr long cvNameInSet = 1732;
constexpr long cvNotInSet = 1733;

extern const char* const cvIdFileName; // "fileids.dat"

// Keeps the session's exception while clean-up steps may record others: the
// saved one goes back when the guard ends.
class KeepException {
public:
    KeepException();
    ~KeepException();
    KeepException(const KeepException&) = delete;
    KeepException& operator=(const KeepException&) = delete;

private:
    ZYRException* ivSaved;
};

// The message number of an exception, 0 for none.
long numberOf(const ZYRException* exception);

// Locks the id file; a lock held by another process is tried again for about
// a second before its 1009 stands.
short lockIdFile(const std::string& idFile);

// A name is checked where it is set: empty gives 1001 (-1), a line break
// (which would break the mining-base file) 1017 (-1).
short checkNewName(const std::string& name);

// Debug line of the result classes (ZYR_DEBUG "on" only).
void trace(const std::string& text);

} // namespace zyrres

#endif
