// Result stream, fatal end, temporary names and message short forms of the
// association program.
#include "mining/assoc/AssocUtil.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "mining/assoc/parallel/AssocParallel.h"
#include "mining/parallel/ParAlg.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

std::ostream* output_stream = &std::cout;
std::string output_name;

void ZYRKabort(int status) {
    if (output_stream != nullptr) {
        output_stream->flush();
    }
    std::cout.flush();
    std::cerr.flush();
    if (status == 0 || assocEndsTogether()) {
        // Every task gets here (the end of a good run, help, a refused
        // option or argument): they end in order, and the launcher passes
        // on what each wrote.
        ParAlg::finish(nullptr);
        std::exit(status);
    }
    if (ParAlg::_gsize > 1) {
        // This task ends alone and tears the job down, which may cut off
        // what the launcher has not yet passed on. The message file keeps
        // the reason; the error stream gets it too, in one write.
        ZYR_Component component = 0;
        long number = 0;
        const char* text = nullptr;
        if (ZYRMsg::messageFileName() != nullptr &&
            ZYRMsg::getLastException(component, number, text) != 0) {
            ParAlg::_err() << number << " " << (text != nullptr ? text : "");
        }
    }
    // Ends every task of the job, so that none waits in a collective step.
    ParAlg::abort(status);
}

void assocError(long number, const char* insert1, const char* insert2, const char* insert3) {
    ZYRMsg::exception(-2, 2, number, insert1, insert2, insert3);
}

void assocFatal(int status, long number, const char* insert1, const char* insert2,
                const char* insert3) {
    assocError(number, insert1, insert2, insert3);
    ZYRKabort(status);
}

void assocWarning(long number, const char* insert1) {
    ZYRMsg::exception(1, 2, number, insert1);
}

void assocTrace(const std::string& text) {
    ZYRMsg::trace(2, 1, 2099, text.c_str());
}

void assocTracef(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    assocTrace(text);
}

void resultWriteFailure(int error) {
    const char* name = output_name.empty() ? "(standard output)" : output_name.c_str();
    if (error != 0) {
        assocError(8041, name, std::strerror(error));
    }
    assocFatal(-2, 8040, name);
}

void checkOutputStream() {
    if (output_stream == nullptr || !*output_stream) {
        // The failed write's reason, while errno still holds it.
        resultWriteFailure(errno);
    }
}

std::string tempName(const char* dir) {
    std::unique_ptr<char[]> name(ZYRUFile::newTempDirFileName(dir != nullptr ? dir : ".", "zyra"));
    if (!name) {
        ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                          ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
        ZYRKabort(-2);
    }
    ZYRUFile::onTriggerRemove(name.get(), 1);
    return std::string(name.get());
}
