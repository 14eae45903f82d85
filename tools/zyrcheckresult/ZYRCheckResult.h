// ZYRCheckResult: compares an exported result with the expected results of
// a check directory: it matches when a regular file of the directory (not
// the result itself, not in a subdirectory) holds exactly its bytes.
#ifndef ZYR_TOOLS_ZYRCHECKRESULT_ZYRCHECKRESULT_H
#define ZYR_TOOLS_ZYRCHECKRESULT_ZYRCHECKRESULT_H

#include <ostream>
#include <string>

namespace ZYRCheckResult {

constexpr int cvMatch = 0;
constexpr int cvNoMatch = 1;
constexpr int cvUnreadable = 2;

// cvMatch; cvNoMatch with a line on err naming both; cvUnreadable with a
// line on err when the result or the directory cannot be read.
int check(const std::string& result, const std::string& directory, std::ostream& err);

} // namespace ZYRCheckResult

#endif
