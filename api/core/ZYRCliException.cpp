// ZYRCliException: failures of the database's call-level interface.
#include "api/core/ZYRCliException.h"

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

short ZYRCliException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                           short& severity) const {
    get(type, number);
    component = ivComponent;
    severity = ivSeverity;
    return 0;
}

short ZYRCliException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                           short& severity, std::string& text) const {
    get(type, component, number, severity);
    text = ivMessage;
    return 0;
}

short ZYRCliException::getInfo(std::string& insert) const {
    insert.clear();
    return 0;
}

short ZYRCliException::getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                               std::string& insert4, std::string& insert5, std::string& insert6,
                               std::string& insert7, std::string& insert8,
                               std::string& insert9) const {
    for (std::string* s :
         {&insert1, &insert2, &insert3, &insert4, &insert5, &insert6, &insert7, &insert8, &insert9})
        s->clear();
    return 0;
}
