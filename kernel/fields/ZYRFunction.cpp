// ZYRFunction: the two function registries, registration for user code and
// the loading of user functions from a shared object.
#include "kernel/fields/ZYRFunction.h"

#include "kernel/base/ZYRDTrace.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRBuiltinFunctions.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRHashTable.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

template <class T> ZYRHashTable* ZYRFunction<T>::cvHashTable = nullptr;
template <class T> ZYRArray<ZYRFunction<T>*>* ZYRFunction<T>::cvExtend = nullptr;
template <class T> int ZYRFunction<T>::cvFunctionsDeclared = 0;

namespace {

// Shared by both registries: the user functions were looked for.
int cvUserFunctionsLookedFor = 0;

void deleteSignature(ZYRArray<ZYRExtendedFieldType*>* signature) {
    if (signature == nullptr) {
        return;
    }
    for (long i = 0; i < signature->numberOfElements(); ++i) {
        delete signature->get(i);
    }
    delete signature;
}

bool traceOn() {
    return ZYRMsg::cvTraceLevel > 0;
}

// Loads a shared object and calls its "local_main": 0, or -2 after 2208,
// 2209 or a non-zero result of the entry.
short loadUserObject(const char* file, const char* libraries) {
    const char* libs = libraries != nullptr ? libraries : "";
    if (traceOn()) {
        std::string text = std::string("load user-exe '") + file + "' '" + libs + "'";
        ZYRDTrace::trace(0, "zyrdfdcl", text.c_str());
    }
    errno = 0;
    void* handle = dlopen(file, RTLD_NOW);
    if (handle == nullptr) {
        int err = errno;
        const char* loader = dlerror();
        std::string number = std::to_string(err);
        return ZYRMsg::exception(-2, 0, 2208, file, libs, number.c_str(), std::strerror(err),
                                 loader != nullptr ? loader : "");
    }
    dlerror();
    void* entry = dlsym(handle, "local_main");
    const char* loader = dlerror();
    if (entry == nullptr || loader != nullptr) {
        int err = errno;
        std::string number = std::to_string(err);
        return ZYRMsg::exception(-2, 0, 2209, file, libs, "local_main", number.c_str(),
                                 std::strerror(err), loader != nullptr ? loader : "");
    }
    if (traceOn()) {
        char text[300];
        std::snprintf(text, sizeof text, "call user-exe %.200s (%lX)", file,
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(entry)));
        ZYRDTrace::trace(0, "zyrdfdcl", text);
    }
    int (*localMain)() = reinterpret_cast<int (*)()>(entry);
    return localMain() == 0 ? 0 : -2;
}

// The path of "UserFunc.exe" in ZYR_BIN_DIR.
std::string userObjectPath() {
    const char* dir = std::getenv("ZYR_BIN_DIR");
    char* path = ZYRUFile::concatPathFileName(dir != nullptr ? dir : "", "UserFunc.exe");
    std::string result(path != nullptr ? path : "UserFunc.exe");
    delete[] path;
    return result;
}

// Both registries hold their built-ins before user code registers, so a
// user function can never take the name of a built-in.
short loadUserFunctions() {
    cvUserFunctionsLookedFor = 1;
    ZYRFunction<double>::declareBuiltins();
    ZYRFunction<char*>::declareBuiltins();
    std::string path = userObjectPath();
    if (!ZYRUFile::exists(path.c_str())) {
        return 1;
    }
    return loadUserObject(path.c_str(), "");
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    if (text == nullptr) {
        return out;
    }
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
        }
        const char* begin = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') {
            ++p;
        }
        if (p > begin) {
            out.emplace_back(begin, static_cast<std::size_t>(p - begin));
        }
    }
    return out;
}

