// The mining-base clear tool: log-in, the wipe on the server, its outcome.
#include "tools/zyrmbclear/ZYRMbClear.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRRemoteSystemCall.h"

namespace {

std::string textOf(const ZYRException* exception) {
    if (exception == nullptr)
        return "";
    ZYR_ExceptionType type;
    long number = 0;
    std::string text;
    exception->get(type, number, text);
    return text;
}

} // namespace

int ZYRMbClear::run(const std::string& host, const std::string& user, const std::string& password,
                    std::ostream& out) {
    // The platform query of setHostName logs in with these.
    ZYRBase::setUserId(user);
    ZYRBase::setPassword(password);
    if (ZYRBase::setHostName(host) < 0) {
        out << textOf(ZYRBase::getException()) << std::endl;
        return cvFailed;
    }
    std::string parameters;
    if (ZYRBase::getPlatform() == 3 && ZYRBase::getRemoteEnvVar("ZYR_MNB_DIR", parameters) < 0) {
        out << textOf(ZYRBase::getException()) << std::endl;
        return cvFailed;
    }
    long exitCode = 0;
    ZYRException* exception = nullptr;
    const short rc = ZYRRemoteSystemCall("zyrmbwipe", parameters, host, exitCode, exception);
    if (rc < 0) {
        out << textOf(exception) << std::endl;
        ZYRException::clear(exception);
        return cvFailed;
    }
    ZYRException::clear(exception);
    if (exitCode != 0) {
        out << "zyrmbwipe ended with exit code " << exitCode << std::endl;
        return cvFailed;
    }
    return cvOk;
}
