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

    short get(ZYR_ExceptionType& type, long& number) const override;
    short get(ZYR_ExceptionType& type, long& number, std::string& text) const override;
    short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
              short& severity) const override;
    short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number, short& severity,
              std::string& text) const override;
    short getInfo(std::string& insert) const override;
    short getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                  std::string& insert4, std::string& insert5, std::string& insert6,
                  std::string& insert7, std::string& insert8, std::string& insert9) const override;

    // Demangled name of the exception's dynamic type.
    static std::string className(const std::exception& exception);

private:
    long ivErrorId;
    std::string ivText;
};

#endif
