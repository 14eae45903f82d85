// ZYRKovclException: standard-library exceptions kept as exceptions of the
// object model.
#include "api/core/ZYRKovclException.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <system_error>
#include <typeinfo>

namespace {
// Copies the error number and text out of a standard exception at construction, so that both get()
// forms can answer without the original. The number is the code of a std::system_error and 0 for
// other exceptions.
long errorIdOf(const std::exception& exception) {
    if (auto* e = dynamic_cast<const std::system_error*>(&exception))
        return e->code().value();
    return 0;
}
} // namespace

ZYRKovclException::ZYRKovclException(const std::exception& exception, short severity)
    : ZYRException(severity, ZYR_KOVClassLibrary), ivErrorId(errorIdOf(exception)),
      ivText(exception.what()) {}

// Severity -2 applies when the caller names none.
ZYRKovclException::ZYRKovclException(const std::exception& exception)
    : ZYRKovclException(exception, -2) {}

ZYRKovclException::~ZYRKovclException() = default;

std::string ZYRKovclException::className(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

short ZYRKovclException::get(ZYR_ExceptionType& type, long& number) const {
    type = ZYR_KovclExceptionType;
    number = ivErrorId;
    return 0;
}

short ZYRKovclException::get(ZYR_ExceptionType& type, long& number, std::string& text) const {
    get(type, number);
    text = ivText;
    return 0;
}
