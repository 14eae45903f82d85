// Helpers of the parameter readers' unit tests: a scratch directory, file
// writing and reading, the header and a small data-source part as the object
// model writes them, and calls of the entry points with program arguments.
#ifndef ZYR_KERNEL_PARAMS_PARAMS_TEST_SUPPORT_H
#define ZYR_KERNEL_PARAMS_PARAMS_TEST_SUPPORT_H

#include "kernel/base/ZYRMsg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace paramstest {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zyrparamstestXXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            ivPath = pattern;
        }
    }
    ~TempDir() {
        if (!ivPath.empty()) {
            std::filesystem::remove_all(ivPath);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return ivPath + "/" + name; }

private:
    std::string ivPath;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

inline long lastNumber() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

// The header as the settings write it, with the run's files in dir; extra
// lines go between the status file and the mining class.
inline std::string header(const TempDir& dir, const std::string& algorithm,
                          const std::string& settingsName = "Test settings", int traceLevel = 0,
                          const std::string& messageFile = "run.err",
                          const std::string& statusFile = "run.sts",
                          const std::string& extra = "") {
    std::string h = "Version   6.0\nTB-Version  6.1.0\nsettings-name\n" + settingsName +
                    "\nalgorithm " + algorithm + "\n";
    h += "message-file " + (messageFile.empty() ? "" : dir.file(messageFile)) + "\n";
    h += "last-message-file " + dir.file("run.lst") + "\n";
    h += "trace-file " + dir.file("run.trc") + "\n";
    h += "trace-level " + std::to_string(traceLevel) + "\n";
    h += "status-file " + (statusFile.empty() ? "" : dir.file(statusFile)) + "\n";
    h += extra;
    h += "mining-class-type 11\n";
    return h;
}

// A data-source part over a small flat file of fields A, B (categorical)
// and N (continuous).
inline std::string dataSource(const TempDir& dir) {
    writeFile(dir.file("data.txt"), "a1 b1 1.5\na2 b2 2.5\n");
    return "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nTest data\n"
           "datatype UVXFILE\ndatafiles 1\n" +
           dir.file("data.txt") +
           "\nrecllen 12\ndatafields 3\nA\ncat single 1 1 2\nB\ncat single 1 4 5\n"
           "N\ncont single 1 7 9\ncomputed-fields 0\nrecord-filter-disjunctions 0\n";
}

// The entry point of a function reader with the file as the first argument.
template <class P> short readFunction(const std::string& path) {
    char program[] = "test";
    std::string name = path;
    char* argv[] = {program, name.data(), nullptr};
    return P::readParameterFile(2, argv, nullptr);
}

} // namespace paramstest

#endif
