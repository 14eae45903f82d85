// ZYRCliException: a failure reported by the database's call-level
// interface: its code, the database's message text and the SQLSTATE.
// Component 7 ("Vantra Call Level Interface"); get() gives the database's
// text, getInfo() empty inserts.
#ifndef ZYR_API_CORE_ZYRCLIEXCEPTION_H
#define ZYR_API_CORE_ZYRCLIEXCEPTION_H

#include "api/core/ZYRException.h"

#include <string>

class ZYRCliException : public ZYRException {
public:
    ZYRCliException(long code, short severity, const char* message, const char* sqlState);
    // Severity -2.
    ZYRCliException(long code, const char* message, const char* sqlState);
    ~ZYRCliException() override;

    using ZYRException::get;
    using ZYRException::getInfo;
    short get(ZYR_ExceptionType& type, long& number) const override;
    short get(ZYR_ExceptionType& type, long& number, std::string& text) const override;

    const std::string& getSqlState() const { return ivSqlState; }

private:
    long ivCode;
    std::string ivMessage;
    std::string ivSqlState;
};

#endif