// Runs the argument vector and waits for it; the exit status, or -1 when
// it could not be started (errno then tells why).
int runAndWait(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) {
        errno = err;
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    errno = 0;
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

template <class T>
ZYRFunction<T>::ZYRFunction(short& rc, const char* name, Function f,
                            ZYRArray<ZYRExtendedFieldType*>* signature, long count, int stateless,
                            long extra)
    : pivSignature(signature), ivNbArguments(count), ivStateless(stateless),
      ivExtra(extra < 0 ? 0 : extra), ivFunction(f) {
    rc = 0;
    if (name == nullptr || *name == '\0') {
        rc = ZYRMsg::exception(-2, 0, 2167);
        return;
    }
    if (count < 0) {
        rc = ZYRMsg::exception(-2, 0, 2164, name);
        return;
    }
    if (signature == nullptr) {
        rc = ZYRMsg::exception(-2, 0, 2165, name);
        return;
    }
    signature->removeInitValues();
    if (cvHashTable == nullptr) {
        cvHashTable = new ZYRHashTable(100, 0.6);
        cvExtend = new ZYRArray<ZYRFunction<T>*>(nullptr, 2);
    }
    if (cvHashTable->lookup(name) >= 0) {
        rc = ZYRMsg::exception(-2, 0, 2166, name);
        return;
    }
    pivName = zyrNewStr(name);
    long index = cvHashTable->convert(pivName);
    cvExtend->replaceAtPosition(index, this);
}

template <class T> ZYRFunction<T>::~ZYRFunction() {
    delete[] pivName;
    deleteSignature(pivSignature);
}

template <class T> ZYRFunction<T>* ZYRFunction<T>::get(const char* name) {
    functionDeclarations();
    if (name == nullptr || cvHashTable == nullptr) {
        return nullptr;
    }
    long index = cvHashTable->lookup(name);
    return index >= 0 ? cvExtend->get(index) : nullptr;
}

template <class T> ZYRArray<char*>* ZYRFunction<T>::getFunctionNames() {
    functionDeclarations();
    ZYRArray<char*>* names = new ZYRArray<char*>(nullptr, 2);
    if (cvExtend != nullptr) {
        for (long i = 0; i < cvExtend->numberOfElements(); ++i) {
            if (cvExtend->get(i) != nullptr) {
                names->addAsLast(cvExtend->get(i)->pivName);
            }
        }
    }
    return names;
}

template <class T> void ZYRFunction<T>::declareBuiltins() {
    if (cvFunctionsDeclared) {
        return;
    }
    cvFunctionsDeclared = 1;
    zyrDeclareBuiltinFunctions(static_cast<T*>(nullptr));
}

template <class T> void ZYRFunction<T>::functionDeclarations() {
    if (cvFunctionsDeclared && cvUserFunctionsLookedFor) {
        return;
    }
    declareBuiltins();
    if (!cvUserFunctionsLookedFor) {
        loadUserFunctions();
    }
}

template <class T> void ZYRFunction<T>::save(std::ostream& os) const {
    os << (pivName != nullptr ? pivName : "") << "\n" << ivNbArguments << "\n";
    long n = pivSignature != nullptr ? pivSignature->numberOfElements() : 0;
    os << n;
    for (long i = 0; i < n; ++i) {
        os << " " << (pivSignature->get(i) != nullptr ? pivSignature->get(i)->getValue() : 0L);
    }
    os << "\n";
}

template class ZYRFunction<double>;
template class ZYRFunction<char*>;

short zyrAddRealFunction(const char* name, ZYRRealFunction f,
                         ZYRArray<ZYRExtendedFieldType*>* signature, long count, int stateless,
                         long extra) {
    std::printf("zyrAddRealFunction(... %s ...)\n", name != nullptr ? name : "");
    std::fflush(stdout);
    short rc = 0;
    ZYRFunction<double>* fn =
        new ZYRFunction<double>(rc, name, f, signature, count, stateless, extra);
    if (rc != 0) {
        delete fn;
    }
    return rc;
}

short zyrAddStringFunction(const char* name, ZYRStringFunction f,
                           ZYRArray<ZYRExtendedFieldType*>* signature, long count, int stateless,
                           long extra) {
    std::printf("zyrAddStringFunction(... %s ...)\n", name != nullptr ? name : "");
    std::fflush(stdout);
    short rc = 0;
    ZYRFunction<char*>* fn =
        new ZYRFunction<char*>(rc, name, f, signature, count, stateless, extra);
    if (rc != 0) {
        delete fn;
    }
    return rc;
}

void zyrLookForUserFunctions() {
    if (!cvUserFunctionsLookedFor) {
        loadUserFunctions();
    }
}

short zyrUserDefinedFunctionDeclarations() {
    return loadUserFunctions();
}

short zyrUserDefinedFunctionDeclarationsExe(const char* file, const char* libraries) {
    if (file == nullptr) {
        return ZYRMsg::exception(-2, 0, 2206);
    }
    ZYRFunction<double>::declareBuiltins();
    ZYRFunction<char*>::declareBuiltins();
    return loadUserObject(file, libraries != nullptr ? libraries : "") == 0 ? 0 : -2;
}

short zyrUserDefinedFunctionDeclarationsObj(const char* objects, const char* libraries) {
    if (objects == nullptr) {
        return ZYRMsg::exception(-2, 0, 2205);
    }
    char* output = ZYRUFile::newTempFileName("zyr");
    if (output == nullptr) {
        return ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                                 ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
    }
    ZYRUFile::onTriggerRemove(output, 1);
    // The object and library lists become separate arguments of the linker:
    // no shell sees them.
    std::vector<std::string> argv = {"ld", "-shared", "-e", "local_main"};
    for (const std::string& w : words(objects)) {
        argv.push_back(w);
    }
    argv.push_back("-lc");
    for (const std::string& w : words(libraries)) {
        argv.push_back(w);
    }
    argv.push_back("-o");
    argv.push_back(output);
    std::string command;
    for (const std::string& a : argv) {
        command += (command.empty() ? "" : " ") + a;
    }
    if (traceOn()) {
        ZYRDTrace::trace(0, "zyrdfdcl", ("calling " + command).c_str());
    }
    errno = 0;
    int status = runAndWait(argv);
    if (status != 0) {
        int err = errno;
        std::string number = std::to_string(err);
        short rc = ZYRMsg::exception(-2, 0, 2210, objects, libraries != nullptr ? libraries : "",
                                     command.c_str(), number.c_str(), std::strerror(err));
        delete[] output;
        return rc;
    }
    short rc = zyrUserDefinedFunctionDeclarationsExe(output, libraries);
    delete[] output;
    return rc;
}

char* zyrStrToLower(char* text) {
    char* p = text;
    for (; *p != '\0'; ++p) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return p;
}

char* zyrStrToUpper(char* text) {
    char* p = text;
    for (; *p != '\0'; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return p;
}
