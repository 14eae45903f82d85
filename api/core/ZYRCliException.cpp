// ZYRCliException: failures of the database's call-level interface.
#include "api/core/ZYRCliException.h"

// Keeps a database failure's code, text and SQLSTATE as copies, with a null text or SQLSTATE
// stored as an empty string because std::string must not be built from null. The longer get()
// overloads of the base class reach the code and text through the two overrides here.
ZYRCliException::ZYRCliException(long code, short severity, const char* message,
                                 const char* sqlState)
    : ZYRException(severity, ZYR_VantraCLI), ivCode(code), ivMessage(message ? message : ""),
      ivSqlState(sqlState ? sqlState : "") {}

ZYRCliException::ZYRCliException(long code, const char* message, const char* sqlState)
    : ZYRCliException(code, -2, message, sqlState) {}

ZYRCliException::~ZYRCliException() = default;

short ZYRCliException::get(ZYR_ExceptionType& type, long& number) const {
    type = ZYR_CliExceptionType;
    number = ivCode;
    return 0;
}

short ZYRCliException::get(ZYR_ExceptionType& type, long& number, std::string& text) const {
    get(type, number);
    text = ivMessage;
    return 0;
}
