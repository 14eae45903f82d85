// Test support for the record-input unit tests: inputs built from a
// data-source text, a scratch directory, and counts of the process's open
// descriptors and children.
#ifndef ZYR_TESTS_KERNEL_INPUT_TEST_SUPPORT_H
#define ZYR_TESTS_KERNEL_INPUT_TEST_SUPPORT_H

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataCursorAux.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The data-source part that follows "data-source": rc and the input (null
// when building failed). The fields' always-valid flags are cleared so that
// missing values show.
inline std::unique_ptr<ZYRDataSourceInput> zyrTestInput(const std::string& part, short& rc,
                                                        ZYR_CursorType type = ZYR_CT_MAIN) {
    std::istringstream in(part);
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDataSourceInput* input = nullptr;
    rc = ZYRDataCursorAux::createDataSourceInput(in, input, type);
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    if (rc < 0) {
        delete input;
        return nullptr;
    }
    input->allValuesAreValid(0);
    return std::unique_ptr<ZYRDataSourceInput>(input);
}

// The number of the last message reported since the call before, or -1.
inline long zyrTestLastMessage() {
    long number = ZYRMsg::cvExcId;
    ZYRMsg::cvExcId = -1;
    ZYRMsg::cvSeverestReturnCode = 0;
    return number;
}

// The bytes of a file (empty when it cannot be read).
inline std::string zyrTestContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A scratch directory removed with its contents.
class ZYRTestDir {
public:
    ZYRTestDir() {
        char dir[] = "/tmp/zyrinputXXXXXX";
        ivPath = mkdtemp(dir);
    }
    ~ZYRTestDir() {
        std::error_code ec;
        std::filesystem::remove_all(ivPath, ec);
    }
    std::string file(const std::string& name, const std::string& contents) const {
        std::string path = ivPath + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::string path(const std::string& name) const { return ivPath + "/" + name; }
    const std::string& dir() const { return ivPath; }

private:
    std::string ivPath;
};

inline int zyrTestOpenDescriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (d == nullptr) {
        return -1;
    }
    while (readdir(d) != nullptr) {
        ++n;
    }
    closedir(d);
    return n;
}

// 1 when the process has no child left (not even one that has ended).
inline int zyrTestNoChildren() {
    int status = 0;
    return (waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD) ? 1 : 0;
}

#endif
