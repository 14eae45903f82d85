// ZYRKovclException: an exception of the C++ standard library, caught where
// it can arise and kept as an exception of the object model. Component 6
// ("KOV Class Library"); the error id is the code of a std::system_error
// (else 0) and the text is what() of the exception.
#ifndef ZYR_API_CORE_ZYRKOVCLEXCEPTION_H
#define ZYR_API_CORE_ZYRKOVCLEXCEPTION_H

#include "api/core/ZYRException.h"

#include <exception>
#include <string>

class ZYRKovclException : public ZYRException {
public:
    ZYRKovclException(const std::exception& exception, short severity);
    // Severity -2.
    explicit ZYRKovclException(const std::exception& exception);
    ~ZYRKovclException() override;

    using ZYRException::get;
    using ZYRException::getInfo;
    short get(ZYR_ExceptionType& type, long& number) const override;
    short get(ZYR_ExceptionType& type, long& number, std::string& text) const override;

    // Demangled name of the exception's dynamic type.
    static std::string className(const std::exception& exception);

private:
    long ivErrorId;
    std::string ivText;
};

#endif
